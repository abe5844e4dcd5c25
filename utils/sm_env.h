#pragma once
// Facts about the running program and its machine.

#include <cstdint>
#include <string>

namespace sm {

// The running executable's folder without a trailing backslash; empty when it
// cannot be determined (reported to the debugger output: the log may not exist yet).
std::wstring ExeDir();

// ExeDir() + "\log", created when missing; any existing file-system object of
// that name counts. Empty when it cannot be created. Checked anew at every call.
std::wstring LogDir();

// This copy's id (ANSI), kept in HKCU "SOFTWARE\SunMere" value "device_id" and
// made (32 lower-case hex digits) when the value is missing or unreadable.
// Empty when it can be neither read nor made. Kept once non-empty.
std::string DeviceId();

// Product version of the executable's version resource as
// major * 1000000 + minor * 1000 + patch; 0 while the resource cannot be read.
int64_t VersionNumber();

// "major.minor.patch" of VersionNumber(), built once.
std::string VersionString();

// Builds the query that every API-server address carries (once per run).
void ServerQuery();

// API-server base address + path (a "/" put in front when missing) + the common
// query. Further parameters are appended by the caller with "&".
std::string ServerUrl(const std::string& path);

// The system DPI; 96 where the system cannot tell it.
unsigned OSDpi();

}  // namespace sm
