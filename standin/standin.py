#!/usr/bin/env python3
"""Local stand-in for the API server and the online services, for tests and local runs.

Serves plain HTTP and HTTPS (self-signed test certificate) on loopback. Every request
outside /__standin/ is recorded; a test can script the reply of any path through the
control API, and unscripted paths are answered by the handlers that the service modules
of this folder register (see README.md).
"""

import argparse
import base64
import importlib
import json
import os
import signal
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import parse_qs

HERE = Path(__file__).resolve().parent
CONTROL_PREFIX = "/__standin/"
CERT_FILE = HERE / "tls" / "cert.pem"
KEY_FILE = HERE / "tls" / "key.pem"


class Request:
    """One received request, as handlers and the record see it."""

    def __init__(self, scheme, method, target, headers, body):
        self.scheme = scheme
        self.method = method
        # The target is split by hand: "/login//qq/x" must stay a path.
        self.path, _, self.query = target.partition("?")
        self.headers = headers  # [(name, value), ...] in the order received
        self.body = body  # bytes

    def header(self, name, default=None):
        lower = name.lower()
        for key, value in self.headers:
            if key.lower() == lower:
                return value
        return default

    @property
    def params(self):
        """Query parameters, first value of each name, blanks kept."""
        return {k: v[0] for k, v in parse_qs(self.query, keep_blank_values=True).items()}

    def json(self):
        """The body parsed as JSON, or None when it is not JSON."""
        try:
            return json.loads(self.body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            return None

    @property
    def base_url(self):
        return "%s://%s" % (self.scheme, self.header("Host", "127.0.0.1"))

    def record(self):
        return {
            "method": self.method,
            "path": self.path,
            "query": self.query,
            "headers": [[k, v] for k, v in self.headers],
            "body": self.body.decode("utf-8", errors="replace"),
            "body_b64": base64.b64encode(self.body).decode("ascii"),
            "scheme": self.scheme,
        }


class Reply:
    """What to answer: status, headers (list of pairs), body bytes; or a dropped connection."""

    def __init__(self, status=200, body=b"", headers=None, content_type=None, delay_ms=0, close=False):
        self.status = status
        self.body = body
        self.headers = list(headers or [])
        if content_type and not any(k.lower() == "content-type" for k, _ in self.headers):
            self.headers.insert(0, ("Content-Type", content_type))
        self.delay_ms = delay_ms
        self.close = close


def json_reply(obj, status=200, headers=None):
    body = json.dumps(obj, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return Reply(status, body, headers, "application/json;charset=UTF-8")


def envelope(data=None, code=0, msg="ok", status=200):
    """The API server's reply form: {"code", "msg", "data"} ("data" only when given)."""
    obj = {"code": code, "msg": msg}
    if data is not None:
        obj["data"] = data
    return json_reply(obj, status)


class Registry:
    """Built-in handlers of unscripted paths, filled by the service modules."""

    def __init__(self):
        self._routes = {}
        self._claimed = set()
        self._reset_hooks = []
        self._controls = {}

    def route(self, method, path, handler, claim=False):
        """handler(Request) -> Reply answers `method` ("*" for any) on `path`. A claimed
        route stays, whichever module registers the same method and path later."""
        key = (method.upper(), path)
        if key in self._claimed and not claim:
            return
        if claim:
            self._claimed.add(key)
        self._routes[key] = handler

    def on_reset(self, hook):
        """hook() runs on every control reset, to clear the module's own state."""
        self._reset_hooks.append(hook)

    def control(self, method, name, handler):
        """handler(Request) -> Reply answers `method` on /__standin/<name>."""
        self._controls[(method.upper(), name)] = handler

    def find_control(self, method, name):
        return self._controls.get((method, name))

    def find(self, method, path):
        return self._routes.get((method, path)) or self._routes.get(("*", path))

    def reset(self):
        for hook in self._reset_hooks:
            hook()


def load_modules(registry, folder=HERE):
    """Imports every service module of the folder that has a register(registry)."""
    if str(folder) not in sys.path:
        sys.path.insert(0, str(folder))
    for file in sorted(Path(folder).glob("*.py")):
        name = file.stem
        if name == "standin" or name.startswith("test_"):
            continue
        module = importlib.import_module(name)
        register = getattr(module, "register", None)
        if callable(register):
            register(registry)


class ScriptError(ValueError):
    pass


class Script:
    """One scripted reply; `times` None means it stays for every later request."""

    def __init__(self, fields):
        if not isinstance(fields, dict):
            raise ScriptError("a script is a JSON object")
        path = fields.get("path")
        if not isinstance(path, str) or not path.startswith("/"):
            raise ScriptError("\"path\" must be a string starting with /")
        self.method = str(fields.get("method", "*")).upper()
        self.path = path
        self.times = fields.get("times")
        if self.times is not None and (not isinstance(self.times, int) or self.times < 1):
            raise ScriptError("\"times\" must be a positive integer")
        self.reply = self._build_reply(fields)

    @staticmethod
    def _build_reply(fields):
        status = fields.get("status", 200)
        headers = fields.get("headers") or {}
        if not isinstance(status, int) or not isinstance(headers, dict):
            raise ScriptError("\"status\" must be an integer and \"headers\" an object")
        headers = [(str(k), str(v)) for k, v in headers.items()]
        if "json" in fields:
            reply = json_reply(fields["json"], status, headers)
        elif "body" in fields:
            reply = Reply(status, str(fields["body"]).encode("utf-8"), headers, "text/plain;charset=UTF-8")
        elif "body_b64" in fields:
            try:
                body = base64.b64decode(fields["body_b64"], validate=True)
            except (ValueError, TypeError) as e:
                raise ScriptError("\"body_b64\" is not Base64: %s" % e)
            reply = Reply(status, body, headers, "application/octet-stream")
        else:
            reply = Reply(status, b"", headers)
        reply.delay_ms = fields.get("delay_ms", 0)
        reply.close = bool(fields.get("close", False))
        if not isinstance(reply.delay_ms, (int, float)) or reply.delay_ms < 0:
            raise ScriptError("\"delay_ms\" must be a number >= 0")
        return reply

    def matches(self, method, path):
        return self.path == path and self.method in ("*", method)


class State:
    """Scripts and records, shared by both listeners."""

    def __init__(self, registry):
        self.registry = registry
        self._lock = threading.Lock()
        self._scripts = []
        self._records = []

    def add_script(self, script):
        with self._lock:
            self._scripts.append(script)

    def take_script(self, method, path):
        """Counted scripts first, in the order queued; then the latest lasting one."""
        with self._lock:
            for script in self._scripts:
                if script.times is not None and script.matches(method, path):
                    script.times -= 1
                    if script.times == 0:
                        self._scripts.remove(script)
                    return script.reply
            for script in reversed(self._scripts):
                if script.times is None and script.matches(method, path):
                    return script.reply
        return None

    def record(self, request):
        with self._lock:
            self._records.append(request.record())

    def records(self):
        with self._lock:
            return list(self._records)

    def reset(self):
        with self._lock:
            self._scripts.clear()
            self._records.clear()
        self.registry.reset()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "SunMereStandIn/1.0"

    def do_ANY(self):
        body = self._read_body()
        if body is None:
            return
        request = Request(self.server.scheme, self.command, self.path, self._header_pairs(), body)
        state = self.server.state
        if request.path.startswith(CONTROL_PREFIX):
            self._send(self._control(request, state))
            return
        state.record(request)
        reply = state.take_script(request.method, request.path)
        if reply is None:
            reply = self._built_in(request, state.registry)
        self._send(reply)

    @staticmethod
    def _built_in(request, registry):
        handler = registry.find(request.method, request.path)
        if handler is None:
            return envelope(code=404, msg="no handler for %s %s" % (request.method, request.path), status=404)
        try:
            return handler(request)
        except Exception as e:  # a broken handler answers 500 instead of dropping the connection
            return envelope(code=500, msg="handler failed: %r" % e, status=500)

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_OPTIONS = do_ANY

    def _header_pairs(self):
        # The header block arrives decoded as Latin-1; values are shown as UTF-8 text.
        return [(k, v.encode("latin-1", errors="replace").decode("utf-8", errors="replace"))
                for k, v in self.headers.items()]

    def _read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            return self._read_chunked()
        try:
            length = int(self.headers.get("Content-Length", "0"))
        except ValueError:
            self.send_error(400, "bad Content-Length")
            return None
        return self.rfile.read(length) if length > 0 else b""

    def _read_chunked(self):
        body = bytearray()
        while True:
            size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
            if size == 0:
                while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                    pass  # trailers
                return bytes(body)
            body += self.rfile.read(size)
            self.rfile.readline()

    def _control(self, request, state):
        name = request.path[len(CONTROL_PREFIX):]
        if name == "script" and request.method == "POST":
            items = request.json()
            if items is None:
                return envelope(code=400, msg="body is not JSON", status=400)
            try:
                scripts = [Script(s) for s in (items if isinstance(items, list) else [items])]
            except ScriptError as e:
                return envelope(code=400, msg=str(e), status=400)
            for script in scripts:
                state.add_script(script)
            return envelope()
        if name == "reset" and request.method == "POST":
            state.reset()
            return envelope()
        if name == "requests" and request.method == "GET":
            return json_reply(state.records())
        control = state.registry.find_control(request.method, name)
        if control is not None:
            return control(request)
        return envelope(code=404, msg="unknown control %s %s" % (request.method, request.path), status=404)

    def _send(self, reply):
        if reply.delay_ms:
            time.sleep(reply.delay_ms / 1000.0)
        if reply.close:
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        self.send_response(reply.status)
        for name, value in reply.headers:
            if name.lower() != "content-length":
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(reply.body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(reply.body)

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("standin %s: %s\n" % (self.server.scheme, fmt % args))


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, scheme, state, verbose, tls_context=None):
        super().__init__(("127.0.0.1", port), Handler)
        self.scheme = scheme
        self.state = state
        self.verbose = verbose
        self.tls_context = tls_context

    def finish_request(self, request, client_address):
        # The TLS handshake runs here, on the connection's own thread.
        if self.tls_context is None:
            return super().finish_request(request, client_address)
        with self.tls_context.wrap_socket(request, server_side=True) as tls:
            self.RequestHandlerClass(tls, client_address, self)

    def handle_error(self, request, client_address):
        # A client that gave up (time-out, refused certificate) is part of the tests.
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, ssl.SSLError, socket.timeout, TimeoutError)):
            return
        super().handle_error(request, client_address)


def tls_context():
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(CERT_FILE, KEY_FILE)
    return context


def write_port_file(path, http_port, tls_port):
    # Written whole and renamed, so that a waiting reader never sees half of it.
    tmp = "%s.%d.tmp" % (path, os.getpid())
    with open(tmp, "w") as f:
        f.write("%d %d\n" % (http_port, tls_port))
    os.replace(tmp, path)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="HTTP port (0: a free one)")
    parser.add_argument("--tls-port", type=int, default=0, help="HTTPS port (0: a free one)")
    parser.add_argument("--port-file", help='write "HTTP_PORT TLS_PORT" here once listening')
    parser.add_argument("--watch-parent", action="store_true", help="stop when the parent process ends")
    parser.add_argument("-v", "--verbose", action="store_true", help="log every request to stderr")
    args = parser.parse_args(argv)

    registry = Registry()
    load_modules(registry)
    state = State(registry)
    servers = [Server(args.port, "http", state, args.verbose),
               Server(args.tls_port, "https", state, args.verbose, tls_context())]
    for server in servers:
        threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()

    stop = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda *_: stop.set())
    http_port, tls_port = (s.server_address[1] for s in servers)
    if args.port_file:
        write_port_file(args.port_file, http_port, tls_port)
    if args.verbose:
        sys.stderr.write("standin: http %d, https %d\n" % (http_port, tls_port))

    parent = os.getppid()
    while not stop.wait(0.5):
        if args.watch_parent and os.getppid() != parent:
            break
    for server in servers:
        server.shutdown()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.modules.setdefault("standin", sys.modules["__main__"])  # one copy for the service modules
    sys.exit(main())
