// The settings file beside the test executable: loading, defaults, flushing.
#include "config/config_manager.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <xercesc/dom/DOMLSException.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/config/settings_test_util.h"
#include "tests/support/child_process.h"
#include "tests/support/standin.h"
#include "tests/support/test_files.h"
#include "utils/sm_env.h"
#include "utils/sm_string.h"

namespace {

using sm_test::Flat;
using sm_test::FlatOf;
using sm_test::kDefaultsFlat;
using sm_test::LogCapture;
using sm_test::LogLines;
using sm_test::ReadFileBytes;

// The settings file sits beside the test executable. The suffixes give the temporary (.tmp) and
// kept-aside (.bad) paths that the manager's log lines name.
std::wstring SettingsPath(const wchar_t* suffix = L"") { return sm::ExeDir() + L"\\sunmere.xml" + suffix; }

// Log lines print paths converted to the ANSI code page, so the expected lines are built with the
// same conversion.
std::string Ansi(const std::wstring& path) { return sm::ToString(path); }

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class ConfigManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const wchar_t* suffix : {L"", L".tmp", L".bad"}) ASSERT_TRUE(sm_test::RemoveTree(SettingsPath(suffix)));
        sm_test::StandInReset();
    }
    void TearDown() override {
        for (const wchar_t* suffix : {L"", L".tmp", L".bad"}) sm_test::RemoveTree(SettingsPath(suffix));
    }

    // A valid document whose values all differ from the defaults.
    static void SetOtherValues(ConfigManager& m) {
        // The token mixes non-ASCII text with characters that XML must escape, so a round trip
        // through the file shows both survive.
        m.user().token("令牌 <&>");
        m.conf().lang().src("kor");
        m.conf().lang().dst("eng");
        // The negative x shows that signed region values survive the document.
        m.conf().region(Region(-8, 10, 1920, 1080));
        m.conf().engine("vertical");
        m.conf().effect("uncover");
        // The upper-case shortcut shows that shortcuts are stored as written, not normalised.
        m.conf().shortcut().translate("CTRL+ALT+F");
        m.conf().shortcut().region("ctrl+shift+r");
        m.conf().tip(true);
    }

    LogCapture log_;
};

TEST_F(ConfigManagerTest, FirstStartWritesDefaultsReadsThemBackAndFetchesRemoteSettings) {
    // Init fetches remote settings only after a successful load or default write. These two
    // scripted replies are the only requests it may make.
    sm_test::StandInScript(
        {{"method", "GET"},
         {"path", "/config/get"},
         {"json",
          {{"code", 0},
           {"msg", "ok"},
           {"data",
            {{"config",
              {{"qq_kefu", "123456789"},
               {"trans_config", R"({"precise_ocr":"huoshan","vertical_ocr":"baidu","paragraph_parse":1})"}}}}}}}});
    sm_test::StandInScript({{"method", "GET"},
                            {"path", "/banner/list"},
                            {"json",
                             {{"code", 0},
                              {"msg", "ok"},
                              {"data",
                               {{"banners",
                                 {{{"bannerCode", "home_notice_1"},
                                   {"title", "新版本发布"},
                                   {"action", R"({"params":{"url":"https://example.com/notice"}})"}}}}}}}}});
    ConfigManager m;
    ASSERT_TRUE(m.Init());

    const std::vector<std::string> lines = LogLines(log_);
    ASSERT_GE(lines.size(), 2u);
    // A missing file is the normal first start. The read-side OpenXML fails and logs, Init writes
    // the defaults, and no third line may appear.
    EXPECT_EQ(lines[0], "[E][ConfigManager::OpenXML] open file \"" + Ansi(SettingsPath()) + "\" failed, write false");
    EXPECT_EQ(lines[1], "[W][ConfigManager::Init] OpenXML failed");
    EXPECT_EQ(lines.size(), 2u) << lines.back();

    EXPECT_EQ(FlatOf(ReadFileBytes(SettingsPath())), kDefaultsFlat);
    EXPECT_EQ(Flat(m), kDefaultsFlat);
    EXPECT_FALSE(Exists(SettingsPath(L".tmp")));
    EXPECT_FALSE(Exists(SettingsPath(L".bad")));

    // The remote precise_ocr becomes the engine for any setting but vertical. After
    // SetEngine("vertical"), the remote vertical_ocr applies instead.
    EXPECT_EQ(m.GetOcrEngine(), "huoshan");
    m.SetEngine("vertical");
    EXPECT_EQ(m.GetOcrEngine(), "baidu");
    EXPECT_TRUE(m.IsParagraphParse());
    std::string title, url;
    EXPECT_TRUE(m.GetHomeNoticeInfo(title, url));
    EXPECT_EQ(title, sm::ToString(L"新版本发布"));
    EXPECT_EQ(url, "https://example.com/notice");

    const nlohmann::json requests = sm_test::StandInRequests();
    ASSERT_EQ(requests.size(), 2u) << requests.dump();
    EXPECT_EQ(requests[0]["path"], "/config/get");
    // find, not an exact comparison, because the client may put other query parameters before the
    // requested keys.
    EXPECT_NE(requests[0]["query"].get<std::string>().find("&key=qq_kefu,trans_config"), std::string::npos)
        << requests[0]["query"];
    EXPECT_EQ(requests[1]["path"], "/banner/list");
    EXPECT_NE(requests[1]["query"].get<std::string>().find("&category=home_notice"), std::string::npos)
        << requests[1]["query"];
}

// An unparsable file is renamed to .bad and replaced with defaults. No remote fetch follows, so
// the engines stay at the built-in baidu and youdao.
TEST_F(ConfigManagerTest, FileThatIsNotXmlIsKeptAsideAndReplacedWithDefaults) {
    ASSERT_TRUE(sm_test::WriteFileBytes(SettingsPath(), "this is not xml"));
    ConfigManager m;
    ASSERT_TRUE(m.Init());

    EXPECT_EQ(LogLines(log_),
              (std::vector<std::string>{
                  "[E][ConfigManager::Init] deserialize xml failed with xml_schema::Exception, instance document "
                  "parsing failed",
                  "[W][ConfigManager::Init] deserialize config failed, generate default",
                  "[W][ConfigManager::KeepBadFile] kept the unreadable settings file as \"" +
                      Ansi(SettingsPath(L".bad")) + "\"",
              }));
    EXPECT_EQ(ReadFileBytes(SettingsPath(L".bad")), "this is not xml");
    EXPECT_EQ(FlatOf(ReadFileBytes(SettingsPath())), kDefaultsFlat);
    EXPECT_TRUE(sm_test::StandInRequests().empty()) << "remote settings were fetched";
    EXPECT_EQ(m.GetOcrEngine(), "baidu");
    m.SetEngine("vertical");
    EXPECT_EQ(m.GetOcrEngine(), "youdao");

    // The next flush writes normally.
    m.user().token("after");
    m.Flush();
    // The flat form lists the token, source and target language, region, engine, effect, both
    // shortcuts and tip. Here it is the defaults with the new token, so the .bad copy plays no
    // part in later flushes.
    EXPECT_EQ(FlatOf(ReadFileBytes(SettingsPath())),
              "after|jap|chs|0,0,0,0|vertical|cover|ctrl+alt+t|ctrl+alt+r|false");
}

TEST_F(ConfigManagerTest, FolderWithoutRoomForTheSettingsFails) {
    // Neither the settings file nor the new document can be opened there.
    ASSERT_TRUE(CreateDirectoryW(SettingsPath().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(SettingsPath(L".tmp").c_str(), nullptr));
    ConfigManager m;
    EXPECT_FALSE(m.Init());
    EXPECT_EQ(LogLines(log_),
              (std::vector<std::string>{
                  "[E][ConfigManager::OpenXML] open file \"" + Ansi(SettingsPath()) + "\" failed, write false",
                  "[W][ConfigManager::Init] OpenXML failed",
                  "[E][ConfigManager::OpenXML] open file \"" + Ansi(SettingsPath(L".tmp")) + "\" failed, write true",
                  "[W][ConfigManager::Init] OpenXML for write failed",
              }));
}

// Runs a copy of this test program placed in `dir`, with only `test` enabled;
// its exit code, or -1 when it could not be run.
long RunCopyIn(const std::wstring& dir, const std::wstring& test) {
    // The copy runs from `dir`, so its ExeDir, and with it every settings path, contains a name
    // with no ANSI form.
    const std::wstring copy = dir + L"\\config_manager_test.exe";
    if (!CopyFileW(sm_test::SelfPath().c_str(), copy.c_str(), FALSE)) return -1;
    // The disabled child test runs only when named with this flag. The child's exit code is the
    // test run's result, 0 when all its checks passed.
    const DWORD code = sm_test::RunChild(copy, L"--gtest_also_run_disabled_tests --gtest_filter=" + test, dir);
    return code == WAIT_FAILED ? -1 : static_cast<long>(code);
}

// Run only by the next test, from a folder whose name has no ANSI form.
TEST(ConfigManagerChild, DISABLED_InitFailsWhereThePathHasNoAnsiForm) {
    // The child expects the same four lines as the folder test above. The path text in them is not
    // compared, because its ANSI conversion cannot show the folder's name.
    LogCapture log;
    ConfigManager m;
    EXPECT_FALSE(m.Init());
    const std::vector<std::string> lines = LogLines(log);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("[E][ConfigManager::OpenXML] open file \"", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\\sunmere.xml\" failed, write false"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "[W][ConfigManager::Init] OpenXML failed");
    EXPECT_NE(lines[2].find("\\sunmere.xml.tmp\" failed, write true"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "[W][ConfigManager::Init] OpenXML for write failed");
}

TEST_F(ConfigManagerTest, FolderWithoutAnsiNameFails) {
    // The character outside the basic plane gives the folder a name that no ANSI conversion can
    // represent.
    const std::wstring dir = sm::ExeDir() + L"\\设置\U0001F600";
    ASSERT_TRUE(sm_test::RemoveTree(dir));
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    EXPECT_EQ(RunCopyIn(dir, L"ConfigManagerChild.DISABLED_InitFailsWhereThePathHasNoAnsiForm"), 0);
    // The failing child left nothing behind: neither the settings file nor its temporary was
    // created in the folder.
    EXPECT_TRUE(sm_test::ListDir(dir, L"sunmere.xml*").empty());
    EXPECT_TRUE(sm_test::RemoveTree(dir));
}

TEST_F(ConfigManagerTest, InitWhileTheFileIsOpenReturnsAtOnce) {
    ASSERT_TRUE(sm_test::WriteFileBytes(SettingsPath(), "not read"));
    ConfigManager m;
    // While the file is open, Init only logs and returns true. The non-XML content is neither
    // parsed nor replaced, which the byte check below confirms.
    ASSERT_TRUE(m.OpenXML(false));
    EXPECT_TRUE(m.Init());
    m.CloseXML();
    EXPECT_EQ(LogLines(log_), std::vector<std::string>{"[I][ConfigManager::Init] already inited"});
    EXPECT_EQ(ReadFileBytes(SettingsPath()), "not read");
}

TEST_F(ConfigManagerTest, FlushedDocumentLoadsBackUnchanged) {
    ConfigManager writer;
    SetOtherValues(writer);
    writer.Flush();
    // A successful flush writes through the temporary file and leaves none behind.
    EXPECT_FALSE(Exists(SettingsPath(L".tmp")));

    ConfigManager reader;
    ASSERT_TRUE(reader.Init());
    EXPECT_EQ(Flat(reader), Flat(writer));
    EXPECT_EQ(Flat(reader), "令牌 <&>|kor|eng|-8,10,1920,1080|vertical|uncover|CTRL+ALT+F|ctrl+shift+r|true");
}

// Each way a write can fail leaves the previous file whole and no partial
// document behind.
TEST_F(ConfigManagerTest, FailedFlushLeavesThePreviousFile) {
    const std::string previous = "<?xml version=\"1.0\"?><sunmere>previous</sunmere>";
    const std::string temp = Ansi(SettingsPath(L".tmp"));
    struct Case {
        const char* name;
        void (*prepare)(ConfigManager& m);
        std::vector<std::string> log;
    };
    // The first case makes the temporary path a folder. The second puts a control character that
    // XML 1.0 cannot hold into a value, so serialisation fails partway and the commit reports the
    // write as failed.
    const Case cases[] = {
        {"new document cannot be created",
         [](ConfigManager&) { CreateDirectoryW(SettingsPath(L".tmp").c_str(), nullptr); },
         {"[E][ConfigManager::OpenXML] open file \"" + temp + "\" failed, write true",
          "[W][ConfigManager::Flush] OpenXML for write failed"}},
        {"document breaks off while being written",
         [](ConfigManager& m) { m.conf().effect(std::string("bad \x01 character")); },
         {"[E][ConfigManager::WriteDocument] serialize xml failed with xercesc::DOMException, code " +
              std::to_string(xercesc::DOMLSException::SERIALIZE_ERR),
          "[E][ConfigManager::CommitWrite] write file \"" + temp + "\" failed",
          "[W][ConfigManager::Flush] OpenXML for write failed"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sm_test::WriteFileBytes(SettingsPath(), previous));
        ConfigManager m;
        c.prepare(m);
        // Cleared after prepare, so that only the lines of Flush itself are compared.
        log_.Clear();
        m.Flush();
        EXPECT_EQ(ReadFileBytes(SettingsPath()), previous) << c.name;
        EXPECT_EQ(LogLines(log_), c.log) << c.name;
        EXPECT_TRUE(ReadFileBytes(SettingsPath(L".tmp")).empty()) << c.name;
        // The temporary path is removed between cases, whether prepare left a folder or a file
        // there.
        ASSERT_TRUE(sm_test::RemoveTree(SettingsPath(L".tmp")));
    }
}

TEST_F(ConfigManagerTest, FailedReplaceLeavesThePreviousFileAndNoTemporaryFile) {
    const std::string previous = "<?xml version=\"1.0\"?><sunmere>previous</sunmere>";
    ASSERT_TRUE(sm_test::WriteFileBytes(SettingsPath(), previous));
    // Another program holds the file without allowing it to be replaced.
    HANDLE held =
        CreateFileW(SettingsPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ConfigManager m;
    m.Flush();
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(SettingsPath()), previous);
    EXPECT_FALSE(Exists(SettingsPath(L".tmp")));
    const std::vector<std::string> lines = LogLines(log_);
    ASSERT_EQ(lines.size(), 2u) << "the flush reports that the file was not replaced";
    EXPECT_EQ(lines[1], "[W][ConfigManager::Flush] OpenXML for write failed");
    // The last error number varies, so only the start of the line is compared.
    EXPECT_EQ(lines[0].rfind("[E][ConfigManager::CommitWrite] MoveFileExW(\"" + Ansi(SettingsPath(L".tmp")) + "\", \"" +
                                 Ansi(SettingsPath()) + "\") failed, last error ",
                             0),
              0u)
        << lines[0];
}

// Save refuses to write unless Init succeeded, so a manager that never loaded leaves the stored
// file untouched. Flush has no such check, as the tests above show.
TEST_F(ConfigManagerTest, SaveWritesOnlyAfterASuccessfulInit) {
    ConfigManager stored;
    SetOtherValues(stored);
    stored.Flush();
    const std::string before = ReadFileBytes(SettingsPath());

    ConfigManager never_loaded;
    never_loaded.Save();
    EXPECT_EQ(ReadFileBytes(SettingsPath()), before);
    EXPECT_EQ(LogLines(log_).back(), "[W][ConfigManager::Save] settings were never loaded, not saved");

    ConfigManager loaded;
    ASSERT_TRUE(loaded.Init());
    loaded.conf().tip(false);
    loaded.Save();
    // Only tip changed, so the other loaded values were written back unchanged.
    EXPECT_EQ(FlatOf(ReadFileBytes(SettingsPath())),
              "令牌 <&>|kor|eng|-8,10,1920,1080|vertical|uncover|CTRL+ALT+F|ctrl+shift+r|false");
}

TEST_F(ConfigManagerTest, OnlyVerticalSelectsTheVerticalEngine) {
    // The match is exact and case-sensitive. A capitalised value, a trailing space or an empty
    // value selects the horizontal engine.
    const std::pair<const char*, const char*> cases[] = {
        {"vertical", "youdao"}, {"horizontal", "baidu"}, {"", "baidu"}, {"Vertical", "baidu"}, {"vertical ", "baidu"},
    };
    ConfigManager m;
    for (const auto& [engine, expected] : cases) {
        m.SetEngine(engine);
        EXPECT_EQ(m.GetOcrEngine(), expected) << "engine \"" << engine << "\"";
    }
}

}  // namespace
