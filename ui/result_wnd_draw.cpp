// ResultWnd: the engine's answer drawn as labels over the frozen screen.

#include <algorithm>
#include <memory>

#include "config/config_manager.h"
#include "logic/user_manager.h"
#include "ui/result_answer.h"
#include "ui/result_label_fit.h"
#include "ui/result_label_layout.h"
#include "ui/result_paragraph_label.h"
#include "ui/result_wnd.h"
#include "ui/result_zlabel.h"
#include "utils/sm_log.h"
#include "utils/sm_log_text.h"
#include "utils/sm_singleton.h"

namespace {

// Read-only views of the sender's heap copies, valid only while the send is being handled.
struct Answer {
    const LexoriaSource* task;
    const std::vector<LexoriaResult>* lines;
};

Answer AnswerOf(WPARAM wParam, LPARAM lParam) {
    return Answer{reinterpret_cast<const LexoriaSource*>(wParam),
                  reinterpret_cast<const std::vector<LexoriaResult>*>(lParam)};
}

// The label control a builder makes; null (logged) when it cannot be made.
DuiLib::CLabelUI* NewLabel(LabelBuilder builder) {
    DuiLib::CLabelUI* label = nullptr;
    switch (builder) {
        case LabelBuilder::Horizontal:
            label = new (std::nothrow) DuiLib::CLabelUI();
            break;
        case LabelBuilder::HorizontalParagraph:
            label = new (std::nothrow) ResultParagraphLabel();
            // Returns at once, so the failure is logged under its own class name rather than the
            // generic one below.
            if (!label) SM_LOG_ERROR("create DuiLib::CTextUI failed, no enough memory");
            return label;
        case LabelBuilder::Vertical:
        case LabelBuilder::VerticalParagraph:
            label = new (std::nothrow) ResultZlabel();
            break;
    }
    if (!label) SM_LOG_ERROR("create DuiLib::CLabelUI failed, no enough memory");
    return label;
}

// The label's rectangle once it is placed: only its size matters for fitting.
RECT ItemRect(const DuiLib::CLabelUI& label) { return RECT{0, 0, label.GetFixedWidth(), label.GetFixedHeight()}; }

// The vertical builders also get HTML, centring and top alignment in AddLabel, and zero text
// padding.
bool IsVertical(LabelBuilder builder) {
    return builder == LabelBuilder::Vertical || builder == LabelBuilder::VerticalParagraph;
}

// The first guess counts characters, not their widths: a paragraph label
// steps it down until its text fits (the paragraph builders make
// ResultParagraphLabel and ResultZlabel).
int FittedFontSize(LabelBuilder builder, const DuiLib::CLabelUI& label, size_t units, HDC measureDc, int firstGuess) {
    // The first guess comes from the layout. Only the two paragraph builders shrink it; a line
    // label keeps the size it was given.
    switch (builder) {
        case LabelBuilder::HorizontalParagraph:
            return FitWrappedLabelFont(static_cast<const ResultParagraphLabel&>(label), measureDc, firstGuess);
        case LabelBuilder::VerticalParagraph:
            return FitColumnFont(label.TextRectOf(ItemRect(label)), units, firstGuess);
        case LabelBuilder::Horizontal:
        case LabelBuilder::Vertical:
            break;
    }
    return firstGuess;
}

// How much of a paragraph label's text shows in its font: all of it when it
// fits, else what lies inside the label. A line label shows all of its text.
size_t ShownLength(LabelBuilder builder, const DuiLib::CLabelUI& label, size_t units, HDC measureDc, HFONT font,
                   int fontSize) {
    // The vertical case is capped by the column grid's capacity at the chosen size. If the grid
    // holds 60 units and the text has 90, it returns 60.
    switch (builder) {
        case LabelBuilder::HorizontalParagraph:
            return static_cast<const ResultParagraphLabel&>(label).ShownLength(measureDc, font, ItemRect(label));
        case LabelBuilder::VerticalParagraph:
            return std::min(units, ColumnGridOf(label.TextRectOf(ItemRect(label)), fontSize).Capacity());
        case LabelBuilder::Horizontal:
        case LabelBuilder::Vertical:
            break;
    }
    return units;
}

}  // namespace

// Runs on the UI thread during the engine thread's SendMessage.
LRESULT ResultWnd::OnTranslateOk(WPARAM wParam, LPARAM lParam) {
    const Answer answer = AnswerOf(wParam, lParam);
    // A missing pointer means there is nothing to read, so nothing is drawn.
    if (!answer.task || !answer.lines) return 0;
    // A newer capture may have started while this answer was on its way.
    if (DecideAnswer(answer.task->id, captureId_.load(), true) == AnswerDisposition::Drop) return 0;
    // Called before the empty check, so an answer with no lines still reaches the user manager.
    sm::Singleton<UserManager>::Instance()->TranslateEnd(*answer.task, *answer.lines);
    // With no text to show, the ball comes back. The full-screen window stays as it is.
    if (answer.lines->empty()) {
        SM_LOG_WARN("no string to translate");
        showFloat();
        return 0;
    }
    const bool paragraphs = sm::Singleton<ConfigManager>::Instance()->IsParagraphParse();
    for (const LexoriaResult& result : *answer.lines) {
        // The builder depends on the paragraph setting and on each result's own orientation, so
        // one answer can mix horizontal and vertical labels.
        switch (ChooseLabelBuilder(paragraphs, result.vertical)) {
            case LabelBuilder::Horizontal:
                ShowHorizontalText(result);
                break;
            case LabelBuilder::HorizontalParagraph:
                ShowHorizontalTextParagraph(result);
                break;
            case LabelBuilder::Vertical:
                ShowVerticalText(result);
                break;
            case LabelBuilder::VerticalParagraph:
                ShowVerticalTextParagraph(result);
                break;
        }
        SM_LOG_INFO("translate source : \r\n{}\r\ntranslate destination : \r\n{}", sm::LogText(result.src),
                    sm::LogText(result.dst));
    }
    return 0;
}

LRESULT ResultWnd::OnTranslateFailed(WPARAM wParam, LPARAM lParam) {
    const Answer answer = AnswerOf(wParam, lParam);
    // Without a task pointer the failure cannot be matched to a capture, so it still hides the
    // result.
    if (answer.task && DecideAnswer(answer.task->id, captureId_.load(), false) == AnswerDisposition::Drop) return 0;
    SM_LOG_WARN("cap id {}, translate failed", captureId_.load());
    HideResult();
    return 0;
}

void ResultWnd::ShowHorizontalText(const LexoriaResult& result) { AddLabel(LabelBuilder::Horizontal, result); }

void ResultWnd::ShowHorizontalTextParagraph(const LexoriaResult& result) {
    AddLabel(LabelBuilder::HorizontalParagraph, result);
}

void ResultWnd::ShowVerticalText(const LexoriaResult& result) { AddLabel(LabelBuilder::Vertical, result); }

void ResultWnd::ShowVerticalTextParagraph(const LexoriaResult& result) {
    AddLabel(LabelBuilder::VerticalParagraph, result);
}

// fonts_ is keyed by font id, so each size's font is added to the paint manager only once.
int ResultWnd::LabelFont(int fontSize) {
    const int id = LabelFontId(fontSize);
    if (fonts_.count(id) == 0) {
        SM_LOG_INFO("no font for size {}", fontSize);
        fonts_[id] = pm_.AddFont(id, kLabelFontFace, fontSize, false, false, false, false);
    }
    return id;
}

void ResultWnd::AddLabel(LabelBuilder builder, const LexoriaResult& result) {
    LabelLayout layout;
    // A failed layout adds no label for this result, and the other results are still drawn.
    if (!resultTranslation_ || !LayOutLabel(builder, result.rect, dpi_, origin_, result.dst.size(), layout)) return;
    DuiLib::CLabelUI* label = NewLabel(builder);
    if (!label) return;
    label->SetFloat(true);
    label->SetFixedXY(SIZE{layout.x, layout.y});
    label->SetFixedWidth(layout.width);
    label->SetFixedHeight(layout.height);
    label->SetBkColor(kLabelBackgroundColor);
    if (layout.wordBreak) label->SetTextStyle(label->GetTextStyle() | DT_WORDBREAK);
    if (IsVertical(builder)) {
        label->SetMultiLine(true);
        label->SetShowHtml(true);
        label->SetAttribute(L"align", L"center");
        label->SetAttribute(L"valign", L"top");
        label->SetEnabledEffect(true);
    }
    label->SetTextColor(kLabelTextColor);
    label->SetText(result.dst.c_str());
    // Set after SetText and the vertical attributes; vertical labels keep no inner text padding.
    if (IsVertical(builder)) label->SetTextPadding(RECT{0, 0, 0, 0});
    if (builder == LabelBuilder::VerticalParagraph) static_cast<ResultZlabel*>(label)->SetColumns(true);
    // Set last: the fit measures the label as it will be drawn. What does not
    // fit even the smallest font is dropped where the label ends.
    const size_t units = result.dst.size();
    // The measure DC here is the paint manager's own.
    const int fontSize = FittedFontSize(builder, *label, units, pm_.GetMeasureDC(), layout.fontSize);
    label->SetFont(LabelFont(fontSize));
    const size_t shown =
        ShownLength(builder, *label, units, pm_.GetMeasureDC(), pm_.GetFont(label->GetFont()), fontSize);
    // If 120 units were returned and only 80 show, the label keeps dst[0, 80) and drops the rest.
    if (shown < units) label->SetText(result.dst.substr(0, shown).c_str());
    label->SetPadding(RECT{layout.margin, layout.margin, layout.margin, layout.margin});
    // The container refused the label, so it is freed here; otherwise it now sits in the
    // container.
    if (!resultTranslation_->Add(label)) delete label;
}
