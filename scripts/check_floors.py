#!/usr/bin/env python3
"""Checks that the source tree has one direction of dependency.

Every file under src/ belongs to a floor; it may include the headers of its
own floor and of the floors below it, never one from a floor above. Shared
code reaches the platform only through platform/platform.h, never through a
side's own headers, and the Windows and Mac sides do not include each other
(both may use the Linux stand-ins). Prints one line per offending include,
naming the file and the header, and exits with status 1 when there is any.

    scripts/check_floors.py [source root, default: the folder above scripts/]
"""
import os
import re
import sys

# The floors, bottom to top, each with the paths (under the source root) it
# holds. A folder holds everything below it.
FLOORS = [
    ("platform", ["src/platform/platform.h"]),
    ("engine", ["src/engine"]),
    ("platform sides", ["src/platform/linux", "src/platform/windows", "src/platform/mac"]),
    ("game", ["src/game"]),
    ("frontend", ["src/frontend"]),
    ("app", ["src/app"]),
]
# The floors of shared code: they may not include a platform side's header.
SHARED_FLOORS = {"engine", "game", "frontend", "app"}
# Within the sides floor, the side folders each side may include from.
SIDES = {
    "src/platform/linux": ["src/platform/linux"],
    "src/platform/windows": ["src/platform/windows", "src/platform/linux"],
    "src/platform/mac": ["src/platform/mac", "src/platform/linux"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")


def owner(path, table):
    """The entry of table (name, paths) whose path holds path, or None."""
    for name, roots in table:
        for root in roots:
            if path == root or path.startswith(root + "/"):
                return name, root
    return None


def floor_of(path):
    found = owner(path, FLOORS)
    return found[0] if found else None


def side_of(path):
    found = owner(path, [(root, [root]) for root in SIDES])
    return found[0] if found else None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    rank = {name: i for i, (name, _) in enumerate(FLOORS)}

    files = []
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    files.sort()
    # Bare header names are found through the include folders; every header
    # name in the tree is unique, so its base name tells which file it is.
    by_name = {}
    for path in files:
        by_name.setdefault(os.path.basename(path), []).append(path)

    faults = []
    for path in files:
        floor = floor_of(path)
        if floor is None:
            faults.append(f"{path}: is on no floor")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            lines = source.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            here = f"{path}:{number}: includes \"{name}\""
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
            if beside in files:
                header = beside
            elif f"src/{name}" in files:
                header = f"src/{name}"
            elif "/" not in name and len(by_name.get(name, [])) == 1:
                header = by_name[name][0]
            elif "/" not in name and by_name.get(name):
                faults.append(f"{here}, a name held by {' and '.join(by_name[name])}")
                continue
            else:
                continue  # not one of ours
            to = floor_of(header)
            if to is None:
                continue  # reported as a file on no floor
            if rank[to] > rank[floor]:
                faults.append(f"{here} ({header}), from the {to} floor above its own {floor} floor")
            elif floor in SHARED_FLOORS and to == "platform sides":
                faults.append(f"{here} ({header}), a platform side's header in shared code: "
                              "use platform/platform.h")
            elif floor == to == "platform sides" and side_of(header) not in SIDES[side_of(path)]:
                faults.append(f"{here} ({header}), from another platform side")

    for fault in faults:
        print(fault)
    if faults:
        print(f"check_floors: {len(faults)} include(s) against the floors "
              f"({' < '.join(name for name, _ in FLOORS)})")
        return 1
    print(f"check_floors: {len(files)} files, every include on its own floor or below")
    return 0


if __name__ == "__main__":
    sys.exit(main())
