#pragma once
// Reading a JSON text that came from a file, strictly: every way the text can be wrong becomes one
// error text, never an exception. Besides malformed text this refuses a number too big for a
// double ("1e999"), a key given twice in one object (the JSON library would silently keep the
// last one) and nesting deeper than kMostJsonDepth levels (bounded so that the readers that walk
// the tree stay shallow).
//
// Header-only on nlohmann::json, so that the track geometry, which has no engine objects, reads
// its files by the same rules; include it only where nlohmann::json is already a dependency.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ironlap {

/// The deepest nesting of arrays and objects a file may have.
inline constexpr int kMostJsonDepth = 256;

namespace detail {

/// Tracks where the parser is (for the texts) and the keys seen in each open object.
class StrictJsonWatch {
public:
    struct Refusal {
        std::string text;
    };

    bool operator()(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (depth >= kMostJsonDepth)
                    throw Refusal{where() + "nested more than " + std::to_string(kMostJsonDepth) +
                                  " levels deep"};
                enterValue();
                open_.push_back({event == Event::array_start, -1, {}, {}});
                break;
            case Event::object_end:
            case Event::array_end:
                if (!open_.empty()) open_.pop_back();
                break;
            case Event::key: {
                Level& level = open_.back();
                level.key.clear();  // the path names the object, not the key before
                const std::string& key = parsed.get_ref<const std::string&>();
                if (!level.keys.insert(key).second)
                    throw Refusal{where() + "the key \"" + key + "\" is given twice"};
                level.key = key;
                break;
            }
            case Event::value:
                enterValue();
                break;
        }
        return true;
    }

private:
    struct Level {
        bool array;
        int index;  // arrays: the element being read
        std::set<std::string> keys;
        std::string key;  // objects: the key being read
    };

    void enterValue() {
        if (!open_.empty() && open_.back().array) ++open_.back().index;
    }

    /// "objects[2].components[0].fields: ", or nothing at the top.
    std::string where() const {
        std::string path;
        for (const Level& level : open_) {
            if (level.array) {
                if (level.index >= 0) path += "[" + std::to_string(level.index) + "]";
            } else if (!level.key.empty()) {
                path += (path.empty() ? "" : ".") + level.key;
            }
        }
        return path.empty() ? std::string() : path + ": ";
    }

    std::vector<Level> open_;
};

inline std::string lineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace detail

/// Parses `text` into `out`. On failure returns false and sets `error` to one line without the
/// file's name (the caller adds it): "line 3, column 7: not valid JSON (...)", "a number does not
/// fit (...)", "objects[0].fields: the key \"mass\" is given twice".
inline bool parseStrictJson(std::string_view text, nlohmann::json& out, std::string& error) {
    detail::StrictJsonWatch watch;
    try {
        out = nlohmann::json::parse(text.begin(), text.end(),
                                    [&watch](int depth, nlohmann::json::parse_event_t event,
                                             nlohmann::json& parsed) { return watch(depth, event, parsed); });
        return true;
    } catch (const detail::StrictJsonWatch::Refusal& refusal) {
        error = refusal.text;
    } catch (const nlohmann::json::parse_error& e) {
        // Keep only the parser's own explanation, which follows its "... column N: " prefix.
        std::string what = e.what();
        const size_t at = what.find("column ");
        const size_t cut = what.find(": ", at == std::string::npos ? 0 : at);
        if (cut != std::string::npos) what = what.substr(cut + 2);
        error = detail::lineAndColumn(text, e.byte) + ": not valid JSON (" + what + ")";
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond the range of a double ("1e999"); the library gives no position.
        std::string what = e.what();
        const size_t cut = what.find("] ");
        error = "a number is out of range (" + (cut == std::string::npos ? what : what.substr(cut + 2)) + ")";
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
    }
    out = nullptr;
    return false;
}

}  // namespace ironlap
