// An empty source: the target that builds the precompiled headers (cmake/IronlapTargets.cmake)
// needs one.
