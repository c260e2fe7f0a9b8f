#!/usr/bin/env python3
"""Checks that the source folders depend on each other one way (docs/architecture.md).

Every `#include "folder/..."` in src/ must point to the same folder or to a folder on a lower
layer; folders on one layer do not include each other. The engine is the bottom layer and
includes no game folder. The per-folder libraries of src/CMakeLists.txt (auraduel_module ...
DEPS ...) must follow the same layers, so the build has no cycle either.

Usage: check_layers.py [SOURCE_ROOT]   (default: the repository this script is in)
Prints one line per fault and exits 1 when there is any, 0 otherwise.
"""
import os
import re
import sys

# Lowest first. A folder may include its own layer's folder and every folder of a lower layer.
LAYERS = [
    ["engine"],
    ["common"],
    ["art", "services"],
    ["fx"],
    ["fighter"],
    ["skills", "ai"],
    ["battle"],
    ["content", "ui"],
    ["game"],
    ["app"],
]
LEVEL = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}

# Library name of each folder in src/CMakeLists.txt (engine modules are engine_*).
LIBRARY = {"common": "game_common", "art": "game_art", "services": "game_services",
           "fx": "game_fx", "fighter": "game_fighter", "skills": "game_skills", "ai": "game_ai",
           "battle": "game_battle", "content": "game_content", "ui": "game_ui",
           "game": "game_root"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The layer folder of a path relative to src/ ("engine" for every engine module)."""
    top = path.split("/", 1)[0]
    return top


def check_includes(src):
    faults = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".in")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            mine = folder_of(rel)
            if mine not in LEVEL:
                faults.append(f"src/{rel}: the folder '{mine}' has no layer "
                              "(add it to tools/check_layers.py and docs/architecture.md)")
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1):
                        continue
                    theirs = folder_of(m.group(1))
                    if theirs not in LEVEL or theirs == mine:
                        continue
                    if LEVEL[theirs] >= LEVEL[mine]:
                        how = "a folder of its own layer" if LEVEL[theirs] == LEVEL[mine] else "a higher layer"
                        faults.append(f"src/{rel}:{number}: {mine}/ includes \"{m.group(1)}\" "
                                      f"from {how}")
    return faults


def check_cmake(src):
    faults = []
    path = os.path.join(src, "CMakeLists.txt")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    by_library = {lib: folder for folder, lib in LIBRARY.items()}
    for m in re.finditer(r"auraduel_module\(\s*(\w+)\s+([\w/]+)([^)]*)\)", text, re.S):
        lib, folder, rest = m.group(1), m.group(2), m.group(3)
        mine = folder_of(folder)
        if mine not in LEVEL:
            faults.append(f"src/CMakeLists.txt: {lib} builds '{folder}', which has no layer")
            continue
        deps = rest.split("DEPS", 1)[1].split() if "DEPS" in rest else []
        for dep in deps:
            theirs = "engine" if dep == "engine" or dep.startswith("engine_") else by_library.get(dep)
            if theirs is None or theirs == mine:
                continue
            if LEVEL[theirs] >= LEVEL[mine]:
                faults.append(f"src/CMakeLists.txt: {lib} ({mine}/) links {dep} ({theirs}/), "
                              "which is not below it")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))
    src = os.path.join(root, "src")
    faults = check_includes(src) + check_cmake(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layer fault(s); the layers are in docs/architecture.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
