"""Account paths with state, for tests of the sign-in flows.

Replaces api_server.py's handlers of the account paths with ones that can be steered
through POST /__standin/accounts (README.md): a QQ or WeChat login that completes only
after a given number of polls, an SMS code that must match, tokens that stop being valid
(code 10401) or that are signed in on another device (code 10505), and a login page
address of the test's choosing. Without settings they answer as api_server.py does.
"""

import secrets
import threading

import api_server
from standin import envelope, json_reply

CODE_SIGNED_IN_ELSEWHERE = 10505
CODE_WRONG_SMS_CODE = 10002
KINDS = ("qq", "wechat")

_lock = threading.Lock()
_state = {}


def _reset():
    with _lock:
        _state.clear()
        _state.update({
            "qr_polls": {kind: 1 for kind in KINDS},  # the poll that completes a login; 0: never
            "page_url": None,  # login page address; None: the stand-in's own page
            "sms_code": None,  # the code /login/sms accepts; None: any
            "kicked": set(),   # tokens answered with 10505
            "revoked": set(),  # tokens answered with 10401
            "polls": {},       # polls received per state
            "kind_polls": {kind: 0 for kind in KINDS},
        })


_reset()


def _body_text(request, key):
    body = request.json()
    value = body.get(key) if isinstance(body, dict) else None
    return value if isinstance(value, str) else ""


def _token_refused(request):
    token = request.header("Access-Token", "")
    with _lock:
        if token in _state["kicked"]:
            return envelope(code=CODE_SIGNED_IN_ELSEWHERE, msg="账号已在其他设备登录")
        if token in _state["revoked"]:
            return envelope(code=api_server.CODE_NOT_SIGNED_IN, msg="登录已失效，请重新登录")
    return None


def user_info(request):
    return _token_refused(request) or api_server.user_info(request)


def trans_report(request):
    return _token_refused(request) or api_server.trans_report(request)


def login_sms(request):
    with _lock:
        expected = _state["sms_code"]
    if expected is not None and _body_text(request, "code") != expected:
        return envelope(code=CODE_WRONG_SMS_CODE, msg="验证码错误")
    return api_server.login_sms(request)


def qr_info(kind, page):
    def handler(request):
        state = kind + secrets.token_hex(8)
        with _lock:
            base = _state["page_url"] or request.base_url + page
        return envelope({"state": state, "url": base + "?state=" + state})
    return handler


def qr_poll(kind):
    grant = api_server.qr_poll(kind)

    def handler(request):
        state = _body_text(request, "state")
        with _lock:
            count = _state["polls"].get(state, 0) + 1
            _state["polls"][state] = count
            _state["kind_polls"][kind] += 1
            needed = _state["qr_polls"][kind]
        if needed == 0 or count < needed:
            return envelope(code=api_server.CODE_WAITING, msg="等待用户确认")
        return grant(request)
    return handler


def control(request):
    if request.method == "GET":
        with _lock:
            return json_reply({"polls": dict(_state["kind_polls"])})
    settings = request.json()
    if not isinstance(settings, dict):
        return envelope(code=400, msg="POST a JSON object", status=400)
    with _lock:
        for kind, count in (settings.get("qr_polls") or {}).items():
            if kind not in KINDS or not isinstance(count, int) or count < 0:
                return envelope(code=400, msg="qr_polls: {\"qq\"|\"wechat\": count >= 0}", status=400)
            _state["qr_polls"][kind] = count
        if "page_url" in settings:
            _state["page_url"] = settings["page_url"]
        if "sms_code" in settings:
            _state["sms_code"] = settings["sms_code"]
        _state["kicked"].update(settings.get("kick") or [])
        _state["revoked"].update(settings.get("revoke") or [])
    return envelope()


def register(registry):
    registry.route("GET", "/user/info", user_info, claim=True)
    registry.route("POST", "/login/sms", login_sms, claim=True)
    registry.route("GET", "/login/qq/oauth-info", qr_info("qq", "/login/qq/page"), claim=True)
    registry.route("POST", "/login//qq/ouath", qr_poll("qq"), claim=True)
    registry.route("GET", "/login/wechat/qr-info", qr_info("wechat", "/login/wechat/page"), claim=True)
    registry.route("POST", "/login/wechat/qr", qr_poll("wechat"), claim=True)
    registry.route("POST", "/trans/report", trans_report, claim=True)
    registry.control("GET", "accounts", control)
    registry.control("POST", "accounts", control)
    registry.on_reset(_reset)
