"""Pieces shared by the stand-ins of the outside OCR and translation services:
their registration with the stand-in, the fixture control path, form and
image decoding, digests, and the fixture lines of the OCR answers.

A service object offers routes() [(method, path, handler)], reset() and
fixture_services() {name: setter}; a setter takes the posted fixture object
and raises BadFixture when it cannot use it.
"""

import base64
import binascii
import hashlib
import hmac
import os
import subprocess
import urllib.parse
import weakref

import standin


def json_reply(status, value):
    return standin.json_reply(value, status)


class BadFixture(ValueError):
    """A fixture that the control API refuses (answered with HTTP 400)."""


class FixtureControl:
    """POST /__standin/fixture {"service": name, ...}: hands the object to the
    named service's setter; 400 for an unknown service or a refused fixture."""

    def __init__(self):
        self.setters = {}

    def __call__(self, request):
        fixture = request.json()
        name = fixture.get("service") if isinstance(fixture, dict) else None
        setter = self.setters.get(name)
        if setter is None:
            return standin.envelope(code=400, msg="unknown fixture service %r" % (name,), status=400)
        try:
            setter(fixture)
        except BadFixture as e:
            return standin.envelope(code=400, msg=str(e), status=400)
        return standin.envelope()


_fixture_controls = weakref.WeakKeyDictionary()  # registry -> its FixtureControl


def register_service(registry, service):
    """Adds a service's paths, its reset and its fixture setters to the stand-in."""
    for method, path, handler in service.routes():
        registry.route(method, path, handler)
    registry.on_reset(service.reset)
    control = _fixture_controls.get(registry)
    if control is None:
        control = _fixture_controls[registry] = FixtureControl()
        registry.control("POST", "fixture", control)
    control.setters.update(service.fixture_services())


def credential(env_name, default):
    """A service credential: the environment's value when set, else the build's
    placeholder default (the engine's CMake cache defaults are the same)."""
    return os.environ.get(env_name) or default


def sha256_hex(data):
    return hashlib.sha256(data).hexdigest()


def hmac_sha256(key, data):
    return hmac.new(key, data, hashlib.sha256).digest()


def utf8(text):
    return text.encode("utf-8")


def parse_form(data):
    """Decodes an application/x-www-form-urlencoded text (bytes or str) into a
    dict of the first value of each field; None when it is not valid UTF-8 or
    not a form at all."""
    try:
        text = data.decode("utf-8") if isinstance(data, bytes) else data
        pairs = urllib.parse.parse_qsl(text, keep_blank_values=True, strict_parsing=False,
                                       encoding="utf-8", errors="strict")
    except (UnicodeDecodeError, ValueError):
        return None
    form = {}
    for key, value in pairs:
        form.setdefault(key, value)
    return form


IMAGE_SIGNATURES = (b"\xff\xd8\xff", b"\x89PNG\r\n\x1a\n", b"BM")


def decode_image(text):
    """Decodes standard Base64 image text. Returns (bytes, None) on success or
    (None, reason) where reason is "empty", "base64" or "format"."""
    if not text:
        return None, "empty"
    try:
        data = base64.b64decode(text.encode("ascii"), validate=True)
    except (binascii.Error, UnicodeEncodeError, ValueError):
        return None, "base64"
    if not data:
        return None, "empty"
    if not data.startswith(IMAGE_SIGNATURES):
        return None, "format"
    return data, None


def is_decimal(text):
    """Only the ASCII digits 0-9, at least one."""
    return text.isascii() and text.isdigit()


def utf16_units(text):
    return len(text.encode("utf-16-le")) // 2


def utf16_slice_utf8(text, start, stop):
    """UTF-8 bytes of the UTF-16 code units [start, stop) of text; a surrogate
    half cut off by the slice becomes U+FFFD, as the Windows conversion does."""
    units = text.encode("utf-16-le")[2 * start:2 * stop]
    return units.decode("utf-16-le", errors="replace").encode("utf-8")


# ---------------------------------------------------------------------------
# OCR fixtures: the lines that the next OCR answers report.

def _number(value, what):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise BadFixture(what + " must be a number")
    return int(value)


def _polygon(value):
    if not isinstance(value, list) or len(value) != 4:
        raise BadFixture('"polygon" must hold four [x, y] points')
    points = []
    for point in value:
        if not isinstance(point, list) or len(point) != 2:
            raise BadFixture('"polygon" must hold four [x, y] points')
        points.append((_number(point[0], "x"), _number(point[1], "y")))
    return points


def _box(value):
    if not isinstance(value, list) or len(value) != 4:
        raise BadFixture('"box" must be [x, y, width, height]')
    return tuple(_number(v, "box value") for v in value)


def normalize_line(line):
    """Checks one fixture line and fills in what it leaves out.

    A line is {"text", "polygon": [[x, y] * 4], "box": [x, y, width, height],
    "dir": "h" | "v", "lang": code} with at least one of polygon and box (the
    other is derived), or {"raw": value, "dir", "lang"} whose value a service
    puts into its reply exactly as given."""
    if not isinstance(line, dict):
        raise BadFixture("each line must be an object")
    out = _direction_and_lang(line)
    if "raw" in line:
        out["raw"] = line["raw"]
        return out
    if not isinstance(line.get("text"), str):
        raise BadFixture('each line needs a "text" string')
    if "polygon" not in line and "box" not in line:
        raise BadFixture('each line needs a "polygon" or a "box"')
    out["text"] = line["text"]
    if "box" in line:
        out["box"] = _box(line["box"])
    if "polygon" in line:
        out["polygon"] = _polygon(line["polygon"])
    if "box" not in out:
        xs = [p[0] for p in out["polygon"]]
        ys = [p[1] for p in out["polygon"]]
        out["box"] = (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
    if "polygon" not in out:
        x, y, w, h = out["box"]
        out["polygon"] = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    return out


def _direction_and_lang(line):
    direction = line.get("dir", "h")
    if direction not in ("h", "v"):
        raise BadFixture('"dir" must be "h" or "v"')
    out = {"dir": direction}
    if "lang" in line:
        if not isinstance(line["lang"], str):
            raise BadFixture('"lang" must be a string')
        out["lang"] = line["lang"]
    return out


def normalize_fixture(fixture, allowed):
    """Checks a fixture posted to the control API. `allowed` names the members
    that the service accepts besides "service"."""
    if not isinstance(fixture, dict):
        raise BadFixture("a fixture must be a JSON object")
    unknown = set(fixture) - set(allowed) - {"service"}
    if unknown:
        raise BadFixture("unknown members: " + ", ".join(sorted(unknown)))
    out = dict(fixture)
    out.pop("service", None)
    if "lines" in out:
        if not isinstance(out["lines"], list):
            raise BadFixture('"lines" must be an array')
        out["lines"] = [normalize_line(line) for line in out["lines"]]
    return out


# ---------------------------------------------------------------------------
# Demo mode: the services read the picture and translate with local tools.

DEMO_ENV = "SUNMERE_STANDIN_DEMO"


def demo_enabled():
    """Demo mode is on when the environment's SUNMERE_STANDIN_DEMO is "1"
    (scripts/run sets it; tests keep their fixtures)."""
    return os.environ.get(DEMO_ENV) == "1"


def run_tool(argv, data, timeout):
    """Runs a command with `data` (bytes) on its standard input and returns its
    standard output (bytes), or None when it cannot be started, fails, or has
    not finished within `timeout` seconds (it is then killed)."""
    env = dict(os.environ, OMP_THREAD_LIMIT="1")  # one thread: many at once starve a busy machine
    try:
        done = subprocess.run(argv, input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                              timeout=timeout, check=False)
    except (OSError, subprocess.SubprocessError):
        return None
    return done.stdout if done.returncode == 0 else None
