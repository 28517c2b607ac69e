#!/usr/bin/env python3
"""Serves the browser build (the folder of `make web`) over HTTP.

    python3 platform/web/serve.py build-web [--host 127.0.0.1] [--port 8080]

The page is at / (drawguard.html). Files go out gzip-compressed to browsers
that accept it, with the WebAssembly type browsers need to compile while
downloading, and are never cached, so a rebuild shows on reload. Only files
of the build folder are served. On 127.0.0.1 by default; --host 0.0.0.0
lets a phone on the same network play at http://<this machine>:PORT/.
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
}
SERVED = set(TYPES)


class Compressed:
    """gzip forms of served files, made once per file version."""

    def __init__(self):
        self.lock = threading.Lock()
        self.cache = {}

    def get(self, path):
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self.lock:
            if key not in self.cache:
                with open(path, "rb") as f:
                    self.cache[key] = gzip.compress(f.read(), compresslevel=6)
            return self.cache[key]


def handler_for(root, compressed):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_file(head=False)

        def do_HEAD(self):
            self.send_file(head=True)

        def send_file(self, head):
            name = self.path.split("?", 1)[0].split("#", 1)[0]
            if name in ("", "/"):
                name = "/drawguard.html"
            path = os.path.realpath(os.path.join(root, name.lstrip("/")))
            ext = os.path.splitext(path)[1]
            if not path.startswith(root + os.sep) or ext not in SERVED or not os.path.isfile(path):
                self.send_error(404, "Not Found")
                return
            gz = "gzip" in self.headers.get("Accept-Encoding", "")
            if gz:
                body = compressed.get(path)
            else:
                with open(path, "rb") as f:
                    body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES[ext])
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            if gz:
                self.send_header("Content-Encoding", "gzip")
            self.end_headers()
            if not head:
                self.wfile.write(body)

        def log_message(self, fmt, *args):
            if os.environ.get("DRAWGUARD_SERVE_QUIET") != "1":
                sys.stderr.write("serve: " + (fmt % args) + "\n")

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", help="the build folder of `make web`")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    args = parser.parse_args()
    root = os.path.realpath(args.folder)
    if not os.path.isfile(os.path.join(root, "drawguard.html")):
        sys.exit(f"serve: no drawguard.html in {root}: run `make web` first")
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler_for(root, Compressed()))
    host, port = server.server_address[:2]
    print(f"serve: drawguard at http://{host}:{port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
