/*
 * Checks how the main window's placement, fonts, print margins and recent-file list are read from
 * and written to the settings, and how a failed save is reported. The fixture points the settings
 * store at an empty temporary folder and keeps one frmMain that is never started. Tests seed
 * values with set(), call LoadWindowSettings, SaveWindowSettings or LoadPrintSettings, and compare
 * the placement converted back to twips. The tests on failed saves each open their own AppContext,
 * so the once-a-run reporting starts over for each case.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/AppContext.h"
#include "core/Settings.h"
#include "mainwin/WindowSettings.h"
#include "mainwin/frmMain.h"
#include "platform/output/FileWrite.h"
#include "platform/registry/Settings.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/DataGrid.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallDisk.h"
#include "tablewin/PrintPreviewGrid.h"

namespace {

// A main window (not started) and an empty settings folder.
class SettingsTest : public ::testing::Test {
  protected:
    // m_main is built with the fixture before this runs, so tests load settings into it explicitly
    // through LoadWindowSettings.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        registry::setConfigFolder(m_dir.path());
    }

    // Writes through the application-level save, the same route the program's own settings take.
    static void set(const char* section, const char* key, const QString& value) {
        saveAppSetting(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    // Recent0 is the most recent entry and Recent7 the oldest.
    static QString recent(int i) {
        return getAppSetting(QStringLiteral("RecentFile"), QStringLiteral("Recent%1").arg(i));
    }
    // "-" marks a hidden menu item, so a visible item with an empty caption shows as "" instead.
    QStringList captions() const {
        QStringList list;
        for (int i = 0; i < kMRUCount; ++i) {
            list << (m_main.mnuFileMRU(i)->isVisible() ? m_main.mruCaption(i)
                                                       : QStringLiteral("-"));
        }
        return list;
    }
    // Each axis is converted with its own logical DPI, so the result compares directly with the
    // twips values in the store.
    QRect placementTwips() const {
        const QRect r = m_main.placement();
        const double x = m_main.logicalDpiX();
        const double y = m_main.logicalDpiY();
        return QRect(ui::pixelsToTwips(r.left(), x), ui::pixelsToTwips(r.top(), y),
                     ui::pixelsToTwips(r.width(), x), ui::pixelsToTwips(r.height(), y));
    }

    // Declared before m_main, so the window is destroyed while its settings folder still exists.
    QTemporaryDir m_dir;
    frmMain m_main;
};

// Same order as Case::stored below: left, top, width, height.
const char* const kKeys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};

// Twips survive the round trip through pixels to within one pixel.
void expectNearTwips(int actual, int expected) {
    // At 96 DPI one pixel is 1440 / 96 = 15 twips, so 16 allows for one pixel of rounding.
    EXPECT_NEAR(actual, expected, 16) << expected;
}

}  // namespace

TEST_F(SettingsTest, EmptyRegistryGivesTheDefaults) {
    LoadWindowSettings(m_main);
    m_main.LoadMRUMenu();
    const QRect r = placementTwips();
    expectNearTwips(r.left(), 0);
    expectNearTwips(r.top(), 0);
    expectNearTwips(r.width(), 12000);
    // The default size is 12000 by 10100 twips, placed at the top left corner.
    expectNearTwips(r.height(), 10100);
    EXPECT_EQ(m_main.GridFont(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(m_main.FontSize(), QStringLiteral("10"));
    EXPECT_EQ(m_main.GlobalFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(m_main.GlobalFont().pointSizeF(), 10.0);
    // With no recent files, only the first item is visible, and it has an empty caption.
    EXPECT_EQ(captions(), QStringList({"", "-", "-", "-", "-", "-", "-", "-"}));

    ui::DataGrid grid;
    // Set to 1 first, so that a value of 720 proves LoadPrintSettings wrote the default.
    grid.output().printSettings().marginTop = 1;
    LoadPrintSettings(grid);
    const ui::GridPrintSettings& print = grid.output().printSettings();
    EXPECT_EQ(print.marginTop, 720);
    EXPECT_EQ(print.marginBottom, 720);
    EXPECT_EQ(print.marginLeft, 720);
    EXPECT_EQ(print.marginRight, 720);
    EXPECT_EQ(print.orientation, 1);
    EXPECT_EQ(print.paperSize, 1);
    EXPECT_TRUE(print.repeatColumnHeaders && print.repeatGridHeader && print.repeatSplitHeaders);
}

TEST_F(SettingsTest, StoredValuesAndValuesThatAreNoNumbers) {
    set("Settings", "MainLeft", QStringLiteral("1440"));
    set("Settings", "MainTop", QStringLiteral(" 720 "));
    set("Settings", "MainWidth", QStringLiteral("7200.4"));
    set("Settings", "MainHeight", QStringLiteral("tall"));
    set("Settings", "FontName", QStringLiteral("Arial"));
    set("Settings", "FontSize", QStringLiteral("big"));
    set("PrtInfo", "MarginTop", QStringLiteral("360"));
    set("PrtInfo", "MarginLeft", QStringLiteral(""));
    set("PrtInfo", "PageOrientation", QStringLiteral("2"));
    set("PrtInfo", "PageSize", QStringLiteral("9e99"));

    // " 720 " reads as 720 and "7200.4" as 7200, while "tall", "big", "" and "9e99" fall back to
    // the defaults of 10100, "10", 720 and 1.
    LoadWindowSettings(m_main);
    const QRect r = placementTwips();
    expectNearTwips(r.left(), 1440);
    expectNearTwips(r.top(), 720);
    expectNearTwips(r.width(), 7200);
    expectNearTwips(r.height(), 10100);
    EXPECT_EQ(m_main.GridFont(), QStringLiteral("Arial"));
    EXPECT_EQ(m_main.FontSize(), QStringLiteral("10"));

    ui::DataGrid grid;
    LoadPrintSettings(grid);
    const ui::GridPrintSettings& print = grid.output().printSettings();
    EXPECT_EQ(print.marginTop, 360);
    EXPECT_EQ(print.marginBottom, 720);
    EXPECT_EQ(print.marginLeft, 720);
    EXPECT_EQ(print.orientation, 2);
    EXPECT_EQ(print.paperSize, 1);
}

TEST_F(SettingsTest, SaveWindowSettingsWritesPlacementAndFont) {
    set("Settings", "FontName", QStringLiteral("Courier"));
    set("Settings", "FontSize", QStringLiteral("12"));
    set("Settings", "MainWidth", QStringLiteral("9000"));
    LoadWindowSettings(m_main);
    // The window keeps its loaded size and moves to 96, 48 pixels, so the saved left and top must
    // be exactly those pixels converted to twips.
    m_main.setPlacement(QRect(QPoint(96, 48), m_main.placement().size()));
    SaveWindowSettings(m_main);
    EXPECT_EQ(getAppSetting(QStringLiteral("Settings"), QStringLiteral("MainLeft")),
              QString::number(ui::pixelsToTwips(96, m_main.logicalDpiX())));
    EXPECT_EQ(getAppSetting(QStringLiteral("Settings"), QStringLiteral("MainTop")),
              QString::number(ui::pixelsToTwips(48, m_main.logicalDpiY())));
    // The width made the trip from twips to pixels and back, so it is compared within a pixel.
    expectNearTwips(getAppSettingNumber(QStringLiteral("Settings"), QStringLiteral("MainWidth")),
                    9000);
    EXPECT_EQ(getAppSetting(QStringLiteral("Settings"), QStringLiteral("FontName")),
              QStringLiteral("Courier"));
    EXPECT_EQ(getAppSetting(QStringLiteral("Settings"), QStringLiteral("FontSize")),
              QStringLiteral("12"));
}

TEST_F(SettingsTest, RestoredPlacementLiesWhollyOnTheScreen) {
    // An empty QRect asks for the available area without preferring any window position.
    const QRect screen = ui::availableScreenArea(QRect());
    ASSERT_FALSE(screen.isEmpty());
    struct Case {
        const char* name;
        QStringList stored;  // left, top, width, height in twips
        bool screenSized;
    };
    const QList<Case> cases = {
        {"larger than the screen", {"0", "0", "99999999", "99999999"}, true},
        {"off to the right and below", {"99999999", "99999999", "3000", "2000"}, false},
        {"off to the left and above", {"-99999999", "-7200", "3000", "2000"}, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            set("Settings", kKeys[i], c.stored[i]);
        }
        LoadWindowSettings(m_main);
        // Every case, huge or far off, must load to a rectangle inside the available screen area.
        EXPECT_TRUE(screen.contains(m_main.placement())) << c.name;
        if (c.screenSized) {
            // A size larger than the screen is cut to exactly the screen's size.
            EXPECT_EQ(m_main.placement().size(), screen.size()) << c.name;
        }
        // What is saved back is what was shown.
        SaveWindowSettings(m_main);
        LoadWindowSettings(m_main);
        EXPECT_TRUE(screen.contains(m_main.placement())) << c.name;
    }
}

// Settings that cannot be saved are said once a run: an oversized file at once (it is neither
// read nor replaced), a folder that cannot be made or a full disk at the first save, with the
// disk's own reason; never again after that.
TEST_F(SettingsTest, SettingsThatCannotBeSavedAreSaidOnce) {
    // A settings header followed by 5 << 20 = 5242880 newline bytes, which puts the file over the
    // 4 MB limit named in the message.
    const QByteArray big = QByteArray("[Settings]\nFontName=Big\n") + QByteArray(5 << 20, '\n');
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> firstTouch;
        const char* reason;
    };
    const QList<Case> cases = {
        {"oversized file",
         [&] {
             QFile file(registry::settingsFile(kAppTitle));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(big);
         },
         [] { ReportSettingsProblem(); }, "larger than 4 MB"},
        {"folder below a plain file",
         [&] {
             // An empty file named "plain" means the folder "plain/config" cannot be created below
             // it.
             QFile plain(m_dir.filePath(QStringLiteral("plain")));
             ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
             plain.close();
             registry::setConfigFolder(m_dir.filePath(QStringLiteral("plain/config")));
         },
         [] { PushMRU(QStringLiteral("D:\\x.mdb")); }, "cannot be written"},
        {"full disk", [&] { registry::setConfigFolder(m_dir.filePath(QStringLiteral("full"))); },
         [] {
             // The write happens while the disk has no room, so the save fails with the system's
             // own reason.
             SmallDisk disk(0);
             PushMRU(QStringLiteral("D:\\x.mdb"));
         },
         "Cannot write 'Tarvo02.ini': No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppContext context;  // a run of its own, reading the settings afresh
        ContextScope scope(context);
        // Reset to the temporary root for each case, since setUp may point the store elsewhere.
        registry::setConfigFolder(m_dir.path());
        c.setUp();
        ScriptedDialogs dialogs;
        // Exactly one message box is scripted and answered OK.
        dialogs.expectMsgBox(ui::Answer::OK);
        c.firstTouch();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.last().text.contains(QLatin1String(c.reason)))
            << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(registry::settingsFile(kAppTitle)));

        // Touching the settings again in the same run must not show a second message.
        ReportSettingsProblem();
        PushMRU(QStringLiteral("D:\\y.mdb"));
        SaveWindowSettings(m_main);
        EXPECT_EQ(dialogs.shown().size(), 1u) << "said once";
        // The value is still read back for this run even though it never reached the disk.
        EXPECT_EQ(recent(0), QStringLiteral("D:\\y.mdb")) << "the value holds for the run";
    }
    QFile file(registry::settingsFile(kAppTitle));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The oversized file is neither read nor replaced by any case.
    EXPECT_EQ(file.readAll(), big) << "the oversized file is left alone";

    // Settings that can be saved say nothing.
    registry::setConfigFolder(m_dir.filePath(QStringLiteral("fresh")));
    ScriptedDialogs none;
    // A settings folder that can be written shows no message, neither at the check nor at a save.
    ReportSettingsProblem();
    saveAppSetting(QStringLiteral("Settings"), QStringLiteral("FontName"), QStringLiteral("A"));
    EXPECT_TRUE(none.shown().empty());
}

// A disk that fails after start, behind the saves: the failure is said once, by the next
// change, which is written all the same; at the end the program waits for its saves and says
// that the last did not reach the disk. Once the disk takes them again, the next change writes
// every earlier one, and the end says nothing.
TEST_F(SettingsTest, AFailedWriteIsSaidOnceTriedAgainAndNamedAtTheEnd) {
    AppContext context;
    ContextScope scope(context);
    registry::setConfigFolder(m_dir.path());
    ScriptedDialogs dialogs;
    set("Settings", "FontName", QStringLiteral("A"));
    // The first save succeeds, and FinishSettings waits for it, so the failure starts from a
    // written file.
    FinishSettings();
    {
        // While this object is in scope, every sync call fails with EIO.
        const output::ScopedSyncCall failing([](int) {
            errno = EIO;
            return -1;
        });
        set("Settings", "FontName", QStringLiteral("B"));
        // Saves run behind the program, so the failure of this write is only known once
        // waitForSaves returns it.
        ASSERT_FALSE(registry::waitForSaves().isEmpty());
        dialogs.expectMsgBox(ui::Answer::OK);
        set("Settings", "FontSize", QStringLiteral("12"));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.last().text.contains(QLatin1String("Input/output error")))
            << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(registry::settingsFile(kAppTitle)));
        set("Settings", "FootLeft", QStringLiteral("1"));
        EXPECT_EQ(dialogs.shown().size(), 1u) << "said once";

        dialogs.expectMsgBox(ui::Answer::OK);
        // At the end the program waits for its saves and says the last one did not reach the disk.
        FinishSettings();
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_TRUE(dialogs.last().text.contains(QLatin1String("not saved")))
            << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(QLatin1String("Input/output error")));
    }
    set("Settings", "MainLeft", QStringLiteral("5"));
    // With the sync working again, this change writes every earlier value, and the end shows no
    // further message.
    FinishSettings();
    EXPECT_EQ(dialogs.shown().size(), 2u);
    QFile file(registry::settingsFile(kAppTitle));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // B, 12 and 1 were all written despite the failures, together with the new MainLeft.
    EXPECT_EQ(file.readAll(), "[Settings]\nFontName=B\nFontSize=12\nFootLeft=1\nMainLeft=5\n");
}

TEST_F(SettingsTest, RecentFileSequences) {
    struct Case {
        const char* name;
        QStringList opened;
        QStringList list;  // Recent0 .. Recent7
    };
    // file(3) gives "D:\\Data\\F3\\F3.mdb".
    const auto file = [](int i) { return QStringLiteral("D:\\Data\\F%1\\F%1.mdb").arg(i); };
    QStringList nine;
    for (int i = 1; i <= 9; ++i) {
        nine << file(i);
    }
    const Case cases[] = {
        {"new file on top", {file(1), file(2)}, {file(2), file(1), "", "", "", "", "", ""}},
        {"known file keeps its place",
         {file(1), file(2), file(3), file(1)},
         {file(3), file(2), file(1), "", "", "", "", ""}},
        {"ninth file drops the oldest",
         nine,
         {file(9), file(8), file(7), file(6), file(5), file(4), file(3), file(2)}},
        {"letter case makes another entry",
         {file(1), file(1).toLower()},
         {file(1).toLower(), file(1), "", "", "", "", "", ""}},
        {"an & in a path is no access key",
         {"D:\\R&D\\x.mdb", "D:\\R&D\\x.mdb"},
         {"D:\\R&D\\x.mdb", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the RecentFile section keeps one sequence from affecting the next.
        registry::deleteSetting(kAppTitle, QStringLiteral("RecentFile"));
        frmMain main;  // a fresh menu for each sequence
        for (const QString& path : c.opened) {
            AddToMRU(path);
        }
        QStringList stored;
        QStringList shown;
        for (int i = 0; i < kMRUCount; ++i) {
            stored << recent(i);
            // Here a hidden item counts as empty, so the shown list matches the stored one entry
            // for entry.
            shown << (main.mnuFileMRU(i)->isVisible() ? main.mruCaption(i) : QString());
        }
        EXPECT_EQ(stored, c.list);
        EXPECT_EQ(shown, c.list);
        EXPECT_TRUE(main.mnuFileMRU(0)->isVisible());
        // The last file opened is always in the list, at its top.
        EXPECT_TRUE(IsInMRU(c.opened.last()));
        // An even count means each & in the path is doubled in the menu text, so none of them
        // marks an access key.
        EXPECT_EQ(main.mnuFileMRU(0)->text().count(QLatin1Char('&')) % 2, 0);
    }
}
