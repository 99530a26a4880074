/*
 * Tests the availability prompt by answering each of its showings with scripted dialogs. The first
 * test loads the prompt for a range of availability codes and checks that the availability button
 * follows the code read at load. The second works the prompt's buttons and checks the message box
 * that one of them raises, the cancelled flag and the finder criteria left behind. A
 * ScriptedDialogs responder must hold its answer before showModal() is called.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "core/FinderCriteria.h"
#include "core/Tarvo2002.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "tablewin/frmAvail.h"

namespace {

// A scripted answer that works the prompt's controls.
std::function<void(QDialog&)> answer(std::function<void(frmAvail&)> work) {
    // The responder hands over the shown window as a QDialog; the cast reaches the prompt's own
    // buttons.
    return [work](QDialog& window) { work(dynamic_cast<frmAvail&>(window)); };
}

}  // namespace

// The availability button is on only for the codes that have something to show, read when the
// window loads.
TEST(AvailPrompt, AvailabilityButtonByCode) {
    // "Q" stays off although "A", "C" and "Z" turn the button on; lower case, blank, empty and two
    // letters stay off too.
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"Q", false}, {" ", false}, {"a", false},
        {"A", true}, {"C", true},  {"Z", true},  {"AA", false},
    };
    for (const auto& [code, enabled] : cases) {
        folders().gAvailCode = QString::fromLatin1(code);
        frmAvail& prompt = frmAvail::load();
        EXPECT_EQ(prompt.cmdDataAvail()->isEnabled(), enabled) << '"' << code << '"';
        // A second load() while the prompt is loaded keeps the button as it was, so a changed code
        // counts only after the prompt unloads.
        folders().gAvailCode = QStringLiteral("A");  // too late for this showing
        EXPECT_EQ(frmAvail::load().cmdDataAvail()->isEnabled(), enabled);
        ScriptedDialogs dialogs;
        dialogs.expectWindow(answer([](frmAvail& p) { p.cmdCancel()->click(); }));
        // Cancel unloads the prompt, so the next case loads it afresh.
        prompt.showModal();
        EXPECT_FALSE(frmAvail::isLoaded());
    }
}

TEST(AvailPrompt, AnswersAndWhatTheyLeave) {
    finderCriteria().GeoCode = QStringLiteral("04000US06");
    finderCriteria().GeoCodeLabel = QStringLiteral("California");
    finderCriteria().IndCode = QStringLiteral("42");
    finderCriteria().IndCodeLabel = QStringLiteral("Wholesale trade");
    frmAvail::setPubSer(QString());
    frmAvail::setMsgText(QStringLiteral("No records found.\nWould you like to view all records?"));

    ScriptedDialogs dialogs;
    QString shown;
    folders().gAvailCode = QStringLiteral("A");
    dialogs.expectWindow(answer([&](frmAvail& prompt) {
        shown = prompt.lblHeader()->text();
        prompt.cmdDataAvail()->click();  // the prompt stays
        prompt.cmdView()->click();
    }));
    // The availability click raises this box; with an empty PubSer its text is just "Pub Ser: ".
    dialogs.expectMsgBox(ui::Answer::OK);
    frmAvail::load().showModal();
    EXPECT_EQ(shown, frmAvail::MsgText());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Pub Ser: "));
    EXPECT_FALSE(frmAvail::Cancelled());
    EXPECT_EQ(finderCriteria().GeoCodeLabel, kAnyGeographicArea);
    EXPECT_EQ(finderCriteria().IndCodeLabel, kAnyIndustryOrProduct);
    EXPECT_TRUE(finderCriteria().GeoCode.isEmpty());

    // The close box cancels, whatever the last showing reported.
    dialogs.expectWindow(answer([](frmAvail& prompt) { prompt.close(); }));
    frmAvail::load().showModal();
    EXPECT_TRUE(frmAvail::Cancelled());
    EXPECT_FALSE(frmAvail::isLoaded());
}
