#!/usr/bin/env python3
"""Serves one folder read-only over HTTP: GET and HEAD of the files inside it,
nothing else (no uploads, no listings, nothing outside the folder).

    scripts/serve-web.py [--folder build/web] [--host 127.0.0.1] [--port 8080]
"""
import argparse
import http.server
import os
import sys


def make_handler(root):
    root = os.path.realpath(root)

    class ReadOnlyHandler(http.server.SimpleHTTPRequestHandler):
        extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                              **{".wasm": "application/wasm", ".js": "text/javascript",
                                 ".data": "application/octet-stream"})

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def send_head(self):
            path = os.path.realpath(self.translate_path(self.path))
            if os.path.isdir(path):
                path = os.path.join(path, "index.html")
            # Symbolic links or ".." must not lead out of the folder.
            if os.path.commonpath([root, path]) != root or not os.path.isfile(path):
                self.send_error(404, "Not found")
                return None
            return super().send_head()

        def list_directory(self, path):
            self.send_error(404, "Not found")
            return None

        def end_headers(self):
            # Each reload fetches the current build.
            self.send_header("Cache-Control", "no-cache")
            super().end_headers()

        def refuse(self):
            self.send_error(405, "This server is read-only")

        do_POST = do_PUT = do_DELETE = do_PATCH = do_OPTIONS = refuse

    return ReadOnlyHandler


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Serve a folder read-only.")
    parser.add_argument("--folder", default=os.path.join(here, "..", "build", "web"))
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"serve-web: {args.folder} has no index.html (run scripts/build-web.sh)")
    server = http.server.ThreadingHTTPServer((args.host, args.port), make_handler(args.folder))
    host, port = server.server_address[:2]
    print(f"serve-web: http://{host}:{port}/ (read-only {os.path.realpath(args.folder)}; Ctrl+C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
