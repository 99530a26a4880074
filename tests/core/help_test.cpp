/*
 * Tests context help. helpKeyFor builds a helpfile-table key from a form name and a control's
 * caption, name and Tag. SetFormHelpIDs looks those keys up through gConnHelpFile and stores each
 * control's map id, and F1 and the Show functions read topics from help files by that id. The
 * fixture builds two help files whose topic 7 differs, plus a help database holding the map, then
 * opens the global help connection and sets the app help file. TearDown closes every help window
 * so popups and topic windows do not carry into the next test.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/AppHelpFile.h"
#include "core/DDConnections.h"
#include "core/DictFixture.h"
#include "core/Help.h"
#include "core/HelpIDs.h"
#include "core/Tarvo2002.h"
#include "platform/db/Connection.h"
#include "platform/help/HelpFile.h"
#include "platform/help/HelpViewer.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

// A help folder with both help files and a help database on gConnHelpFile.
class HelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        folders().gHelpDir = m_dir.path() + QLatin1Char('/');
        // A topic maps a map id to a title and HTML body. The second file reuses the table
        // statement with its own topic 7, so a test can tell which file was read.
        const QStringList topics{
            QStringLiteral("create table topics (mapid integer, title text, body text)"),
            QStringLiteral("insert into topics values (7, 'OK button', '<p>Confirms.</p>')"),
            QStringLiteral("insert into topics values (8, 'Ascending', '<p>Sorts up.</p>')")};
        dictfixture::makeDb(folders().gHelpDir + QStringLiteral("Tarvo97.hlp"), topics);
        dictfixture::makeDb(
            folders().gHelpDir + QStringLiteral("Tarvo97MD.hlp"),
            {topics[0], QStringLiteral("insert into topics values (7, 'Codes', '<p>MD.</p>')")});
        dictfixture::makeDb(
            m_dir.filePath(QStringLiteral("HelpFile.mdb")),
            {QStringLiteral("create table helpfile (formname text, controlname text, MapId int)"),
             QStringLiteral("create table HTMLfile (idxname text, dirname text, filename text)"),
             QStringLiteral("insert into helpfile values ('CSH_SORT', 'CSH_SORT_Cancel', 3)"),
             QStringLiteral("insert into helpfile values ('CSH_SORT', 'CSH_SORT_OK', 7)"),
             QStringLiteral(
                 "insert into helpfile values ('CSH_SORT', 'CSH_SORT_Sort_By_Ascending', 8)"),
             QStringLiteral("insert into helpfile values ('CSH_SORT', 'CSH_SORT_Save_As', 9)"),
             QStringLiteral("insert into helpfile values ('CSH_SORT', 'CSH_SORT_Sort_By', 10)"),
             QStringLiteral(
                 "insert into helpfile values ('CSH_COLUMNS', 'Create_Column_Dialog_Box', "
                 "1399)")});
        // The global connection must be open here because SetFormHelpIDs and GetHelpMapID query it
        // without being passed a connection.
        ddConnections().gConnHelpFile = std::make_shared<db::Connection>();
        ddConnections().gConnHelpFile->setMode(db::ConnectMode::Read);
        ddConnections().gConnHelpFile->open(QStringLiteral("Data Source=") +
                                            m_dir.filePath(QStringLiteral("HelpFile.mdb")));
        setAppHelpFile(folders().gHelpDir + QStringLiteral("Tarvo97.hlp"));
    }
    void TearDown() override { help::closeAll(); }

    QTemporaryDir m_dir;
};

// The caption, object name and "Tag" property set here are the inputs a control's help key is
// built from.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tag = "") {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("Tag", QString::fromLatin1(tag));
    return b;
}

}  // namespace

TEST(HelpKey, CaptionsAndNamesGiveTheKeysOfTheHelpTable) {
    struct Case {
        const char* caption;
        const char* name;
        const char* tag;
        const char* key;
    };
    // A key is the form name, "_" and words from the caption, which loses "&", leading spaces and
    // trailing dots, with spaces and "/" becoming single underscores. A nonempty tag adds "_" and
    // the tag, and optDesc gets "Then_By_" before its caption. A control without caption is known
    // by its name without case: cboFlds is "Sort_By", or "Then_By_" plus a tag. cmdMainMenu has a
    // key only for tag "search", and unknown names give "".
    const Case cases[] = {
        {"&Ascending", "optAsc", "", "CSH_SORT_Sort_By_Ascending"},
        {"&Descending", "optDesc", "2", "CSH_SORT_Then_By_Descending_2"},
        {"Save As...", "cmdSave", "", "CSH_SORT_Save_As"},
        {" OK", "cmdOK", "", "CSH_SORT_OK"},
        {"OK", "cmdOK", "", "CSH_SORT_OK"},
        {"Add/Remove", "cmdAdd", "", "CSH_SORT_Add_Remove"},
        {"Then By", "lbl", "1", "CSH_SORT_Then_By_1"},
        {"A&nd  Then", "lbl", "", "CSH_SORT_And_Then"},
        {"", "cboFlds", "", "CSH_SORT_Sort_By"},
        {"", "CBOFLDS", "3", "CSH_SORT_Then_By_3"},
        {"", "cmdMainMenu", "search",
         "CSH_SORT_Search_by_Geographic_Area_Industry_Product_Line_or_Data_Item"},
        {"", "cmdMainMenu", "other", ""},
        {"", "txtUnknown", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helpKeyFor(QStringLiteral("CSH_SORT"), QString::fromLatin1(c.caption),
                             QString::fromLatin1(c.name), QString::fromLatin1(c.tag)),
                  QString::fromLatin1(c.key))
            << c.caption << "/" << c.name;
    }
}

TEST_F(HelpTest, SetFormHelpIDsGivesEveryMatchedControlItsId) {
    QWidget sortDialog;
    QPushButton* unknown = button(&sortDialog, "cmdZap", "Zap");
    QPushButton* ascending = button(&sortDialog, "optAsc", "&Ascending");
    QPushButton* ok = button(&sortDialog, "cmdOK", " OK");
    QPushButton* save = button(&sortDialog, "cmdSave", "Save As...");
    auto* fields = new QLineEdit(&sortDialog);
    fields->setObjectName(QStringLiteral("cboFlds"));
    // Each control whose key is in the table gets that MapId. cmdZap has no key and stays 0, as
    // does any control of a form with no rows.
    SetFormHelpIDs(&sortDialog, QStringLiteral("CSH_SORT"));
    EXPECT_EQ(WhatsThisHelpID(unknown), 0);
    EXPECT_EQ(WhatsThisHelpID(ascending), 8);
    EXPECT_EQ(WhatsThisHelpID(ok), 7);
    EXPECT_EQ(WhatsThisHelpID(save), 9);
    EXPECT_EQ(WhatsThisHelpID(fields), 10);

    QWidget other;
    QPushButton* otherOk = button(&other, "cmdOK", "OK");
    SetFormHelpIDs(&other, QStringLiteral("CSH_NONE"));
    EXPECT_EQ(WhatsThisHelpID(otherOk), 0);

    // GetHelpMapID looks up a control key directly. An unknown key gives 0, and the apostrophe in
    // it does not make the lookup fail.
    EXPECT_EQ(GetHelpMapID(QStringLiteral("Create_Column_Dialog_Box")), 1399);
    EXPECT_EQ(GetHelpMapID(QStringLiteral("It's missing")), 0);
}

TEST_F(HelpTest, F1ShowsThePopupOfTheFocusedControl) {
    QWidget dialog;
    QPushButton* ok = button(&dialog, "cmdOK", "OK");
    QPushButton* none = button(&dialog, "cmdZap", "Zap");
    setWhatsThisHelpID(ok, 7);
    // The dialog is shown and exposed so the key press reaches the focused control. F1 opens a
    // popup with the focused control's topic, or the standard no-help text when it has no id.
    EnableF1Popups(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();

    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_F1);
    ASSERT_NE(help::currentPopup(), nullptr);
    EXPECT_TRUE(help::shownText(help::currentPopup()).contains(QStringLiteral("Confirms.")));

    none->setFocus();
    QTest::keyClick(none, Qt::Key_F1);
    ASSERT_NE(help::currentPopup(), nullptr);
    EXPECT_TRUE(help::shownText(help::currentPopup()).contains(help::kNoHelpText));
}

TEST_F(HelpTest, TopicsAndMissingHelp) {
    // A missing file or topic reads as "no help", never an error.
    EXPECT_FALSE(help::readTopic(folders().gHelpDir + QStringLiteral("Missing.hlp"), 7).found);
    EXPECT_FALSE(help::readTopic(folders().gHelpDir + QStringLiteral("Tarvo97.hlp"), 99).found);
    EXPECT_TRUE(help::readTopic(folders().gHelpDir + QStringLiteral("Tarvo97.hlp"), 7).found);
    // With the app help file pointing at a missing file, a popup shows the no-help text instead of
    // raising.
    setAppHelpFile(folders().gHelpDir + QStringLiteral("Missing.hlp"));
    ShowHelpPopup(7);
    EXPECT_TRUE(help::shownText(help::currentPopup()).contains(help::kNoHelpText));
    setAppHelpFile(folders().gHelpDir + QStringLiteral("Tarvo97.hlp"));

    // Id 0 opens no topic window. A known id opens one titled with the topic's title.
    ShowHelpContext(0);
    EXPECT_EQ(help::topicWindow(), nullptr);
    ShowHelpContext(8);
    ASSERT_NE(help::topicWindow(), nullptr);
    EXPECT_EQ(help::topicWindow()->windowTitle(), QStringLiteral("Ascending"));

    {
        // ShowHelpTopic with id 0 shows a message box instead of a window, and the block ends the
        // scripted dialogs before the next call.
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ui::Answer::OK);
        ShowHelpTopic(0);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("No help Available for this item"));
    }
    // ShowHelpTopic reads the second help file, so topic 7 shows "MD." in the window named Second,
    // and the app help file is left unchanged.
    ShowHelpTopic(7);
    ASSERT_NE(help::topicWindow(QStringLiteral("Second")), nullptr);
    EXPECT_TRUE(help::shownText(help::topicWindow(QStringLiteral("Second")))
                    .contains(QStringLiteral("MD.")));
    EXPECT_EQ(AppHelpFile(), folders().gHelpDir + QStringLiteral("Tarvo97.hlp"));
}
