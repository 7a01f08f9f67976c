#!/usr/bin/python3
"""Serves the browser game's site (build-web/site/) on 127.0.0.1, as any static server would, with the types the
browser needs for the program and the face, to GET and HEAD, compressed where the browser takes it. Every answer may be kept by the browser but is checked
with the server before each use (no-cache, with a validator), so that a rebuilt site is seen on the next load and a
page left stays in the browser's back-forward cache. Used by ./play --web, the browser tests and the measuring
scripts.

Usage: serve_site.py SITE_DIR [PORT]   (no port: 8640, or a free one while that is taken; the address is printed)
"""
import errno
import gzip
import hashlib
import http.server
import os
import sys
import threading

DEFAULT_PORT = 8640
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".ttf": "font/ttf",
    ".ico": "image/vnd.microsoft.icon",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    ".txt": "text/plain; charset=utf-8",
}


def takes_gzip(accepted):
    """Whether an Accept-Encoding takes gzip: named (or *) with no q of 0."""
    for coding in accepted.split(","):
        name, *parameters = [part.strip() for part in coding.split(";")]
        if name.lower() not in ("gzip", "*"):
            continue
        q = next((p[2:] for p in parameters if p.lower().startswith("q=")), "1")
        try:
            return float(q) > 0
        except ValueError:
            return False
    return False


class SiteServer:
    """The site at http://127.0.0.1:PORT/PREFIX/, in a thread of its own; every request is kept in `requests` as
    (path, status). `extra` maps further paths under the prefix to (type, bytes) served beside the site's files,
    `rewrite` may change a file's bytes as they are served, `types` may give other types by file extension, and
    `moved` maps paths under the prefix to the ones they are sent on to (a permanent redirect, the query kept), as
    some hosts send a folder's index.html to the folder. `site` may be pointed at another directory while it
    serves."""

    def __init__(self, site, port=0, prefix="/", extra=None, rewrite=None, types=None, moved=None):
        self.site = os.path.abspath(site)
        self.prefix = prefix if prefix.endswith("/") else prefix + "/"
        self.extra = extra or {}
        self.rewrite = rewrite
        self.types = dict(TYPES, **(types or {}))
        self.moved = moved or {}
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.reply(with_body=True)

            def do_HEAD(self):
                self.reply(with_body=False)

            def reply(self, with_body):
                path, _, query = self.path.partition("?")
                if path[len(server.prefix):] in server.moved and path.startswith(server.prefix):
                    server.requests.append((self.path, 301))
                    self.send_response(301)
                    self.send_header("Location", server.prefix + server.moved[path[len(server.prefix):]] +
                                     ("?" + query if query else ""))
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                status, kind, body = server.answer(path)
                # Compressed as hosts compress, all but the pictures that are
                # compressed already.
                packed = status == 200 and kind != "image/png" and takes_gzip(self.headers.get("Accept-Encoding", ""))
                tag = '"' + hashlib.sha256(body).hexdigest()[:32] + ('-gzip"' if packed else '"')
                asked = self.headers.get("If-None-Match", "")
                if status == 200 and (asked.strip() == "*" or tag in asked):
                    status, body = 304, b""
                elif packed:
                    body = gzip.compress(body, 6)
                server.requests.append((self.path, status))
                self.send_response(status)
                if status != 304:
                    self.send_header("Content-Type", kind)
                    self.send_header("Content-Length", str(len(body)))
                if packed and status == 200:
                    self.send_header("Content-Encoding", "gzip")
                if status in (200, 304):
                    self.send_header("ETag", tag)
                    self.send_header("Vary", "Accept-Encoding")
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                if with_body:
                    self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}{self.prefix}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def answer(self, path):
        if path == self.prefix.rstrip("/") or not path.startswith(self.prefix):
            return 404, "text/plain", b"not part of the site\n"
        name = path[len(self.prefix):] or "index.html"
        if name in self.extra:
            return (200,) + self.extra[name]
        file = os.path.normpath(os.path.join(self.site, name))
        if os.path.dirname(file) != self.site or not os.path.isfile(file):
            return 404, "text/plain", b"not part of the site\n"
        with open(file, "rb") as f:
            body = f.read()
        if self.rewrite:
            body = self.rewrite(name, body)
        return 200, self.types.get(os.path.splitext(name)[1], "application/octet-stream"), body

    def start(self):
        self.thread.start()
        return self

    def stop(self):
        """Stops serving, as a network gone away: a request after it finds nothing listening."""
        if self.thread.is_alive():
            self.httpd.shutdown()
        self.httpd.server_close()


def main(argv):
    if len(argv) not in (2, 3) or not os.path.isfile(os.path.join(argv[1], "index.html")):
        sys.exit(__doc__)
    if len(argv) == 3:
        server = SiteServer(argv[1], int(argv[2]))
    else:
        try:
            server = SiteServer(argv[1], DEFAULT_PORT)
        except OSError as e:
            if e.errno != errno.EADDRINUSE:
                raise
            server = SiteServer(argv[1], 0)
    print(f"ロクマス is served at {server.url} (Ctrl+C stops it)", flush=True)
    try:
        server.httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.httpd.server_close()


if __name__ == "__main__":
    main(sys.argv)
