/*
 * Shared behaviour of the two-option settings pages: the stored choice is marked when the page
 * opens, and a choice is saved when its option gains focus.
 */
#include "ui/main_choice_wnd.h"

#include "config/config_manager.h"
#include "utils/sm_log.h"
#include "utils/sm_string.h"

void MainChoiceWnd::InitWindow() {
    std::string stored = ReadSetting();
    Choice first = FirstChoice();
    // An empty value or the first choice's value marks the first option, and any other value marks
    // the second. For example, a stored "uncover" on the effect page marks "uncover", and so would
    // an unknown value.
    Choice marked = (stored.empty() || stored == first.value) ? first : SecondChoice();
    auto* option = FindControlAs<DuiLib::COptionUI>(marked.name);
    if (!option) {
        SM_LOG_WARN("no option {}", sm::ToUtf8(marked.name));
        return;
    }
    option->Selected(true, false);
}

void MainChoiceWnd::Notify(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const DuiLib::CDuiString& name = msg.pSender->GetName();
    if (msg.sType == DUI_MSGTYPE_CLICK && name == L"close") {
        CloseAndRun(1, nullptr);
        return;
    }
    // Saving on focus rather than on click also catches moving between options with the keyboard.
    if (msg.sType != DUI_MSGTYPE_SETFOCUS) return;
    for (const Choice& choice : {FirstChoice(), SecondChoice()}) {
        if (name == choice.name) Choose(choice);
    }
}

void MainChoiceWnd::Choose(const Choice& choice) {
    WriteSetting(choice.value);
    sm::Singleton<ConfigManager>::Instance()->Flush();
}
