/*
 * Keeps the settings document (this object, as a Sunmere) in step with sunmere.xml beside the
 * executable. OpenXML builds the path and opens either the file for reading or a .tmp sibling for
 * writing, recording the path and mode in open_path_ and writing_. CloseXML must follow, and after
 * a write it hands over to CommitWrite, which moves the temporary file over the settings file or
 * deletes it. Init parses the file into this object: it writes the defaults first when the file
 * cannot be opened, and keeps a .bad copy before writing them when the file cannot be parsed. Save
 * writes only once Init has succeeded.
 */
#include "config/config_manager.h"

#include <windows.h>

#include <shlwapi.h>

#include <xercesc/dom/DOMException.hpp>

#include "utils/sm_log.h"
#include "utils/sm_string.h"

namespace {

constexpr DWORD kPathBufferLength = 32767;
// A new document is written here first and then moved over the settings file.
const wchar_t kTempSuffix[] = L".tmp";
// An unparsable settings file is copied here before the defaults replace it.
const wchar_t kBadSuffix[] = L".bad";

// Keeps the XML library initialised around one read or write of the document,
// including the handling of what it throws. Left to the binding, the library
// would be terminated while its own exception is still in flight, and
// destroying that exception afterwards crashes.
using XmlLibraryScope = xsd::cxx::xml::auto_initializer;

// Built from each part's schema default values, with an all-zero region and an empty user name; it
// seeds the constructor and, unless changed, is what Init writes when no usable file exists.
Sunmere DefaultDocument() {
    Lang lang(Lang::src_default_value(), Lang::dst_default_value());
    Shortcut shortcut(Shortcut::translate_default_value(), Shortcut::region_default_value());
    Conf conf(lang, Region(0, 0, 0, 0), Conf::engine_default_value(), Conf::effect_default_value(), shortcut, false);
    return Sunmere(User(""), conf);
}

}  // namespace

// The remote values start with built-in values and keep them until ParseConfig replaces them.
ConfigManager::ConfigManager()
    : Sunmere(DefaultDocument()),
      contact_phone_("13800138000"),
      qq_kefu("800012345"),
      precise_ocr("baidu"),
      vertical_ocr("youdao"),
      paragraph_parse(false) {}

ConfigManager::~ConfigManager() = default;

bool ConfigManager::OpenXML(bool write) {
    // The zero-filled buffer is cut at its first null by c_str() below, so the strings built from
    // it hold only the path.
    std::wstring path(kPathBufferLength, L'\0');
    // A null module handle asks for the path of the running executable; a result of 0 means
    // failure.
    if (GetModuleFileNameW(nullptr, path.data(), kPathBufferLength) == 0) {
        SM_LOG_ERROR("GetModuleFileNameW failed, last error {}", GetLastError());
        return false;
    }
    const std::string exe = sm::ToUtf8(std::wstring(path.c_str()));
    // Strips the executable name in place, leaving its directory.
    if (!PathRemoveFileSpecW(path.data())) {
        SM_LOG_ERROR("PathRemoveFileSpecW(\"{}\") failed", exe);
        return false;
    }
    const std::string dir = sm::ToUtf8(std::wstring(path.c_str()));
    if (!PathAppendW(path.data(), L"sunmere.xml")) {
        SM_LOG_ERROR("PathAppendW(\"{}\", \"sunmere.xml\") failed", dir);
        return false;
    }
    open_path_ = path.c_str();
    // Writes never touch the settings file directly.
    const std::wstring target = write ? open_path_ + kTempSuffix : open_path_;
    // Truncation drops whatever a failed earlier write left in the temporary file.
    file_.open(sm::ToString(target), (write ? std::ios::out | std::ios::trunc : std::ios::in) | std::ios::binary);
    if (!file_.is_open()) {
        SM_LOG_ERROR("open file \"{}\" failed, write {}", sm::ToUtf8(target), write);
        return false;
    }
    // CloseXML reads this to know whether a commit is due.
    writing_ = write;
    return true;
}

bool ConfigManager::CloseXML() {
    if (!file_.is_open()) return true;
    // Flushing first makes errors in still-buffered output show up in good().
    file_.flush();
    // Also false when WriteDocument set badbit after a serialisation error.
    const bool written = file_.good();
    file_.close();
    if (!writing_) return true;
    // Cleared before the commit so the flag never outlives the open file.
    writing_ = false;
    // fail() after close catches a close that could not finish.
    return CommitWrite(written && !file_.fail());
}

// Moves a complete new document over the settings file; anything else is
// removed, so that no partial document is ever left behind.
bool ConfigManager::CommitWrite(bool complete) {
    const std::wstring temp = open_path_ + kTempSuffix;
    if (!complete) {
        SM_LOG_ERROR("write file \"{}\" failed", sm::ToUtf8(temp));
    } else if (!MoveFileExW(temp.c_str(), open_path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Read at once, before the logging calls can change it.
        const DWORD error = GetLastError();
        SM_LOG_ERROR("MoveFileExW(\"{}\", \"{}\") failed, last error {}", sm::ToUtf8(temp), sm::ToUtf8(open_path_),
                     error);
    } else {
        return true;
    }
    DeleteFileW(temp.c_str());
    return false;
}

// False when the new document did not replace the file: it could not be
// opened, written or moved over the file (the caller logs it).
bool ConfigManager::WriteDocument() {
    if (!OpenXML(true)) return false;
    XmlLibraryScope xml_library;
    try {
        // dont_initialize because the scope above has already initialised the library.
        SerializeSunmere(file_, *this, xml_schema::namespace_infomap(), "UTF-8", xml_schema::flags::dont_initialize);
    } catch (const xml_schema::exception& e) {
        SM_LOG_ERROR("serialize xml failed with xml_schema::Exception, {}", e.what());
        // Marks the stream so CloseXML deletes the partial temporary file instead of moving it
        // into place.
        file_.setstate(std::ios::badbit);
    } catch (const xercesc::DOMException& e) {
        SM_LOG_ERROR("serialize xml failed with xercesc::DOMException, code {}", e.code);
        file_.setstate(std::ios::badbit);
    } catch (...) {
        SM_LOG_ERROR("serialize xml failed with unknown exception");
        file_.setstate(std::ios::badbit);
    }
    return CloseXML();
}

void ConfigManager::KeepBadFile() {
    const std::wstring bad = open_path_ + kBadSuffix;
    // FALSE lets the copy overwrite an earlier .bad file; the unreadable file itself stays until
    // WriteDocument replaces it.
    if (CopyFileW(open_path_.c_str(), bad.c_str(), FALSE)) {
        SM_LOG_WARN("kept the unreadable settings file as \"{}\"", sm::ToUtf8(bad));
        return;
    }
    const DWORD error = GetLastError();
    SM_LOG_ERROR("CopyFileW(\"{}\", \"{}\") failed, last error {}", sm::ToUtf8(open_path_), sm::ToUtf8(bad), error);
}

bool ConfigManager::Init() {
    if (file_.is_open()) {
        SM_LOG_INFO("already inited");
        return true;
    }
    // A missing or unopenable file is created from this object's document, then reopened so the
    // parse below reads what was just written.
    if (!OpenXML(false)) {
        SM_LOG_WARN("OpenXML failed");
        if (!WriteDocument()) {
            SM_LOG_WARN("OpenXML for write failed");
            return false;
        }
        if (!OpenXML(false)) {
            SM_LOG_WARN("OpenXML for read failed");
            return false;
        }
    }
    std::unique_ptr<Sunmere> doc;
    XmlLibraryScope xml_library;
    try {
        // Parsed without checking against the schema.
        doc = ParseSunmere(file_, xml_schema::flags::dont_validate | xml_schema::flags::dont_initialize,
                           xml_schema::properties());
    } catch (const xml_schema::exception& e) {
        SM_LOG_ERROR("deserialize xml failed with xml_schema::Exception, {}", e.what());
    } catch (...) {
        SM_LOG_ERROR("deserialize xml failed with unknown exception");
    }
    // Closed whatever the outcome, before KeepBadFile copies the file and WriteDocument replaces
    // it.
    CloseXML();

    if (!doc) {
        SM_LOG_WARN("deserialize config failed, generate default");
        KeepBadFile();
        if (!WriteDocument()) {
            SM_LOG_WARN("OpenXML for write failed");
            return false;
        }
        // Reopening and closing only proves the new file can be read; this object keeps its
        // current document, and no remote settings are fetched on this path.
        if (!OpenXML(false)) {
            SM_LOG_WARN("OpenXML for read failed");
            return false;
        }
        CloseXML();
        inited_ = true;
        return true;
    }
    // Copies only the Sunmere part; the remote values and the file state stay as they are.
    Sunmere::operator=(*doc);
    inited_ = true;
    // Remote settings are fetched only after a good parse; their failures are logged and do not
    // change the result.
    GetConfig();
    GetHomeNotice();
    return true;
}

void ConfigManager::Flush() {
    if (!WriteDocument()) SM_LOG_WARN("OpenXML for write failed");
}

void ConfigManager::Save() {
    // Keeps the constructor's defaults from being written over a stored file that Init never
    // loaded.
    if (!inited_) {
        SM_LOG_WARN("settings were never loaded, not saved");
        return;
    }
    Flush();
}

std::string ConfigManager::GetOcrEngine() {
    std::lock_guard<std::mutex> lock(server_lock_);
    // Any engine other than "vertical", the empty one included, selects precise_ocr; the lock
    // pairs these reads with ParseConfig's writes.
    return conf().engine() == "vertical" ? vertical_ocr : precise_ocr;
}

void ConfigManager::SetEngine(const std::string& engine) {
    std::lock_guard<std::mutex> lock(server_lock_);
    conf().engine(engine);
}

bool ConfigManager::IsParagraphParse() { return paragraph_parse; }
