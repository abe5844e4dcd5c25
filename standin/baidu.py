"""Stand-in of the Baidu AI platform: the OAuth token path ("/oauth/2.0/token")
and general OCR ("/rest/2.0/ocr/v1/general").

The token path grants client-credentials tokens to the configured API key and
secret key. The OCR path accepts a request that carries a token granted here
("access_token" in the query) or one signed with bce-auth-v1 (the
"authorization" header); its answer is built from the registered fixture.
Errors come back as the service writes them: HTTP 401/400 with "error" and
"error_description" on the token path, HTTP 200 with "error_code" and
"error_msg" on the OCR path.
"""

import calendar
import hmac
import time
import urllib.parse

import demo_ocr
from svc_common import (BadFixture, credential, decode_image, demo_enabled, hmac_sha256, is_decimal, json_reply,
                        normalize_fixture, parse_form, register_service, sha256_hex, utf8)

TOKEN_PATH = "/oauth/2.0/token"
OCR_PATH = "/rest/2.0/ocr/v1/general"

TOKEN_LIFETIME = 2592000  # seconds
DEFAULT_SCOPE = "public brain_all_scope vis-ocr_ocr brain_ocr_general"
DEFAULT_LOG_ID = 1234567890123456789
DATE_SKEW = 900  # seconds a signature's time stamp may lie ahead of the clock

LANGUAGE_TYPES = {"CHN_ENG", "ENG", "JAP", "KOR", "FRE", "SPA", "POR", "GER", "ITA", "RUS"}
FLAG_OPTIONS = ("detect_direction", "detect_language", "vertexes_location", "probability", "paragraph")

# error_code values of the OCR path
SIGNATURE_FAILED = (14, "IAM Certification failed")
TOKEN_INVALID = (110, "Access token invalid or no longer valid")
TOKEN_EXPIRED = (111, "Access token expired")
INVALID_PARAM = (216100, "invalid param")
NOT_ENOUGH_PARAM = (216101, "not enough param")
EMPTY_IMAGE = (216200, "empty image")
IMAGE_FORMAT = (216201, "image format error")
INTERNAL_ERROR = (282000, "internal error")  # demo mode: the local OCR tool failed

DEMO_OCR_TIMEOUT = 8  # seconds, within the client's 10 s time-out


def uri_encode(text, keep_slash=False):
    """Percent-encodes every UTF-8 byte except the unreserved characters (and
    "/" when kept), with upper-case hexadecimal digits."""
    return urllib.parse.quote(utf8(text), safe="-_.~/" if keep_slash else "-_.~")


def hmac_sha256_hex(key, data):
    return hmac_sha256(utf8(key), utf8(data)).hex()


def parse_bce_time(text):
    """Seconds since 1970 of a "%Y-%m-%dT%H:%M:%SZ" time, or None."""
    try:
        return calendar.timegm(time.strptime(text, "%Y-%m-%dT%H:%M:%SZ"))
    except ValueError:
        return None


def canonical_query(query):
    pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
    return "&".join(sorted(uri_encode(k) + "=" + uri_encode(v) for k, v in pairs if k.lower() != "authorization"))


def canonical_headers(request, names):
    """None when a signed header is missing from the request."""
    lines = []
    for name in names:
        value = request.header(name)
        if value is None:
            return None
        lines.append(uri_encode(name.lower()) + ":" + uri_encode(value.strip()))
    return "\n".join(sorted(lines))


def bce_signature(secret_key, auth_prefix, method, path, query, headers_text):
    signing_key = hmac_sha256_hex(secret_key, auth_prefix)
    canonical = "\n".join([method.upper(), uri_encode(path, keep_slash=True), canonical_query(query), headers_text])
    return hmac_sha256_hex(signing_key, canonical)


class BaiduStandIn:
    def __init__(self, clock=time.time, demo=None):
        self.clock = clock
        self.demo = demo_enabled() if demo is None else demo
        self.api_key = credential("SUNMERE_BAIDU_API_KEY", "QwErTy7uIoPaSdFgHjKlZx2C")
        self.secret_key = credential("SUNMERE_BAIDU_SECRET_KEY", "Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1z")
        self.app_id = credential("SUNMERE_BAIDU_APP_ID", "40718263")
        self.reset()

    def reset(self):
        self.tokens = {}  # granted token -> expiry (seconds since 1970)
        self.token_fixture = {}
        self.ocr_fixture = {}

    def routes(self):
        return [("GET", TOKEN_PATH, self.handle_token), ("POST", OCR_PATH, self.handle_ocr)]

    def fixture_services(self):
        return {"baidu_token": self.set_token_fixture, "baidu_ocr": self.set_ocr_fixture}

    def set_token_fixture(self, fixture):
        fixture = normalize_fixture(fixture, ("scope", "reply"))
        if "scope" in fixture and not isinstance(fixture["scope"], str):
            raise BadFixture('"scope" must be a string')
        self.token_fixture = fixture

    def set_ocr_fixture(self, fixture):
        self.ocr_fixture = normalize_fixture(fixture, ("lines", "log_id", "reply"))

    # -- token path ----------------------------------------------------------

    def handle_token(self, request):
        params = dict(urllib.parse.parse_qsl(request.query, keep_blank_values=True))
        if params.get("grant_type") != "client_credentials":
            return json_reply(400, {"error": "unsupported_grant_type",
                                    "error_description": "The authorization grant type is not supported"})
        if params.get("client_id") != self.api_key:
            return json_reply(401, {"error": "invalid_client", "error_description": "unknown client id"})
        if params.get("client_secret") != self.secret_key:
            return json_reply(401, {"error": "invalid_client", "error_description": "Client authentication failed"})
        now = int(self.clock())
        if "reply" in self.token_fixture:
            reply = self.token_fixture["reply"]
            self._grant_from_reply(reply, now)
            return json_reply(200, reply)
        token = "24.%s.%d.%d.282335-%s" % (sha256_hex(utf8("%s/%d/%d" % (self.api_key, now, len(self.tokens))))[:32],
                                           TOKEN_LIFETIME, now + TOKEN_LIFETIME, self.app_id)
        self.tokens[token] = now + TOKEN_LIFETIME
        return json_reply(200, {"refresh_token": "25." + token[3:], "expires_in": TOKEN_LIFETIME,
                                "session_key": sha256_hex(utf8(token))[:40], "access_token": token,
                                "scope": self.token_fixture.get("scope", DEFAULT_SCOPE),
                                "session_secret": sha256_hex(utf8(token + "/secret"))[:32]})

    def _grant_from_reply(self, reply, now):
        """A scripted token reply grants its "access_token" for its "expires_in"."""
        if isinstance(reply, dict) and isinstance(reply.get("access_token"), str):
            lifetime = reply.get("expires_in")
            if isinstance(lifetime, bool) or not isinstance(lifetime, int):
                lifetime = TOKEN_LIFETIME
            self.tokens[reply["access_token"]] = now + lifetime

    # -- OCR path --------------------------------------------------------------

    def handle_ocr(self, request):
        log_id = self.ocr_fixture.get("log_id", DEFAULT_LOG_ID)
        failure = self._check_authentication(request)
        form = parse_form(request.body)
        if failure is None:
            failure = _check_ocr_form(form)
        if failure is not None:
            return json_reply(200, {"log_id": log_id, "error_code": failure[0], "error_msg": failure[1]})
        if "reply" in self.ocr_fixture:
            return json_reply(200, self.ocr_fixture["reply"])
        lines = demo_ocr.answer_lines(self.ocr_fixture, self.demo, demo_ocr.BAIDU_LANGUAGES,
                                      form.get("language_type", "CHN_ENG"), form["image"], DEMO_OCR_TIMEOUT)
        if lines is None:
            return json_reply(200, {"log_id": log_id, "error_code": INTERNAL_ERROR[0], "error_msg": INTERNAL_ERROR[1]})
        reply = {"log_id": log_id, "words_result_num": len(lines), "words_result": [_words(line) for line in lines]}
        if form.get("detect_direction") == "true":
            reply["direction"] = 0
        return json_reply(200, reply)

    def _check_authentication(self, request):
        params = dict(urllib.parse.parse_qsl(request.query, keep_blank_values=True))
        if "access_token" in params:
            expiry = self.tokens.get(params["access_token"])
            if expiry is None:
                return TOKEN_INVALID
            return TOKEN_EXPIRED if self.clock() >= expiry else None
        authorization = request.header("authorization")
        if authorization is None:
            return TOKEN_INVALID
        return None if self._bce_valid(request, authorization) else SIGNATURE_FAILED

    def _bce_valid(self, request, authorization):
        parts = authorization.split("/")
        if len(parts) != 6 or parts[0] != "bce-auth-v1" or parts[1] != self.api_key:
            return False
        _, _, stamp, expiration, signed, signature = parts
        issued = parse_bce_time(stamp)
        if issued is None or not is_decimal(expiration):
            return False
        now = self.clock()
        if now > issued + int(expiration) or issued > now + DATE_SKEW:
            return False
        names = signed.split(";")
        if "host" not in names:
            return False
        headers_text = canonical_headers(request, names)
        if headers_text is None:
            return False
        expected = bce_signature(self.secret_key, "/".join(parts[:4]), request.method, request.path, request.query,
                                 headers_text)
        return hmac.compare_digest(expected, signature)


def _check_ocr_form(form):
    if form is None or "image" not in form:
        return NOT_ENOUGH_PARAM
    _, problem = decode_image(form["image"])
    if problem == "empty":
        return EMPTY_IMAGE
    if problem is not None:
        return IMAGE_FORMAT
    if form.get("language_type", "CHN_ENG") not in LANGUAGE_TYPES:
        return INVALID_PARAM
    if form.get("recognize_granularity", "big") not in ("big", "small"):
        return INVALID_PARAM
    if any(form.get(name, "false") not in ("true", "false") for name in FLAG_OPTIONS):
        return INVALID_PARAM
    return None


def _words(line):
    if "raw" in line:
        return line["raw"]
    x, y, width, height = line["box"]
    return {"words": line["text"], "location": {"top": y, "left": x, "width": width, "height": height},
            "vertexes_location": [{"x": px, "y": py} for px, py in line["polygon"]]}


def register(registry):
    register_service(registry, BaiduStandIn())
