"""Tests of the stand-in service, run against a real stand-in process on loopback."""

import base64
import http.client
import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent


class StandInCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        port_file = Path(cls.dir.name) / "ports"
        cls.proc = subprocess.Popen([sys.executable, str(HERE / "standin.py"), "--port-file", str(port_file)])
        for _ in range(200):
            if port_file.exists() or cls.proc.poll() is not None:
                break
            time.sleep(0.05)
        cls.http_port, cls.tls_port = (int(p) for p in port_file.read_text().split())

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(10)
        cls.dir.cleanup()

    def setUp(self):
        self.assertEqual(self.call("POST", "/__standin/reset")[0], 200)

    def call(self, method, target, body=None, headers=(), timeout=10, tls=False):
        """One request on a fresh connection: (status, headers, body bytes)."""
        if tls:
            context = ssl.create_default_context(cafile=str(HERE / "tls" / "cert.pem"))
            conn = http.client.HTTPSConnection("127.0.0.1", self.tls_port, timeout=timeout, context=context)
        else:
            conn = http.client.HTTPConnection("127.0.0.1", self.http_port, timeout=timeout)
        try:
            if isinstance(body, (dict, list)):
                body = json.dumps(body).encode()
            conn.putrequest(method, target, skip_accept_encoding=True)
            for name, value in headers:
                conn.putheader(name, value)
            if body is not None:
                conn.putheader("Content-Length", str(len(body)))
            conn.endheaders(body)
            reply = conn.getresponse()
            return reply.status, reply.getheaders(), reply.read()
        finally:
            conn.close()

    def script(self, **fields):
        status, _, body = self.call("POST", "/__standin/script", fields)
        self.assertEqual(status, 200, body)

    def records(self):
        return json.loads(self.call("GET", "/__standin/requests")[2])

    def envelope(self, method, target, body=None, headers=()):
        status, _, raw = self.call(method, target, body, headers)
        self.assertEqual(status, 200, raw)
        return json.loads(raw)


class ScriptingTest(StandInCase):
    def test_scripted_reply_gives_status_json_and_headers(self):
        self.script(path="/x", status=503, json={"code": 7, "msg": "忙"}, headers={"X-A": "1", "Content-Type": "a/b"})
        status, headers, body = self.call("GET", "/x?q=1")
        self.assertEqual(status, 503)
        self.assertEqual(json.loads(body), {"code": 7, "msg": "忙"})
        self.assertIn(("X-A", "1"), headers)
        self.assertIn(("Content-Type", "a/b"), headers)

    def test_times_are_used_up_in_order_before_a_lasting_script(self):
        self.script(path="/x", body="lasting")
        self.script(path="/x", body="first", times=2)
        self.script(path="/x", body="second", times=1)
        bodies = [self.call("GET", "/x")[2] for _ in range(5)]
        self.assertEqual(bodies, [b"first", b"first", b"second", b"lasting", b"lasting"])

    def test_counted_script_then_unscripted_answer(self):
        self.script(path="/nowhere", status=200, body="once", times=1)
        self.assertEqual(self.call("GET", "/nowhere")[0], 200)
        status, _, body = self.call("GET", "/nowhere")
        self.assertEqual(status, 404)
        self.assertEqual(json.loads(body)["code"], 404)

    def test_method_filter(self):
        self.script(method="POST", path="/m", body="post")
        self.assertEqual(self.call("POST", "/m", b"")[2], b"post")
        self.assertEqual(self.call("GET", "/m")[0], 404)

    def test_non_json_and_raw_byte_bodies(self):
        raw = b"\x00\xff\xfe{not json"
        for fields, expected in (({"body": "<html>错误</html>"}, "<html>错误</html>".encode()),
                               ({"body_b64": base64.b64encode(raw).decode()}, raw)):
            with self.subTest(fields=fields):
                self.script(path="/raw", times=1, **fields)
                self.assertEqual(self.call("GET", "/raw")[2], expected)

    def test_delay_outlasts_a_short_client_time_out(self):
        self.script(path="/slow", body="late", delay_ms=1500)
        with self.assertRaises((socket.timeout, TimeoutError)):
            self.call("GET", "/slow", timeout=0.3)
        self.assertEqual(self.call("GET", "/slow")[2], b"late")
        self.assertEqual([r["path"] for r in self.records()], ["/slow", "/slow"])

    def test_close_drops_the_connection_without_an_answer(self):
        self.script(path="/drop", close=True)
        for tls in (False, True):
            with self.subTest(tls=tls), self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
                self.call("GET", "/drop", tls=tls)

    def test_bad_scripts_are_refused(self):
        for fields in ({"json": {}}, {"path": "x"}, {"path": "/x", "times": 0}, {"path": "/x", "delay_ms": -1},
                     {"path": "/x", "body_b64": "***"}, [1]):
            with self.subTest(fields=fields):
                status, _, body = self.call("POST", "/__standin/script", fields)
                self.assertEqual(status, 400)
                self.assertEqual(json.loads(body)["code"], 400)
        status, _, _ = self.call("POST", "/__standin/script", b"{broken")
        self.assertEqual(status, 400)

    def test_reset_clears_scripts_and_records(self):
        self.script(path="/x", body="scripted")
        self.call("GET", "/x")
        self.call("POST", "/__standin/reset")
        self.assertEqual(self.records(), [])
        self.assertEqual(self.call("GET", "/x")[0], 404)


class RecordingTest(StandInCase):
    def test_request_is_recorded_with_header_order_and_body_bytes(self):
        body = b"\x00\x01\xffabc"
        headers = [("Access-Token", ""), ("Z-Last", "1"), ("A-First", "2"), ("Z-Last", "3")]
        self.call("POST", "/login//qq/ouath?a=1&b=", body, headers)
        record = self.records()[0]
        self.assertEqual((record["method"], record["path"], record["query"], record["scheme"]),
                         ("POST", "/login//qq/ouath", "a=1&b=", "http"))
        names = [h[0] for h in record["headers"]]
        self.assertEqual(names[names.index("Access-Token"):],
                         ["Access-Token", "Z-Last", "A-First", "Z-Last", "Content-Length"])
        self.assertIn(["Access-Token", ""], record["headers"])
        self.assertEqual(base64.b64decode(record["body_b64"]), body)
        self.assertEqual(record["body"], body.decode("utf-8", errors="replace"))

    def test_chunked_body_is_recorded_whole(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.http_port, timeout=10)
        conn.request("POST", "/trans/report", body=iter([b'{"a":', b'"\xe4\xbd\xa0"}']), encode_chunked=True)
        self.assertEqual(json.loads(conn.getresponse().read())["code"], 0)
        conn.close()
        self.assertEqual(self.records()[0]["body"], '{"a":"你"}')

    def test_control_paths_and_both_ports_recording(self):
        self.script(path="/t", body="tls")
        self.assertEqual(self.call("GET", "/t", tls=True)[2], b"tls")
        self.assertEqual([(r["path"], r["scheme"]) for r in self.records()], [("/t", "https")])


class ApiServerTest(StandInCase):
    def test_paths_answer_with_the_envelope_and_the_keys_read(self):
        cases = [
            ("GET", "/config/get?version=1&key=qq_kefu,trans_config", None, ["config"]),
            ("GET", "/banner/list?category=home_notice", None, ["banners"]),
            ("GET", "/app/update?version=1", None, ["versionName", "versionCode", "desc", "downloadUrl"]),
            ("POST", "/sms/send/code", {"phone": "13800000000"}, []),
            ("POST", "/login/sms", {"code": "1234", "phone": "13800000000"}, ["accessToken"]),
            ("GET", "/login/qq/oauth-info", None, ["state", "url"]),
            ("GET", "/login/wechat/qr-info", None, ["state", "url"]),
            ("POST", "/trans/report", {"logId": "1"}, []),
        ]
        for method, target, body, keys in cases:
            with self.subTest(target=target):
                reply = self.envelope(method, target, body)
                self.assertEqual((reply["code"], reply["msg"]), (0, "ok"))
                self.assertLessEqual(set(keys), set(reply["data"]))

    def test_remote_settings_hold_a_json_transfer_object(self):
        config = self.envelope("GET", "/config/get?key=trans_config")["data"]["config"]
        self.assertEqual(list(config), ["trans_config"])
        self.assertIn(json.loads(config["trans_config"])["precise_ocr"], ("baidu", "youdao", "huoshan"))
        banner = self.envelope("GET", "/banner/list?category=home_notice")["data"]["banners"][0]
        self.assertEqual(banner["bannerCode"], "home_notice_1")
        self.assertTrue(json.loads(banner["action"])["params"]["url"].startswith("http://127.0.0.1:"))

    def test_phone_login_token_gives_the_user(self):
        token = self.envelope("POST", "/login/sms", {"code": "1", "phone": "13812345678"})["data"]["accessToken"]
        user = self.envelope("GET", "/user/info", headers=[("Access-Token", token)])["data"]
        self.assertIsInstance(user["userId"], int)
        self.assertTrue(user["nickname"].endswith("5678"))
        self.assertIn("avatar", user)

    def test_qr_logins_poll_their_state_into_a_token(self):
        for kind, info, poll in (("qq", "/login/qq/oauth-info", "/login//qq/ouath"),
                                 ("wechat", "/login/wechat/qr-info", "/login/wechat/qr")):
            with self.subTest(kind=kind):
                state = self.envelope("GET", info)["data"]["state"]
                token = self.envelope("POST", poll, {"state": state})["data"]["accessToken"]
                user = self.envelope("GET", "/user/info", headers=[("Access-Token", token)])
                self.assertEqual(user["code"], 0)
                self.assertNotEqual(self.envelope("POST", poll, {"state": "other"})["code"], 0)

    def test_failures_carry_a_non_zero_code_and_no_data(self):
        for method, target, body, headers in (("GET", "/user/info", None, [("Access-Token", "")]),
                                              ("GET", "/user/info", None, [("Access-Token", "forged")]),
                                              ("POST", "/sms/send/code", {"phone": ""}, []),
                                              ("POST", "/login/sms", {"phone": "138"}, []),
                                              ("POST", "/trans/report", b"not json", [])):
            with self.subTest(target=target, body=body):
                reply = self.envelope(method, target, body, headers)
                self.assertNotEqual(reply["code"], 0)
                self.assertNotIn("data", reply)

    def test_script_overrides_a_built_in_path(self):
        self.script(method="GET", path="/user/info", json={"code": 10505, "msg": "elsewhere"}, times=1)
        self.assertEqual(self.envelope("GET", "/user/info")["code"], 10505)
        self.assertNotEqual(self.envelope("GET", "/user/info")["code"], 10505)


if __name__ == "__main__":
    unittest.main()
