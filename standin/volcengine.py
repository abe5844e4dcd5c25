"""Stand-in of the VolcEngine visual API: general text recognition, a POST to
"/" with the query Action=OCRNormal&Version=2020-08-26.

The request signature (HMAC-SHA256 over a canonical request, with a signing
key derived from the secret access key, the date, the region "cn-north-1", the
service "cv" and the word "request") is recomputed from the request as it
arrived. Authentication failures answer HTTP 401 (404 for an unknown action)
with {"ResponseMetadata": {..., "Error": {"CodeN", "Code", "Message"}}}; a
request that passes but carries a bad field answers HTTP 200 with a "code"
other than 10000. The recognised lines come from the registered fixture.
"""

import calendar
import hmac
import re
import time
import urllib.parse

import demo_ocr
from svc_common import (BadFixture, credential, decode_image, demo_enabled, hmac_sha256, is_decimal, json_reply,
                        normalize_fixture, parse_form, register_service, sha256_hex, utf8)

PATH = "/"
ACTION = "OCRNormal"
VERSION = "2020-08-26"
REGION = "cn-north-1"
SERVICE = "cv"
ALGORITHM = "HMAC-SHA256"
DATE_WINDOW = 900  # seconds an X-Date may differ from the clock

SUCCESS = 10000
BAD_PARAMETER = 50205
BAD_IMAGE = 50207
INTERNAL_ERROR = 50500  # demo mode: the local OCR tool failed

DEMO_OCR_TIMEOUT = 2.5  # seconds, within the client's 3 s time-out

AUTHORIZATION = re.compile(r"^HMAC-SHA256 Credential=([^,]*), SignedHeaders=([^,]*), Signature=([0-9a-f]{64})$")

# (HTTP status, CodeN, Code, Message) of the authentication failures
UNKNOWN_ACTION = (404, 100008, "InvalidActionOrVersion", "Could not find operation " + ACTION)
NO_AUTHORIZATION = (401, 100001, "MissingAuthenticationToken", "Request is missing the Authorization header")
BAD_AUTHORIZATION = (401, 100002, "InvalidAuthorization", "Authorization header is malformed")
BAD_ACCESS_KEY = (401, 100009, "InvalidAccessKey", "The access key id does not exist")
BAD_CREDENTIAL = (401, 100011, "InvalidCredential", "The credential scope is not valid")
BAD_TIMESTAMP = (401, 100012, "InvalidTimestamp", "X-Date is missing, malformed or outside the allowed window")
BAD_SIGNATURE = (401, 100010, "SignatureDoesNotMatch", "The request signature does not match")


def uri_encode(text):
    return urllib.parse.quote(utf8(text), safe="-_.~")


def parse_x_date(text):
    """Seconds since 1970 of a YYYYMMDDTHHMMSSZ time, or None."""
    if not re.fullmatch(r"\d{8}T\d{6}Z", text or ""):
        return None
    try:
        return calendar.timegm(time.strptime(text, "%Y%m%dT%H%M%SZ"))
    except ValueError:
        return None


def canonical_query(query):
    pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
    return "&".join(uri_encode(k) + "=" + uri_encode(v) for k, v in sorted(pairs))


def canonical_request(method, path, query, header_values, signed_names, body):
    """header_values maps each signed (lower-case) name to the received value."""
    headers = "".join(name + ":" + " ".join(header_values[name].split()) + "\n" for name in signed_names)
    return "\n".join([method.upper(), urllib.parse.quote(path, safe="/-_.~"), canonical_query(query), headers,
                      ";".join(signed_names), sha256_hex(body)])


def signing_key(secret_key, date):
    key = hmac_sha256(utf8(secret_key), utf8(date))
    for part in (REGION, SERVICE, "request"):
        key = hmac_sha256(key, utf8(part))
    return key


def signature(secret_key, x_date, canonical):
    scope = "/".join([x_date[:8], REGION, SERVICE, "request"])
    string_to_sign = "\n".join([ALGORITHM, x_date, scope, sha256_hex(utf8(canonical))])
    return hmac_sha256(signing_key(secret_key, x_date[:8]), utf8(string_to_sign)).hex()


class VolcStandIn:
    def __init__(self, clock=time.time, demo=None):
        self.clock = clock
        self.demo = demo_enabled() if demo is None else demo
        self.access_key = credential("SUNMERE_VOLC_ACCESS_KEY_ID", "AKLTETYNo6VhRl6IaHb7GjBuNg9YqOmOpHfXdKqTdVvVsQb")
        self.secret_key = credential("SUNMERE_VOLC_SECRET_ACCESS_KEY",
                                     "Zk9QmW3rTx7LpB2vNc8HdJf5GsY1aKe4Uo6IiMnRbVtXyCwAqEzSlDgPhO==")
        self.requests = 0
        self.reset()

    def reset(self):
        self.fixture = {}

    def routes(self):
        return [("POST", PATH, self.handle_ocr)]

    def fixture_services(self):
        return {"volc_ocr": self.set_fixture}

    def set_fixture(self, fixture):
        fixture = normalize_fixture(fixture, ("lines", "reply"))
        for line in fixture.get("lines", []):
            if "raw" in line and not isinstance(line["raw"], dict):
                raise BadFixture('a raw VolcEngine line is {"text", "rect", "polygon"}')
        self.fixture = fixture

    def handle_ocr(self, request):
        self.requests += 1
        request_id = "standin-volc-%d" % self.requests
        failure = self._check_signature(request)
        if failure is not None:
            status, code_n, code, message = failure
            return json_reply(status, {"ResponseMetadata": {
                "RequestId": request_id, "Action": ACTION, "Version": VERSION, "Service": SERVICE, "Region": REGION,
                "Error": {"CodeN": code_n, "Code": code, "Message": message}}})
        form = parse_form(request.body)
        code, message = _check_form(form)
        if code != SUCCESS:
            return json_reply(200, {"code": code, "message": message, "request_id": request_id, "data": None})
        if "reply" in self.fixture:
            return json_reply(200, self.fixture["reply"])
        lines = demo_ocr.answer_lines(self.fixture, self.demo, demo_ocr.VOLC_LANGUAGES, form.get("type", "default"),
                                      form["image_base64"], DEMO_OCR_TIMEOUT)
        if lines is None:
            return json_reply(200, {"code": INTERNAL_ERROR, "message": "internal error", "request_id": request_id,
                                    "data": None})
        return json_reply(200, {"code": SUCCESS, "message": "Success", "request_id": request_id,
                                "data": _data(lines)})

    def _check_signature(self, request):
        params = urllib.parse.parse_qs(request.query, keep_blank_values=True)
        if params.get("Action") != [ACTION] or params.get("Version") != [VERSION]:
            return UNKNOWN_ACTION
        authorization = request.header("Authorization")
        if authorization is None:
            return NO_AUTHORIZATION
        match = AUTHORIZATION.match(authorization)
        if match is None:
            return BAD_AUTHORIZATION
        credential_text, signed, given = match.groups()
        scope = credential_text.split("/")
        if len(scope) != 5 or scope[0] != self.access_key:
            return BAD_ACCESS_KEY
        x_date = request.header("X-Date")
        stamp = parse_x_date(x_date)
        if stamp is None or abs(stamp - self.clock()) > DATE_WINDOW:
            return BAD_TIMESTAMP
        if scope[1:] != [x_date[:8], REGION, SERVICE, "request"]:
            return BAD_CREDENTIAL
        names = signed.split(";")
        if "host" not in names or "x-date" not in names or names != sorted(names):
            return BAD_SIGNATURE
        values = {name: request.header(name) for name in names}
        if None in values.values():
            return BAD_SIGNATURE
        canonical = canonical_request(request.method, request.path, request.query, values, names, request.body)
        if not hmac.compare_digest(signature(self.secret_key, x_date, canonical), given):
            return BAD_SIGNATURE
        return None


def _check_form(form):
    if form is None or "image_base64" not in form:
        return BAD_PARAMETER, "missing parameter image_base64"
    if decode_image(form["image_base64"])[1] is not None:
        return BAD_IMAGE, "image decode error"
    if form.get("type", "default") not in ("default", "auto"):
        return BAD_PARAMETER, "invalid parameter type"
    if form.get("mode", "default") not in ("default", "text_block"):
        return BAD_PARAMETER, "invalid parameter mode"
    if not is_decimal(form.get("approximate_pixel", "0")):
        return BAD_PARAMETER, "invalid parameter approximate_pixel"
    return SUCCESS, "Success"


def _data(lines):
    data = {"line_texts": [], "line_rects": [], "polygons": []}
    for line in lines:
        if "raw" in line:
            for key, array in (("text", "line_texts"), ("rect", "line_rects"), ("polygon", "polygons")):
                if key in line["raw"]:
                    data[array].append(line["raw"][key])
            continue
        x, y, width, height = line["box"]
        data["line_texts"].append(line["text"])
        data["line_rects"].append({"x": x, "y": y, "width": width, "height": height})
        data["polygons"].append([[px, py] for px, py in line["polygon"]])
    return data


def register(registry):
    register_service(registry, VolcStandIn())
