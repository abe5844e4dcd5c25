#pragma once
// Pixel arithmetic of the capture: the settings keep the translation region in
// physical screen pixels; the desktop rectangle, the windows, their images
// and the labels are in logical pixels. Conversions multiply by dpi / 96 or by
// 96 / dpi with truncating integer division. A DPI below 1 counts as 96.

#include <windows.h>

#include <string>

// logical * dpi / 96
int ToPhysical(int logical, int dpi);
// physical * 96 / dpi
int ToLogical(int physical, int dpi);
// Each edge converted alone.
RECT RectToPhysical(const RECT& logical, int dpi);
RECT RectToLogical(const RECT& physical, int dpi);

// The desktop's physical size: its logical width and height each scaled.
SIZE PhysicalScreenSize(const RECT& desktop, int dpi);
// Where the desktop's physical pixels start: its left and top each scaled.
POINT PhysicalScreenOrigin(const RECT& desktop, int dpi);

// A region can be translated only when it is at least one pixel wide and high.
bool RegionIsSet(const RECT& region);

// Whether `clip` is a non-empty rectangle that lies wholly inside `shot`.
bool CropFitsShot(const RECT& shot, const RECT& clip);

// Packs `height` rows of a top-down 24-bit DIB (`width` B,G,R pixels per row,
// each row padded to a multiple of 4 bytes) into R,G,B bytes, rows top-down,
// each exactly width * 3 bytes.
std::string PackDibRowsToRgb(const unsigned char* bits, int width, int height);
