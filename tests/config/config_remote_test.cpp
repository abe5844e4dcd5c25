// Remote settings and home notice: reply parsing and the requests to the
// stand-in API server.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "config/config_manager.h"
#include "tests/config/settings_test_util.h"
#include "tests/support/api_code_cases.h"
#include "tests/support/standin.h"
#include "utils/sm_api_reply.h"
#include "utils/sm_http.h"
#include "utils/sm_singleton.h"
#include "utils/sm_string.h"

namespace {

using nlohmann::json;
using sm_test::LogCapture;
using sm_test::LogLines;

// Message paired with code 10505 in the replies below. The expected log lines repeat it unchanged.
const char kElsewhere[] = "已在其他设备登录";

// A successful "/config/get" reply carrying `trans` as its transfer settings.
std::string ConfigReply(const std::string& trans) {
    // trans_config is a JSON document inside a string, so ParseConfig parses it a second time. A
    // bad inner document is reported like a bad reply.
    return json{{"code", 0}, {"msg", "ok"}, {"data", {{"config", {{"qq_kefu", "123456789"}, {"trans_config", trans}}}}}}
        .dump();
}

json Banner(const std::string& code, const std::string& title, const std::string& action) {
    return {{"bannerCode", code}, {"title", title}, {"action", action}};
}

// The action is likewise JSON inside a string. Only params.url is read from it, as the notice
// tests below show.
std::string Action(const std::string& url) { return json{{"type", "link"}, {"params", {{"url", url}}}}.dump(); }

std::string BannerReply(const std::vector<json>& banners) {
    json reply = {{"code", 0}, {"msg", "ok"}};
    reply["data"]["banners"] = json(banners);
    return reply.dump();
}

// The log lines for a reply that the JSON library rejects: `bad` is the text
// that fails (the reply itself or a string inside it).
std::string SyntaxErrorLine(const std::string& function, const std::string& reply, const std::string& bad) {
    try {
        // Parsing `bad` again yields the same byte and id that the manager logged for it. The
        // reply follows "\r\n" and one space in these lines.
        [[maybe_unused]] const json parsed = json::parse(bad);
    } catch (const json::parse_error& e) {
        return "[E][ConfigManager::" + function + "] parse json failed with exception, byte " + std::to_string(e.byte) +
               ", id " + std::to_string(e.id) + ", " + e.what() + ", json is \r\n " + reply;
    }
    // This sentinel can never equal a log line, so a `bad` that does parse makes the comparison
    // fail visibly.
    return "not a syntax error: " + bad;
}

// The line for a value of the wrong type; `read` repeats the failing read.
template <typename Read>
std::string TypeErrorLine(const std::string& reply, Read read) {
    try {
        // `read` must throw the same type_error that the manager hit, so that the id and message
        // match.
        read();
    } catch (const json::type_error& e) {
        return "[E][ConfigManager::ParseConfig] parse json failed with exception, id " + std::to_string(e.id) + ", " +
               e.what() + ", json is \r\n " + reply;
    }
    return "not a type error";
}

// Engines as GetOcrEngine reports them for each setting. The built-in state is baidu, youdao and
// false.
struct RemoteState {
    std::string horizontal;
    std::string vertical;
    bool paragraph;
};

RemoteState StateOf(ConfigManager& m) {
    // StateOf leaves the engine set to vertical on the manager it inspects.
    m.SetEngine("horizontal");
    const std::string horizontal = m.GetOcrEngine();
    m.SetEngine("vertical");
    return {horizontal, m.GetOcrEngine(), m.IsParagraphParse()};
}

TEST(ParseConfig, RepliesTable) {
    const std::string bad_trans = ConfigReply("{bad");
    // A string "true" is not accepted as a bool. It throws type_error and keeps the flag from the
    // earlier reply.
    const std::string string_flag = ConfigReply(R"({"paragraph_parse":"true"})");
    // A code given as the string "0" is not success: ReadApiReply throws type_error on it.
    const std::string string_code = R"({"code":"0","msg":"ok"})";
    // precise_ocr is stored before vertical_ocr fails on its number, so the first value stays
    // while the second keeps its default.
    const std::string number_engine = ConfigReply(R"({"precise_ocr":"huoshan","vertical_ocr":5,"paragraph_parse":1})");
    // Code 10505 makes the data ignored even though it carries trans_config.
    const std::string elsewhere = json{{"code", 10505},
                                       {"msg", kElsewhere},
                                       {"data", {{"config", {{"trans_config", R"({"precise_ocr":"huoshan"})"}}}}}}
                                      .dump();
    const struct {
        const char* name;
        std::vector<std::string> replies;
        RemoteState expected;
        std::vector<std::string> log;
    } cases[] = {
        {"second key name used when the first is absent",
         {ConfigReply(R"({"precise_orc":"youdao","vertical_ocr":"baidu","paragraph_parse":1})")},
         {"youdao", "baidu", true},
         {}},
        {"first key name wins",
         {ConfigReply(R"({"precise_ocr":"huoshan","precise_orc":"youdao"})")},
         {"huoshan", "youdao", false},
         {}},
        {"paragraph flag alone", {ConfigReply(R"({"paragraph_parse":true})")}, {"baidu", "youdao", true}, {}},
        {"paragraph 0 is false",
         {ConfigReply(R"({"paragraph_parse":1})"), ConfigReply(R"({"paragraph_parse":0})")},
         {"baidu", "youdao", false},
         {}},
        {"paragraph 2 is true", {ConfigReply(R"({"paragraph_parse":2})")}, {"baidu", "youdao", true}, {}},
        {"paragraph string is a type error and keeps the flag",
         {ConfigReply(R"({"paragraph_parse":1})"), string_flag},
         {"baidu", "youdao", true},
         {TypeErrorLine(string_flag, [] { json("true").get<bool>(); })}},
        {"invalid transfer settings",
         {bad_trans},
         {"baidu", "youdao", false},
         {SyntaxErrorLine("ParseConfig", bad_trans, "{bad")}},
        {"values before an error stay",
         {number_engine},
         {"huoshan", "youdao", false},
         {TypeErrorLine(number_engine, [] { json(5).get<std::string>(); })}},
        {"reply that is not JSON",
         {"<html>busy</html>"},
         {"baidu", "youdao", false},
         {SyntaxErrorLine("ParseConfig", "<html>busy</html>", "<html>busy</html>")}},
        {"code that is not a number",
         {string_code},
         {"baidu", "youdao", false},
         {TypeErrorLine(string_code, [&] { sm::ReadApiReply(string_code); })}},
        {"no data", {R"({"code":0,"msg":"ok"})"}, {"baidu", "youdao", false}, {}},
        {"signed in elsewhere",
         {elsewhere},
         {"baidu", "youdao", false},
         {std::string("[W][ConfigManager::ParseConfig] request config failed, code 10505, msg ") + kElsewhere}},
        {"empty reply",
         {""},
         {"baidu", "youdao", false},
         {"[W][ConfigManager::ParseConfig] request config failed, resp is empty"}},
    };
    for (const auto& c : cases) {
        ConfigManager m;
        LogCapture log;
        // Replies go in order to one manager, so a later failing reply shows what the earlier one
        // left in place.
        for (const std::string& reply : c.replies) m.ParseConfig(reply);
        const RemoteState state = StateOf(m);
        EXPECT_EQ(state.horizontal, c.expected.horizontal) << c.name;
        EXPECT_EQ(state.vertical, c.expected.vertical) << c.name;
        EXPECT_EQ(state.paragraph, c.expected.paragraph) << c.name;
        EXPECT_EQ(LogLines(log), c.log) << c.name;
    }
}

// Every reply code through the remote-settings reader: only the integer 0 is
// success, a non-zero integer is logged as it is, any other value is a type
// error; the transfer settings are stored only on success.
TEST(ParseConfig, CodeTable) {
    for (const sm_test::ApiCodeCase& c : sm_test::kApiCodeCases) {
        const std::string reply =
            sm_test::ApiCodeReply(c, R"(,"data":{"config":{"trans_config":"{\"precise_ocr\":\"huoshan\"}"}})");
        SCOPED_TRACE(reply);
        std::vector<std::string> log;
        // A case without text is a code of the wrong type, logged as a type error. A non-success
        // code is logged with its text and the message m.
        if (c.text == nullptr) {
            log.push_back(TypeErrorLine(reply, [&] { sm::ReadApiReply(reply); }));
        } else if (!c.success) {
            log.push_back(std::string("[W][ConfigManager::ParseConfig] request config failed, code ") + c.text +
                          ", msg m");
        }
        ConfigManager m;
        LogCapture capture;
        m.ParseConfig(reply);
        // Only success stores precise_ocr. Every other code keeps the built-in baidu.
        EXPECT_EQ(StateOf(m).horizontal, c.success ? "huoshan" : "baidu");
        EXPECT_EQ(LogLines(capture), log);
    }
}

TEST(ParseHomeNotice, RepliesTable) {
    // Only home_notice_1 banners count, and the last matching one wins, so title and url come from
    // the third banner.
    const std::string two = BannerReply({Banner("home_notice_2", "别的", Action("https://example.com/other")),
                                         Banner("home_notice_1", "公告一", Action("https://example.com/1")),
                                         Banner("home_notice_1", "公告二", Action("https://example.com/2"))});
    // The second banner's title is taken before its action fails to parse. The result mixes the
    // second title with the first banner's url.
    const std::string bad_action = BannerReply({Banner("home_notice_1", "公告一", Action("https://example.com/1")),
                                                Banner("home_notice_1", "公告二", "{\"params\":")});
    // A numeric title reaches the generic handler, which logs no byte or id, and leaves no notice.
    const std::string number_title =
        BannerReply({{{"bannerCode", "home_notice_1"}, {"title", 7}, {"action", Action("https://example.com/1")}}});
    const std::string elsewhere =
        json{{"code", 10505},
             {"msg", kElsewhere},
             {"data", {{"banners", {Banner("home_notice_1", "公告一", Action("https://example.com/1"))}}}}}
            .dump();
    const struct {
        const char* name;
        std::string reply;
        bool has_notice;
        std::wstring title;
        std::string url;
        std::vector<std::string> log;
    } cases[] = {
        {"last of two matching banners", two, true, L"公告二", "https://example.com/2", {}},
        {"no matching banner",
         BannerReply({Banner("home_notice_2", "别的", Action("https://example.com/o"))}),
         false,
         L"",
         "",
         {}},
        {"no banners at all", BannerReply({}), false, L"", "", {}},
        {"failing action keeps the earlier url",
         bad_action,
         true,
         L"公告二",
         "https://example.com/1",
         {SyntaxErrorLine("ParseHomeNotice", bad_action, "{\"params\":")}},
        {"title that is not a string",
         number_title,
         false,
         L"",
         "",
         {"[E][ConfigManager::ParseHomeNotice] parse json failed with exception, json is \r\n" + number_title}},
        {"signed in elsewhere",
         elsewhere,
         false,
         L"",
         "",
         {std::string("[W][ConfigManager::ParseHomeNotice] request banner failed, code 10505, msg ") + kElsewhere}},
        {"empty reply",
         "",
         false,
         L"",
         "",
         {"[W][ConfigManager::ParseHomeNotice] request banner failed, resp is empty"}},
    };
    for (const auto& c : cases) {
        ConfigManager m;
        LogCapture log;
        m.ParseHomeNotice(c.reply);
        // Both outputs start as "stale". The expected empty strings show that GetHomeNoticeInfo
        // overwrites them even when it returns false.
        std::string title = "stale", url = "stale";
        EXPECT_EQ(m.GetHomeNoticeInfo(title, url), c.has_notice) << c.name;
        EXPECT_EQ(title, sm::ToString(c.title)) << c.name;
        EXPECT_EQ(url, c.url) << c.name;
        EXPECT_EQ(LogLines(log), c.log) << c.name;
    }
}

std::string Header(const json& request, const std::string& name) {
    for (const json& header : request["headers"]) {
        if (header[0] == name) return header[1];
    }
    return "<absent>";
}

class RemoteFetch : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(sm_test::StandInReset()); }
    LogCapture log_;
};

TEST_F(RemoteFetch, RequestsCarryTheKeysAndHeaders) {
    sm_test::StandInScript({{"path", "/config/get"}, {"body", ConfigReply(R"({"precise_ocr":"youdao"})")}});
    sm_test::StandInScript({{"path", "/banner/list"},
                            {"body", BannerReply({Banner("home_notice_1", "公告", Action("https://example.com/n"))})}});
    ConfigManager m;
    m.GetConfig();
    m.GetHomeNotice();

    EXPECT_EQ(m.GetOcrEngine(), "youdao");
    std::string title, url;
    EXPECT_TRUE(m.GetHomeNoticeInfo(title, url));
    EXPECT_EQ(url, "https://example.com/n");
    EXPECT_EQ(LogLines(log_), std::vector<std::string>{});

    const json requests = sm_test::StandInRequests();
    ASSERT_EQ(requests.size(), 2u) << requests.dump();
    const std::pair<const char*, const char*> expected[] = {{"/config/get", "&key=qq_kefu,trans_config"},
                                                            {"/banner/list", "&category=home_notice"}};
    for (size_t i = 0; i < 2; ++i) {
        const json& r = requests[i];
        EXPECT_EQ(r["method"], "GET");
        EXPECT_EQ(r["path"], expected[i].first);
        const std::string query = r["query"];
        // The keys must end the query exactly, a stricter check than the find in the first-start
        // test.
        EXPECT_EQ(query.substr(query.size() - std::string(expected[i].second).size()), expected[i].second) << query;
        EXPECT_EQ(Header(r, "Content-Type"), "application/json");
    }
}

TEST_F(RemoteFetch, FailedRequestsAreLoggedAndStoreNothing) {
    // Error statuses are logged with the status and body. The scripted bodies are not parsed, so
    // the defaults stay.
    sm_test::StandInScript({{"path", "/config/get"}, {"status", 500}, {"body", "down"}});
    sm_test::StandInScript({{"path", "/banner/list"}, {"status", 404}, {"body", "gone"}});
    ConfigManager m;
    m.GetConfig();
    m.GetHomeNotice();
    EXPECT_EQ(LogLines(log_),
              (std::vector<std::string>{
                  "[W][ConfigManager::GetConfig] request config failed, msg response error, code 500, resp down",
                  "[W][ConfigManager::GetHomeNotice] request notice failed, msg response error, code 404, resp gone",
              }));
    EXPECT_EQ(m.GetOcrEngine(), "baidu");
    std::string title, url;
    EXPECT_FALSE(m.GetHomeNoticeInfo(title, url));
}

TEST_F(RemoteFetch, SignedInElsewhereIsReportedAndStoresNothing) {
    const json reply = {{"code", 10505}, {"msg", kElsewhere}};
    sm_test::StandInScript({{"path", "/config/get"}, {"json", reply}});
    sm_test::StandInScript({{"path", "/banner/list"}, {"json", reply}});
    // The HTTP client's need-login handler (the account manager's in the program).
    int notices = 0;
    sm::Http* client = sm::Singleton<sm::Http>::Instance();
    client->SetNeedLoginHandler([&notices] { ++notices; });
    ConfigManager m;
    m.GetConfig();
    m.GetHomeNotice();
    // The client is a process-wide singleton, so the handler is cleared before `notices`, which
    // the lambda captures, goes out of scope.
    client->SetNeedLoginHandler(nullptr);

    // Each of the two requests calls the handler once, and both parse functions still log the
    // refusal with its code and message.
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(StateOf(m).horizontal, "baidu");
    EXPECT_EQ(StateOf(m).vertical, "youdao");
    std::string title, url;
    EXPECT_FALSE(m.GetHomeNoticeInfo(title, url));
    EXPECT_EQ(
        LogLines(log_),
        (std::vector<std::string>{
            std::string("[W][ConfigManager::ParseConfig] request config failed, code 10505, msg ") + kElsewhere,
            std::string("[W][ConfigManager::ParseHomeNotice] request banner failed, code 10505, msg ") + kElsewhere,
        }));
}

}  // namespace
