#pragma once

#include <QString>
#include <vector>

// Message boxes with the Windows button, icon and default-button codes, so ported callers
// read as they did: ui::msgBox(text, MsgStyle::RetryCancel, title) == Answer::Retry.
namespace ui {

enum class MsgStyle : unsigned {
    // buttons
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    // icons
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    // which button has the focus, counted in the order the buttons are named
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

constexpr MsgStyle operator|(MsgStyle a, MsgStyle b) {
    return MsgStyle(unsigned(a) | unsigned(b));
}

constexpr MsgStyle buttonsOf(MsgStyle s) {
    return MsgStyle(unsigned(s) & 0x0f);
}
constexpr MsgStyle iconOf(MsgStyle s) {
    return MsgStyle(unsigned(s) & 0xf0);
}
// 0-based position of the default button.
constexpr int defaultButtonOf(MsgStyle s) {
    return int((unsigned(s) & 0xf00) >> 8);
}

enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The answers a box offers, in the order its buttons stand.
std::vector<Answer> answersOf(MsgStyle style);
bool offers(MsgStyle style, Answer answer);

// Readable names for test messages and logs ("RetryCancel|Exclamation", "Retry").
QString styleName(MsgStyle style);
QString answerName(Answer answer);

// Shows a modal message box over the active window and returns the pressed button.
// An empty title stands for the application title.
Answer msgBox(const QString& text, MsgStyle style = MsgStyle::OKOnly, const QString& title = {});

}  // namespace ui
