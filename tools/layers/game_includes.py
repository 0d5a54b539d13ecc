#!/usr/bin/env python3
"""Prints how game/'s folders include each other, and the game state kept in statics.

    python3 tools/layers/game_includes.py [ROOT]

ROOT is a checkout (the repository this script is in by default), so an older one
gives the matrix as it was.

The matrix counts, for each folder (row), the #include lines naming a header of another
game folder (column). A folder is one of game/'s own, or a folder inside one that the
module table (cmake/layers.txt) names as a module of its own (shell/data); other
folders inside count as part of theirs (world/objects as world). Pairs of folders that
include each other are listed below it, then every static handle or pointer field in
game/ (process-wide game state), with its file and line.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"')
STATIC_FIELD = re.compile(r'^\s*static\s+(inline\s+)?(eng::Ref<[^;]*>|[A-Za-z_:<>]+\s*\*)\s*[A-Za-z_]\w*\s*(=|;|\{)')


def module_folders(root):
    """The folders inside game/ that the module table names, deepest first."""
    folders = []
    table = os.path.join(root, "cmake", "layers.txt")
    if not os.path.exists(table):  # a checkout from before the table: game/'s own folders
        return folders
    with open(table, encoding="utf-8") as f:
        for line in f:
            if line[:1].isalpha() and line.count("|") == 2:
                folders += [d[len("game/"):] for d in line.split("|")[1].split() if d.startswith("game/")]
    return sorted(folders, key=len, reverse=True)


def folder_of(named, rel):
    """The folder a path relative to game/ counts in."""
    for folder in named:
        if rel.startswith(folder + "/"):
            return folder
    return rel.split("/")[0]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    game = os.path.join(root, "game")
    named = module_folders(root)
    folders = sorted(set(d for d in os.listdir(game) if os.path.isdir(os.path.join(game, d))) | set(named))
    counts = {a: {b: 0 for b in folders} for a in folders}
    statics = []
    for dirpath, _, files in os.walk(game):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            here = folder_of(named, os.path.relpath(path, game).replace(os.sep, "/"))
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    there = folder_of(named, m.group(1)[len("game/"):]) if m else None
                    if there in counts[here] and there != here:
                        counts[here][there] += 1
                    if STATIC_FIELD.match(line) and "constexpr" not in line:
                        statics.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")

    width = max(len(f) for f in folders)
    print(" " * width + " " + " ".join(f"{f:>{width}}" for f in folders))
    for a in folders:
        cells = " ".join(f"{(counts[a][b] or '.'):>{width}}" if a != b else f"{'-':>{width}}" for b in folders)
        print(f"{a:>{width}} {cells}")
    pairs = [(a, b) for i, a in enumerate(folders) for b in folders[i + 1:]
             if counts[a][b] and counts[b][a]]
    print(f"\nfolders that include each other: {len(pairs)}")
    for a, b in pairs:
        print(f"  {a} <-> {b} ({counts[a][b]} / {counts[b][a]})")
    print(f"\nstatic handle or pointer fields in game/: {len(statics)}")
    for s in statics:
        print("  " + s)


if __name__ == "__main__":
    main()
