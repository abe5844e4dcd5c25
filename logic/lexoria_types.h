#pragma once
// The records the engine and its owner exchange: one capture task with its
// outcome, one recognised line (or merged paragraph) with its translation, and
// the interface through which a finished task comes back.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// One capture task. Plain value: copied member by member into and out of the
// engine's queue.
struct LexoriaSource {
    int32_t id = 0;
    int32_t srcLang = 3;
    int32_t dstLang = 0;
    std::string image;        // JPEG bytes of the captured region
    RECT region{0, 0, 0, 0};  // carried back unchanged
    std::string ocrVendor = "baidu";
    std::string logId;
    std::string ocrErrInfo;  // UTF-8
    int64_t ocrTime = 0;     // milliseconds
    std::string transVendor = "youdao";
    std::string transLogId;
    std::string transErrInfo;  // UTF-8
    int64_t transTime = 0;     // milliseconds
    int32_t totalLines = 0;    // OCR lines before paragraph merging
    int32_t cacheLines = 0;
};

// One recognised line or paragraph block.
struct LexoriaResult {
    int32_t srcLang = 3;
    int32_t dstLang = 0;
    std::string src;   // UTF-8
    std::wstring dst;  // UTF-16
    bool vertical = false;
    RECT rect{0, 0, 0, 0};  // pixels of the captured image
    POINT points[4]{};      // corners in the service's order
};

// Receives every finished task on the engine's worker thread. The task and the
// lines are valid only during the call. The engine never deletes it.
class ILexoriaCallback {
  public:
    virtual void OnLexoriaResult(int id, bool ok, LexoriaSource& task, std::vector<LexoriaResult>& lines) = 0;
};
