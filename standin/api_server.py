"""The API server's paths, answering in its envelope {"code", "msg", "data"} with plausible data.

Accounts are kept without server state: an access token names how and as whom the user
signed in ("smtk-phone-13800000000", "smtk-qq-<state>"), so a token saved by one run is
still valid in the next.
"""

import json
import re
import secrets
import zlib

from standin import envelope

TOKEN_PREFIX = "smtk-"
TOKEN_RE = re.compile(r"^smtk-(phone|qq|wechat)-([0-9A-Za-z]+)$")
NICKNAMES = {"phone": "用户", "qq": "QQ用户", "wechat": "微信用户"}
CURRENT_VERSION = {"versionName": "1.0.0", "versionCode": 1000000}
TRANS_CONFIG = {"precise_ocr": "baidu", "vertical_ocr": "youdao", "paragraph_parse": 1}

# Business codes of the failures this stand-in answers with (0 is success; 10505 is
# left to tests, which script it when they need a sign-in from another device).
CODE_BAD_ARGUMENT = 10001
CODE_NOT_SIGNED_IN = 10401
CODE_WAITING = 10601


def config_get(request):
    values = {"qq_kefu": "800000000", "trans_config": json.dumps(TRANS_CONFIG, separators=(",", ":"))}
    wanted = request.params.get("key")
    keys = wanted.split(",") if wanted else list(values)
    return envelope({"config": {k: values[k] for k in keys if k in values}})


def banner_list(request):
    if request.params.get("category") != "home_notice":
        return envelope({"banners": []})
    action = {"type": "url", "params": {"url": request.base_url + "/notice/welcome"}}
    banner = {"bannerCode": "home_notice_1", "title": "欢迎使用 SunMere 屏幕翻译",
              "action": json.dumps(action, ensure_ascii=False, separators=(",", ":"))}
    return envelope({"banners": [banner]})


def app_update(request):
    return envelope(dict(CURRENT_VERSION, desc="当前已是最新版本。",
                         downloadUrl=request.base_url + "/download/sunmere-setup.exe"))


def user_info(request):
    match = TOKEN_RE.match(request.header("Access-Token", ""))
    if not match:
        return envelope(code=CODE_NOT_SIGNED_IN, msg="登录已失效，请重新登录")
    kind, ident = match.groups()
    user_id = 100000 + zlib.crc32(("%s-%s" % (kind, ident)).encode()) % 900000
    nickname = NICKNAMES[kind] + (ident[-4:] if kind == "phone" else str(user_id)[-4:])
    return envelope({"userId": user_id, "nickname": nickname,
                     "avatar": request.base_url + "/avatar/%d.png" % user_id})


def _body_text(request, key):
    body = request.json()
    value = body.get(key) if isinstance(body, dict) else None
    return value if isinstance(value, str) else ""


def sms_send_code(request):
    if not _body_text(request, "phone"):
        return envelope(code=CODE_BAD_ARGUMENT, msg="手机号无效")
    return envelope({})


def login_sms(request):
    phone, code = _body_text(request, "phone"), _body_text(request, "code")
    if not phone.isdigit() or not code:
        return envelope(code=CODE_BAD_ARGUMENT, msg="手机号或验证码错误")
    return envelope({"accessToken": TOKEN_PREFIX + "phone-" + phone})


def qr_info(kind, page):
    def handler(request):
        state = kind + secrets.token_hex(8)
        return envelope({"state": state, "url": request.base_url + page + "?state=" + state})
    return handler


def qr_poll(kind):
    # The user "confirms" at once: the first poll with a state of this kind gets the token.
    def handler(request):
        state = _body_text(request, "state")
        if not re.fullmatch(kind + r"[0-9a-f]+", state):
            return envelope(code=CODE_WAITING, msg="等待用户确认")
        return envelope({"accessToken": TOKEN_PREFIX + kind + "-" + state[len(kind):]})
    return handler


def trans_report(request):
    if not isinstance(request.json(), dict):
        return envelope(code=CODE_BAD_ARGUMENT, msg="report is not a JSON object")
    return envelope({})


def register(registry):
    registry.route("GET", "/config/get", config_get)
    registry.route("GET", "/banner/list", banner_list)
    registry.route("GET", "/app/update", app_update)
    registry.route("GET", "/user/info", user_info)
    registry.route("POST", "/sms/send/code", sms_send_code)
    registry.route("POST", "/login/sms", login_sms)
    registry.route("GET", "/login/qq/oauth-info", qr_info("qq", "/login/qq/page"))
    registry.route("POST", "/login//qq/ouath", qr_poll("qq"))
    registry.route("GET", "/login/wechat/qr-info", qr_info("wechat", "/login/wechat/page"))
    registry.route("POST", "/login/wechat/qr", qr_poll("wechat"))
    registry.route("POST", "/trans/report", trans_report)
