#pragma once
// What a process holds of the system, counted so that a test can show that
// opening and closing windows gives everything back: kernel handles, GDI
// objects, USER objects and the live windows of the calling thread.
//
// Wine 8 answers GetGuiResources with 0 and ERROR_CALL_NOT_IMPLEMENTED, and
// GetProcessHandleCount with 0. There the counts come from what does tell:
// GDI objects are the used entries of the process's GDI handle table (the
// PEB's GdiSharedHandleTable, which Wine keeps per process), kernel handles
// are the handle values that GetHandleInformation accepts, and USER objects
// are not counted (the thread's live windows stand for them).

#include <windows.h>

#include <string>

namespace sm_test {

struct ProcessCounts {
    long handles = -1;      // kernel handles
    long gdiObjects = -1;   // GDI objects
    long userObjects = -1;  // USER objects; -1 where the system does not count them
    long windows = -1;      // windows of the calling thread, children included
};

ProcessCounts CountProcessResources();

// Whether GetGuiResources counts on this system (false under Wine).
bool GuiResourcesCounted();

// "handles 10, GDI 24, USER -1, windows 3"
std::string ToString(const ProcessCounts& counts);

}  // namespace sm_test
