#pragma once
// What the result window does with an answer of the engine. Only the answer
// to the latest capture may touch the display: an older one arrives after a
// newer capture is already shown, and hiding the window for it would leave
// the newer answer drawn into a hidden window.

enum class AnswerDisposition {
    Draw,  // the latest capture, translated: draw its labels
    Fail,  // the latest capture, failed: back to the float ball
    Drop,  // an older capture: free it and leave the display alone
};

// Decides for the answer to capture `answerId` while `currentId` is the
// latest; an older answer logs the warning "cap id {answerId} != {currentId},
// expired". Usable on the engine thread (to send nothing) and again on the UI
// thread (a newer capture may have started while the answer was on its way).
AnswerDisposition DecideAnswer(int answerId, int currentId, bool ok);
