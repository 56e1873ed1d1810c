"""Checks the local catalogue server over real HTTP on a free loopback port."""

import os
import struct
import sys
import threading
import unittest
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue  # noqa: E402
import server  # noqa: E402


def png_size(data):
    """Width and height of a PNG, after checking every chunk's CRC and the pixel data."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature"
    pos, idat, size = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc, "CRC of %r" % kind
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert len(zlib.decompress(idat)) == size[1] * (size[0] * 4 + 1), "pixel data length"
    return size


class CatalogueServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.httpd = server.make_server("127.0.0.1", 0, quiet=True)
        cls.base = "http://127.0.0.1:%d" % cls.httpd.server_address[1]
        cls.thread = threading.Thread(target=cls.httpd.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.httpd.shutdown()
        cls.httpd.server_close()

    def get(self, path):
        with urllib.request.urlopen(self.base + path, timeout=10) as response:
            return response.status, response.headers.get("Content-Type"), response.read()

    def status_of(self, path):
        try:
            return self.get(path)[0]
        except urllib.error.HTTPError as e:
            return e.code

    def feed(self):
        return ET.fromstring(self.get("/admin/new_xmlview.php")[2])

    def test_probe_answers(self):
        self.assertEqual(self.get("/amfphp/gateway.php")[0], 200)

    def test_feed_has_the_four_categories_with_complete_entries(self):
        root = self.feed()
        self.assertEqual([c.tag for c in root], list(catalogue.CATEGORIES))
        counts = {c.tag: len(c.findall("data")) for c in root}
        self.assertEqual(counts["Kissing_Game"], 3)
        self.assertEqual(counts["Hidden_Objects"], 10)
        self.assertGreater(counts["Escape_Game"], 10)
        self.assertGreater(counts["Dress_up_Game"], 10)
        ids = set()
        for entry in root.iter("data"):
            fields = {child.tag: (child.text or "") for child in entry}
            self.assertEqual(sorted(fields), ["game_name", "goole_play_link", "icon", "id"])
            self.assertTrue(fields["game_name"].strip())
            self.assertTrue(fields["icon"].startswith(self.base + "/icons/"), fields["icon"])
            self.assertTrue(fields["goole_play_link"].startswith(self.base + "/store/"))
            ids.add(int(fields["id"]))
        self.assertEqual(len(ids), len(catalogue.GAMES), "ids are distinct")

    def test_every_icon_and_store_page_in_the_feed_is_served(self):
        icons_seen = set()
        for entry in self.feed().iter("data"):
            status, kind, body = self.get(entry.find("icon").text[len(self.base):])
            self.assertEqual((status, kind), (200, "image/png"))
            self.assertEqual(png_size(body), (100, 100))
            icons_seen.add(body)
            status, kind, _ = self.get(entry.find("goole_play_link").text[len(self.base):])
            self.assertEqual(status, 200)
        self.assertEqual(len(icons_seen), len(catalogue.GAMES), "every game has its own picture")

    def test_click_counter_counts_known_games_only(self):
        self.assertNotIn(b'"303"', self.get("/admin/clicks.json")[2])
        for _ in range(2):
            self.assertEqual(self.get("/admin/?page=counter&id=303")[0], 200)
        self.assertIn(b'"303": 2', self.get("/admin/clicks.json")[2])
        self.assertEqual(self.status_of("/admin/?page=counter&id=999"), 400)
        self.assertEqual(self.status_of("/admin/?page=counter&id=abc"), 400)

    def test_pages(self):
        for path in ("/ourapp_mobile.html", "/companion.html", "/rate.html", "/store/101.html"):
            status, kind, body = self.get(path)
            self.assertEqual(status, 200, path)
            self.assertTrue(kind.startswith("text/html"), path)
            self.assertIn(b"<title>", body)
        for path in ("/nothing", "/icons/999.png", "/store/abc.html", "/icons/../server.py"):
            self.assertEqual(self.status_of(path), 404, path)


if __name__ == "__main__":
    unittest.main()
