#!/usr/bin/env python3
"""Serves the browser build as a web server would: each file's compressed
copy (.br or .gz, written by the build) with its Content-Encoding when the
browser accepts it, the raw file otherwise, with the types a browser needs
(application/wasm streams straight into the compiler) and revalidation
(ETag, Last-Modified, 304), so a page of 3 MiB arrives as 3 MiB. Local use: it
listens on the loopback address unless told otherwise.

  python3 scripts/serve-web.py [--dir build-web] [--port 8000] [--bind 127.0.0.1]

With --log-requests each request is printed on a line of its own
("GET /path 200 br 12345"), for the tests that count them."""

import argparse
import email.utils
import http.server
import os
import sys
import threading
import time
import urllib.parse
from pathlib import Path

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
    ".json": "application/json", ".txt": "text/plain; charset=utf-8", ".play": "text/plain; charset=utf-8",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
LOG_LOCK = threading.Lock()


def accepted(header):
    """Content codings the browser takes (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, *params = [x.strip() for x in part.split(";")]
        q = 1.0
        for p in params:
            if p.startswith("q="):
                try:
                    q = float(p[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name.lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    root = Path(".")
    log_requests = False
    server_version = "quizzlewick-serve"
    # Browsers revalidate by ETag only on HTTP/1.1 answers (on 1.0 by the
    # date alone), and keep the connection for the page's next files.
    protocol_version = "HTTP/1.1"

    def handle(self):
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the browser went away (a tab closed while loading)

    def do_HEAD(self):
        self.serve(head=True)

    def do_GET(self):
        self.serve(head=False)

    def find(self):
        rel = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if rel.endswith("/"):
            rel += "index.html"
        path = (self.root / rel.lstrip("/")).resolve()
        if self.root not in path.parents or not path.is_file():
            return None
        return path

    def serve(self, head):
        path = self.find()
        if not path:
            self.send_error(404, "not found")
            self.note(404, "", 0)
            return
        coding, body_path = "", path
        for name, suffix in ENCODINGS:
            candidate = Path(str(path) + suffix)
            if name in accepted(self.headers.get("Accept-Encoding")) and candidate.is_file() \
                    and candidate.stat().st_mtime >= path.stat().st_mtime:
                coding, body_path = name, candidate
                break
        st, raw = body_path.stat(), path.stat()
        # A file rewritten within the same second is still another file: the
        # tag tells them apart, and the date (which browsers revalidate by)
        # is given only once its second is over, when no rewrite can share it.
        tag = f'"{raw.st_size:x}-{raw.st_mtime_ns:x}{"-" + coding if coding else ""}"'
        settled = int(time.time()) > int(raw.st_mtime)
        modified = email.utils.formatdate(int(raw.st_mtime), usegmt=True) if settled else None
        match = self.headers.get("If-None-Match")
        if match:
            unchanged = tag in [t.strip() for t in match.split(",")]
        else:
            unchanged = modified is not None and self.headers.get("If-Modified-Since") == modified
        if unchanged:
            self.send_response(304)
            self.send_header("ETag", tag)
            if modified:
                self.send_header("Last-Modified", modified)
            self.end_headers()
            self.note(304, coding, 0)
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(st.st_size))
        if modified:
            self.send_header("Last-Modified", modified)
        self.send_header("ETag", tag)
        # Always asked again, answered by 304 while unchanged: a new release
        # is seen at the next visit. The page names its files by build.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if coding:
            self.send_header("Content-Encoding", coding)
        self.end_headers()
        if not head:
            with open(body_path, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)
        self.note(200, coding, 0 if head else st.st_size)

    def note(self, status, coding, size):
        if self.log_requests:
            # One line at a time: requests are answered on threads of their own.
            with LOG_LOCK:
                sys.stdout.write(f"{self.command} {self.path} {status} {coding or '-'} {size}\n")
                sys.stdout.flush()

    def log_message(self, fmt, *args):
        pass  # the request lines above, or nothing


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--dir", default="build-web")
    ap.add_argument("--port", type=int, default=8000)
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--log-requests", action="store_true")
    a = ap.parse_args()
    Handler.root = Path(a.dir).resolve()
    Handler.log_requests = a.log_requests
    if not (Handler.root / "index.html").is_file():
        sys.exit(f"serve-web: no page in {Handler.root} (run scripts/build-web.sh)")
    server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    print(f"serve-web: http://{a.bind}:{server.server_address[1]}/ serves {Handler.root}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    os._exit(0)


if __name__ == "__main__":
    main()
