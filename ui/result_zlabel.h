#pragma once
// ResultZlabel: a label for vertical text, one character under the other:
// a vertical line in a single column of cells as wide as the label, or a
// vertical paragraph in columns of cells sized by its font, read from the
// right (ui/result_label_layout.h).

#include <windows.h>

#include "duilib/UIlib.h"
#include "ui/result_label_layout.h"

class ResultZlabel : public DuiLib::CLabelUI {
  public:
    ~ResultZlabel() override = default;
    // Columns by the font (a paragraph) instead of the one column of the
    // label's width (a line, the default).
    void SetColumns(bool columns);
    bool IsColumns() const { return columns_; }
    // With effects off it paints as a plain label; with effects on each UTF-16
    // code unit goes into its own cell, placed by the text style (the labels:
    // centred across it and at its top). Only the cells that can show are
    // laid out and drawn.
    void PaintText(HDC hDC) override;

  private:
    void PaintVerticalCells(HDC hDC, const RECT& rc, DWORD color);
    // The cells of the code units that can show: a line's within the part
    // being painted, a paragraph's inside the label.
    VerticalCells ShownCells(const RECT& rc, size_t units);
    bool columns_ = false;
};
