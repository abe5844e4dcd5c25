#include "ui/result_label_fit.h"

#include <vector>

#include "ui/result_label_layout.h"
#include "utils/sm_log.h"

namespace {

// The label's rectangle once it is placed: only its size matters here.
RECT ItemRect(const DuiLib::CLabelUI& label) { return RECT{0, 0, label.GetFixedWidth(), label.GetFixedHeight()}; }

int Height(const RECT& rc) { return rc.bottom - rc.top; }

DuiLib::GdiFont MeasuringFont(int size) {
    return DuiLib::CPaintManagerUI::MakeFontHandle(kLabelFontFace, size, false, false, false);
}

class WrappedTextHeight : public FontExtentMeasure {
  public:
    WrappedTextHeight(const DuiLib::CLabelUI& label, HDC dc) : label_(label), dc_(dc) {}
    int Extent(int fontSize) const override {
        const DuiLib::GdiFont font = MeasuringFont(fontSize);
        if (!font) return 0;  // logged; nothing better to measure with
        return Height(label_.CalcTextRect(dc_, font.get(), ItemRect(label_)));
    }

  private:
    const DuiLib::CLabelUI& label_;
    HDC dc_;
};

class ColumnExtent : public FontExtentMeasure {
  public:
    ColumnExtent(const ResultZlabel& label, HDC dc) : label_(label), dc_(dc) {}
    int Extent(int fontSize) const override {
        const DuiLib::GdiFont font = MeasuringFont(fontSize);
        if (!font) return 0;
        return label_.ColumnLength(dc_, font.get(), ItemRect(label_));
    }

  private:
    const ResultZlabel& label_;
    HDC dc_;
};

int Fit(const DuiLib::CLabelUI& label, int firstGuess, const FontExtentMeasure& measure) {
    const int size = StepDownFontSize(firstGuess, Height(label.TextRectOf(ItemRect(label))), measure);
    if (size != firstGuess) SM_LOG_INFO("font size {} does not fit the block, stepped down to {}", firstGuess, size);
    return size;
}

}  // namespace

int FitWrappedLabelFont(const DuiLib::CLabelUI& label, HDC measureDc, int firstGuess) {
    return Fit(label, firstGuess, WrappedTextHeight(label, measureDc));
}

int FitColumnLabelFont(const ResultZlabel& label, HDC measureDc, int firstGuess) {
    // Cells that overrun the label alone overrun it in every size: a smaller
    // font would only shrink the glyphs' own padding, and no character would
    // come back into the label.
    const RECT rc = label.TextRectOf(ItemRect(label));
    const std::vector<RECT> cells = VerticalTextCells(rc, label.GetText().Str().size());
    if (!cells.empty() && cells.back().bottom > rc.bottom) return firstGuess;
    return Fit(label, firstGuess, ColumnExtent(label, measureDc));
}
