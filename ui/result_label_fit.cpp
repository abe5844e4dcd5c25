/*
 * Wraps a predicate in the FontFitMeasure that StepDownFontSize asks, and logs whenever the chosen
 * size ends up below the first guess. Wrapped labels are tested by creating a real font at each
 * size and asking the label to measure; vertical paragraphs are tested by counting grid cells
 * only.
 */
#include "ui/result_label_fit.h"

#include <functional>
#include <utility>

#include "ui/result_label_layout.h"
#include "utils/sm_log.h"

namespace {

// The label's rectangle once it is placed: only its size matters here.
RECT ItemRect(const DuiLib::CLabelUI& label) { return RECT{0, 0, label.GetFixedWidth(), label.GetFixedHeight()}; }

class FitsWhen : public FontFitMeasure {
  public:
    explicit FitsWhen(std::function<bool(int)> fits) : fits_(std::move(fits)) {}
    bool Fits(int fontSize) const override { return fits_(fontSize); }

  private:
    std::function<bool(int)> fits_;
};

int Fit(int firstGuess, const FontFitMeasure& measure) {
    const int size = StepDownFontSize(firstGuess, measure);
    if (size != firstGuess) SM_LOG_INFO("font size {} does not fit the block, stepped down to {}", firstGuess, size);
    return size;
}

}  // namespace

int FitWrappedLabelFont(const ResultParagraphLabel& label, HDC measureDc, int firstGuess) {
    return Fit(firstGuess, FitsWhen([&](int fontSize) {
                   const DuiLib::GdiFont font =
                       DuiLib::CPaintManagerUI::MakeFontHandle(kLabelFontFace, fontSize, false, false, false);
                   // A font that cannot be made counts as fitting, so the step-down stops at that
                   // size.
                   return !font || label.TextFits(measureDc, font.get(), ItemRect(label));  // no font: logged
               }));
}

int FitColumnFont(const RECT& rc, size_t units, int firstGuess) {
    // Arithmetic only, with no font: a grid of 10 rows and 3 columns holds 30 units.
    return Fit(firstGuess, FitsWhen([&](int fontSize) { return ColumnGridOf(rc, fontSize).Capacity() >= units; }));
}
