#!/usr/bin/env python3
"""Writes the release folder of the web build: only what a web host serves.

    release.py PROGRAM_DIR DIST_DIR

PROGRAM_DIR holds emscripten's corvelle.js, corvelle.wasm and corvelle.data.
DIST_DIR is emptied and gets:
  index.html             the page (web/index.html with the release's file table)
  manifest.webmanifest   the installable app's manifest
  service-worker.js      keeps this release for offline starts (web/service-worker.js)
  NAME.HASH.EXT          the program, the page's script, the icons: names that
                         change with their content, so a host may cache them for good
  FILE.gz, FILE.br       precompressed twins of the text and binary files, where
                         smaller (.br only when the brotli tool is installed)
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
THEME = "#1d3154"
BACKGROUND = "#070b16"
PROGRAM = ["corvelle.js", "corvelle.wasm", "corvelle.data"]
PAGE_FILES = ["page.js", "icons/icon-192.png", "icons/icon-512.png", "icons/favicon-48.png"]
# Already compressed: a twin would be no smaller.
NO_TWINS = (".png",)


def hashed_name(path, data):
    stem, ext = os.path.splitext(os.path.basename(path))
    return "%s.%s%s" % (stem, hashlib.sha256(data).hexdigest()[:12], ext)


def write(dist, name, data):
    with open(os.path.join(dist, name), "wb") as f:
        f.write(data)


def twins(dist, name, brotli):
    """Precompressed copies beside `name`; returns the gzip size (the download's size)."""
    path = os.path.join(dist, name)
    data = open(path, "rb").read()
    packed = gzip.compress(data, 9, mtime=0)
    if name.endswith(NO_TWINS) or len(packed) >= len(data):
        return len(data)
    write(dist, name + ".gz", packed)
    if brotli:
        subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)
    return len(packed)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    program, dist = sys.argv[1:]
    for name in PROGRAM:
        if not os.path.isfile(os.path.join(program, name)):
            sys.exit("release: %s is missing in %s (build the game first)" % (name, program))
    if os.path.isdir(dist):
        shutil.rmtree(dist)
    os.makedirs(dist)

    files, sizes = {}, {}
    for path in [os.path.join(program, n) for n in PROGRAM] + [os.path.join(HERE, n) for n in PAGE_FILES]:
        data = open(path, "rb").read()
        name = hashed_name(path, data)
        write(dist, name, data)
        files[os.path.basename(path)] = name
        sizes[os.path.basename(path)] = len(data)
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:12]

    table = {"build": build, "files": {n: files[n] for n in PROGRAM}, "sizes": {n: sizes[n] for n in PROGRAM}}
    page = open(os.path.join(HERE, "index.html"), encoding="utf-8").read()
    for key, value in {"release": json.dumps(table).replace("</", "<\\/"), "page": files["page.js"],
                       "favicon": files["favicon-48.png"], "icon192": files["icon-192.png"],
                       "icon512": files["icon-512.png"], "theme": THEME}.items():
        page = page.replace("{{%s}}" % key, value)
    if "{{" in page:
        sys.exit("release: index.html has a placeholder this script does not fill")
    write(dist, "index.html", page.encode())

    manifest = {
        "name": "Corvelle", "short_name": "Corvelle", "id": "./", "start_url": "./", "scope": "./",
        "display": "standalone", "orientation": "portrait", "theme_color": THEME, "background_color": BACKGROUND,
        "icons": [{"src": files["icon-192.png"], "sizes": "192x192", "type": "image/png", "purpose": "any"},
                  {"src": files["icon-512.png"], "sizes": "512x512", "type": "image/png", "purpose": "any"}],
    }
    write(dist, "manifest.webmanifest", (json.dumps(manifest, indent=2) + "\n").encode())

    # The worker: this release's name and the files it keeps (the page as "./").
    cached = ["./", "manifest.webmanifest"] + sorted(files.values())
    worker = open(os.path.join(HERE, "service-worker.js"), encoding="utf-8").read()
    worker = worker.replace("'{{build}}'", json.dumps(build)).replace("['{{files}}']", json.dumps(cached))
    write(dist, "service-worker.js", worker.encode())

    brotli = shutil.which("brotli")
    download = 0
    for name in sorted(os.listdir(dist)):
        size = twins(dist, name, brotli)
        if name in ("index.html",) or name in (files[n] for n in PROGRAM) or name == files["page.js"]:
            download += size
    print("release: %s (build %s); compressed download %d KiB%s" % (
        dist, build, download // 1024, "" if brotli else " (no brotli tool: .gz twins only)"))


if __name__ == "__main__":
    main()
