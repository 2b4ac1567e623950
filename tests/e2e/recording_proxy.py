"""A desktop's HTTP proxy for end-to-end tests, recording what goes through it.

Run as `recording_proxy.py LOG --ready-fd FD`: it listens on a free port of 127.0.0.1, writes
the port to FD once it listens, and logs one line per request it passes on: `CONNECT
host:port` for a tunnel (https), `GET http://host/path` for a plain request. Names under
".test" (never real hosts, so only this proxy knows where they are) lead to 127.0.0.1, where
the stand-in service runs; the client itself could not reach them without the proxy.
"""

import argparse
import os
import select
import socket
import socketserver
import threading
import urllib.parse


def upstream_address(host, port):
    return ("127.0.0.1" if host.lower().endswith(".test") else host, port)


def split_authority(authority, default_port):
    host, _, port = authority.rpartition(":")
    if not host or not port.isdigit():
        return authority, default_port
    return host.strip("[]"), int(port)


def pipe(a, b):
    """Passes bytes both ways until either side closes."""
    sockets = [a, b]
    while True:
        readable, _, _ = select.select(sockets, [], [], 60)
        if not readable:
            return
        for s in readable:
            data = s.recv(65536)
            if not data:
                return
            (b if s is a else a).sendall(data)


class Handler(socketserver.StreamRequestHandler):
    # Unbuffered: whatever follows the request's head stays in the socket for the pipe.
    rbufsize = 0

    def handle(self):
        request_line = self.rfile.readline(8192).decode("latin-1")
        headers = []
        while True:
            line = self.rfile.readline(8192)
            if line in (b"\r\n", b"\n", b""):
                break
            headers.append(line)
        parts = request_line.split()
        if len(parts) != 3:
            return
        method, target, version = parts
        self.server.record(f"{method} {target}")
        if method == "CONNECT":
            host, port = split_authority(target, 443)
            with socket.create_connection(upstream_address(host, port), timeout=10) as up:
                self.wfile.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
                self.wfile.flush()
                pipe(self.connection, up)
            return
        address = urllib.parse.urlsplit(target)
        path = address.path or "/"
        if address.query:
            path += "?" + address.query
        kept = [h for h in headers
                if not h.lower().startswith((b"proxy-", b"connection:", b"keep-alive:"))]
        # One request per connection: the next one comes with its own target.
        head = (f"{method} {path} {version}\r\n".encode("latin-1") + b"".join(kept)
                + b"Connection: close\r\n\r\n")
        with socket.create_connection(upstream_address(address.hostname,
                                                       address.port or 80), timeout=10) as up:
            up.sendall(head)
            pipe(self.connection, up)


class RecordingProxy(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, log_path):
        super().__init__(("127.0.0.1", 0), Handler)
        self.log_path = log_path
        self.lock = threading.Lock()

    def record(self, line):
        with self.lock, open(self.log_path, "a") as log:
            log.write(line + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--ready-fd", type=int, required=True)
    args = parser.parse_args()
    proxy = RecordingProxy(args.log)
    with os.fdopen(args.ready_fd, "w") as ready:
        ready.write(f"{proxy.server_address[1]}\n")
    proxy.serve_forever()


if __name__ == "__main__":
    main()
