#pragma once
// GDI+ for a build with WIN32_LEAN_AND_MEAN: its headers need objidl.h first.

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>
