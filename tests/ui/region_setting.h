#pragma once
// The translation region of the process's settings, set and read by tests
// (physical pixels, as the settings keep it).

#include <windows.h>

#include "config/config_manager.h"
#include "utils/sm_singleton.h"

namespace ui_test {

inline void SetRegionSetting(const RECT& rc) {
    Region& r = sm::Singleton<ConfigManager>::Instance()->conf().region();
    r.left(rc.left);
    r.top(rc.top);
    r.right(rc.right);
    r.bottom(rc.bottom);
}

inline RECT RegionSetting() {
    const Region& r = sm::Singleton<ConfigManager>::Instance()->conf().region();
    return RECT{r.left(), r.top(), r.right(), r.bottom()};
}

}  // namespace ui_test
