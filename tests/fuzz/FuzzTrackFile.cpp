// A track file: read, checked and, when it passes, built into its whole shape (the geometry checks,
// waypoints, meshes and scenery), which is where a file's numbers end up.
#include "FuzzSupport.h"
#include "trackshape/TrackFile.h"
#include "trackshape/TrackShape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = ironlap::TrackFile::parse(ironlap::fuzz::asText(data, size), "tracks/Fuzz.track.json");
    if (file) (void)ironlap::TrackShape::build(file.value());
    return 0;
}
