#include "ui/result_label_fit.h"

#include <functional>
#include <utility>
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

// The extent the label's text takes in a font of each size, measured by
// `extentIn` in a font made as the label's own will be and released at once.
class ExtentInFont : public FontExtentMeasure {
  public:
    explicit ExtentInFont(std::function<int(HFONT)> extentIn) : extentIn_(std::move(extentIn)) {}
    int Extent(int fontSize) const override {
        const DuiLib::GdiFont font = MeasuringFont(fontSize);
        if (!font) return 0;  // logged; nothing better to measure with
        return extentIn_(font.get());
    }

  private:
    std::function<int(HFONT)> extentIn_;
};

int Fit(const DuiLib::CLabelUI& label, int firstGuess, const FontExtentMeasure& measure) {
    const int size = StepDownFontSize(firstGuess, Height(label.TextRectOf(ItemRect(label))), measure);
    if (size != firstGuess) SM_LOG_INFO("font size {} does not fit the block, stepped down to {}", firstGuess, size);
    return size;
}

}  // namespace

int FitWrappedLabelFont(const DuiLib::CLabelUI& label, HDC measureDc, int firstGuess) {
    return Fit(label, firstGuess,
               ExtentInFont([&](HFONT font) { return Height(label.CalcTextRect(measureDc, font, ItemRect(label))); }));
}

int FitColumnLabelFont(const ResultZlabel& label, HDC measureDc, int firstGuess) {
    // Cells that overrun the label alone overrun it in every size: a smaller
    // font would only shrink the glyphs' own padding, and no character would
    // come back into the label.
    const RECT rc = label.TextRectOf(ItemRect(label));
    const std::vector<RECT> cells = VerticalTextCells(rc, label.GetText().Str().size());
    if (!cells.empty() && cells.back().bottom > rc.bottom) return firstGuess;
    return Fit(label, firstGuess,
               ExtentInFont([&](HFONT font) { return label.ColumnLength(measureDc, font, ItemRect(label)); }));
}
