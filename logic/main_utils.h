#pragma once
// Start-up and shut-down steps of the process entry.

#include <windows.h>

#include <string>

// Opens a new dated log file in the log folder and makes it the default
// logger. False when the logger cannot be created.
bool InitLog();

// "\sunmere-lexoria-" + YYYYMMDD + "-" + HHMMSS + "." + mmm + ".log" for a local time.
std::string LogFileName(const SYSTEMTIME& local_time);
