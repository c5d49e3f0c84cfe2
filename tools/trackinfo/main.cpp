// ironlap-trackinfo TRACK.json [--png OUT.png] [--width PIXELS] [--area X0,Z0,X1,Z1] [--source NAME]
// Prints a track's figures and braking table; with --png also draws its top view (the whole
// track, or only the area given in metres). --source names the file in error texts.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "TrackReport.h"
#include "trackshape/TrackFile.h"
#include "trackshape/TrackShape.h"

namespace {

int usage() {
    std::cerr << "usage: ironlap-trackinfo TRACK.json [--png OUT.png] [--width PIXELS] [--area X0,Z0,X1,Z1]"
                 " [--source NAME]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path, png, source;
    int width = 1600;
    glm::vec4 area{0};
    bool hasArea = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--png" && hasValue)
            png = argv[++i];
        else if (arg == "--width" && hasValue)
            width = std::atoi(argv[++i]);
        else if (arg == "--source" && hasValue)
            source = argv[++i];
        else if (arg == "--area" && hasValue) {
            hasArea = std::sscanf(argv[++i], "%f,%f,%f,%f", &area.x, &area.y, &area.z, &area.w) == 4 &&
                      area.x != area.z && area.y != area.w;
            if (!hasArea) return usage();
        } else if (!arg.empty() && arg[0] != '-' && path.empty())
            path = arg;
        else
            return usage();
    }
    if (path.empty() || width < 64 || width > 16000) return usage();

    auto file = ironlap::TrackFile::load(path, source);
    if (!file) {
        std::cerr << file.error() << "\n";
        return 1;
    }
    auto shape = ironlap::TrackShape::build(file.value());
    if (!shape) {
        std::cerr << shape.error() << "\n";
        return 1;
    }
    ironlap::printTrackReport(std::cout, shape.value());
    if (!png.empty()) {
        if (!ironlap::writeTrackTopView(shape.value(), png, width, hasArea ? &area : nullptr)) {
            std::cerr << png << ": cannot write the picture\n";
            return 1;
        }
        std::cout << "\nwrote " << png << "\n";
    }
    return 0;
}
