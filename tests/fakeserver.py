#!/usr/bin/env python3
"""A scripted HTTP server on 127.0.0.1 for the Windows-layer and end-to-end tests.

It stands in for the Anthropic API, Home Assistant and the release sources.
Standard library only; it never talks to anything but loopback clients.

Usage:
  fakeserver.py [--port 0] [--script routes.json] [--route JSON]... [--log log.jsonl]
                [--var NAME=VALUE]... [--max-seconds 60]

The first line on stdout is the port it listens on. It exits by itself after
--max-seconds and at once on SIGTERM or SIGINT.

A script is a JSON object {"routes": [route, ...]}; --route adds one route
given as JSON. A route:
  {"method": "GET", "path": "/api/oauth/usage", "answers": [answer, ...]}
"method" may be left out or "*" for any method; "path" is compared without
the query; a route with "path_prefix" instead matches every path that
begins with it (a path that carries a time, say); a route with "header":
[name, value] matches only requests carrying that header (name in any case)
with exactly that value, so that two clients sending different tokens get
different answers. The n-th matching request gets the n-th answer; the last one
repeats. Requests matching no route get 404. An answer:
  status       HTTP status (200)
  headers      [[name, value], ...] in order; names may repeat
  body         text (UTF-8), or
  json         any JSON value, sent serialised, or
  body_size    that many bytes of body_byte ("x"), e.g. 3145728 for 3 MiB
  silent       seconds to wait before sending anything at all
  drip         seconds between single body bytes (after the headers)
  drip_headers seconds between single bytes of the status line and headers
  cut          send only this many bytes of the body, then close the connection
  close        true: close the connection without answering at all (a
               network that is not up yet: a failure in transport, no status)
Content-Length is always sent unless the answer's headers carry it (with
"cut" it still gives the whole body's length).

With --control, a PUT to /_fake/routes with a script as its body replaces
the routes and starts their answer counts afresh (answered 204, not logged):
a test changes what the next request gets while the program keeps running.
Content-Length is always sent unless the answer's headers carry it.
In header values, "{NAME}" stands for the VALUE of a --var NAME=VALUE, e.g. the
port of a second server that a redirect's Location points to.

Every request is appended to the log as one JSON line before it is answered:
  {"method", "path", "query", "headers": [[name, value], ...], "body", "body_b64"}
("body" is the body as UTF-8 with undecodable bytes replaced; "body_b64" exact).
"""
import argparse
import base64
import http.server
import json
import os
import signal
import socketserver
import sys
import threading
import time
import urllib.parse


def matches(route, path, headers=()):
    want = route.get("header")
    if want and not any(k.lower() == want[0].lower() and v == want[1] for k, v in headers):
        return False
    if "path_prefix" in route:
        return path.startswith(route["path_prefix"])
    return route.get("path") == path


class Routes:
    def __init__(self, routes):
        self.routes = routes
        self.counts = [0] * len(routes)
        self.lock = threading.Lock()

    def replace(self, routes):
        with self.lock:
            self.routes = routes
            self.counts = [0] * len(routes)

    def next_answer(self, method, path, headers=()):
        with self.lock:
            for i, r in enumerate(self.routes):
                if r.get("method", "*") not in ("*", method) or not matches(r, path, headers):
                    continue
                answers = r.get("answers") or [{}]
                a = answers[min(self.counts[i], len(answers) - 1)]
                self.counts[i] += 1
                return a
        return {"status": 404, "body": "not found"}


class Log:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()

    def add(self, entry):
        if not self.path:
            return
        line = json.dumps(entry, ensure_ascii=False) + "\n"
        with self.lock, open(self.path, "a", encoding="utf-8") as f:
            f.write(line)
            f.flush()


def body_of(a):
    if "json" in a:
        return json.dumps(a["json"]).encode()
    if "body_size" in a:
        return a.get("body_byte", "x").encode()[:1] * int(a["body_size"])
    return a.get("body", "").encode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    routes = None
    log = None
    control = False
    variables = {}

    def log_message(self, *args):
        pass

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def any_method(self):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n) if n > 0 else b""
        u = urllib.parse.urlsplit(self.path)
        if self.control and self.command == "PUT" and u.path == "/_fake/routes":
            self.routes.replace(json.loads(body).get("routes", []))
            self.send_response(204)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.log.add({
            "method": self.command,
            "path": u.path,
            "query": u.query,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": body.decode("utf-8", "replace"),
            "body_b64": base64.b64encode(body).decode(),
        })
        self.answer(self.routes.next_answer(self.command, u.path, self.headers.items()))

    def answer(self, a):
        time.sleep(float(a.get("silent", 0)))
        if a.get("close"):
            self.close_connection = True
            return
        body = body_of(a)
        status = int(a.get("status", 200))
        headers = [(k, self.expand(v)) for k, v in a.get("headers", [])]
        if not any(k.lower() == "content-length" for k, _ in headers):
            headers.append(("Content-Length", str(len(body))))
        head = "HTTP/1.1 %d %s\r\n" % (status, self.responses.get(status, ("X",))[0])
        head += "".join("%s: %s\r\n" % (k, v) for k, v in headers) + "\r\n"
        self.send_bytes(head.encode("latin-1"), float(a.get("drip_headers", 0)))
        if self.command == "HEAD":
            return
        if "cut" in a:
            self.send_bytes(body[:int(a["cut"])], 0)
            self.close_connection = True
            return
        self.send_bytes(body, float(a.get("drip", 0)))

    def expand(self, value):
        for name, v in self.variables.items():
            value = value.replace("{%s}" % name, v)
        return value

    def send_bytes(self, data, gap):
        if gap <= 0:
            for i in range(0, len(data), 1 << 16):
                self.wfile.write(data[i:i + (1 << 16)])
            self.wfile.flush()
            return
        for i in range(len(data)):
            self.wfile.write(data[i:i + 1])
            self.wfile.flush()
            time.sleep(gap)

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = any_method


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    p = argparse.ArgumentParser(description="scripted HTTP server on 127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--script")
    p.add_argument("--route", action="append", default=[])
    p.add_argument("--log")
    p.add_argument("--var", action="append", default=[], metavar="NAME=VALUE")
    p.add_argument("--max-seconds", type=float, default=60)
    p.add_argument("--control", action="store_true", help="accept PUT /_fake/routes")
    args = p.parse_args()

    routes = []
    if args.script:
        with open(args.script, encoding="utf-8") as f:
            routes += json.load(f).get("routes", [])
    routes += [json.loads(r) for r in args.route]

    Handler.routes = Routes(routes)
    Handler.log = Log(args.log)
    Handler.control = args.control
    Handler.variables = dict(v.split("=", 1) for v in args.var)
    srv = Server(("127.0.0.1", args.port), Handler)

    # Handler threads may be asleep in a drip; ending the process ends them.
    def stop(*_):
        os._exit(0)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    threading.Timer(args.max_seconds, stop).start()

    print(srv.server_address[1], flush=True)
    srv.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
