#pragma once
// ResultZlabel: a label for vertical text, one character under the other in
// a single column of cells as wide as the label.

#include <windows.h>

#include "duilib/UIlib.h"

class ResultZlabel : public DuiLib::CLabelUI {
  public:
    ~ResultZlabel() override = default;
    // With effects off it paints as a plain label; with effects on each UTF-16
    // code unit goes into its own cell, centred across it and at its top.
    void PaintText(HDC hDC) override;

  private:
    void PaintVerticalCells(HDC hDC, const RECT& rc, DWORD color);
};
