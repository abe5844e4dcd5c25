#include "ui/tray_menu_retry.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayMenuRetry, OnlyAMenuCancelledSoonAfterItsOpeningWithoutTheUsersInputOpensAgain) {
    const int64_t bound = kTrayMenuShellCancelMs;
    const struct {
        UINT command;
        bool cancelled;
        bool userInput;
        int64_t openMs;
        bool again;
    } cases[] = {
        {0, true, false, 0, true},           // ended at once by the shell's focus change
        {0, true, false, bound, true},       // as late as the shell's change comes
        {0, true, false, bound + 1, false},  // the user had it open: another program came to the front
        {0, true, false, 60000, false},      //
        {0, true, true, 5, false},           // the user's quick Escape (a cancel of modes under Wine)
        {0, true, true, bound, false},       // a quick click elsewhere
        {0, false, true, 5, false},          // Escape or a click elsewhere
        {0, false, false, 5, false},         //
        {0, false, false, 60000, false},     //
        {32772, true, false, 5, false},      // a command was chosen
        {32772, false, true, 800, false},    //
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayMenuOpensAgain(c.command, c.cancelled, c.userInput, c.openMs), c.again)
            << "command " << c.command << ", cancelled " << c.cancelled << ", input " << c.userInput << ", open "
            << c.openMs << " ms";
    }
}

}  // namespace
