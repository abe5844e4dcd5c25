#pragma once
// The program's language index (0..8) in the codes of the outside services.

#include <string>

// Youdao code ("zh-CHS", "en", ...); false outside 0..8.
bool LexoriaYoudaoCode(int index, std::string& code);
// Baidu OCR "language_type" ("CHN_ENG", "JAP", ...); false outside 0..8.
bool LexoriaBaiduLanguageType(int index, std::string& type);
// VolcEngine OCR "type": "default" for Chinese and English, "auto" otherwise.
std::string LexoriaVolcEngineType(int index);
