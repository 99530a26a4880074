#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

// Keys as a user without a mouse types them: every key goes to the widget that has the focus,
// wherever that is, so a key that lands in the wrong place fails the test that follows.
namespace keyboard {

inline QWidget* focus() {
    return QApplication::focusWidget();
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the keys";
    QTest::keyClick(target, key, modifiers);
}

inline void press(std::initializer_list<Qt::Key> keys) {
    for (const Qt::Key key : keys) {
        press(key);
    }
}

inline void type(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the keys";
    QTest::keyClicks(target, text);
}

inline std::string describe(const QWidget* widget) {
    if (!widget) {
        return "nothing";
    }
    return std::string(widget->metaObject()->className()) + " \"" +
           widget->objectName().toStdString() + "\" in \"" +
           widget->window()->windowTitle().toStdString() + "\"";
}

// Presses Tab until `target` (or a widget inside it) has the focus.
inline ::testing::AssertionResult tabTo(const QWidget* target, int limit = 40) {
    for (int i = 0; i < limit; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (now && (now == target || target->isAncestorOf(now))) {
            return ::testing::AssertionSuccess();
        }
        if (!now) {
            break;
        }
        QTest::keyClick(now, Qt::Key_Tab);
    }
    return ::testing::AssertionFailure()
           << "Tab never reached " << describe(target) << "; the keys are on "
           << describe(QApplication::focusWidget());
}

// Shows a window and waits until it has the keys.
inline bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // isActiveWindow() also answers true for a dialog whose parent is active.
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

}  // namespace keyboard
