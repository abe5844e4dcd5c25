#pragma once
// Text measurement with GDI on a memory DC, in a paint manager's fonts.

#include <windows.h>

#include "duilib/ui_defs.h"

namespace DuiLib {

class CPaintManagerUI;

class GdiTextMeasure : public ITextMeasure {
  public:
    explicit GdiTextMeasure(CPaintManagerUI* manager) : manager_(manager) {}
    SIZE Measure(LPCWSTR text, int font, UINT style, int maxWidth) const override;

  private:
    CPaintManagerUI* manager_;
};

}  // namespace DuiLib
