#!/usr/bin/env python3
"""A fake game server for tests: every answer is garbage. Requests alternate between a 200 with
malformed JSON, a 500 with a body that is not JSON, a 200 with a JSON value that is not an object,
and a 200 with an empty body.

    garbage_server.py --port N [--port-file FILE]

With --port 0 the system picks a free port; --port-file then receives it once the server
listens, so that a test never races another for a port it thought was free.
"""
import argparse
import http.server
import os
import socket
import sys

ANSWERS = [
    (200, b'{"player_score_index": 3, "player_high_score": {"score": '),
    (500, b"<html>Internal Server Error</html>"),
    (200, b'["not", "an", "object"]'),
    (200, b""),
]


class Garbage(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    served = 0

    def setup(self):
        super().setup()
        # answers leave at once instead of waiting for Nagle's algorithm
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        status, body = ANSWERS[Garbage.served % len(ANSWERS)]
        Garbage.served += 1
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    do_GET = answer
    do_POST = answer

    def log_message(self, format, *args):
        sys.stderr.write("garbage server: " + format % args + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port-file")
    options = parser.parse_args()
    server = http.server.HTTPServer((options.bind, options.port), Garbage)
    if options.port_file:
        with open(options.port_file + ".tmp", "w") as out:
            out.write("%d\n" % server.server_address[1])
        os.rename(options.port_file + ".tmp", options.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
