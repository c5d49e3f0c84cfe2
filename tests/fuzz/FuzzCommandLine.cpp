// A command line of either program: the input's lines are the arguments.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (const char c : ironlap::fuzz::asText(data, size)) {
        if (c == '\n')
            arguments.emplace_back();
        else
            arguments.back() += c;
    }
    ironlap::SimOptions sim;
    (void)ironlap::readSimCommandLine(arguments, sim);
    ironlap::GameOptions game;
    (void)ironlap::readGameCommandLine(arguments, game);
    return 0;
}
