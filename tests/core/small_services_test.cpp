/*
 * Tests two small services. ShowTreePane, given a width in twips, shows or hides five named
 * controls inside the first pane of a splitter named "sssDataView", and raises error 438 when the
 * form lacks that splitter. CheckPrinter returns false and shows an exclamation box when no
 * default printer exists.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPrinterInfo>
#include <QSplitter>

#include "core/CheckPrinter.h"
#include "core/TreePane.h"
#include "support/ErrorOf.h"
#include "support/ScriptedDialogs.h"

TEST(ShowTreePane, ShowsAboveNineTwipsAndHidesOtherwise) {
    QWidget form;
    auto* splitter = new QSplitter(&form);
    splitter->setObjectName(QStringLiteral("sssDataView"));
    auto* pane = new QWidget;
    splitter->addWidget(pane);
    splitter->addWidget(new QWidget);
    splitter->resize(800, 400);
    std::vector<QWidget*> controls;
    for (const char* name : {"lblHeader", "cboCategory", "ssGridTree", "sscmdReset", "lstShop"}) {
        auto* control = new QLabel(pane);
        control->setObjectName(QString::fromLatin1(name));
        controls.push_back(control);
    }
    form.show();

    // A width of 9 must hide every control, so 9 is at or below the threshold; 3000 must show them
    // all.
    ShowTreePane(9, &form);
    for (QWidget* control : controls) {
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
    }
    ShowTreePane(3000, &form);
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->isHidden()) << control->objectName().toStdString();
    }
    // The wide call also has to give the first splitter pane real room, more than 100 pixels.
    EXPECT_GT(splitter->sizes().at(0), 100);

    QWidget bare;
    // The bare form has no splitter or controls; errorOf must report error number 438 from the
    // call.
    EXPECT_EQ(errorOf([&] { ShowTreePane(3000, &bare); }), 438);
}

TEST(CheckPrinter, WithoutADefaultPrinterSaysHowToInstallOne) {
    // The message can only appear when the default printer is null, so the test skips itself
    // elsewhere.
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "this machine has a default printer";
    }
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    EXPECT_FALSE(CheckPrinter());
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Printer Error"));
    EXPECT_EQ(dialogs.last().style, ui::MsgStyle::Exclamation);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("No default printer installed.\nTo install and select a default "
                             "printer, open Printers in the system settings (or the CUPS page at "
                             "http://localhost:631/), add the printer there and make it the "
                             "default printer."));
}
