"""Unit tests of the OCR and translation stand-ins: signature checks against
values computed independently (RFC 4231 and FIPS vectors for the primitives,
the openssl and sha256sum command-line tools for the hand-built requests),
then one-field changes that the services refuse."""

import hashlib
import json
import os
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
for _name in [n for n in os.environ if n.startswith(("SUNMERE_BAIDU_", "SUNMERE_YOUDAO_", "SUNMERE_VOLC_"))]:
    del os.environ[_name]  # the tests sign with the build's default credentials

import baidu  # noqa: E402
import standin  # noqa: E402
import svc_common  # noqa: E402
import volcengine  # noqa: E402
import youdao  # noqa: E402
from svc_common import BadFixture  # noqa: E402
from test_standin import StandInCase  # noqa: E402

NOW = 1797069600  # 2026-12-12T10:00:00Z
IMG = "/9j/4HN0YW5kaW4ganBlZyBieXRlcw=="  # a JPEG start marker followed by text
SALT = "0f1e2d3c4b5a69788796a5b4c3d2e1f0"


def form_body(fields):
    return urllib.parse.urlencode(fields).encode("ascii")


def Request(method, path, query="", headers=(), body=b""):
    return standin.Request("http", method, path + ("?" + query if query else ""), list(headers), body)


def body_of(reply):
    return json.loads(reply.body.decode("utf-8"))


def clock():
    return NOW


class PrimitiveTest(unittest.TestCase):
    def test_hmac_sha256_rfc4231(self):
        cases = [(b"\x0b" * 20, b"Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"),
                 (b"Jefe", b"what do ya want for nothing?",
                  "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"),
                 (b"\xaa" * 131, b"Test Using Larger Than Block-Size Key - Hash Key First",
                  "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54")]
        for key, data, expected in cases:
            self.assertEqual(svc_common.hmac_sha256(key, data).hex(), expected)

    def test_sha256(self):
        self.assertEqual(svc_common.sha256_hex(b"abc"),
                         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")

    def test_parse_form(self):
        self.assertEqual(svc_common.parse_form(b"a=1&b=x%2By+z&a=2&c=&"), {"a": "1", "b": "x+y z", "c": ""})
        self.assertIsNone(svc_common.parse_form(b"q=%FF%FE"))

    def test_decode_image(self):
        cases = [("", "empty"), ("!!!!", "base64"), ("aGVsbG8=", "format"), (IMG, None),
                 ("iVBORw0KGgo=", None), ("Qk0=", None)]
        for text, problem in cases:
            self.assertEqual(svc_common.decode_image(text)[1], problem, text)

    def test_fixture_lines(self):
        line = svc_common.normalize_line({"text": "a", "box": [10, 20, 100, 30]})
        self.assertEqual(line["polygon"], [(10, 20), (110, 20), (110, 50), (10, 50)])
        line = svc_common.normalize_line({"text": "a", "polygon": [[12, 20], [110, 22], [108, 50], [10, 48]],
                                          "dir": "v", "lang": "ja"})
        self.assertEqual((line["box"], line["dir"], line["lang"]), ((10, 20, 100, 30), "v", "ja"))
        for bad in [{"text": "a"}, {"box": [1, 2, 3, 4]}, {"text": "a", "box": [1, 2, 3]},
                    {"text": "a", "polygon": [[1, 2]] * 3}, {"text": "a", "box": [1, 2, 3, "4"]},
                    {"text": "a", "box": [1, 2, 3, 4], "dir": "x"}, "line"]:
            with self.assertRaises(BadFixture):
                svc_common.normalize_line(bad)


class YoudaoTest(unittest.TestCase):
    def setUp(self):
        self.service = youdao.YoudaoStandIn(clock)

    def ocr_fields(self, **changes):
        fields = {"img": IMG, "langType": "en", "detectType": "10012", "imageType": "1",
                  "appKey": "3fa9c07be1d64258", "salt": SALT,
                  "sign": "ab3f65e78bb5f07e8324a6d0b40e99deef36e3ca1a73edd6ad3997ff18a29e40", "signType": "v3",
                  "docType": "json", "curtime": str(NOW)}
        fields.update(changes)
        return {k: v for k, v in fields.items() if v is not None}

    def ocr(self, fields):
        return self.service.handle_ocr(Request("POST", "/ocrapi", "", [], form_body(fields)))

    def resigned(self, fields, secret="Hq7ZtRw2YxLm9KpVb4NcJd8GsFa1EuTo", text_field="img"):
        text = youdao.sign_input(fields[text_field])
        fields["sign"] = hashlib.sha256(fields["appKey"].encode() + text + fields["salt"].encode() +
                                        fields["curtime"].encode() + secret.encode()).hexdigest()
        return fields

    def test_sign_input(self):
        cases = [("a" * 20, "a" * 20), ("0123456789x0123456789", "0123456789210123456789"),
                 ("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子\n", "一二三四五六七八九十22丙丁戊己庚辛壬癸子\n"),
                 ("中" * 20, "中" * 20), ("\U0001F600" * 11, "\U0001F600" * 5 + "22" + "\U0001F600" * 5)]
        for text, expected in cases:
            self.assertEqual(youdao.sign_input(text), expected.encode("utf-8"), text)

    def test_ocr_signed_request_accepted_with_fixture_lines(self):
        self.service.set_ocr_fixture({"lines": [
            {"text": "Hello", "polygon": [[10, 20], [110, 20], [110, 50], [10, 50]]},
            {"text": "World", "box": [10, 60, 100, 30]},
            {"text": "縦", "box": [200, 0, 20, 80], "dir": "v", "lang": "ja"}]})
        reply = self.ocr(self.ocr_fields())
        self.assertEqual(reply.status, 200)
        body = body_of(reply)
        self.assertEqual(body["errorCode"], "0")
        regions = body["Result"]["regions"]
        self.assertEqual([(r["dir"], r["lang"], len(r["lines"])) for r in regions], [("h", "en", 2), ("v", "ja", 1)])
        self.assertEqual(regions[0]["boundingBox"], "10,20,110,20,110,90,10,90")
        self.assertEqual(regions[0]["lines"][0], {"boundingBox": "10,20,110,20,110,50,10,50", "text": "Hello"})
        self.assertEqual(regions[0]["lines"][1]["boundingBox"], "10,60,110,60,110,90,10,90")

    def test_ocr_refusals(self):
        other_image = "/9j/4HN0YW5kaW4ganBlZyBieXRlcx=="
        cases = [({"sign": "ab3f65e78bb5f07e8324a6d0b40e99deef36e3ca1a73edd6ad3997ff18a29e41"}, "202"),
                 ({"img": other_image}, "202"),
                 ({"salt": SALT[:-1] + "1"}, "202"),
                 ({"appKey": "3fa9c07be1d64259"}, "108"),
                 ({"curtime": str(NOW - 301)}, "206"),
                 ({"curtime": "17970696OO"}, "206"),
                 ({"signType": "v2"}, "202"),
                 ({"salt": None}, "101"),
                 ({"img": ""}, "101"),
                 ({"langType": "xx"}, "102"),
                 ({"detectType": "1"}, "101"),
                 ({"docType": "xml"}, "101"),
                 ({"imageType": "2"}, "1001")]
        for changes, code in cases:
            reply = self.ocr(self.ocr_fields(**changes))
            self.assertEqual((reply.status, body_of(reply)), (200, {"errorCode": code}), changes)
        for img, code in [("aGVsbG8gd29ybGQgdGV4dA==", "1001"), ("/9j/4HN0YW5kaW4ganBlZyBieXRlcw", "1201")]:
            reply = self.ocr(self.resigned(self.ocr_fields(img=img)))
            self.assertEqual(body_of(reply), {"errorCode": code}, img)

    def test_ocr_reply_fixture_is_sent_only_to_a_valid_request(self):
        self.service.set_ocr_fixture({"reply": {"errorCode": "0", "Result": {"regions": "wrong"}}})
        self.assertEqual(body_of(self.ocr(self.ocr_fields())), {"errorCode": "0", "Result": {"regions": "wrong"}})
        self.assertEqual(body_of(self.ocr(self.ocr_fields(appKey="x"))), {"errorCode": "108"})
        self.service.set_ocr_fixture({"lines": [{"raw": {"text": "no box"}, "dir": "v"}]})
        region = body_of(self.ocr(self.ocr_fields()))["Result"]["regions"][0]
        self.assertEqual((region["dir"], region["lines"]), ("v", [{"text": "no box"}]))
        self.service.reset()
        self.assertEqual(body_of(self.ocr(self.ocr_fields()))["Result"]["regions"], [])
        for bad in [{"lines": {}}, {"lines": [{"text": 1, "box": [0, 0, 1, 1]}]}, {"colour": "red"}]:
            with self.assertRaises(BadFixture):
                self.service.set_ocr_fixture(bad)

    def translate_fields(self, **changes):
        fields = {"q": "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子\n", "from": "zh-CHS", "to": "en",
                  "appKey": "8d21e7f4a0b96c35", "salt": SALT,
                  "sign": "61c852098f410915a90ecb79c40e8114f34caaf7117c893d5ae968df800b649e", "signType": "v3",
                  "curtime": str(NOW)}
        fields.update(changes)
        return {k: v for k, v in fields.items() if v is not None}

    def translate(self, fields):
        return self.service.handle_translate(Request("POST", "/api", "", [], form_body(fields)))

    def test_translate_signed_request_accepted(self):
        reply = self.translate(self.translate_fields())
        self.assertEqual(reply.status, 200)
        self.assertEqual(body_of(reply), {"errorCode": "0", "query": "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子\n",
                                        "translation": ["[en]一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子\n"],
                                        "l": "zh-CHS2en"})

    def test_translate_rule(self):
        cases = [("a\nb\nc\n", "[ja]a\n[ja]b\n[ja]c\n"), ("a", "[ja]a"), ("a\n\nb", "[ja]a\n[ja]\n[ja]b"), ("", "")]
        for text, expected in cases:
            self.assertEqual(youdao.translate_text(text, "ja"), expected)

    def test_translate_refusals(self):
        secret = "Pz3XkWq8RtYv1MnBc6LjHg9FdSa2QwEr"
        cases = [(self.translate_fields(q="一二三四五六七八九十甲乙丙丁戊己庚辛壬癸丑\n"), "202"),
                 (self.translate_fields(appKey="8d21e7f4a0b96c36"), "108"),
                 (self.translate_fields(curtime=str(NOW + 301)), "206"),
                 (self.translate_fields(q=None), "101"),
                 (self.translate_fields(to=""), "101"),
                 (self.translate_fields(to="xx"), "102"),
                 (self.resigned(self.translate_fields(q=""), secret, "q"), "113"),
                 (self.resigned(self.translate_fields(q="a" * 5001), secret, "q"), "103")]
        for fields, code in cases:
            self.assertEqual(body_of(self.translate(fields)), {"errorCode": code}, fields.get("q", "")[:30])

    def test_translate_reply_fixture(self):
        self.service.set_translate_fixture({"reply": {"errorCode": "0", "translation": [7]}})
        self.assertEqual(body_of(self.translate(self.translate_fields())), {"errorCode": "0", "translation": [7]})
        with self.assertRaises(BadFixture):
            self.service.set_translate_fixture({"lines": []})


BAIDU_SIGNATURE = "d2b76c82c6e8dfc01fd6798b9f6a5db95dc0178603ea9f758d346525d403cf41"
BAIDU_PREFIX = "bce-auth-v1/QwErTy7uIoPaSdFgHjKlZx2C/2026-12-12T10:00:00Z/1800"
BAIDU_OPTIONS = {"detect_direction": "true", "detect_language": "false", "language_type": "CHN_ENG",
                 "paragraph": "false", "probability": "true", "recognize_granularity": "big",
                 "vertexes_location": "true"}


class BaiduTest(unittest.TestCase):
    def setUp(self):
        self.now = NOW + 10
        self.service = baidu.BaiduStandIn(lambda: self.now)

    def signed_request(self, query="aipSdk=C&aipSdkVersion=0.3.3&", host="127.0.0.1:8080",
                       authorization=BAIDU_PREFIX + "/host;x-bce-date/" + BAIDU_SIGNATURE, body=None):
        headers = [("Host", host), ("authorization", authorization), ("x-bce-date", "2026-12-12T10:00:00Z")]
        body = body if body is not None else form_body(dict(BAIDU_OPTIONS, image=IMG))
        return Request("POST", "/rest/2.0/ocr/v1/general", query, headers, body)

    def token(self, query):
        return self.service.handle_token(Request("GET", "/oauth/2.0/token", query))

    def test_uri_encode(self):
        cases = [("a b", False, "a%20b"), ("a/b", False, "a%2Fb"), ("a/b", True, "a/b"), ("Az09-_.~", False, "Az09-_.~"),
                 ("中:", False, "%E4%B8%AD%3A")]
        for text, keep, expected in cases:
            self.assertEqual(baidu.uri_encode(text, keep), expected)

    def test_signed_request_accepted_with_fixture_lines(self):
        self.service.set_ocr_fixture({"lines": [{"text": "Hi", "box": [1, 2, 30, 10]}]})
        reply = self.service.handle_ocr(self.signed_request())
        self.assertEqual(reply.status, 200)
        self.assertEqual(body_of(reply), {"log_id": 1234567890123456789, "words_result_num": 1, "direction": 0,
                                        "words_result": [{"words": "Hi",
                                                          "location": {"top": 2, "left": 1, "width": 30, "height": 10},
                                                          "vertexes_location": [{"x": 1, "y": 2}, {"x": 31, "y": 2},
                                                                                {"x": 31, "y": 12},
                                                                                {"x": 1, "y": 12}]}]})

    def test_signature_refusals(self):
        other = BAIDU_SIGNATURE[:-1] + "2"
        cases = [{"authorization": BAIDU_PREFIX + "/host;x-bce-date/" + other},
                 {"host": "127.0.0.1:8081"},
                 {"query": "aipSdk=C&aipSdkVersion=0.3.4&"},
                 {"authorization": BAIDU_PREFIX.replace("QwErTy7uIoPaSdFgHjKlZx2C", "QwErTy7uIoPaSdFgHjKlZx2D") +
                  "/host;x-bce-date/" + BAIDU_SIGNATURE},
                 {"authorization": BAIDU_PREFIX + "/x-bce-date/" + BAIDU_SIGNATURE},
                 {"authorization": "bce-auth-v2" + BAIDU_PREFIX[11:] + "/host;x-bce-date/" + BAIDU_SIGNATURE}]
        for changes in cases:
            reply = self.service.handle_ocr(self.signed_request(**changes))
            self.assertEqual(body_of(reply), {"log_id": 1234567890123456789, "error_code": 14,
                                            "error_msg": "IAM Certification failed"}, changes)
        self.now = NOW + 1801
        self.assertEqual(body_of(self.service.handle_ocr(self.signed_request()))["error_code"], 14)
        unsigned = Request("POST", "/rest/2.0/ocr/v1/general", "aipSdk=C&aipSdkVersion=0.3.3&", [],
                           form_body({"image": IMG}))
        self.assertEqual(body_of(self.service.handle_ocr(unsigned))["error_code"], 110)

    def test_token_grant_and_use(self):
        reply = self.token("grant_type=client_credentials&client_id=QwErTy7uIoPaSdFgHjKlZx2C"
                           "&client_secret=Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1z&")
        self.assertEqual(reply.status, 200)
        granted = body_of(reply)
        self.assertIn("brain_all_scope", granted["scope"].split())
        self.assertEqual(granted["expires_in"], 2592000)
        query = "access_token=" + urllib.parse.quote(granted["access_token"]) + "&aipSdk=C&aipSdkVersion=0.3.3&"
        request = Request("POST", "/rest/2.0/ocr/v1/general", query, [], form_body({"image": IMG}))
        self.assertEqual(body_of(self.service.handle_ocr(request)),
                         {"log_id": 1234567890123456789, "words_result_num": 0, "words_result": []})
        self.now += 2592000
        self.assertEqual(body_of(self.service.handle_ocr(request))["error_code"], 111)
        self.service.reset()
        self.assertEqual(body_of(self.service.handle_ocr(request))["error_code"], 110)

    def test_token_refusals(self):
        cases = [("grant_type=client_credentials&client_id=QwErTy7uIoPaSdFgHjKlZx2C"
                  "&client_secret=Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1Z", 401, "invalid_client"),
                 ("grant_type=client_credentials&client_id=x&client_secret=Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1z",
                  401, "invalid_client"),
                 ("grant_type=password&client_id=QwErTy7uIoPaSdFgHjKlZx2C"
                  "&client_secret=Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1z", 400, "unsupported_grant_type")]
        for query, status, error in cases:
            reply = self.token(query)
            self.assertEqual((reply.status, body_of(reply)["error"]), (status, error))

    def test_token_fixtures(self):
        query = ("grant_type=client_credentials&client_id=QwErTy7uIoPaSdFgHjKlZx2C"
                 "&client_secret=Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1z")
        self.service.set_token_fixture({"scope": "public"})
        self.assertEqual(body_of(self.token(query))["scope"], "public")
        self.service.set_token_fixture({"reply": {"access_token": "fixed", "expires_in": 60, "scope": "x"}})
        self.assertEqual(body_of(self.token(query)), {"access_token": "fixed", "expires_in": 60, "scope": "x"})
        request = Request("POST", "/rest/2.0/ocr/v1/general", "access_token=fixed&", [], form_body({"image": IMG}))
        self.assertNotIn("error_code", body_of(self.service.handle_ocr(request)))

    def test_form_refusals(self):
        cases = [({}, 216101), ({"image": ""}, 216200), ({"image": "aGVsbG8="}, 216201), ({"image": "%%"}, 216201),
                 ({"image": IMG, "language_type": "XX"}, 216100), ({"image": IMG, "paragraph": "yes"}, 216100),
                 ({"image": IMG, "recognize_granularity": "huge"}, 216100)]
        for fields, code in cases:
            reply = self.service.handle_ocr(self.signed_request(body=form_body(fields)))
            self.assertEqual(body_of(reply)["error_code"], code, fields)

    def test_ocr_fixture_log_id_and_reply(self):
        self.service.set_ocr_fixture({"log_id": "abc", "lines": [{"raw": {"words": "w"}}]})
        self.assertEqual(body_of(self.service.handle_ocr(self.signed_request())),
                         {"log_id": "abc", "words_result_num": 1, "words_result": [{"words": "w"}], "direction": 0})
        self.service.set_ocr_fixture({"reply": {"words_result": 3}})
        self.assertEqual(body_of(self.service.handle_ocr(self.signed_request())), {"words_result": 3})


VOLC_SIGNATURE = "881b4b010d9f2159acb96af9e60cb05cc647f096de922b6b4feb9a8694ce065c"
VOLC_BODY = ("image_base64=%2F9j%2F4HN0YW5kaW4ganBlZyBieXRlcw%3D%3D&type=default&approximate_pixel=0"
             "&mode=default").encode("ascii")
VOLC_ACCESS_KEY = "AKLTETYNo6VhRl6IaHb7GjBuNg9YqOmOpHfXdKqTdVvVsQb"


class VolcTest(unittest.TestCase):
    def setUp(self):
        self.service = volcengine.VolcStandIn(clock)

    def request(self, body=VOLC_BODY, query="Action=OCRNormal&Version=2020-08-26", x_date="20261212T100000Z",
                host="127.0.0.1:8080", content_type="application/x-www-form-urlencoded; charset=utf-8",
                credential=VOLC_ACCESS_KEY + "/20261212/cn-north-1/cv/request", signature=VOLC_SIGNATURE,
                authorization=None):
        if authorization is None:
            authorization = ("HMAC-SHA256 Credential=" + credential + ", SignedHeaders=content-type;host;x-date, "
                             "Signature=" + signature)
        headers = [("Content-Type", content_type), ("Host", host), ("X-Date", x_date)]
        if authorization:
            headers.append(("Authorization", authorization))
        return Request("POST", "/", query, headers, body)

    def signed(self, body):
        values = {"content-type": "application/x-www-form-urlencoded; charset=utf-8", "host": "127.0.0.1:8080",
                  "x-date": "20261212T100000Z"}
        canonical = volcengine.canonical_request("POST", "/", "Action=OCRNormal&Version=2020-08-26", values,
                                                 ["content-type", "host", "x-date"], body)
        return self.request(body=body, signature=volcengine.signature(self.service.secret_key, "20261212T100000Z",
                                                                      canonical))

    def test_signed_request_accepted_with_fixture_lines(self):
        self.service.set_fixture({"lines": [{"text": "a", "box": [1, 2, 3, 4]},
                                            {"text": "b", "polygon": [[0, 0], [9, 1], [9, 5], [0, 4]]}]})
        reply = self.service.handle_ocr(self.request())
        self.assertEqual(reply.status, 200)
        body = body_of(reply)
        self.assertEqual((body["code"], body["message"]), (10000, "Success"))
        self.assertEqual(body["data"], {"line_texts": ["a", "b"],
                                        "line_rects": [{"x": 1, "y": 2, "width": 3, "height": 4},
                                                       {"x": 0, "y": 0, "width": 9, "height": 5}],
                                        "polygons": [[[1, 2], [4, 2], [4, 6], [1, 6]], [[0, 0], [9, 1], [9, 5], [0, 4]]]})

    def test_signature_refusals(self):
        cases = [({"body": VOLC_BODY.replace(b"type=default", b"type=defaulu")}, 401, "SignatureDoesNotMatch"),
                 ({"signature": VOLC_SIGNATURE[:-1] + "d"}, 401, "SignatureDoesNotMatch"),
                 ({"host": "127.0.0.1:8081"}, 401, "SignatureDoesNotMatch"),
                 ({"content_type": "application/x-www-form-urlencoded"}, 401, "SignatureDoesNotMatch"),
                 ({"x_date": "20261212T100001Z"}, 401, "SignatureDoesNotMatch"),
                 ({"x_date": "20261212T101501Z"}, 401, "InvalidTimestamp"),
                 ({"x_date": "2026-12-12T10:00:00Z"}, 401, "InvalidTimestamp"),
                 ({"credential": "AKLT0/20261212/cn-north-1/cv/request"}, 401, "InvalidAccessKey"),
                 ({"credential": VOLC_ACCESS_KEY + "/20261212/cn-beijing/cv/request"}, 401, "InvalidCredential"),
                 ({"credential": VOLC_ACCESS_KEY + "/20261211/cn-north-1/cv/request"}, 401, "InvalidCredential"),
                 ({"authorization": "HMAC-SHA1 Credential=x"}, 401, "InvalidAuthorization"),
                 ({"authorization": ""}, 401, "MissingAuthenticationToken"),
                 ({"query": "Action=OCRGeneral&Version=2020-08-26"}, 404, "InvalidActionOrVersion")]
        for changes, status, code in cases:
            reply = self.service.handle_ocr(self.request(**changes))
            self.assertEqual((reply.status, body_of(reply)["ResponseMetadata"]["Error"]["Code"]), (status, code), changes)

    def test_form_refusals(self):
        cases = [(b"type=default", 50205), (b"image_base64=aGVsbG8%3D", 50207),
                 (VOLC_BODY.replace(b"type=default", b"type=fast"), 50205),
                 (VOLC_BODY.replace(b"mode=default", b"mode=line"), 50205)]
        for body, code in cases:
            reply = self.service.handle_ocr(self.signed(body))
            self.assertEqual((reply.status, body_of(reply)["code"]), (200, code), body)
        reply = self.service.handle_ocr(self.signed(VOLC_BODY.replace(b"mode=default", b"mode=text_block")))
        self.assertEqual(body_of(reply)["code"], 10000)

    def test_raw_lines_and_reply_fixture(self):
        self.service.set_fixture({"lines": [{"raw": {"text": "t", "rect": {"x": 1}}}]})
        self.assertEqual(body_of(self.service.handle_ocr(self.request()))["data"],
                         {"line_texts": ["t"], "line_rects": [{"x": 1}], "polygons": []})
        self.service.set_fixture({"reply": {"code": 50411, "message": "risk"}})
        self.assertEqual(body_of(self.service.handle_ocr(self.request())), {"code": 50411, "message": "risk"})
        with self.assertRaises(BadFixture):
            self.service.set_fixture({"lines": [{"raw": "t"}]})


class ServedTest(StandInCase):
    """The modules loaded by a real stand-in process, reached over HTTPS."""

    def fixture(self, fixture):
        status, _, body = self.call("POST", "/__standin/fixture", fixture)
        return status, json.loads(body)

    def test_fixture_control(self):
        self.assertEqual(self.fixture({"service": "volc_ocr", "lines": []}), (200, {"code": 0, "msg": "ok"}))
        for bad in [{"service": "google_ocr"}, {"lines": []}, {"service": "baidu_ocr", "lines": [{"text": "a"}]}]:
            status, body = self.fixture(bad)
            self.assertEqual((status, body["code"]), (400, 400), bad)

    def test_token_then_ocr_with_fixture_lines_and_reset(self):
        self.assertEqual(self.fixture({"service": "baidu_ocr", "log_id": 42,
                                       "lines": [{"text": "你好", "box": [5, 6, 70, 20]}]})[0], 200)
        status, _, raw = self.call("GET", "/oauth/2.0/token?grant_type=client_credentials"
                                   "&client_id=QwErTy7uIoPaSdFgHjKlZx2C&client_secret=Mn4bVcXz9LkJhGfDsA3pOiUyTr5EwQ1z&",
                                   tls=True)
        self.assertEqual(status, 200, raw)
        target = ("/rest/2.0/ocr/v1/general?access_token=" + urllib.parse.quote(json.loads(raw)["access_token"]) +
                  "&aipSdk=C&aipSdkVersion=0.3.3&")
        status, _, raw = self.call("POST", target, form_body({"image": IMG}), tls=True)
        self.assertEqual((status, json.loads(raw)["words_result"][0]["words"]), (200, "你好"))
        self.assertEqual(json.loads(raw)["log_id"], 42)
        self.assertEqual([r["path"] for r in self.records()], ["/oauth/2.0/token", "/rest/2.0/ocr/v1/general"])
        self.call("POST", "/__standin/reset")
        status, _, raw = self.call("POST", target, form_body({"image": IMG}), tls=True)
        self.assertEqual(json.loads(raw)["error_code"], 110)


if __name__ == "__main__":
    unittest.main()
