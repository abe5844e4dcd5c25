#pragma once
// ResultParagraphLabel: the label of a horizontal paragraph. Its text is
// wrapped at the text rectangle's width (ui/result_text_wrap.h) and drawn
// line under line from the rectangle's top left, one line every font height,
// as far as the rectangle reaches: a line cut by its bottom edge shows its
// upper part, and no line below it is laid out. Mark-up and other alignments
// are drawn as the library's text control draws them.

#include <windows.h>

#include <cstddef>

#include "duilib/UIlib.h"
#include "ui/result_text_wrap.h"

class ResultParagraphLabel : public DuiLib::CTextUI {
  public:
    // Whether the whole text fits when the label is placed at rcItem and drawn
    // in `font`: all its lines inside the text rectangle, none wider than it,
    // no word broken.
    bool TextFits(HDC hDC, HFONT font, const RECT& rcItem) const;
    // How many code units of the text show when the label is placed at rcItem
    // and drawn in `font` (all of it, or up to the first line below the text
    // rectangle).
    size_t ShownLength(HDC hDC, HFONT font, const RECT& rcItem) const;

  protected:
    void PaintPlainText(HDC hDC, RECT rc, DWORD color) override;

  private:
    bool WrapsFromTopLeft() const;
};
