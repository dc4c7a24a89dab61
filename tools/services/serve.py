#!/usr/bin/env python3
"""The game's online services, served locally for development and tests.

  /remote-config.json     the remote values: a flat JSON object read from --remote-config
  /api/config/tesslyios   the settings endpoint: a JSON array of settings records read from
                          --settings; the request must carry the header H-Offer-version: 1.0
  /analytics              POST: a batch of events as JSON lines; new ones (by "id") are appended
                          to --analytics-log, and the answer acknowledges the batch: {"received": N}
  /translate_a/single     the phrase translator: GET with client=gtx, sl, tl, dt=t and q; answers
                          the translation "TL: Q" of each sentence of Q as a JSON array of segments
  /worlds/KEY.json|.png   a downloadable world's building model and its picture, from --worlds

Any path may be prefixed with /faults/KIND to get a bad answer instead:
  not-json       a body that is not JSON
  wrong-types    JSON of the wrong shape or types for the endpoint
  not-array      (settings) a JSON object instead of an array
  status-500     status 500
  redirect-loop  a redirect to itself, forever
  stall          no answer until the server stops
  huge           a 50 MB body
  no-ack         (analytics) the batch is recorded, but the answer (status 200) acknowledges
                 nothing, as when an acknowledgement is lost on the way
  status-404     (worlds) status 404, as for a world the services do not have
  slow           (worlds) the file in small pieces, a little apart, to watch the progress
  pause-N        (worlds) the first N bytes of the file, then nothing until the server stops
  cut            (worlds) half the file, then the connection closes
  oversize       (worlds) a declared size of a quarter of the file, then the whole file and 1 MB more

With --tls DIR the server speaks HTTPS with a certificate for 127.0.0.1 and localhost, signed by a
test CA made with the openssl command in DIR (DIR/ca.pem is the CA to trust). The first line on
stdout is "listening on URL"; with --port 0 the system picks a free port.
"""

import argparse
import json
import os
import re
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
SETTINGS_PATH = "/api/config/tesslyios"
OFFER_HEADER = "H-Offer-version"
OFFER_VERSION = "1.0"
TRANSLATE_PATH = "/translate_a/single"
TRANSLATE_LANGUAGES = {"auto", "en", "ru", "th", "es", "pt", "vi", "de", "fr", "ja"}
HUGE_BYTES = 50 * 1024 * 1024
MAX_BATCH_BYTES = 16 * 1024 * 1024
STALL_SECONDS = 120
WORLD_PATH = re.compile(r"^/worlds/((?:[A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+)\.(json|png)$")
WORLD_TYPES = {"json": "application/json", "png": "image/png"}
SLOW_PIECE_BYTES = 512
SLOW_PIECE_SECONDS = 0.02

stopping = threading.Event()
recorded_lock = threading.Lock()


def make_certificates(folder):
    """A test CA and a server certificate it signs, unless the folder already has them."""
    os.makedirs(folder, exist_ok=True)
    ca_pem, server_pem, server_key = (os.path.join(folder, n) for n in ("ca.pem", "server.pem", "server.key"))
    if all(os.path.exists(p) for p in (ca_pem, server_pem, server_key)):
        return ca_pem, server_pem, server_key
    ca_key = os.path.join(folder, "ca.key")
    csr = os.path.join(folder, "server.csr")
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as out:
        out.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run = lambda *args: subprocess.run(["openssl", *args], check=True, capture_output=True)
    run("req", "-x509", *curve, "-keyout", ca_key, "-out", ca_pem, "-days", "2", "-subj", "/CN=Velmora test CA",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", *curve, "-keyout", server_key, "-out", csr, "-subj", "/CN=localhost")
    run("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial", "-out", server_pem,
        "-days", "2", "-extfile", ext)
    return ca_pem, server_pem, server_key


class Server(ThreadingHTTPServer):
    """Handshakes happen on each request's own thread, so a client that fails one stalls no other."""
    daemon_threads = True
    tls = None
    verbose = False

    def finish_request(self, request, client_address):
        if self.tls is not None:
            request = self.tls.wrap_socket(request, server_side=True)
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)


class Services(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    options = None  # set in main
    seen_ids = set()

    def log_message(self, fmt, *args):
        if self.options.verbose:
            sys.stderr.write("services: " + (fmt % args) + "\n")

    def answer(self, status, body, content_type="application/json"):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def split_fault(self):
        path = self.path.split("?", 1)[0]
        if path.startswith("/faults/"):
            rest = path[len("/faults/"):]
            kind, _, tail = rest.partition("/")
            return kind, "/" + tail
        return None, path

    def common_fault(self, kind):
        """Answers the faults every endpoint shares; False when the kind is not one of them."""
        if kind == "status-500":
            self.answer(500, '{"error": "the service is down"}')
        elif kind == "not-json":
            self.answer(200, "<html>this is not JSON</html>", "text/html")
        elif kind == "redirect-loop":
            self.send_response(302)
            self.send_header("Location", self.path)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif kind == "stall":
            stopping.wait(STALL_SECONDS)
            self.close_connection = True
        elif kind == "huge":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(HUGE_BYTES))
            self.end_headers()
            chunk = b" " * 65536
            try:
                for _ in range(HUGE_BYTES // len(chunk)):
                    self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass
            self.close_connection = True
        else:
            return False
        return True

    def send_body(self, data):
        """Writes a body after the headers; False when the client went away."""
        try:
            self.wfile.write(data)
            self.wfile.flush()
            return True
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True
            return False

    def serve_world(self, kind, path):
        """A downloadable world's file from --worlds, or the world fault asked for."""
        match = WORLD_PATH.match(path)
        if kind == "status-404" or match is None:
            return self.answer(404, json.dumps({"error": f"no such world file: {path}"}))
        if kind and self.common_fault(kind):
            return
        folder = os.path.realpath(self.options.worlds)
        file = os.path.realpath(os.path.join(folder, match.group(1) + "." + match.group(2)))
        if os.path.commonpath([folder, file]) != folder or not os.path.isfile(file):
            return self.answer(404, json.dumps({"error": f"no such world file: {path}"}))
        with open(file, "rb") as source:
            data = source.read()
        content_type = WORLD_TYPES[match.group(2)]
        if not kind:
            return self.answer(200, data, content_type)
        declared = len(data) // 4 if kind == "oversize" else len(data)
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(declared))
        self.end_headers()
        if kind == "slow":
            for start in range(0, len(data), SLOW_PIECE_BYTES):
                if not self.send_body(data[start:start + SLOW_PIECE_BYTES]):
                    return
                time.sleep(SLOW_PIECE_SECONDS)
        elif kind.startswith("pause-") and kind[len("pause-"):].isdigit():
            if self.send_body(data[:int(kind[len("pause-"):])]):
                stopping.wait(STALL_SECONDS)
        elif kind == "cut":
            self.send_body(data[:len(data) // 2])
        elif kind == "oversize":
            self.send_body(data + b" " * (1024 * 1024))
        else:
            self.send_body(data)
        self.close_connection = True

    def do_GET(self):
        kind, path = self.split_fault()
        if path.startswith("/worlds/"):
            return self.serve_world(kind, path)
        if path == "/remote-config.json":
            if kind and self.common_fault(kind):
                return
            if kind in ("wrong-types", "not-array"):
                return self.answer(200, '{"ads_time": "soon", "middle_ads": 1}')
            with open(self.options.remote_config, "rb") as source:
                return self.answer(200, source.read())
        if path == SETTINGS_PATH:
            if self.headers.get(OFFER_HEADER) != OFFER_VERSION:
                return self.answer(400, json.dumps({"error": f"{OFFER_HEADER}: {OFFER_VERSION} is required"}))
            if kind and self.common_fault(kind):
                return
            if kind == "wrong-types":
                return self.answer(200, '[{"id": "1", "int_value": "two", "key_name": 3, "string_value": null}]')
            if kind == "not-array":
                return self.answer(200, '{"config": [{"id": 1, "int_value": 2, "key_name": "LevelFinish", '
                                        '"string_value": "2"}]}')
            with open(self.options.settings, "rb") as source:
                return self.answer(200, source.read())
        if path == TRANSLATE_PATH:
            return self.translate(kind)
        if kind and self.common_fault(kind):
            return
        self.answer(404, json.dumps({"error": f"no such path: {path}"}))

    def translate(self, kind):
        """The phrase translator. Each sentence of q comes back as its own segment, translated as
        "TL: SENTENCE", so a caller that reads only the first segment shows it. A target language
        outside a few known codes gets status 400, as an unknown one does from a real service."""
        if kind and self.common_fault(kind):
            return
        if kind in ("wrong-types", "not-array"):
            return self.answer(200, '{"sentences": [{"trans": "not the array of segments"}]}')
        query = parse_qs(urlsplit(self.path).query, keep_blank_values=True)
        first = lambda key: query.get(key, [None])[0]
        if first("client") != "gtx" or first("dt") != "t" or first("q") is None:
            return self.answer(400, json.dumps({"error": "client=gtx, dt=t and q are required"}))
        source, target, text = first("sl"), first("tl"), first("q")
        if source not in TRANSLATE_LANGUAGES or target not in TRANSLATE_LANGUAGES or target == "auto":
            return self.answer(400, json.dumps({"error": f"unknown language: sl={source} tl={target}"}))
        sentences = [s for s in text.replace(". ", ".\n").split("\n") if s] or [""]
        segments = [[f"{target}: {sentence}", sentence, None, None, 10] for sentence in sentences]
        detected = "en" if source == "auto" else source
        self.answer(200, json.dumps([segments, None, detected], ensure_ascii=False))

    def do_POST(self):
        kind, path = self.split_fault()
        length = int(self.headers.get("Content-Length") or 0)
        if path != "/analytics":
            self.rfile.read(min(length, MAX_BATCH_BYTES))
            return self.answer(404, json.dumps({"error": f"no such path: {path}"}))
        if length > MAX_BATCH_BYTES:
            self.close_connection = True
            return self.answer(413, '{"error": "batch too large"}')
        body = self.rfile.read(length)
        if kind and kind != "no-ack" and self.common_fault(kind):
            return
        events = []
        for number, line in enumerate(body.decode("utf-8", "replace").splitlines(), 1):
            if not line.strip():
                continue
            try:
                event = json.loads(line)
            except ValueError:
                return self.answer(400, json.dumps({"error": f"line {number} is not JSON"}))
            if not isinstance(event, dict) or not isinstance(event.get("event"), str):
                return self.answer(400, json.dumps({"error": f"line {number} is not an event"}))
            events.append(event)
        with recorded_lock:
            with open(self.options.analytics_log, "a") as log:
                for event in events:
                    event_id = event.get("id")
                    if event_id is not None and event_id in self.seen_ids:
                        continue
                    if event_id is not None:
                        self.seen_ids.add(event_id)
                    log.write(json.dumps(event, separators=(",", ":")) + "\n")
        self.answer(200, "{}" if kind == "no-ack" else json.dumps({"received": len(events)}))


def watch_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description="The game's online services, served locally.")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8766, help="0 lets the system pick a free port")
    parser.add_argument("--remote-config", default=os.path.join(HERE, "remote-config.json"),
                        help="the file served as /remote-config.json")
    parser.add_argument("--settings", default=os.path.join(HERE, "settings.json"),
                        help="the file served by the settings endpoint")
    parser.add_argument("--worlds", default=os.path.join(HERE, "worlds"),
                        help="the folder of the downloadable worlds served under /worlds/")
    parser.add_argument("--analytics-log", default="analytics-received.jsonl",
                        help="where uploaded events are appended")
    parser.add_argument("--tls", metavar="DIR", help="serve HTTPS with a test CA kept in DIR")
    parser.add_argument("--verbose", action="store_true", help="log every request on stderr")
    parser.add_argument("--exit-with-parent", action="store_true",
                        help="stop when the process that started the server ends (for tests)")
    options = parser.parse_args()
    if options.exit_with_parent:
        threading.Thread(target=watch_parent, args=(os.getppid(),), daemon=True).start()
    Services.options = options
    if os.path.exists(options.analytics_log):
        with open(options.analytics_log) as log:
            for line in log:
                try:
                    Services.seen_ids.add(json.loads(line).get("id"))
                except ValueError:
                    pass
    server = Server((options.bind, options.port), Services)
    server.verbose = options.verbose
    scheme = "http"
    if options.tls:
        ca_pem, server_pem, server_key = make_certificates(options.tls)
        server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server.tls.load_cert_chain(server_pem, server_key)
        scheme = "https"
        print(f"trust {ca_pem}", file=sys.stderr, flush=True)
    host, port = server.server_address[:2]
    print(f"listening on {scheme}://{host}:{port}", flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    finally:
        stopping.set()
        server.server_close()


if __name__ == "__main__":
    main()
