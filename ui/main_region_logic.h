#pragma once
// The region overlay's selection without its window: a left drag marks a
// rectangle in the overlay's client (logical) pixels; Enter or Space stores it
// in physical pixels as the translation region.

#include <windows.h>

#include <string>

// The rectangle between the press point and the pointer, whichever way the
// drag went, both points first moved inside `bounds` (the overlay's client
// area), so a region is never stored off the screen.
RECT SelectionFromDrag(POINT anchor, POINT pointer, const RECT& bounds);

// The region to store for a confirmed selection, in physical pixels. False,
// with a warning "no region selected", when the selection is less than one
// pixel wide or high: then nothing is stored and no success is shown.
bool ConfirmedRegion(const RECT& selection, int dpi, RECT& region);

// The mask image description that stretches the mask around the selection
// and leaves the selection itself undrawn.
std::wstring MaskImageText(const RECT& selection, int imageWidth, int imageHeight);
