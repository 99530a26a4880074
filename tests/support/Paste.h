#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Text given to a box as a user gives it: the box emptied, the text pasted from the clipboard
// (Ctrl+V), then the search started by Return in the box or by a click on its button.
inline void pasteAndSearch(QLineEdit& box, const QString& text, QPushButton* button = nullptr) {
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    if (button) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::keyClick(&box, Qt::Key_Return);
    }
}
