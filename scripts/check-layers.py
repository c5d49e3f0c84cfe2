#!/usr/bin/env python3
"""Checks that every source includes only what its library links.

Usage: check-layers.py BUILD_DIR/layers.txt [SOURCE_DIR]

layers.txt is written by CMake: one line per library or program of ours,
"name|folder|public deps|private deps". A folder is one library (a program beside it, as in
src/app, counts with it). For every .h and .cpp file of a folder the check asks:

  * an include of one of our headers ("track/TrackData.h") names a folder that is the file's own
    or one its library reaches through its links (public links are followed further, private ones
    only one step);
  * an include of a third-party header (<SDL.h>, <nlohmann/json.hpp>) comes from a library that
    the folder links;
  * game folders (everything outside src/platform) include no SDL, OpenGL, OpenAL, Bullet or
    SQLite header, and JSON only in the readers of src/level and src/trackshape;
  * src/platform includes nothing of the game;
  * the links between our libraries have no cycle.

Prints one line per fault ("file:line: includes X, but its library Y does not link Z") and exits 1
when there is any.
"""

import os
import re
import sys

# Third-party headers by the prefix of their include path, and the link target that provides them.
THIRD_PARTY = [
    (re.compile(r"SDL[^/]*\.h$|SDL2/"), "SDL2::SDL2", "SDL"),
    (re.compile(r"epoxy/|GL/|GLES"), "PkgConfig::epoxy", "OpenGL"),
    (re.compile(r"AL/"), "OpenAL::OpenAL", "OpenAL"),
    (re.compile(r"sndfile\.h"), "PkgConfig::sndfile", None),
    (re.compile(r"bullet/|btBullet|BulletCollision/|BulletDynamics/|LinearMath/"), "PkgConfig::bullet", "Bullet"),
    (re.compile(r"sqlite3\.h"), "SQLite::SQLite3", "SQLite"),
    (re.compile(r"nlohmann/"), "nlohmann_json::nlohmann_json", "JSON"),
    (re.compile(r"glm/"), "glm::glm", None),
    (re.compile(r"CLI/"), "CLI11::CLI11", None),
    (re.compile(r"stb_[a-z_]+\.h|stb/"), "PkgConfig::stb", None),
    (re.compile(r"ft2build\.h|freetype"), "Freetype::Freetype", None),
    (re.compile(r"gtest/|gmock/"), "GTest::gtest", None),
    (re.compile(r"benchmark/"), "benchmark::benchmark", None),
]
JSON_READERS = ("src/level", "src/trackshape")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_layers(path):
    targets = {}
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line:
            continue
        name, folder, public, private = line.split("|")
        targets[name] = {
            "folder": folder,
            "public": [d for d in public.split(",") if d],
            "private": [d for d in private.split(",") if d],
        }
    return targets


def reach(targets, name):
    """Everything the target links: its own links, and the public links of our libraries further down."""
    out = set()
    todo = list(targets[name]["public"]) + list(targets[name]["private"])
    while todo:
        dep = todo.pop()
        if dep in out:
            continue
        out.add(dep)
        if dep in targets:
            todo.extend(targets[dep]["public"])
    return out


def find_cycle(targets):
    state = {}

    def visit(name, path):
        state[name] = "open"
        for dep in targets[name]["public"] + targets[name]["private"]:
            if dep not in targets:
                continue
            if state.get(dep) == "open":
                return path + [name, dep]
            if dep not in state:
                found = visit(dep, path + [name])
                if found:
                    return found
        state[name] = "done"
        return None

    for name in sorted(targets):
        if name not in state:
            found = visit(name, [])
            if found:
                return found
    return None


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    targets = read_layers(sys.argv[1])
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

    folders = {}  # folder -> names of the targets built there
    for name, t in targets.items():
        folders.setdefault(t["folder"], []).append(name)
    folder_links = {f: set().union(*(reach(targets, n) for n in names)) for f, names in folders.items()}

    def owner_of(include):
        """The folder of ours that holds an include path such as "platform/render/gl/Window.h"."""
        best = None
        for folder in folders:
            if not folder.startswith("src/"):
                continue
            prefix = folder[len("src/"):] + "/"
            if include.startswith(prefix) and "/" not in include[len(prefix):]:
                if best is None or len(folder) > len(best):
                    best = folder
        if best is None:  # a header in a private subfolder, such as platform/physics/detail/
            for folder in folders:
                prefix = folder[len("src/"):] + "/"
                if folder.startswith("src/") and include.startswith(prefix):
                    if best is None or len(folder) > len(best):
                        best = folder
        return best

    faults = []
    cycle = find_cycle(targets)
    if cycle:
        faults.append("link cycle: " + " -> ".join(cycle))

    for folder, names in sorted(folders.items()):
        links = folder_links[folder]
        link_folders = {targets[d]["folder"] for d in links if d in targets}
        is_platform = folder.startswith("src/platform")
        full = os.path.join(root, folder)
        subfolders = {f for f in folders if f != folder and f.startswith(folder + "/")}
        for dirpath, dirnames, filenames in os.walk(full):
            rel_dir = os.path.relpath(dirpath, root)
            if rel_dir in subfolders:
                dirnames[:] = []
                continue
            for fname in sorted(filenames):
                if not fname.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, fname)
                rel = os.path.relpath(path, root)
                for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, inc = m.groups()
                    where = f"{rel}:{number}: includes {inc}"
                    if kind == '"':
                        if "/" not in inc or os.path.exists(os.path.join(dirpath, inc)):
                            continue  # beside the file
                        owner = owner_of(inc)
                        if owner is None:
                            faults.append(f"{where}, which is in no library of ours")
                        elif owner == folder or owner in link_folders:
                            if is_platform and not owner.startswith("src/platform"):
                                faults.append(f"{where}: the platform never includes game code")
                        else:
                            faults.append(f"{where}, but {names[0]} does not link the library of {owner}")
                        continue
                    for pattern, target, family in THIRD_PARTY:
                        if not pattern.search(inc):
                            continue
                        if not is_platform and family and not (family == "JSON" and folder.startswith(JSON_READERS)):
                            faults.append(f"{where}: game code reaches {family} only through src/platform")
                        elif target not in links:
                            faults.append(f"{where}, but {names[0]} does not link {target}")
                        break
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layering fault(s)")
        return 1
    print(f"layers: {len(targets)} targets in {len(folders)} folders, includes match the links")
    return 0


if __name__ == "__main__":
    sys.exit(main())
