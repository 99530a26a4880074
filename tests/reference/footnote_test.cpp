/*
 * Drives the footnote window through its static setters (canvas, title, file) and showWindow, and
 * checks which pane shows what, how a title waits for the next document, and how the window's
 * place survives unload through app settings. It also checks ui::placeFrame against the available
 * screen area, and the conversion of rich text to plain text. The fixture points gAuxilDir at a
 * temporary folder holding Blank.htm, then shows a main window so footnote placement can be
 * compared with its frame. TearDown unloads the footnote window before the main window is
 * destroyed, so each test starts with instance() null.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <memory>

#include "core/NotFoundPage.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "mainwin/frmMain.h"
#include "pageview/PageView.h"
#include "pageview/RtfText.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "reference/frmFootnote.h"
#include "support/QStringPrinter.h"

namespace {

// ASSERT_TRUE in a void helper returns only from this helper on failure, so the calling test goes
// on running; the file is closed when QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// With the main window on the screen: its frame tells how much the window manager adds.
struct FootnoteFixture : ::testing::Test {
    // Owns the temporary folder; the folder and everything written into it are removed when the
    // fixture is destroyed.
    QTemporaryDir dir;
    // Temporary path with a trailing slash, so file names can be appended directly.
    QString folder;
    // Main window, shown in SetUp; a first-use footnote is expected centred on its frame.
    std::unique_ptr<frmMain> main;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        // Blank.htm in the auxiliary folder is the page the web pane falls back to when its
        // document is missing, as the gone.htm case expects.
        folders().gAuxilDir = folder;
        writeFile(folder + QStringLiteral("Blank.htm"), "<html><body></body></html>");
        main = std::make_unique<frmMain>();
        main->show();
    }
    void TearDown() override {
        // Unloading here clears the static instance, which test code otherwise reuses across
        // calls.
        frmFootnote::unload();
        main.reset();
    }
};

}  // namespace

// Each case sets canvas, title and file, shows the window, and checks that exactly one of the web
// pane and the text box is visible and holds the expected content.
TEST_F(FootnoteFixture, EachCanvasShowsItsDocument) {
    writeFile(folder + QStringLiteral("about.htm"),
              "<html><head><title>About</title></head><body>About the survey</body></html>");
    writeFile(folder + QStringLiteral("area.txt"), "Alabama\nFirst line\n");
    writeFile(folder + QStringLiteral("area.rtf"),
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
              "\\f0 Caf\\'e9 area\\par Second \\b para\\b0\\par}");
    // web says which pane must be visible; shown is compared with the web pane's page path or with
    // the text box's plain text.
    struct Case {
        QString canvas, file;
        bool web;
        QString shown;  // the page, or the text box's text
    };
    const QString missing = folder + QStringLiteral("missing.txt");
    // Covers a present page, a missing page falling back to Blank.htm, plain text shown verbatim,
    // an RTF file converted to plain text with each paragraph ending in a newline, a missing text
    // file reported as "Not found: " plus its path, and RichText, where the file value is itself
    // shown, markup included, as plain text.
    const std::vector<Case> cases{
        {QStringLiteral("WEB"), folder + QStringLiteral("about.htm"), true,
         folder + QStringLiteral("about.htm")},
        {QStringLiteral("WEB"), folder + QStringLiteral("gone.htm"), true,
         folder + QStringLiteral("Blank.htm")},
        {QStringLiteral("TEXT"), folder + QStringLiteral("area.txt"), false,
         QStringLiteral("Alabama\nFirst line\n")},
        {QStringLiteral("TEXT"), folder + QStringLiteral("area.rtf"), false,
         QStringLiteral("Caf\u00e9 area\nSecond para\n")},
        {QStringLiteral("TEXT"), missing, false, QStringLiteral("Not found: ") + missing},
        {QStringLiteral("RichText"), QStringLiteral("Includes <b>repairs</b>"), false,
         QStringLiteral("Includes <b>repairs</b>")},
        // Canvas names are exact: a lower-case "web" shows its value as text.
        {QStringLiteral("web"), folder + QStringLiteral("about.htm"), false,
         folder + QStringLiteral("about.htm")},
    };
    // n gives each case a distinct title; the seventh case leaves "Title 7", which the end of the
    // test relies on.
    int n = 0;
    for (const Case& c : cases) {
        const QString title = QStringLiteral("Title %1").arg(++n);
        frmFootnote::setDispCanvas(c.canvas);
        frmFootnote::setDispTitle(title);
        frmFootnote::setDispFile(c.file);
        frmFootnote::showWindow();
        frmFootnote* window = frmFootnote::instance();
        ASSERT_NE(window, nullptr);
        // Streaming the file name labels a failure with the case it came from.
        EXPECT_EQ(window->windowTitle(), title) << c.file.toStdString();
        EXPECT_EQ(window->webText()->isVisible(), c.web) << c.file.toStdString();
        EXPECT_EQ(window->rtbText()->isVisible(), !c.web) << c.file.toStdString();
        if (c.web) {
            EXPECT_EQ(window->webText()->page(), c.shown);
        } else {
            EXPECT_EQ(window->rtbText()->toPlainText(), c.shown) << c.file.toStdString();
        }
    }
    // After navigating, the page's own text, not just its path, must reach the web pane.
    frmFootnote::instance()->webText()->navigate(folder + QStringLiteral("about.htm"));
    EXPECT_TRUE(frmFootnote::instance()->webText()->toPlainText().contains(
        QStringLiteral("About the survey")));

    // A title set alone waits for the next document.
    frmFootnote::setDispTitle(QStringLiteral("Later"));
    // setDispTitle alone does not retitle the open window, so the last case's title stays.
    EXPECT_EQ(frmFootnote::instance()->windowTitle(), QStringLiteral("Title 7"));
}

// Documents that are missing one after the other all come as the not-found page under one
// name, written afresh each time: each shows its own message, not the first one's.
TEST_F(FootnoteFixture, EachNotFoundPageShowsItsOwnMessage) {
    // The not-found page is written in the temp folder, here the test folder.
    folders().gTempDir = folder;
    frmFootnote::setDispCanvas(QStringLiteral("WEB"));
    // Both messages are written to the same NotFoundPagePath, so the second show must load the
    // rewritten file rather than keep the first one's content; counting "missing" exactly once
    // catches text left over from the first message.
    for (const char* message : {"first missing", "second missing"}) {
        WriteNotFoundPage(QLatin1String(message));
        frmFootnote::setDispFile(NotFoundPagePath());
        frmFootnote::showWindow();
        const QString shown = frmFootnote::instance()->webText()->toPlainText();
        EXPECT_TRUE(shown.contains(QLatin1String(message))) << shown.toStdString();
        EXPECT_EQ(shown.count(QStringLiteral("missing")), 1) << shown.toStdString();
    }
}

TEST_F(FootnoteFixture, KeepsItsPlaceAndTitleAcrossACloseAndTypingChangesNothing) {
    frmFootnote::setDispCanvas(QStringLiteral("RichText"));
    frmFootnote::setDispTitle(QStringLiteral("Footnote: 1"));
    frmFootnote::setDispFile(QStringLiteral("text"));
    frmFootnote::showWindow();
    frmFootnote* window = frmFootnote::instance();
    // First use: over the main window, 4000 twips wide.
    const QRect screen = ui::availableScreenArea(window->geometry());
    EXPECT_EQ(window->frameGeometry().center(), main->frameGeometry().center());
    // Width is 4000 twips in pixels at the window's logical DPI, unless the minimum size hint plus
    // left and right decoration is wider. For example, at 96 dpi 4000 twips is 4000/1440 inch,
    // about 267 pixels.
    EXPECT_EQ(window->frameGeometry().width(),
              std::max(ui::twipsToPixels(4000, window->logicalDpiX()),
                       window->minimumSizeHint().width() + ui::decoration(*window).left() +
                           ui::decoration(*window).right()));

    window->rtbText()->setFocus();
    // Typed keys leave the text unchanged, so the box accepts no edits.
    QTest::keyClicks(window->rtbText(), "xyz");
    EXPECT_EQ(window->rtbText()->toPlainText(), QStringLiteral("text"));

    // A placement set before unload must be stored and reused on the next show.
    window->setGeometry(40, 50, 300, 200);
    frmFootnote::unload();
    // Lets pending events from the unload run before checking that the instance is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(frmFootnote::instance(), nullptr);
    // The title outlives the window, since it is held by the class rather than by an instance.
    EXPECT_EQ(frmFootnote::DispTitle(), QStringLiteral("Footnote: 1"));
    // The stored width is no longer the first-use 4000, so unload saved the moved window's size.
    EXPECT_NE(getAppSetting(QStringLiteral("Settings"), QStringLiteral("FootWidth")),
              QStringLiteral("4000"));

    frmFootnote::setDispFile(QStringLiteral("next"));
    frmFootnote::showWindow();
    // Reopened at exactly the geometry it had when unloaded.
    EXPECT_EQ(frmFootnote::instance()->geometry(), QRect(40, 50, 300, 200));
    EXPECT_EQ(frmFootnote::instance()->windowTitle(), QStringLiteral("Footnote: 1"));

    // Placement from a larger screen comes back whole.
    frmFootnote::instance()->setGeometry(-5000, -5000, 300, 200);
    frmFootnote::unload();
    // instance() is read here after only setDispFile, so setting a file is expected to bring the
    // window back.
    frmFootnote::setDispFile(QStringLiteral("again"));
    EXPECT_TRUE(screen.contains(frmFootnote::instance()->geometry()));
}

// Stored places that cannot be shown (far below the screen, no height) give a window wholly
// on the screen, tall enough for its toolbar; what is saved is the outer frame.
TEST_F(FootnoteFixture, StoredPlaceOffTheScreenComesBackWhole) {
    // A top far below any screen and a zero height: stored values that cannot be shown as they
    // are.
    saveAppSetting(QStringLiteral("Settings"), QStringLiteral("FootTop"),
                   QStringLiteral("99999999"));
    saveAppSetting(QStringLiteral("Settings"), QStringLiteral("FootHeight"), QStringLiteral("0"));
    frmFootnote::setDispCanvas(QStringLiteral("RichText"));
    frmFootnote::setDispFile(QStringLiteral("text"));
    frmFootnote::showWindow();
    frmFootnote* window = frmFootnote::instance();
    const QRect screen = ui::availableScreenArea(window->frameGeometry());
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->frameGeometry().y() << " " << window->frameGeometry().height();
    // The zero stored height is raised to at least the minimum size hint.
    EXPECT_GE(window->height(), window->minimumSizeHint().height());

    window->move(30, 60);
    window->resize(320, 240);
    // move and resize set the inner geometry; the outer frame captured here is what the saved
    // twips must match.
    const QRect outer = window->frameGeometry();
    // DPI is read before unload, while the window still exists.
    const double dpiX = window->logicalDpiX();
    const double dpiY = window->logicalDpiY();
    frmFootnote::unload();
    const auto twips = [](const char* key) {
        return getAppSetting(QStringLiteral("Settings"), QLatin1String(key)).toInt();
    };
    // Saved values are twips of the outer frame: converting them back at the same DPI gives the
    // frame's left, top and width.
    EXPECT_EQ(ui::twipsToPixels(twips("FootLeft"), dpiX), outer.left());
    EXPECT_EQ(ui::twipsToPixels(twips("FootTop"), dpiY), outer.top());
    EXPECT_EQ(ui::twipsToPixels(twips("FootWidth"), dpiX), outer.width());
}

// A window is placed by its outer frame: title bar and borders lie on the screen, the inner
// area is the frame less the window manager's decoration.
TEST(ScreenFit, PlaceFrameKeepsTheTitleBarOnTheScreen) {
    // Four pixels on the left, right and bottom, and 24 on top, as a title bar would add.
    const QMargins decoration(4, 24, 4, 4);
    struct Case {
        const char* name;
        QRect frame;
    };
    const QRect screen = ui::availableScreenArea({});
    // Every case checks containment in this area, so an empty area would make those checks
    // meaningless.
    ASSERT_FALSE(screen.isEmpty());
    const Case cases[] = {
        {"corner", QRect(screen.topLeft(), QSize(400, 300))},
        {"above and left", QRect(screen.left() - 500, screen.top() - 500, 400, 300)},
        {"below, no height", QRect(screen.left(), screen.bottom() + 5000, 400, 0)},
        {"larger than the screen", QRect(screen.left(), screen.top(), screen.width() * 2, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setMinimumSize(100, 80);
        ui::placeFrame(window, c.frame, decoration);
        // Outer rect rebuilt from the widget's position and its inner size grown by the
        // decoration; pos() is the frame's top-left.
        const QRect outer(window.pos(), window.size().grownBy(decoration));
        EXPECT_TRUE(screen.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        EXPECT_GE(window.height(), 80);
        // The 400x300 frames fit the screen in size, so they must keep it even when moved.
        if (c.frame.size() == QSize(400, 300)) {
            EXPECT_EQ(outer.size(), QSize(400, 300));
        }
    }
    QWidget corner;
    ui::placeFrame(corner, QRect(screen.topLeft(), QSize(400, 300)), decoration);
    EXPECT_EQ(corner.pos(), screen.topLeft()) << "the frame, not the inner area, at the corner";
    // Inner size is the frame less the decoration: 400-4-4 = 392 wide, 300-24-4 = 272 high.
    EXPECT_EQ(corner.size(), QSize(392, 272));
}

TEST(RichText, ControlWordsAndHiddenGroupsNeverShow) {
    // Only data that begins with the rtf group counts as rich text, not data that merely contains
    // it.
    EXPECT_TRUE(IsRichText("{\\rtf1 x}"));
    EXPECT_FALSE(IsRichText("plain {\\rtf1"));
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\*\\generator Writer;}"
        "{\\info{\\title Secret}}\\pard\\plain Line one\\line Tab\\tab here\\par "
        "Braces \\{ and \\} and \\\\ slash; \\uc1\\u8364?uro\\par}";
    EXPECT_EQ(RichTextToPlain(rtf),
              QStringLiteral("Line one\nTab\there\nBraces { and } and \\ slash; \u20acuro\n"));
}
