#pragma once
// The start-up and shut-down order of the process. Each start-up step runs
// only when every earlier one succeeded; the shut-down always runs, whatever
// step failed. The platform calls are kept in a table so that another caller
// (a test) can make one of them fail; the defaults are the real calls.

#include <windows.h>

#include <curl/curl.h>

#include <functional>

struct StartupSteps {
    StartupSteps();  // the real calls

    std::function<bool()> initLog;                 // InitLog
    std::function<CURLcode(long)> curlGlobalInit;  // curl_global_init
    std::function<bool(int)> httpInit;             // sm::Http::Init of the process-wide client
    std::function<bool()> configInit;              // ConfigManager::Init of the process-wide settings
    std::function<HRESULT(LPVOID)> coInitialize;   // CoInitialize, inside InitDUI
    std::function<void()> messageLoop;             // CPaintManagerUI::MessageLoop
};

// The work of the process entry wWinMain: starts up, runs the message loop,
// shuts down; always 0. Its log lines name the entry "wWinMain". The entry
// calls it with the default steps.
int RunProcess(HINSTANCE instance, const StartupSteps& steps);
