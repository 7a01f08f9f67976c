#!/usr/bin/python3
"""Serves the browser game's site (build-web/site/) on 127.0.0.1, as any static server would, with the types the
browser needs for the program and the face. Used by ./play --web, the browser tests and scripts/measure-web.

Usage: serve_site.py SITE_DIR [PORT]   (no port: 8640, or a free one while that is taken; the address is printed)
"""
import errno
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
    ".txt": "text/plain; charset=utf-8",
}


class SiteServer:
    """The site at http://127.0.0.1:PORT/PREFIX/, in a thread of its own; every request is kept in `requests` as
    (path, status). `extra` maps further paths under the prefix to (type, bytes) served beside the site's files, and
    `rewrite` may change a file's bytes as they are served."""

    def __init__(self, site, port=0, prefix="/", extra=None, rewrite=None):
        self.site = os.path.abspath(site)
        self.prefix = prefix if prefix.endswith("/") else prefix + "/"
        self.extra = extra or {}
        self.rewrite = rewrite
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                status, kind, body = server.answer(self.path.split("?", 1)[0])
                server.requests.append((self.path, status))
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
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
        return 200, TYPES.get(os.path.splitext(name)[1], "application/octet-stream"), body

    def start(self):
        self.thread.start()
        return self

    def stop(self):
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
