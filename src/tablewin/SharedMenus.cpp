#include "tablewin/SharedMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/Shell.h"
#include "platform/ui/WindowListMenu.h"

namespace {

// Runs the main window's menu item of that name.
std::function<void()> forward(const char* name) {
    return [item = QLatin1String(name)] {
        if (Shell* main = shell()) {
            main->runMenuItem(item);
        }
    };
}

}  // namespace

MenuCommands SharedMenuCommands() {
    const QString info = QStringLiteral("&Information");
    const QString materials = QStringLiteral("&Information|&Reference Materials");
    const QString window = QStringLiteral("&Window");
    const QString help = QStringLiteral("&Help");
    const QString online = QStringLiteral("&Help|Check online...");
    return {
        {info, "mnuIAboutVelmar", "The 2002 &Velmar", {}, forward("mnuIAboutVelmar")},
        {info, "mnuIDataAvail", "Data &Availability...", {}, forward("mnuIDataAvail")},
        {info, "mnuIContacts", "Contacts for &Data Users...", {}, forward("mnuIContacts")},
        {info, "mnuIContents", "Table of Contents...", {}, nullptr, false},
        {info, "mnuIWhatis", "What is...", {}, nullptr, false},
        {info, "-", {}, {}, nullptr},
        {materials, "mnuIMContents", "&Contents", {}, forward("mnuIMContents")},
        {materials, "mnuIMVelmar", "2002 Velmar Re&f", {}, nullptr},
        {materials, "mnuIMGeoRef", "&Geography Reference Files", {}, forward("mnuIMGeoRef")},
        {materials, "mnuIMNAICSCodes", "&NAICS Codes", {}, forward("mnuIMNAICSCodes")},
        {materials, "mnuIMSICCodes", "&SIC Codes", {}, nullptr},
        {materials, "mnuIMTerms", "Explanation of &Terms", {}, forward("mnuIMTerms")},
        {window, "mnuWindowCascade", "&Cascade", {}, forward("mnuWindowCascade")},
        {window,
         "mnuWindowTileHorizontal",
         "Tile &Horizontal",
         {},
         forward("mnuWindowTileHorizontal")},
        {window, "mnuWindowTileVertical", "Tile &Vertical", {}, forward("mnuWindowTileVertical")},
        {window,
         "mnuWindowArrangeIcons",
         "&Arrange Icons",
         {},
         forward("mnuWindowArrangeIcons"),
         false},
        {help, "mnuHelpTarvo02", "Help on Tarvo02...", {}, forward("mnuHelpTarvo02")},
        {help, "-", {}, {}, nullptr},
        {help, "mnuIFAQ", "Frequently Asked &Questions(FAQs)", {}, forward("mnuIFAQ")},
        {help, "-", {}, {}, nullptr},
        {help, "mnuHMetadata", "&Reference Materials", {}, forward("mnuHMetadata")},
        // The home page, as the main window's item of the same caption opens it.
        {online, "mnuHVelmar", "&Tarvo Velmar Home Page", {}, forward("mnuCTarvoHome")},
        {online, "mnuCSoftware", "Software Update...", {}, forward("mnuCSoftware")},
        {online, "mnuCData", "Data files...", {}, forward("mnuCData")},
        {help, "-", {}, {}, nullptr},
        {help, "mnuHWhat", "What's &This?", QKeySequence(Qt::SHIFT | Qt::Key_F1),
         forward("mnuHWhat")},
        {help, "-", {}, {}, nullptr},
        {help, "mnuHelpAbout", "&About Tarvo02...", {}, forward("mnuHelpAbout")},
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
        if (!menu || menu->title() != QLatin1String("&Window")) {
            continue;
        }
        QAction* start = menu->addSeparator();
        start->setVisible(false);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, start] {
            if (Shell* main = shell()) {
                ui::fillWindowList(*menu, *start, *main->mdiArea());
            }
        });
        return;
    }
}
