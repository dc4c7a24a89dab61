#!/usr/bin/env python3
"""Serves the browser build (build/web/) on 127.0.0.1.

    tools/web/serve.py [--port N] [--root DIR]

Port 0 (the default for tests) takes a free one. The first line on stdout is the page's address;
then the server runs until it is stopped. WebAssembly goes out as application/wasm, and nothing is
cached, so a rebuilt page is always the one served.
"""
import argparse
import functools
import http.server
import pathlib
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):  # quiet: the tests print what matters
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parents[2] / "build" / "web"))
    options = parser.parse_args()
    root = pathlib.Path(options.root)
    if not (root / "index.html").is_file():
        sys.exit(f"web: no page in {root} (run tools/web/build)")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port),
                                             functools.partial(Handler, directory=str(root)))
    print(f"http://127.0.0.1:{server.server_address[1]}/index.html", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
