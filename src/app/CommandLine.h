#pragma once
// Reading the options of ironlap and ironlap-sim: each option's value is checked, and a missing
// or malformed one ends the program with a message naming the option (exit status 2).

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ironlap {

class CommandLine {
public:
    CommandLine(const char* program, int argc, char** argv) : program_(program), argc_(argc), argv_(argv) {}

    /// Moves to the next option; false when there is none left.
    bool next() {
        if (++index_ >= argc_) return false;
        option_ = argv_[index_];
        return true;
    }
    const std::string& option() const { return option_; }
    bool is(std::string_view name) const { return option_ == name; }

    /// The option's value as text; `what` names it in the message when it is missing.
    std::string text(const char* what) {
        if (index_ + 1 >= argc_) fail(std::string("needs ") + what);
        return argv_[++index_];
    }
    /// The option's value as a number of type T (integer or floating point).
    template <class T>
    T number(const char* what) {
        const std::string s = text(what);
        T value{};
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (error != std::errc() || end != s.data() + s.size()) fail(std::string("needs ") + what + ", not '" + s + "'");
        return value;
    }
    [[noreturn]] void fail(const std::string& why) const {
        std::fprintf(stderr, "%s: %s %s (see --help)\n", program_, option_.c_str(), why.c_str());
        std::exit(2);
    }
    [[noreturn]] void unknown() const {
        std::fprintf(stderr, "%s: unknown option '%s' (see --help)\n", program_, option_.c_str());
        std::exit(2);
    }

private:
    const char* program_;
    int argc_;
    char** argv_;
    int index_ = 0;
    std::string option_;
};

}  // namespace ironlap
