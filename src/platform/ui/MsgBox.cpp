/*
 * Maps the Windows-style MsgStyle codes to the answers their buttons give and to readable names.
 * It routes msgBox through the installed dialog provider and puts the keys back afterwards.
 */
#include "platform/ui/MsgBox.h"

#include <QStringList>
#include <algorithm>

#include "platform/ui/DialogProvider.h"
#include "platform/ui/KeysBack.h"

namespace ui {

std::vector<Answer> answersOf(MsgStyle style) {
    // Only the low four bits count, so icon and default-button bits never change the answers. A
    // button code above 5 falls to OK alone.
    switch (buttonsOf(style)) {
        case MsgStyle::OKCancel:
            return {Answer::OK, Answer::Cancel};
        case MsgStyle::AbortRetryIgnore:
            return {Answer::Abort, Answer::Retry, Answer::Ignore};
        case MsgStyle::YesNoCancel:
            return {Answer::Yes, Answer::No, Answer::Cancel};
        case MsgStyle::YesNo:
            return {Answer::Yes, Answer::No};
        case MsgStyle::RetryCancel:
            return {Answer::Retry, Answer::Cancel};
        default:
            return {Answer::OK};
    }
}

bool offers(MsgStyle style, Answer answer) {
    const std::vector<Answer> answers = answersOf(style);
    return std::find(answers.begin(), answers.end(), answer) != answers.end();
}

QString styleName(MsgStyle style) {
    static const char* const buttons[] = {"OKOnly",      "OKCancel", "AbortRetryIgnore",
                                          "YesNoCancel", "YesNo",    "RetryCancel"};
    static const char* const icons[] = {"", "Critical", "Question", "Exclamation", "Information"};
    const unsigned b = unsigned(buttonsOf(style));
    // Icon codes are multiples of 16, and shifting turns them into indices; Exclamation (48) gives
    // 3.
    const unsigned i = unsigned(iconOf(style)) >> 4;
    // Unknown codes still get a name, so button code 7 gives "Buttons7" and a test message shows
    // what was passed.
    QStringList parts{b < std::size(buttons) ? QString::fromLatin1(buttons[b])
                                             : QStringLiteral("Buttons%1").arg(b)};
    if (i != 0) {
        parts << (i < std::size(icons) ? QString::fromLatin1(icons[i])
                                       : QStringLiteral("Icon%1").arg(i << 4));
    }
    // The first default button (bits 0) is not named. DefaultButton2 (256) is position 1, printed
    // as 2.
    if (defaultButtonOf(style) != 0) {
        parts << QStringLiteral("DefaultButton%1").arg(defaultButtonOf(style) + 1);
    }
    return parts.join(QLatin1Char('|'));
}

QString answerName(Answer answer) {
    switch (answer) {
        case Answer::OK:
            return QStringLiteral("OK");
        case Answer::Cancel:
            return QStringLiteral("Cancel");
        case Answer::Abort:
            return QStringLiteral("Abort");
        case Answer::Retry:
            return QStringLiteral("Retry");
        case Answer::Ignore:
            return QStringLiteral("Ignore");
        case Answer::Yes:
            return QStringLiteral("Yes");
        case Answer::No:
            return QStringLiteral("No");
    }
    // Reached only by a value outside the enum, so Answer(9) gives "Answer9".
    return QStringLiteral("Answer%1").arg(int(answer));
}

Answer msgBox(const QString& text, MsgStyle style, const QString& title) {
    // Lives until the box has closed, then hands the keys back. The title is resolved before the
    // provider sees it.
    const KeysBack keys;
    return dialogProvider().msgBox(text, style, titleOrAppTitle(title));
}

}  // namespace ui
