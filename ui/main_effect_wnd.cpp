/*
 * Reads and writes Conf::effect in memory only; MainChoiceWnd::Choose writes the file.
 */
#include "ui/main_effect_wnd.h"

#include "config/config_manager.h"

std::string MainEffectWnd::ReadSetting() const { return sm::Singleton<ConfigManager>::Instance()->conf().effect(); }

void MainEffectWnd::WriteSetting(const std::string& value) {
    sm::Singleton<ConfigManager>::Instance()->conf().effect(value);
}
