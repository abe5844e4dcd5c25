"""Stand-in of the Youdao open API: OCR ("/ocrapi") and text translation ("/api").

Both check the request as the service does (fields, application key, time
stamp, v3 signature) and answer HTTP 200 with {"errorCode": "<code>"} when
something is wrong. The OCR answer is built from the registered fixture; the
translation answer follows a fixed rule (see `translate_text`).
"""

import time

import demo_ocr
import demo_translate
from svc_common import (BadFixture, credential, decode_image, demo_enabled, is_decimal, json_reply, normalize_fixture,
                        parse_form, register_service, sha256_hex, utf16_slice_utf8, utf16_units, utf8)

OCR_PATH = "/ocrapi"
TRANSLATE_PATH = "/api"

OCR_FIELDS = ("img", "langType", "detectType", "imageType", "appKey", "salt", "sign", "signType", "docType",
              "curtime")
TRANSLATE_FIELDS = ("q", "from", "to", "appKey", "salt", "sign", "signType", "curtime")

LANGUAGES = {"zh-CHS", "zh-CHT", "en", "ja", "ko", "pt", "es", "fr", "ru", "de", "it", "vi", "id", "th", "ar",
             "nl", "tr", "pl"}
CURTIME_WINDOW = 300  # seconds a request's "curtime" may differ from the clock
MAX_QUERY_UNITS = 5000

# errorCode values of the service
MISSING_FIELD = "101"
BAD_LANGUAGE = "102"
QUERY_TOO_LONG = "103"
BAD_APP_KEY = "108"
EMPTY_QUERY = "113"
BAD_SIGN = "202"
BAD_CURTIME = "206"
BAD_IMAGE_TYPE = "1001"
BAD_IMAGE_DATA = "1201"
SERVER_ERROR = "303"  # the service's own failure (demo mode: a local tool failed)

# Demo mode: seconds a local tool may take, within the clients' 3 s time-outs.
DEMO_OCR_TIMEOUT = 2.5
DEMO_TRANSLATE_TIMEOUT = 2.5


def sign_input(text):
    """The text that enters the signature: the text itself up to 20 UTF-16
    units, else its first 10 units, its length in units and its last 10."""
    length = utf16_units(text)
    if length <= 20:
        return utf8(text)
    return utf16_slice_utf8(text, 0, 10) + str(length).encode("ascii") + utf16_slice_utf8(text, length - 10, length)


def make_sign(app_key, text, salt, curtime, app_secret):
    return sha256_hex(utf8(app_key) + sign_input(text) + utf8(salt) + utf8(curtime) + utf8(app_secret))


def translate_text(text, to):
    """The stand-in's translation: every line (the text up to a line feed, and
    any text after the last one) becomes "[" + to + "]" + line; line feeds stay."""
    pieces = text.split("\n")
    last = pieces.pop()
    out = "".join("[" + to + "]" + piece + "\n" for piece in pieces)
    if last:
        out += "[" + to + "]" + last
    return out


def _error(code):
    return json_reply(200, {"errorCode": code})


class YoudaoStandIn:
    def __init__(self, clock=time.time, demo=None):
        self.clock = clock
        self.demo = demo_enabled() if demo is None else demo
        self.ocr_key = credential("SUNMERE_YOUDAO_OCR_APP_KEY", "3fa9c07be1d64258")
        self.ocr_secret = credential("SUNMERE_YOUDAO_OCR_APP_SECRET", "Hq7ZtRw2YxLm9KpVb4NcJd8GsFa1EuTo")
        self.trans_key = credential("SUNMERE_YOUDAO_TRANS_APP_KEY", "8d21e7f4a0b96c35")
        self.trans_secret = credential("SUNMERE_YOUDAO_TRANS_APP_SECRET", "Pz3XkWq8RtYv1MnBc6LjHg9FdSa2QwEr")
        self.reset()

    def reset(self):
        self.ocr_fixture = {}
        self.translate_fixture = {}

    def routes(self):
        return [("POST", OCR_PATH, self.handle_ocr), ("POST", TRANSLATE_PATH, self.handle_translate)]

    def fixture_services(self):
        return {"youdao_ocr": self.set_ocr_fixture, "youdao_translate": self.set_translate_fixture}

    def set_ocr_fixture(self, fixture):
        fixture = normalize_fixture(fixture, ("lines", "reply"))
        self.ocr_fixture = fixture

    def set_translate_fixture(self, fixture):
        fixture = normalize_fixture(fixture, ("reply",))
        if "reply" not in fixture:
            raise BadFixture('a translation fixture needs "reply"')
        self.translate_fixture = fixture

    # -- checks shared by both paths ----------------------------------------

    def _check_common(self, form, fields, app_key, app_secret, signed_text):
        """errorCode of the first failed check of the signed fields, or None."""
        if form is None or any(_missing(form, name) for name in fields):
            return MISSING_FIELD
        if form["appKey"] != app_key:
            return BAD_APP_KEY
        if form["signType"] != "v3":
            return BAD_SIGN
        curtime = form["curtime"]
        if not is_decimal(curtime) or abs(int(curtime) - self.clock()) > CURTIME_WINDOW:
            return BAD_CURTIME
        expected = make_sign(app_key, signed_text, form["salt"], curtime, app_secret)
        if form["sign"] != expected:
            return BAD_SIGN
        return None

    # -- OCR -----------------------------------------------------------------

    def handle_ocr(self, request):
        form = parse_form(request.body)
        code = self._check_common(form, OCR_FIELDS, self.ocr_key, self.ocr_secret, (form or {}).get("img", ""))
        if code is None:
            code = self._check_ocr_options(form)
        if code is not None:
            return _error(code)
        if "reply" in self.ocr_fixture:
            return json_reply(200, self.ocr_fixture["reply"])
        lines = demo_ocr.answer_lines(self.ocr_fixture, self.demo, demo_ocr.YOUDAO_LANGUAGES, form["langType"],
                                      form["img"], DEMO_OCR_TIMEOUT)
        if lines is None:
            return _error(SERVER_ERROR)
        return json_reply(200, self.ocr_answer(form["langType"], lines))

    @staticmethod
    def _check_ocr_options(form):
        if form["langType"] not in LANGUAGES:
            return BAD_LANGUAGE
        if form["detectType"] not in ("10011", "10012") or form["docType"] != "json":
            return MISSING_FIELD
        if form["imageType"] != "1":
            return BAD_IMAGE_TYPE
        _, problem = decode_image(form["img"])
        if problem == "format":
            return BAD_IMAGE_TYPE
        if problem is not None:
            return BAD_IMAGE_DATA
        return None

    @staticmethod
    def ocr_answer(lang_type, lines):
        """The success reply for the lines: consecutive lines of the same
        direction and language share a region."""
        regions = []
        for line in lines:
            key = (line["dir"], line.get("lang", lang_type))
            if not regions or regions[-1][0] != key:
                regions.append((key, []))
            regions[-1][1].append(line)
        return {"errorCode": "0",
                "Result": {"orientation": "UP", "regions": [_region(key, lines) for key, lines in regions]}}

    # -- translation -----------------------------------------------------------

    def handle_translate(self, request):
        form = parse_form(request.body)
        text = (form or {}).get("q", "")
        code = self._check_common(form, TRANSLATE_FIELDS, self.trans_key, self.trans_secret, text)
        if code is None:
            code = _check_translate_options(form)
        if code is not None:
            return _error(code)
        if "reply" in self.translate_fixture:
            return json_reply(200, self.translate_fixture["reply"])
        answer = translate_text(text, form["to"])
        tool = demo_translate.command(form["from"], form["to"]) if self.demo else None
        if tool is not None:
            answer = demo_translate.translate(text, tool, DEMO_TRANSLATE_TIMEOUT)
            if answer is None:
                return _error(SERVER_ERROR)
        return json_reply(200, {"errorCode": "0", "query": text, "translation": [answer],
                                "l": form["from"] + "2" + form["to"]})


def _missing(form, name):
    """An absent field, or an empty one except "q" (an empty text has its own code)."""
    return name not in form or (form[name] == "" and name != "q")


def _check_translate_options(form):
    if form["q"] == "":
        return EMPTY_QUERY
    if form["from"] not in LANGUAGES | {"auto"} or form["to"] not in LANGUAGES:
        return BAD_LANGUAGE
    if utf16_units(form["q"]) > MAX_QUERY_UNITS:
        return QUERY_TOO_LONG
    return None


def _bounding_box(points):
    return ",".join("%d,%d" % point for point in points)


def _region(key, lines):
    direction, lang = key
    boxes = [line["box"] for line in lines if "box" in line]
    if boxes:
        left = min(b[0] for b in boxes)
        top = min(b[1] for b in boxes)
        right = max(b[0] + b[2] for b in boxes)
        bottom = max(b[1] + b[3] for b in boxes)
    else:
        left = top = right = bottom = 0
    corners = [(left, top), (right, top), (right, bottom), (left, bottom)]
    return {"boundingBox": _bounding_box(corners), "dir": direction, "lang": lang,
            "lines": [line["raw"] if "raw" in line else
                      {"boundingBox": _bounding_box(line["polygon"]), "text": line["text"]} for line in lines]}


def register(registry):
    register_service(registry, YoudaoStandIn())
