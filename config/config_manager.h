#pragma once
// The process-wide settings: the settings document itself (it is a Sunmere),
// the file "sunmere.xml" beside the executable that mirrors it, and the values
// the API server sends at start-up (OCR engine names, paragraph flag, home
// notice). Reached through sm::Singleton<ConfigManager>::Instance().
//
// Threads: the document and the file belong to the main thread. The remote
// values and Conf::engine are guarded by the server lock, because the engine
// thread asks GetOcrEngine while the engine page may change the direction.

#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "config/sunmere.h"
#include "utils/sm_singleton.h"

class ConfigManager : public Sunmere, public sm::Singleton<ConfigManager> {
  public:
    // The default document and the initial remote values.
    ConfigManager();
    ~ConfigManager() override;

    ConfigManager(const ConfigManager&) = delete;
    ConfigManager& operator=(const ConfigManager&) = delete;

    // Loads the settings file, creating it or replacing it with the defaults
    // when needed (an unparsable file is kept as "sunmere.xml.bad"); after a
    // successful read fetches the remote settings and the home notice. False
    // only when the file can be neither read nor written.
    bool Init();
    // Writes the whole document. The file is replaced only by a complete new
    // document; on failure it stays as it was.
    void Flush();
    // Flush at shut-down, skipped unless Init succeeded, so that the built-in
    // defaults never overwrite the stored settings.
    void Save();

    // Opens the settings file for reading, or for writing (a new document goes
    // to "sunmere.xml.tmp" and replaces the file when CloseXML finds it
    // complete). Logs and returns false on failure.
    bool OpenXML(bool write);
    // Closes the file; after writing, true only when the new document
    // replaced the file.
    bool CloseXML();

    // vertical_ocr when Conf::engine is "vertical", else precise_ocr.
    std::string GetOcrEngine();
    // Changes Conf::engine under the server lock; for writers that run while
    // the engine thread may be asking GetOcrEngine.
    void SetEngine(const std::string& engine);
    bool IsParagraphParse();

    // Remote settings ("/config/get") and home notice ("/banner/list").
    void GetConfig();
    void ParseConfig(const std::string& reply);
    void GetHomeNotice();
    void ParseHomeNotice(const std::string& reply);
    // Copies the notice; true when there is a title.
    bool GetHomeNoticeInfo(std::string& title, std::string& url);

  private:
    bool ReadDocument(std::unique_ptr<Sunmere>& doc);
    bool WriteDocument();
    bool CommitWrite(bool complete);
    void KeepBadFile();

    std::fstream file_;
    std::mutex server_lock_;
    std::string contact_phone_;
    std::string qq_kefu;
    std::string precise_ocr;
    std::string vertical_ocr;
    bool paragraph_parse;
    std::string notice_title_;  // ANSI code page
    std::string notice_url_;    // UTF-8 as received

    std::wstring open_path_;  // settings file of the current OpenXML
    bool writing_ = false;    // file_ holds a new document for open_path_
    bool inited_ = false;     // Init succeeded: Save may write
};
