#pragma once
// Where the outside services live and the engine's credentials for them.
// The base addresses are the services' public HTTPS hosts unless the
// environment variables SUNMERE_BAIDU_BASE, SUNMERE_YOUDAO_BASE and
// SUNMERE_VOLC_BASE name others for this run ("scheme://host[:port]").

#include <string>

std::string BaiduBase();
// A Baidu address of the public host moved to BaiduBase() (read at each call).
std::string OnBaiduBase(const std::string& publicUrl);
extern const char kBaiduPublicBase[];
std::string YoudaoBase();
std::string VolcEngineBase();

// A PEM file of further certificate authorities to trust besides the
// system's store (SUNMERE_CA_FILE), for services behind a private authority;
// empty when not set.
std::string ExtraCaFile();

// The host part of a base address: the text after "://" up to the next "/".
std::string HostOf(const std::string& url);

// Credentials, compiled in (see cmake/credentials.cmake).
extern const char kBaiduAppId[];
extern const char kBaiduApiKey[];
extern const char kBaiduSecretKey[];
extern const char kYoudaoOcrAppKey[];
extern const char kYoudaoOcrAppSecret[];
extern const char kYoudaoTransAppKey[];
extern const char kYoudaoTransAppSecret[];
extern const char kVolcEngineAccessKeyId[];
extern const char kVolcEngineSecretAccessKey[];
