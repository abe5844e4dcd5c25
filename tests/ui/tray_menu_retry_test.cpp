#include "ui/tray_menu_retry.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayMenuRetry, OnlyAMenuCancelledSoonAfterItsOpeningOpensAgain) {
    const int64_t bound = kTrayMenuShellCancelMs;
    const struct {
        UINT command;
        bool cancelled;
        int64_t openMs;
        bool again;
    } cases[] = {
        {0, true, 0, true},           // ended at once by the shell's focus change
        {0, true, bound, true},       // as late as the shell's change comes
        {0, true, bound + 1, false},  // the user had it open: another program came to the front
        {0, true, 60000, false},      //
        {0, false, 5, false},         // Escape or a click elsewhere
        {0, false, 60000, false},     //
        {32772, true, 5, false},      // a command was chosen
        {32772, false, 800, false},   //
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayMenuOpensAgain(c.command, c.cancelled, c.openMs), c.again)
            << "command " << c.command << ", cancelled " << c.cancelled << ", open " << c.openMs << " ms";
    }
}

}  // namespace
