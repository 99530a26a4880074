/*
 * Triggers each menu item of the main window through its QAction and checks where it lands, on a
 * sample disc that holds the Help pages. Modal windows are caught by a scripted dialog and
 * rejected, and the "nothing" items answer their message box with OK. The reference browser,
 * footnote window and report window are checked through their static accessors. They are then
 * closed, so later tests start without them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QProcess>
#include <memory>

#include "core/Tarvo2002.h"
#include "mainwin/frmMain.h"
#include "reference/frmFootnote.h"
#include "reference/frmHelp.h"
#include "reports/frmCRVFileInfo.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

// Every item of the main window's menus that has a target reaches it: the modal windows, the
// "nothing" boxes, the reference browser on its folder and the document window on its page.
TEST(MainMenus, ItemsReachTheirTargets) {
    SampleDisc disc;
    // The pages the reference items open.
    QProcess::execute(QStringLiteral("cp"),
                      {QStringLiteral("-r"), QStringLiteral(TARVO02_BUILD_DIR "/disc/Help"),
                       disc.root(QStringLiteral("D"))});
    // Started only after the copy, so drive D already holds the Help folder.
    disc.start();
    auto main = std::make_unique<frmMain>();
    main->show();
    // QAction::trigger runs the item's slot synchronously, so each expectation must be scripted
    // before the call.
    const auto run = [&](const char* name) { main->menus().item(QLatin1String(name))->trigger(); };

    for (const auto& [item, window] :
         {std::pair{"mnuFileProperties", "frmPreferences"}, std::pair{"mnuHelpAbout", "frmAbout"},
          std::pair{"mnuCSoftware", "frmMainFTP"}, std::pair{"mnuCData", "frmMainFTP"}}) {
        // A fresh script for each item, so one item's box cannot satisfy another's expectation.
        ScriptedDialogs dialogs;
        QString shown;
        dialogs.expectWindow([&](QDialog& box) {
            shown = box.objectName();
            // Rejecting ends the modal loop, which lets trigger return and the loop go on to the
            // next item.
            box.reject();
        });
        run(item);
        EXPECT_EQ(shown, QLatin1String(window)) << item;
    }
    for (const char* item : {"mnuIDataAvail", "mnuIMVelmar", "mnuIMSICCodes"}) {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ui::Answer::OK);
        run(item);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("nothing")) << item;
    }
    const QString html = folders().gHtmlDir;
    for (const auto& [item, folder] :
         {std::pair{"mnuIMContents", html}, std::pair{"mnuHMetadata", html},
          std::pair{"mnuIMGeoRef", html + "geographic_reference_files"},
          std::pair{"mnuIMNAICSCodes", html + "NAICS"},
          std::pair{"mnuIMTerms", html + "generic_fields"},
          std::pair{"mnuHelpTarvo02", folders().gHelpDir + "program"}}) {
        run(item);
        // Checked after every item, because each one sets the browser's root folder again.
        EXPECT_EQ(frmHelp::RootDir(), folder) << item;
        EXPECT_NE(frmHelp::instance(), nullptr) << item;
    }
    for (const auto& [item, title] : {std::pair{"mnuIAboutVelmar", "About the 2002 Velmar"},
                                      std::pair{"mnuIFAQ", "Frequently Asked Questions"}}) {
        run(item);
        EXPECT_EQ(frmFootnote::DispTitle(), QLatin1String(title)) << item;
        EXPECT_EQ(frmFootnote::DispCanvas(), QStringLiteral("WEB")) << item;
    }
    run("mnuIContacts");
    // An assert, because the next lines dereference the instance.
    ASSERT_NE(frmCRVFileInfo::instance(), nullptr);
    EXPECT_EQ(frmCRVFileInfo::instance()->ReportName(), QStringLiteral("CONTACTS"));
    // Closing these shared windows keeps them from leaking into later tests.
    frmCRVFileInfo::instance()->close();
    frmFootnote::unload();
    if (frmHelp* help = frmHelp::instance()) {
        help->close();
    }
}
