#!/usr/bin/env python3
"""Serves the release folder on 127.0.0.1 as a web host should:

    serve.py DIST [PORT]

- a file's precompressed twin (.br, else .gz) when the browser accepts it, with
  Content-Encoding and Vary: Accept-Encoding;
- names with a content hash (corvelle.0123456789ab.wasm) cached for a year as
  immutable; the page, manifest and service worker revalidated on every visit;
- the right types for .wasm and .webmanifest; "/" is index.html.
Standard library only. The browser test uses Handler with folders of its own.
"""
import functools
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z0-9]+$")
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".data": "application/octet-stream", ".html": "text/html; charset=utf-8", ".png": "image/png",
         ".json": "application/json", ".txt": "text/plain; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    """Serves `directory`; `extra` maps a path prefix ("/test-files/") to another folder;
    `log` (a list) collects the paths asked for."""

    def __init__(self, *args, directory=None, extra=None, log=None, **kwargs):
        self.extra = extra or {}
        self.requests_log = log
        super().__init__(*args, directory=directory, **kwargs)

    def log_message(self, *args):
        pass

    def local_file(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        for prefix, folder in self.extra.items():
            if path.startswith(prefix):
                root, rest = folder, path[len(prefix):]
                break
        else:
            root, rest = self.directory, path.lstrip("/")
        parts = [p for p in rest.split("/") if p]
        if any(p in ("..", ".") for p in parts):
            return None
        full = os.path.join(root, *parts)
        return full if os.path.isfile(full) else None

    def send_head(self):
        if self.requests_log is not None:
            self.requests_log.append(self.path.split("?", 1)[0])
        full = self.local_file()
        if not full:
            self.send_error(404, "not found")
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        encoding, body = None, full
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if re.search(r"\b%s\b" % name, accepted) and os.path.isfile(full + suffix):
                encoding, body = name, full + suffix
                break
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(full):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


def make_server(folder, port=0, extra=None, log=None):
    handler = functools.partial(Handler, directory=folder, extra=extra, log=log)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    if len(sys.argv) not in (2, 3) or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: serve.py DIST [PORT]")
    server = make_server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8080)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
