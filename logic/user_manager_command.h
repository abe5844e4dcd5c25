#pragma once
// Account commands: queued by UserManager's public operations (UI thread) and
// by the report completion (HTTP response thread), carried out one at a time
// on UserManager's worker thread.

#include <memory>
#include <string>

#include "logic/user_report.h"

constexpr int USER_CMD_LOGOUT = 1;
constexpr int USER_CMD_REQUEST_PHONE_CODE = 2;
constexpr int USER_CMD_LOGIN_PHONE = 3;
constexpr int USER_CMD_LOGIN_WECHAT = 4;
constexpr int USER_CMD_LOGIN_QQ = 5;
constexpr int USER_CMD_LOGIN_TOKEN = 6;
constexpr int USER_CMD_UPDATE = 7;
constexpr int USER_CMD_TRANSLATE_REPORT = 9;
constexpr int USER_CMD_TRANSLATE_END = 10;

struct UserManagerCommandLogout {
    std::string reason;
};

struct UserManagerCommandRequestPhoneCode {
    std::string phone;
};

struct UserManagerCommandLoginPhone {
    std::string phone;
    std::string code;
};

struct UserManagerCommandLoginToken {
    std::string token;
};

// A finished translation to report: built into its body and posted by the
// worker. The token is the signed-in user's at the moment of the hand-over.
struct UserManagerCommandTranslateEnd {
    TranslateReport report;
    std::string token;
};

struct UserManagerCommandHttpPost {
    bool ok = false;
    std::string body;
};

// The queue element. The payload (one of the records above, chosen by type;
// null for commands without one) belongs to the command from the moment it is
// queued: it is freed after its handler has run, or with the command when the
// command is dropped unprocessed. shared_ptr<void> remembers the record's type
// for the deletion.
struct UserManagerCommand {
    int type = 0;
    std::shared_ptr<void> payload;
};
