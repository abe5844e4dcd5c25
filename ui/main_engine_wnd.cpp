#include "ui/main_engine_wnd.h"

#include "config/config_manager.h"

std::string MainEngineWnd::ReadSetting() const { return sm::Singleton<ConfigManager>::Instance()->conf().engine(); }

// Through the server lock: the engine thread may be asking for the OCR service.
void MainEngineWnd::WriteSetting(const std::string& value) {
    sm::Singleton<ConfigManager>::Instance()->SetEngine(value);
}
