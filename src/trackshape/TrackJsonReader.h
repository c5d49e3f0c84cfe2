#pragma once
// The checked JSON reading shared by the track file's readers (the track, its theme): every
// error names the file and the field ("theme.sky.top: expected a colour ..."), and the first
// error is the one reported.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "trackshape/TrackTheme.h"

namespace ironlap {
struct TrackFile;
}  // namespace ironlap

namespace ironlap::trackjson {

using Json = nlohmann::json;

inline std::string formatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// What a JSON value is, for "expected ..., got ..." texts.
inline std::string describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            if (s.size() > 24) s = s.substr(0, 21) + "...";
            return "\"" + s + "\"";
        }
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return formatNumber(j.get<double>());
    }
}

// Keeps the first error; every later check becomes a no-op so that the author sees one clear text.
class Checker {
public:
    explicit Checker(std::string source) : source_(std::move(source)) {}
    bool fail(const std::string& path, const std::string& what) {
        if (error_.empty()) error_ = source_ + ": " + (path.empty() ? "" : path + ": ") + what;
        return false;
    }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::string source_;
    std::string error_;
};

inline std::string join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
inline std::string indexed(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

struct Range {
    double min;
    double max;
    const char* unit = "";
};

inline bool checkNumber(const Json& j, const std::string& path, Range r, float& out, Checker& c) {
    if (!j.is_number()) return c.fail(path, "expected a number, got " + describe(j));
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < r.min || v > r.max) {
        std::string unit = *r.unit ? std::string(" ") + r.unit : "";
        return c.fail(path, "expected a number from " + formatNumber(r.min) + " to " + formatNumber(r.max) +
                                unit + ", got " + describe(j));
    }
    out = static_cast<float>(v);
    return true;
}

// Reads the fields of one JSON object by name, and at the end reports the first field it never
// asked for: a misspelt field is an error, not a silent default.
class ObjectReader {
public:
    ObjectReader(const Json& node, std::string path, Checker& checker)
        : node_(node), path_(std::move(path)), c_(checker) {}

    const Json* find(std::string_view key) {
        known_.emplace_back(key);
        auto it = node_.find(std::string(key));
        return it == node_.end() ? nullptr : &*it;
    }
    std::string path(std::string_view key) const { return join(path_, key); }

    bool number(std::string_view key, float& out, Range r, bool required = false) {
        const Json* j = find(key);
        if (!j) return required ? c_.fail(path(key), missingText(r)) : true;
        return checkNumber(*j, path(key), r, out, c_);
    }
    bool integer(std::string_view key, int& out, int min, int max) {
        const Json* j = find(key);
        if (!j) return true;
        // An unsigned number above the largest signed one would read as negative.
        if (!j->is_number_integer() ||
            (j->is_number_unsigned() && j->get<unsigned long long>() > 2147483647ULL) ||
            j->get<long long>() < min || j->get<long long>() > max)
            return c_.fail(path(key), "expected a whole number from " + std::to_string(min) + " to " +
                                          std::to_string(max) + ", got " + describe(*j));
        out = static_cast<int>(j->get<long long>());
        return true;
    }
    bool text(std::string_view key, std::string& out, bool required) {
        const Json* j = find(key);
        if (!j) return required ? c_.fail(path(key), "missing (expected a text)") : true;
        if (!j->is_string() || j->get<std::string>().empty())
            return c_.fail(path(key), "expected a non-empty text, got " + describe(*j));
        out = j->get<std::string>();
        return true;
    }
    // An optional nested object; null when absent. A present non-object is an error.
    const Json* object(std::string_view key) {
        const Json* j = find(key);
        if (j && !j->is_object()) {
            c_.fail(path(key), "expected an object, got " + describe(*j));
            return nullptr;
        }
        return j;
    }

    bool finish() {
        if (c_.failed()) return false;
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            if (it.key() == "comment") continue;  // authors may leave notes anywhere
            bool isKnown = false;
            for (const auto& k : known_) isKnown = isKnown || k == it.key();
            if (!isKnown) return c_.fail(path(it.key()), "unknown field" + knownList());
        }
        return true;
    }

private:
    std::string missingText(Range r) const {
        std::string unit = *r.unit ? std::string(" ") + r.unit : "";
        return "missing (expected a number from " + formatNumber(r.min) + " to " + formatNumber(r.max) +
               unit + ")";
    }
    std::string knownList() const {
        std::string s = " (expected one of:";
        for (const auto& k : known_) s += " " + k;
        return s + ")";
    }

    const Json& node_;
    std::string path_;
    Checker& c_;
    std::vector<std::string> known_;
};

inline bool readColour(const Json& j, const std::string& path, glm::vec4& out, Checker& c) {
    auto hex = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    float channel[4] = {1, 1, 1, 1};
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {  // [r, g, b] or [r, g, b, a], 0 to 1
        for (size_t i = 0; i < j.size(); ++i)
            if (!checkNumber(j[i], path + "[" + std::to_string(i) + "]", Range{0, 1}, channel[i], c))
                return false;
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    const std::string s = j.is_string() ? j.get<std::string>() : std::string();
    bool good = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (size_t i = 1; good && i < s.size(); ++i) good = hex(s[i]) >= 0;
    if (!good)
        return c.fail(path,
                      "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)], got " + describe(j));
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        channel[i / 2] = static_cast<float>(hex(s[i + 1]) * 16 + hex(s[i + 2])) / 255.0f;
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

/// Reads a track file's "theme" object over the defaults in `theme` (TrackTheme.cpp).
void readTrackTheme(const Json& node, TrackTheme& theme, Checker& c);
/// Reads a track file's "coins" list into `track.coins` (TrackCoins.cpp).
void readTrackCoins(const Json& node, TrackFile& track, Checker& c);

}  // namespace ironlap::trackjson
