#!/usr/bin/env python3
"""The browser build's static server (scripts/serve-web.py), run on a small
folder: every bad path gets an answer, compressed copies go out with their
encoding, and connections that stall are closed and bounded in number."""
import gzip
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "scripts", "serve-web.py")
IDLE = 1.0
LIMIT = 6


class ServeWebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="serve-web-")
        cls.folder = os.path.join(cls.dir, "web")
        os.makedirs(os.path.join(cls.folder, "sub"))
        with open(os.path.join(cls.folder, "index.html"), "w") as f:
            f.write("<!doctype html><title>t</title>")
        cls.wasm = b"\0asm" + bytes(range(256)) * 8
        with open(os.path.join(cls.folder, "game.wasm"), "wb") as f:
            f.write(cls.wasm)
        with open(os.path.join(cls.folder, "game.wasm.gz"), "wb") as f:
            f.write(gzip.compress(cls.wasm))
        with open(os.path.join(cls.folder, "game.wasm.br"), "wb") as f:
            f.write(b"brotli stand-in")
        with open(os.path.join(cls.dir, "secret.txt"), "w") as f:
            f.write("outside")
        os.symlink(os.path.join(cls.dir, "secret.txt"), os.path.join(cls.folder, "link.txt"))
        env = dict(os.environ, SERVE_WEB_QUIET="1")
        cls.proc = subprocess.Popen(
            [sys.executable, SERVER, "--folder", cls.folder, "--port", "0",
             "--idle-timeout", str(IDLE), "--max-connections", str(LIMIT)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
        line = cls.proc.stdout.readline()
        if "http://" not in line:
            raise RuntimeError("the server did not start: " + line + cls.proc.stderr.read())
        cls.port = int(line.split("http://", 1)[1].split("/", 1)[0].rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(timeout=10)
        cls.proc.stdout.close()
        cls.stderr = cls.proc.stderr.read()
        cls.proc.stderr.close()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def request(self, method, path, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request(method, path, headers=headers or {})
            r = conn.getresponse()
            return r.status, dict((k.lower(), v) for k, v in r.getheaders()), r.read()
        finally:
            conn.close()

    def test_bad_paths_get_an_answer(self):
        cases = [
            ("/index.html%00.txt", 400),
            ("/%00", 400),
            ("/..%2f..%2fsecret.txt", 404),
            ("/../secret.txt", 404),
            ("/link.txt", 404),
            ("/sub/", 404),
            ("/missing.js", 404),
        ]
        for path, want in cases:
            with self.subTest(path=path):
                status, _, _ = self.request("GET", path)
                self.assertEqual(status, want)
        # The server is still there and serves the page.
        self.assertEqual(self.request("GET", "/")[0], 200)

    def test_writes_are_refused(self):
        for method in ("PUT", "POST", "DELETE"):
            with self.subTest(method=method):
                self.assertEqual(self.request(method, "/index.html")[0], 405)

    def test_compressed_copies_by_accept_encoding(self):
        cases = [
            ("", None, self.wasm),
            ("gzip", "gzip", gzip.compress(self.wasm)),
            ("gzip, br", "br", b"brotli stand-in"),
            ("br;q=0, gzip", "gzip", gzip.compress(self.wasm)),
            ("identity", None, self.wasm),
        ]
        for accept, encoding, body in cases:
            with self.subTest(accept=accept):
                status, headers, got = self.request("GET", "/game.wasm", {"Accept-Encoding": accept})
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-type"), "application/wasm")
                self.assertEqual(headers.get("content-encoding"), encoding)
                self.assertIn("Accept-Encoding", headers.get("vary", ""))
                if encoding == "gzip":
                    self.assertEqual(gzip.decompress(got), self.wasm)
                else:
                    self.assertEqual(got, body)

    def test_unchanged_file_is_not_sent_again(self):
        _, headers, _ = self.request("GET", "/index.html")
        status, _, body = self.request("GET", "/index.html", {"If-None-Match": headers["etag"]})
        self.assertEqual((status, body), (304, b""))
        self.assertEqual(headers.get("cache-control"), "no-cache")

    def test_stalled_connections_are_closed_and_bounded(self):
        stalled = []
        try:
            for _ in range(LIMIT):
                s = socket.create_connection(("127.0.0.1", self.port), timeout=10)
                s.sendall(b"GET /index.html HTTP/1.1\r\nHost: x\r\n")  # never finished
                stalled.append(s)
            time.sleep(0.2)
            # One more than the bound is turned away at once, not queued.
            extra = socket.create_connection(("127.0.0.1", self.port), timeout=5)
            with extra:
                self.assertTrue(extra.recv(100).startswith(b"HTTP/1.1 503"))
            # Each stalled connection is closed once it has been idle too long.
            started = time.monotonic()
            for s in stalled:
                s.settimeout(IDLE * 5)
                data = b""
                while True:
                    chunk = s.recv(4096)
                    if not chunk:
                        break
                    data += chunk
            self.assertLess(time.monotonic() - started, IDLE * 5)
            # And the slots are free again.
            self.assertEqual(self.request("GET", "/index.html")[0], 200)
        finally:
            for s in stalled:
                s.close()


if __name__ == "__main__":
    unittest.main()
