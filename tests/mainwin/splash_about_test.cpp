/*
 * Checks how the application version is turned into display text, and the splash and about boxes
 * that show that text. The `versionText` helper keeps the first, second and fourth dotted numbers
 * of the version and fills missing ones with 0. The splash shows the version, the organization
 * name and a platform line, and any key hides it. In the about box, double-clicking the disclaimer
 * label toggles a credits switch. While the switch is on, clicking the icon shows the credits for
 * the ten seconds that `Timer1` runs. Each test sets the application version before it builds a
 * form, because the labels are read straight after construction.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "mainwin/VersionText.h"
#include "mainwin/frmAbout.h"
#include "mainwin/frmSplash.h"
#include "support/QStringPrinter.h"

TEST(VersionText, ThirdNumberTakesNoPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.1.0.13", "Version 0.1.13"},
        {"2.5.7.1", "Version 2.5.1"},
        {"0.1", "Version 0.1.0"},
        {"", "Version 0.0.0"},
    };
    for (const auto& [info, text] : cases) {
        // The input string is streamed after a failed check, so the message names the case that
        // failed.
        EXPECT_EQ(versionText(QString::fromLatin1(info)), QString::fromLatin1(text)) << info;
    }
}

TEST(Splash, TextsAndAnyKeyCloses) {
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0.13"));
    QCoreApplication::setOrganizationName(QStringLiteral("Harnwick"));
    frmSplash splash;
    EXPECT_EQ(splash.lblVersion()->text(), QStringLiteral("Version 0.1.13"));
    EXPECT_EQ(splash.lblCompany()->text(), QStringLiteral("Harnwick"));
    // The platform line must name the Qt runtime, and this test requires that it does not contain
    // "Windows".
    EXPECT_TRUE(splash.lblPlatform()->text().contains(QStringLiteral("Qt ")));
    EXPECT_FALSE(splash.lblPlatform()->text().contains(QStringLiteral("Windows")));
    splash.show();
    // Any key closes the splash, here X, with no need for Enter or Escape.
    QTest::keyClick(&splash, Qt::Key_X);
    EXPECT_FALSE(splash.isVisible());
}

TEST(About, TextsAndCredits) {
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0.13"));
    frmAbout about;
    // The name is read from QCoreApplication rather than written out, because the window title and
    // the title label are both built from it.
    const QString app = QCoreApplication::applicationName();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About ") + app);
    EXPECT_EQ(about.lblTitle()->text(), app);
    EXPECT_EQ(about.lblVersion()->text(), QStringLiteral("Version 0.1.13"));
    EXPECT_EQ(
        about.lblDescription()->text(),
        QStringLiteral("Tarvo02 is the NAICS-based CD version of the Harnwick's 2002 Velmar."));
    EXPECT_EQ(about.lblDisclaimer()->text(), QStringLiteral("Harnwick"));
    // `ssNothing` is the OK button; its text changes while the credits are shown.
    EXPECT_EQ(about.ssNothing()->text(), QStringLiteral("OK"));
    about.show();

    // Without the switch the icon does nothing.
    QTest::mouseClick(about.picIcon(), Qt::LeftButton);
    EXPECT_TRUE(about.lblNothing()->isHidden());
    EXPECT_FALSE(about.Timer1()->isActive());

    // The first double-click turns the switch on; the second one further down turns it off again.
    QTest::mouseDClick(about.lblDisclaimer(), Qt::LeftButton);
    ASSERT_TRUE(about.creditsSwitch());
    // With the switch on, one click hides the version label, shows `lblNothing`, relabels OK and
    // starts `Timer1` at 10000 ms.
    QTest::mouseClick(about.picIcon(), Qt::LeftButton);
    EXPECT_FALSE(about.lblNothing()->isHidden());
    EXPECT_TRUE(about.lblVersion()->isHidden());
    EXPECT_NE(about.ssNothing()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(about.Timer1()->isActive());
    EXPECT_EQ(about.Timer1()->interval(), 10000);

    // Emitting the signal by hand does not stop a QTimer, so the inactive check below shows that
    // the handler stops `Timer1` itself when it restores the texts.
    emit about.Timer1()->timeout({});  // the ten seconds are up
    EXPECT_TRUE(about.lblNothing()->isHidden());
    EXPECT_FALSE(about.lblVersion()->isHidden());
    EXPECT_EQ(about.ssNothing()->text(), QStringLiteral("OK"));
    EXPECT_FALSE(about.Timer1()->isActive());

    QTest::mouseDClick(about.lblDisclaimer(), Qt::LeftButton);
    EXPECT_FALSE(about.creditsSwitch());

    QTest::mouseClick(about.ssNothing(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

// An assistive tool meets OK as a button, also while the credits show, and its press closes
// the box.
TEST(About, OKThroughAnAssistiveTool) {
    frmAbout about;
    about.show();
    // The role and the press action are read through Qt's accessibility interface, the way an
    // assistive tool sees the button.
    QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(about.ssNothing());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->role(), QAccessible::Button);
    QTest::mouseDClick(about.lblDisclaimer(), Qt::LeftButton);
    QTest::mouseClick(about.picIcon(), Qt::LeftButton);
    ASSERT_TRUE(about.Timer1()->isActive());
    // The role is checked again while the credits show, because relabelling must not turn OK into
    // a checkable control.
    EXPECT_EQ(ok->role(), QAccessible::Button);
    EXPECT_FALSE(ok->state().checkable);
    ASSERT_NE(ok->actionInterface(), nullptr);
    const QStringList actions = ok->actionInterface()->actionNames();
    ASSERT_EQ(actions.value(0), QAccessibleActionInterface::pressAction());
    ok->actionInterface()->doAction(actions.first());  // a click a moment later
    // The press action clicks later rather than at once, so the test waits for the box to hide.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about.isVisible(); }));
    // OK accepts the dialog; it does not reject it.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}
