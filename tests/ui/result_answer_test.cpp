/*
 * Checks DecideAnswer against a table and a run of two quick triggers. An answer whose capture id
 * equals the current one is drawn when ok and fails otherwise. An answer with any other id is
 * dropped, whatever ok says, and logs exactly one warning naming both ids.
 */
#include "ui/result_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

TEST(ResultAnswer, Table) {
    struct Case {
        int answerId;
        int currentId;
        bool ok;
        AnswerDisposition disposition;
        std::string warning;  // empty: none
    };
    // A mismatch drops the answer even when ok is false, and ids of zero match like any others.
    const std::vector<Case> cases = {
        {1, 1, true, AnswerDisposition::Draw, ""},
        {1, 1, false, AnswerDisposition::Fail, ""},
        {1, 2, true, AnswerDisposition::Drop, "cap id 1 != 2, expired"},
        {1, 2, false, AnswerDisposition::Drop, "cap id 1 != 2, expired"},
        {7, 3, true, AnswerDisposition::Drop, "cap id 7 != 3, expired"},
        {0, 0, true, AnswerDisposition::Draw, ""},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case reads only the log lines of its own call.
        sm_test::LogCapture log;
        EXPECT_EQ(DecideAnswer(c.answerId, c.currentId, c.ok), c.disposition) << c.answerId << " / " << c.currentId;
        const auto lines = log.Lines();
        if (c.warning.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, spdlog::level::warn);
            EXPECT_EQ(lines[0].text, c.warning);
        }
    }
}

// Two triggers in quick succession: the first answer comes back after the
// second capture is shown and must leave it alone; the second is drawn.
TEST(ResultAnswer, OnlyTheLatestOfTwoQuickTriggersIsDrawn) {
    int current = 0;
    const int first = ++current;
    // Here current is 2, so first (1) is stale and dropped, and second (2) is drawn.
    const int second = ++current;
    std::vector<AnswerDisposition> seen;
    for (const int id : {first, second}) seen.push_back(DecideAnswer(id, current, true));
    EXPECT_EQ(seen, (std::vector<AnswerDisposition>{AnswerDisposition::Drop, AnswerDisposition::Draw}));
}

}  // namespace
