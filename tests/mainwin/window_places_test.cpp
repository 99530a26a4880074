#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "core/Help.h"
#include "mainwin/frmMain.h"
#include "platform/help/HelpViewer.h"
#include "platform/registry/Settings.h"
#include "platform/ui/ScreenFit.h"
#include "reference/PdfViewer.h"
#include "reference/frmFootnote.h"
#include "reports/frmCRVFileInfo.h"
#include "reports/frmCRVGeoNaics.h"
#include "reports/frmCRView92.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/QuickReportDisc.h"
#include "update/TextViewer.h"
#include "update/frmMainFTP.h"

namespace {

// The program on a disc with the quick reports' files and the help, its main window away from
// the screen's centre and its corner, where no window lands by chance.
class WindowPlaces : public ::testing::Test {
  protected:
    void SetUp() override {
        AddQuickReportFiles(m_disc);
        m_disc.addHelp();
        m_disc.start();
        m_main = std::make_unique<frmMain>();
        m_screen = ui::availableScreenArea({});
        m_main->setGeometry(
            QRect(m_screen.topLeft() + QPoint(m_screen.width() / 3, m_screen.height() / 5),
                  m_screen.size() / 2));
        m_main->show();
        ASSERT_TRUE(framed(*m_main));
    }
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != m_main.get() && window->isVisible()) {
                window->close();
            }
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
    }

    // Shown and framed: under a window manager the frame is known only once it has framed the
    // window (the offscreen platform frames it at once).
    static bool framed(QWidget& window) {
        return QTest::qWaitForWindowExposed(&window) &&
               QTest::qWaitFor([&] { return !ui::decoration(window).isNull(); });
    }
    // How far the frame of `window` stands from where it should open over `owner`: centred over
    // the owner's frame, moved only as far as it must to lie wholly on the screen.
    int offsetOver(const QWidget& window, const QWidget& owner) const {
        QRect wanted(QPoint(), window.frameGeometry().size());
        wanted.moveCenter(owner.frameGeometry().center());
        wanted = ui::fitInto(wanted, m_screen);
        return (window.frameGeometry().topLeft() - wanted.topLeft()).manhattanLength();
    }

    SampleDisc m_disc;
    std::unique_ptr<frmMain> m_main;
    QRect m_screen;
};

QAction* menuItem(frmMain& main, const char* name) {
    return main.menus().item(QString::fromLatin1(name));
}

}  // namespace

// Every window of its own opens wholly on the screen, centred over the window it belongs to,
// never where the window manager finds room: the report windows, File Info, Naics Code, the PDF
// map, help topics and the floating document window (not yet placed by the user) over the main
// window, the text viewer over the FTP window that opens it.
TEST_F(WindowPlaces, WindowsOfTheirOwnOpenOverTheirOwnerOnTheScreen) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("readme.txt"));
    writeFile(text, "A text\n");
    // The FTP window stands elsewhere than the main window.
    QWidget ftp;
    ftp.setGeometry(
        QRect(m_screen.topLeft() + QPoint(20, m_screen.height() / 2), m_screen.size() / 3));
    ftp.show();
    ASSERT_TRUE(framed(ftp));

    const struct {
        const char* name;
        std::function<QWidget*()> open;
        const QWidget* owner;
    } windows[] = {
        {"report viewer",
         [] { return frmCRView92::showReport(QStringLiteral("GeoRpt"), QString()); }, m_main.get()},
        {"Naics Code",
         [] {
             frmCRVGeoNaics::showPattern(QStringLiteral("31*"));
             return frmCRVGeoNaics::instance();
         },
         m_main.get()},
        {"File Info",
         [this] {
             menuItem(*m_main, "mnuIContacts")->trigger();
             return frmCRVFileInfo::instance();
         },
         m_main.get()},
        {"floating document",
         [this] {
             menuItem(*m_main, "mnuIAboutVelmar")->trigger();
             return frmFootnote::instance();
         },
         m_main.get()},
        {"PDF map",
         [] {
             return PdfViewer::show(
                 QStringLiteral(TARVO02_BUILD_DIR "/disc/Help/Maps/CBSA10580.pdf"),
                 QStringLiteral("Map"));
         },
         m_main.get()},
        {"help topic",
         [] {
             ShowHelpContext(1);
             return help::topicWindow();
         },
         m_main.get()},
        {"text viewer", [&] { return TextViewer::open(&ftp, text, QStringLiteral("readme")); },
         &ftp},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        QPointer<QWidget> shown(window.open());
        ASSERT_FALSE(shown.isNull());
        ASSERT_TRUE(framed(*shown));
        // A window manager may still be moving the frame it has just made.
        const bool over = QTest::qWaitFor([&] { return offsetOver(*shown, *window.owner) <= 1; });
        const QRect frame = shown->frameGeometry();
        EXPECT_TRUE(over) << frame.x() << "," << frame.y();
        EXPECT_TRUE(m_screen.contains(frame)) << frame.bottom() << " " << frame.right();
        shown->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Once placed by the user, the floating document window opens where it was left: its frame
// there, not its inner area, so that it neither creeps up by a title bar at each opening nor
// loses its title bar above the screen.
TEST_F(WindowPlaces, TheFloatingDocumentWindowOpensWhereItWasLeft) {
    for (const QPoint corner : {QPoint(10, 30), QPoint(40, 0)}) {
        menuItem(*m_main, "mnuIAboutVelmar")->trigger();
        QPointer<QWidget> footnote = frmFootnote::instance();
        ASSERT_FALSE(footnote.isNull());
        ASSERT_TRUE(framed(*footnote));
        const QPoint place = m_screen.topLeft() + corner;
        footnote->move(place);
        ASSERT_TRUE(QTest::qWaitFor([&] { return footnote->frameGeometry().topLeft() == place; }));
        const QRect left = footnote->frameGeometry();
        footnote->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(footnote.isNull());
        menuItem(*m_main, "mnuIAboutVelmar")->trigger();
        footnote = frmFootnote::instance();
        ASSERT_FALSE(footnote.isNull());
        ASSERT_TRUE(framed(*footnote));
        const bool kept = QTest::qWaitFor([&] { return footnote->frameGeometry() == left; });
        EXPECT_TRUE(kept) << footnote->frameGeometry().x() << "," << footnote->frameGeometry().y();
        footnote->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The FTP window, never placed before, opens over the main window that opens it, as every other
// window of its own does, not in the middle of the screen.
TEST_F(WindowPlaces, TheFtpWindowOpensOverItsOwner) {
    // A site that answers, so that the window's check of the connection stays silent.
    QTcpServer site;
    ASSERT_TRUE(site.listen(QHostAddress::LocalHost));
    const auto setFtp = [](const char* key, const QString& value) {
        registry::saveSetting(QStringLiteral("Tarvo02"), QStringLiteral("SetFTP"),
                              QLatin1String(key), value);
    };
    setFtp("Host", QStringLiteral("127.0.0.1"));
    setFtp("Port", QString::number(site.serverPort()));
    frmMainFTP ftp(m_main.get());
    ftp.show();
    ASSERT_TRUE(framed(ftp));
    const bool over = QTest::qWaitFor([&] { return offsetOver(ftp, *m_main) <= 1; });
    EXPECT_TRUE(over) << ftp.frameGeometry().x() << "," << ftp.frameGeometry().y();
    EXPECT_TRUE(m_screen.contains(ftp.frameGeometry()));
    ftp.reject();
}

// A second report window does not open exactly over the first, where it would seem not to
// arrive: each new one stands a cascade step down and right of the one before, all of them
// wholly on the screen.
TEST_F(WindowPlaces, AnotherReportWindowStepsAsideFromTheLast) {
    std::vector<QPointer<QWidget>> reports;
    for (int i = 0; i < 3; ++i) {
        reports.emplace_back(frmCRView92::showReport(QStringLiteral("GeoRpt"), QString()));
        ASSERT_FALSE(reports.back().isNull());
        ASSERT_TRUE(framed(*reports.back()));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return offsetOver(*reports.front(), *m_main) <= 1; }));
    const QSize report = reports.front()->frameGeometry().size();
    if (report.width() + 100 > m_screen.width() || report.height() + 100 > m_screen.height()) {
        GTEST_SKIP() << "no room on a screen of " << m_screen.width() << "x" << m_screen.height();
    }
    for (size_t i = 1; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        const auto step = [&] {
            return reports[i]->frameGeometry().topLeft() -
                   reports[i - 1]->frameGeometry().topLeft();
        };
        const bool stepped = QTest::qWaitFor([&] { return step().x() > 0 && step().y() > 0; });
        EXPECT_TRUE(stepped) << step().x() << "," << step().y();
        EXPECT_EQ(reports[i]->frameGeometry().size(), reports[0]->frameGeometry().size());
        EXPECT_TRUE(m_screen.contains(reports[i]->frameGeometry()));
    }
}
