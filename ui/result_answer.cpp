/*
 * Drops an answer whose capture id is not the latest; otherwise, ok chooses between drawing and
 * failing.
 */
#include "ui/result_answer.h"

#include "utils/sm_log.h"

AnswerDisposition DecideAnswer(int answerId, int currentId, bool ok) {
    if (answerId != currentId) {
        SM_LOG_WARN("cap id {} != {}, expired", answerId, currentId);
        return AnswerDisposition::Drop;
    }
    return ok ? AnswerDisposition::Draw : AnswerDisposition::Fail;
}
