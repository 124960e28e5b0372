#!/usr/bin/python3
"""The HTTP server of the transfer tests: serves the files of a folder with byte ranges,
If-Range and strong ETags, logs every request as one JSON line, and misbehaves on request:

  /status/<code>/<name>  answers <code> with a short body
  /stall/<name>          sends the headers and half the file, then nothing
  /cut/<name>            the first time: half the file, then closes the connection
  /badrange/<name>       answers a range request with a range that starts one byte late
  /redirect/<url>        answers 302 to the rest of the path (an absolute URL)
  /nolength/<name>       the file without a Content-Length, ended by closing the connection
HEAD answers as GET does, without the body. Status 304 answers carry no body.
  /<name>                the file, sent in 4096-byte pieces with --delay seconds between them
"""
import argparse
import hashlib
import http.server
import json
import os
import ssl
import sys
import threading
import time
import email.utils

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--port-file", required=True)
parser.add_argument("--log", required=True)
parser.add_argument("--delay", type=float, default=0.0)
parser.add_argument("--cert")
parser.add_argument("--key")
args = parser.parse_args()

log_lock = threading.Lock()
cut_done = set()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *values):
        pass

    def setup(self):
        # The TLS handshake runs here, on the request's own thread, so that a client that
        # refuses the certificate or stops half-way never blocks the accepting thread.
        if args.cert:
            self.request.do_handshake()
        super().setup()

    def log_request_line(self):
        entry = {
            "path": self.path,
            "range": self.headers.get("Range", ""),
            "if_range": self.headers.get("If-Range", ""),
            "method": self.command,
            "version": self.request_version,
            "user_agent": self.headers.get("User-Agent", ""),
            "accept_language": self.headers.get("Accept-Language", ""),
            "pragma": self.headers.get("Pragma", ""),
        }
        with log_lock, open(args.log, "a") as log:
            log.write(json.dumps(entry) + "\n")

    head_only = False

    def do_HEAD(self):
        self.head_only = True
        self.do_GET()

    def send_body(self, body):
        if self.head_only:
            return
        for start in range(0, len(body), 4096):
            self.wfile.write(body[start:start + 4096])
            self.wfile.flush()
            if args.delay:
                time.sleep(args.delay)

    def do_GET(self):
        self.log_request_line()
        parts = self.path.lstrip("/").split("/", 1)
        mode = parts[0] if len(parts) == 2 else ""
        if mode == "status":
            code, _, _ = parts[1].partition("/")
            body = b"no such thing\n"
            self.send_response(int(code))
            if code != 304:
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if code != 304:
                self.send_body(body)
            return
        if mode == "redirect":
            self.send_response(302)
            self.send_header("Location", parts[1])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        name = parts[1] if mode in ("stall", "cut", "badrange", "nolength") else self.path.lstrip("/")
        path = os.path.join(args.root, os.path.basename(name))
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        etag = '"%s"' % hashlib.md5(data).hexdigest()
        modified = email.utils.formatdate(os.path.getmtime(path), usegmt=True)
        start = 0
        wanted = self.headers.get("Range", "")
        if_range = self.headers.get("If-Range", "")
        if wanted.startswith("bytes=") and wanted.endswith("-") and (not if_range or if_range == etag):
            start = int(wanted[6:-1])
            if start >= len(data):
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % len(data))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
        if mode == "badrange" and start > 0:
            start += 1
        if start > 0:
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        else:
            self.send_response(200)
        if mode != "nolength":
            self.send_header("Content-Length", str(len(data) - start))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", modified)
        self.end_headers()
        body = data[start:]
        if self.head_only:
            return
        if mode == "stall":
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            time.sleep(3600)
            return
        if mode == "cut" and name not in cut_done:
            cut_done.add(name)
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            return
        self.send_body(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass  # a refused certificate or a dropped client is part of the tests


server = Server(("127.0.0.1", args.port), Handler)
if args.cert:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
with open(args.port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(args.port_file + ".tmp", args.port_file)


def stop_with_the_test(test_pid):
    # A test that dies without killing us (a sanitizer's abort) must not leave us holding its
    # output pipe open: the test runner would wait for ever.
    while os.getppid() == test_pid:
        time.sleep(0.2)
    os._exit(0)


threading.Thread(target=stop_with_the_test, args=(os.getppid(),), daemon=True).start()
server.serve_forever()
