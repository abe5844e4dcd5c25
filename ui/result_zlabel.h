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
    // How far below the top of its text rectangle the column reaches when the
    // label is placed at rcItem and drawn in `font` with effects on: the bottom
    // of the lowest cell or glyph, as PaintText lays them out. 0 for no text.
    int ColumnLength(HDC hDC, HFONT font, const RECT& rcItem) const;

  private:
    struct CellDrawing;
    void PaintVerticalCells(HDC hDC, const RECT& rc, DWORD color);
};
