#!/usr/bin/env python3
"""Local stand-in for the outside services the game talks to: the
reachability probe, the more-games feed with its icons, store pages and
click counter, the more-apps page, the companion page and the rating page.

Usage: server.py [--host 127.0.0.1] [--port 8765] [--quiet]
Port 0 picks a free port; the first line printed names the address."""

import argparse
import html
import json
import os
import re
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

import catalogue
import icons

PAGES_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
STATIC_PAGES = {
    "/ourapp_mobile.html": "ourapp_mobile.html",
    "/companion.html": "companion.html",
    "/rate.html": "rate.html",
}


class Catalogue:
    """Icons drawn once and kept; click counts since start."""

    def __init__(self):
        self._lock = threading.Lock()
        self._icons = {}
        self.clicks = {}

    def icon(self, game):
        game_id = game[0]
        with self._lock:
            cached = self._icons.get(game_id)
        if cached is None:
            cached = icons.icon_png(game[3], game[4], game[5])
            with self._lock:
                self._icons[game_id] = cached
        return cached

    def count_click(self, game_id):
        with self._lock:
            self.clicks[game_id] = self.clicks.get(game_id, 0) + 1
            return self.clicks[game_id]


def store_page(game):
    game_id, category, title = game[0], game[1], game[2]
    return ("<!doctype html><html><head><meta charset='utf-8'>"
            "<meta name='viewport' content='width=device-width, initial-scale=1'>"
            "<title>%(t)s</title><style>body{font-family:sans-serif;background:#f6ecdc;color:#4a3323;"
            "text-align:center;padding:2em}img{border-radius:18px}</style></head><body>"
            "<img src='/icons/%(id)d.png' width='100' height='100' alt=''><h1>%(t)s</h1>"
            "<p>%(c)s</p><p>A made-up game of the local catalogue server.</p></body></html>"
            % {"t": html.escape(title), "id": game_id, "c": html.escape(category.replace("_", " "))})


class Handler(BaseHTTPRequestHandler):
    server_version = "CatalogueServer/1"
    quiet = False
    state = None  # a Catalogue, set by make_server

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("catalogue: %s\n" % (fmt % args))

    def do_HEAD(self):
        self._answer(send_body=False)

    def do_GET(self):
        self._answer(send_body=True)

    def _answer(self, send_body):
        url = urlsplit(self.path)
        status, content_type, body = self._route(url.path, parse_qs(url.query))
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        # The web build reads the feed and icons from another origin (the page's own server).
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def _route(self, path, query):
        if path == "/amfphp/gateway.php":
            return 200, "text/plain; charset=utf-8", "ok\n"
        if path == "/admin/new_xmlview.php":
            base = "http://%s" % self.headers.get("Host", "%s:%d" % self.server.server_address[:2])
            return 200, "text/xml; charset=utf-8", catalogue.feed_xml(base)
        if path in ("/admin/", "/admin") and query.get("page") == ["counter"]:
            return self._count(query.get("id", [""])[0])
        if path == "/admin/clicks.json":
            with self.state._lock:
                counts = {str(k): v for k, v in sorted(self.state.clicks.items())}
            return 200, "application/json", json.dumps(counts) + "\n"
        m = re.fullmatch(r"/icons/(\d+)\.png", path)
        if m and catalogue.game_by_id(int(m.group(1))):
            return 200, "image/png", self.state.icon(catalogue.game_by_id(int(m.group(1))))
        m = re.fullmatch(r"/store/(\d+)\.html", path)
        if m and catalogue.game_by_id(int(m.group(1))):
            return 200, "text/html; charset=utf-8", store_page(catalogue.game_by_id(int(m.group(1))))
        if path in STATIC_PAGES:
            with open(os.path.join(PAGES_DIR, STATIC_PAGES[path]), "rb") as f:
                return 200, "text/html; charset=utf-8", f.read()
        if path == "/":
            links = "".join("<li><a href='%s'>%s</a></li>" % (p, p) for p in
                            ["/admin/new_xmlview.php", "/amfphp/gateway.php"] + sorted(STATIC_PAGES))
            return 200, "text/html; charset=utf-8", "<!doctype html><ul>%s</ul>" % links
        return 404, "text/plain; charset=utf-8", "not found\n"

    def _count(self, raw_id):
        if not raw_id.isdigit() or not catalogue.game_by_id(int(raw_id)):
            return 400, "text/plain; charset=utf-8", "unknown game id\n"
        clicks = self.state.count_click(int(raw_id))
        return 200, "text/html; charset=utf-8", (
            "<!doctype html><meta charset='utf-8'><title>Thanks</title>"
            "<p>Counted: game %s has %d visit(s).</p>" % (raw_id, clicks))


def make_server(host="127.0.0.1", port=8765, quiet=False):
    handler = type("BoundHandler", (Handler,), {"quiet": quiet, "state": Catalogue()})
    server = ThreadingHTTPServer((host, port), handler)
    server.daemon_threads = True
    return server


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args(argv)
    try:
        server = make_server(args.host, args.port, args.quiet)
    except OSError as e:
        sys.stderr.write("catalogue server: cannot listen on %s:%d: %s (is one already running?)\n"
                         % (args.host, args.port, e.strerror))
        return 1
    host, port = server.server_address[:2]
    print("catalogue server on http://%s:%d" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    sys.exit(main())
