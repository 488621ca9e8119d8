#!/usr/bin/env python3
"""Serves one folder read-only over HTTP: GET and HEAD of the files inside it,
nothing else (no uploads, no listings, nothing outside the folder).

    scripts/serve-web.py [--folder build/web] [--host 127.0.0.1] [--port 8080]
                         [--idle-timeout 10] [--max-connections 64]

Where a file has a compressed copy beside it (NAME.br, NAME.gz) and the
browser accepts that encoding, the copy is sent with its Content-Encoding and
the type of NAME, so the wasm still streams into its compiler.

A connection that sends nothing for --idle-timeout seconds is closed; at most
--max-connections are served at once, and one more is answered 503 and closed
rather than given a thread.
"""
import argparse
import email.utils
import http.server
import os
import sys
import threading

# Brotli first: it is the smaller where both are there.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


def make_handler(root, idle_timeout):
    root = os.path.realpath(root)

    class ReadOnlyHandler(http.server.SimpleHTTPRequestHandler):
        extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                              **{".wasm": "application/wasm", ".js": "text/javascript",
                                 ".data": "application/octet-stream",
                                 ".webmanifest": "application/manifest+json"})
        # The socket's time-out: a request line or headers that stop coming
        # end the connection instead of holding its thread.
        timeout = idle_timeout
        # Keep-alive, so one page's files share a few connections.
        protocol_version = "HTTP/1.1"

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def resolve(self):
            """The file the request names, or None after answering 400/404."""
            try:
                path = os.path.realpath(self.translate_path(self.path))
            except ValueError:  # a NUL byte and the like: no file has such a name
                self.send_error(400, "Bad path")
                return None
            if os.path.isdir(path):
                path = os.path.join(path, "index.html")
            # Symbolic links or ".." must not lead out of the folder.
            if os.path.commonpath([root, path]) != root or not os.path.isfile(path):
                self.send_error(404, "Not found")
                return None
            return path

        def send_head(self):
            path = self.resolve()
            if path is None:
                return None
            accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
            body, encoding = path, None
            for name, suffix in ENCODINGS:
                if name in accepted and os.path.isfile(path + suffix):
                    body, encoding = path + suffix, name
                    break
            try:
                f = open(body, "rb")
            except OSError:
                self.send_error(404, "Not found")
                return None
            try:
                st = os.fstat(f.fileno())
                etag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-" + encoding if encoding else "")
                if self.headers.get("If-None-Match") == etag:
                    self.send_response(304)
                    self.send_header("ETag", etag)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    f.close()
                    return None
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                if encoding:
                    self.send_header("Content-Encoding", encoding)
                self.send_header("Vary", "Accept-Encoding")
                self.send_header("Content-Length", str(st.st_size))
                self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
                self.send_header("ETag", etag)
                self.end_headers()
                return f
            except Exception:
                f.close()
                raise

        def list_directory(self, path):
            self.send_error(404, "Not found")
            return None

        def end_headers(self):
            # The file names carry no version: each load asks again, and an
            # unchanged file costs a 304 (the service worker keeps the copy
            # that runs offline).
            self.send_header("Cache-Control", "no-cache")
            super().end_headers()

        def refuse(self):
            self.send_error(405, "This server is read-only")

        do_POST = do_PUT = do_DELETE = do_PATCH = do_OPTIONS = refuse

        def log_message(self, format, *args):
            if os.environ.get("SERVE_WEB_QUIET") != "1":
                super().log_message(format, *args)

    return ReadOnlyHandler


class BoundedServer(http.server.ThreadingHTTPServer):
    """A thread per connection, at most `limit` of them at once."""

    daemon_threads = True

    def __init__(self, address, handler, limit):
        super().__init__(address, handler)
        self.slots = threading.BoundedSemaphore(limit)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            try:
                request.sendall(b"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                                b"Connection: close\r\nRetry-After: 1\r\n\r\n")
            except OSError:
                pass
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except Exception:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serve a folder read-only.")
    parser.add_argument("--folder", default=os.path.join(here, "..", "build", "web"))
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--idle-timeout", type=float, default=10.0,
                        help="seconds a connection may send nothing before it is closed")
    parser.add_argument("--max-connections", type=int, default=64,
                        help="connections served at once; more are answered 503")
    args = parser.parse_args()
    if args.idle_timeout <= 0 or args.max_connections < 1:
        sys.exit("serve-web: --idle-timeout must be above 0 and --max-connections at least 1")
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"serve-web: {args.folder} has no index.html (run scripts/build-web.sh)")
    server = BoundedServer((args.host, args.port), make_handler(args.folder, args.idle_timeout),
                           args.max_connections)
    host, port = server.server_address[:2]
    print(f"serve-web: http://{host}:{port}/ (read-only {os.path.realpath(args.folder)}; Ctrl+C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
