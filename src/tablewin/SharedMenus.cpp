/*
 * Lists the menu items shared by the table windows and hooks their Window menu to the main
 * window's list of windows. Entries that run something forward their command to the Shell, so the
 * main window does the work, and some entries carry no action. AddWindowList finds the Window menu
 * by its title once the bar is built, and it relies on the same "&Window" text used in the list.
 */
#include "tablewin/SharedMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/Shell.h"
#include "platform/ui/WindowListMenu.h"

namespace {

// Runs the main window's command of the same item.
std::function<void()> forward(FrameCommand command) {
    // shell() is looked up when the item runs, not when the list is built, so the item does
    // nothing if there is no main window then.
    return [command] {
        if (Shell* main = shell()) {
            main->runCommand(command);
        }
    };
}

}  // namespace

MenuCommands SharedMenuCommands() {
    const QString info = QStringLiteral("&Information");
    // These submenu paths join menu titles with '|', placing Reference Materials under Information
    // and Check online under Help.
    const QString materials = QStringLiteral("&Information|&Reference Materials");
    const QString window = QStringLiteral("&Window");
    const QString help = QStringLiteral("&Help");
    const QString online = QStringLiteral("&Help|Check online...");
    return {
        {info, "mnuIAboutVelmar", "The 2002 &Velmar", {}, forward(FrameCommand::AboutVelmar)},
        {info,
         "mnuIDataAvail",
         "Data &Availability...",
         {},
         forward(FrameCommand::DataAvailability)},
        {info, "mnuIContacts", "Contacts for &Data Users...", {}, forward(FrameCommand::Contacts)},
        {info, "mnuIContents", "Table of Contents...", {}, nullptr, false},
        {info, "mnuIWhatis", "What is...", {}, nullptr, false},
        {info, "-", {}, {}, nullptr},
        {materials, "mnuIMContents", "&Contents", {}, forward(FrameCommand::MaterialsContents)},
        {materials, "mnuIMVelmar", "2002 Velmar Re&f", {}, nullptr},
        {materials,
         "mnuIMGeoRef",
         "&Geography Reference Files",
         {},
         forward(FrameCommand::GeographyReference)},
        {materials, "mnuIMNAICSCodes", "&NAICS Codes", {}, forward(FrameCommand::NaicsCodes)},
        {materials, "mnuIMSICCodes", "&SIC Codes", {}, nullptr},
        {materials, "mnuIMTerms", "Explanation of &Terms", {}, forward(FrameCommand::Terms)},
        {window, "mnuWindowCascade", "&Cascade", {}, forward(FrameCommand::Cascade)},
        {window,
         "mnuWindowTileHorizontal",
         "Tile &Horizontal",
         {},
         forward(FrameCommand::TileHorizontal)},
        {window,
         "mnuWindowTileVertical",
         "Tile &Vertical",
         {},
         forward(FrameCommand::TileVertical)},
        {window,
         "mnuWindowArrangeIcons",
         "&Arrange Icons",
         {},
         forward(FrameCommand::ArrangeIcons),
         false},
        {help, "mnuHelpTarvo02", "Help on Tarvo02...", {}, forward(FrameCommand::HelpContents)},
        {help, "-", {}, {}, nullptr},
        {help, "mnuIFAQ", "Frequently Asked &Questions(FAQs)", {}, forward(FrameCommand::Faq)},
        {help, "-", {}, {}, nullptr},
        {help, "mnuHMetadata", "&Reference Materials", {}, forward(FrameCommand::Metadata)},
        // The home page, as the main window's item of the same caption opens it.
        {online, "mnuHVelmar", "&Tarvo Velmar Home Page", {}, forward(FrameCommand::HomePage)},
        {online, "mnuCSoftware", "Software Update...", {}, forward(FrameCommand::SoftwareUpdate)},
        {online, "mnuCData", "Data files...", {}, forward(FrameCommand::DataFiles)},
        {help, "-", {}, {}, nullptr},
        {help, "mnuHWhat", "What's &This?", QKeySequence(Qt::SHIFT | Qt::Key_F1),
         forward(FrameCommand::WhatsThis)},
        {help, "-", {}, {}, nullptr},
        {help, "mnuHelpAbout", "&About Tarvo02...", {}, forward(FrameCommand::About)},
        {help, "mnuHelpContents", "&Contents", {}, nullptr, false},
        {help, "mnuHIndex", "&Index", {}, nullptr, false},
        {help, "mnuHelpSearch", "&Search for Help on...", {}, nullptr, false},
        {help, "mnuHFind", "&Find", {}, nullptr, false},
        {help, "mnuHHistory", "&History", {}, nullptr, false},
        {help, "mnuTipofDay", "Tip of the Day...", {}, nullptr, false},
    };
}

void AddWindowList(QMenuBar& bar) {
    for (QAction* entry : bar.actions()) {
        QMenu* menu = entry->menu();
        // The match is on the exact title "&Window", so renaming that menu in SharedMenuCommands
        // leaves the bar without a window list.
        if (!menu || menu->title() != QLatin1String("&Window")) {
            continue;
        }
        // The hidden action marks where the list starts, and it is handed to fillWindowList.
        QAction* start = menu->addSeparator();
        start->setVisible(false);
        // The list is refilled each time the menu opens, so it shows the windows open at that
        // moment. The menu is the context object, so the connection ends with the menu.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, start] {
            if (Shell* main = shell()) {
                main->fillWindowList(*menu, *start);
            }
        });
        // Only the first Window menu gets the list, and a bar without one is left unchanged.
        return;
    }
}
