// Drives a fuzz target without libFuzzer: every file of the seed corpus once, then a fixed number
// of deterministic mutations of each (flipped and inserted bytes, cut and doubled stretches, and
// the numbers that broke loaders before: 1e999, 4294967297, -1). A crash or a sanitizer report
// fails the test that runs it; the same arguments always give the same inputs.
//
//   fuzz_<target> [--mutations N] [--seed S] FILE_OR_FOLDER...

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace {

class Mutator {
public:
    explicit Mutator(uint64_t seed) : state_(seed * 2654435761u + 1) {}

    std::string mutate(std::string input) {
        const int edits = 1 + static_cast<int>(next() % 3);
        for (int i = 0; i < edits; ++i) edit(input);
        return input;
    }

private:
    uint64_t next() {  // xorshift64
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    size_t at(const std::string& s) { return s.empty() ? 0 : static_cast<size_t>(next() % s.size()); }

    void edit(std::string& s) {
        static const char* const kTokens[] = {"1e999", "4294967297", "-1", "0", "[",    "{",
                                              "}",     "]",          "\"", ",", "null", "\"..\"",
                                              "1e39",  "2147483647", "-0", "\n"};
        switch (next() % 6) {
            case 0:
                if (!s.empty()) s[at(s)] = static_cast<char>(next() & 0xff);
                break;
            case 1:
                s.insert(at(s), kTokens[next() % std::size(kTokens)]);
                break;
            case 2: {
                const size_t from = at(s);
                s.erase(from, std::min<size_t>(s.size() - from, 1 + next() % 16));
                break;
            }
            case 3: {
                const size_t from = at(s);
                s.insert(at(s), s.substr(from, 1 + next() % 64));
                break;
            }
            case 4:
                s.resize(at(s));
                break;
            default: {
                // Replace the next number with a troublesome one.
                const size_t digit = s.find_first_of("0123456789", at(s));
                if (digit == std::string::npos) break;
                const size_t end = s.find_first_not_of("0123456789.eE+-", digit);
                s.replace(digit, (end == std::string::npos ? s.size() : end) - digit, kTokens[next() % 4]);
            }
        }
    }

    uint64_t state_;
};

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int run(const std::string& input) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    int mutations = 0;
    uint64_t seed = 1;
    std::vector<std::filesystem::path> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) seeds.push_back(entry.path());
        } else {
            seeds.emplace_back(arg);
        }
    }
    std::sort(seeds.begin(), seeds.end());  // the same inputs in the same order, whatever the disk's
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed inputs given\n");
        return 2;
    }
    Mutator mutator(seed);
    long inputs = 0;
    for (const auto& file : seeds) {
        const std::string original = readAll(file);
        run(original);
        ++inputs;
        for (int m = 0; m < mutations; ++m, ++inputs) run(mutator.mutate(original));
    }
    std::printf("%ld inputs from %zu seeds, no crash\n", inputs, seeds.size());
    return 0;
}
