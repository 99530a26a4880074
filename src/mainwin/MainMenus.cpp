/*
 * Builds the main window's menu bar and connects each item to a handler on MainMenus or on the
 * main window. The constructor adds the File, Information, Window and Help menus, eight
 * recent-file slots handed back through mru, and hidden items kept for their handlers. It then
 * records the visible top-level menus as the frame's own and strips every other menu from the bar.
 * followActiveChild swaps the bar's contents between those menus and the visible menus of the
 * active child's private bar; childMenus takes that bar's actions over on first sight and caches
 * them. Destroyed children and child bars leave the caches through their destroyed signals.
 */
#include "mainwin/MainMenus.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "core/AppContext.h"
#include "core/DocPath.h"
#include "core/ErrorBox.h"
#include "mainwin/frmAbout.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmPreferences.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WebBrowser.h"
#include "platform/ui/WindowListMenu.h"
#include "reference/frmFootnote.h"
#include "reference/frmHelp.h"
#include "reports/ReportDesigns.h"
#include "reports/frmCRVFileInfo.h"
#include "update/frmMainFTP.h"

namespace {

// A bar gives every menu on it a mnemonic, shown or not: a hidden menu stays off the bar, so
// that its key is free for the window's buttons.
QList<QAction*> shownMenus(const QMenuBar& bar) {
    // Each top-level menu's visibility is read at the moment of the call; this is how the View
    // menu, built hidden, stays out of the recorded list.
    QList<QAction*> shown;
    for (QAction* menu : bar.actions()) {
        if (menu->isVisible()) {
            shown << menu;
        }
    }
    return shown;
}

// The product's home page, opened in the user's web browser.
const QString kHomePage = QStringLiteral("https://velmar.harnwick.example/");
}  // namespace

void ShowNothingBox() {
    ui::msgBox(QStringLiteral("nothing"));
}

// mru must have room for eight entries. Each slot receives a File menu action that calls
// mnuFileMRU_Click with its own index.
MainMenus::MainMenus(frmMain& main, std::array<QAction*, 8>& mru) : QObject(&main), m_main(main) {
    QMenuBar* bar = main.menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* open = file->addAction(QStringLiteral("&Open..."));
    open->setObjectName(QStringLiteral("mnuFileOpen"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Open goes straight to the main window, not to a MainMenus handler.
    connect(open, &QAction::triggered, &main, [&main] { main.mnuFileOpen_Click(); });
    file->addSeparator();
    add(file, "mnuFileProperties", QStringLiteral("&Preferences..."),
        &MainMenus::mnuFileProperties_Click);
    file->addSeparator();
    for (size_t i = 0; i < mru.size(); ++i) {
        QAction* entry = file->addAction(QString());
        entry->setObjectName(QStringLiteral("mnuFileMRU(%1)").arg(i));
        entry->setVisible(i == 0);  // entry 0 shows from the start, empty until the list fills
        connect(entry, &QAction::triggered, &main,
                [&main, i] { main.mnuFileMRU_Click(static_cast<int>(i)); });
        mru[i] = entry;
    }
    file->addSeparator();
    add(file, "mnuFileExit", QStringLiteral("E&xit"), &MainMenus::mnuFileExit_Click);

    QMenu* info = bar->addMenu(QStringLiteral("&Information"));
    info->setObjectName(QStringLiteral("mnuInformation"));
    add(info, "mnuIAboutVelmar", QStringLiteral("The 2002 &Velmar"),
        &MainMenus::mnuIAboutVelmar_Click);
    add(info, "mnuIDataAvail", QStringLiteral("Data &Availability..."),
        &MainMenus::mnuIDataAvail_Click);
    add(info, "mnuIContacts", QStringLiteral("Contacts for &Data Users..."),
        &MainMenus::mnuIContacts_Click);
    info->addSeparator();
    QMenu* materials = info->addMenu(QStringLiteral("&Reference Materials"));
    materials->setObjectName(QStringLiteral("mnuIMaterials"));
    add(materials, "mnuIMContents", QStringLiteral("&Contents"), &MainMenus::mnuIMContents_Click);
    add(materials, "mnuIMVelmar", QStringLiteral("2002 Velmar Re&f"),
        &MainMenus::mnuIMVelmar_Click);
    add(materials, "mnuIMGeoRef", QStringLiteral("&Geography Reference Files"),
        &MainMenus::mnuIMGeoRef_Click);
    add(materials, "mnuIMNAICSCodes", QStringLiteral("&NAICS Codes"),
        &MainMenus::mnuIMNAICSCodes_Click);
    add(materials, "mnuIMSICCodes", QStringLiteral("&SIC Codes"), &MainMenus::mnuIMSICCodes_Click);
    add(materials, "mnuIMTerms", QStringLiteral("Explanation of &Terms"),
        &MainMenus::mnuIMTerms_Click);

    QMenu* window = bar->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    add(window, "mnuWindowCascade", QStringLiteral("&Cascade"), &MainMenus::mnuWindowCascade_Click);
    add(window, "mnuWindowTileHorizontal", QStringLiteral("Tile &Horizontal"),
        &MainMenus::mnuWindowTileHorizontal_Click);
    add(window, "mnuWindowTileVertical", QStringLiteral("Tile &Vertical"),
        &MainMenus::mnuWindowTileVertical_Click);
    // The separator marks where the window list begins. fillWindowList rebuilds what follows it
    // each time the Window menu opens, so items placed above it survive.
    m_windowListStart = window->addSeparator();
    connect(window, &QMenu::aboutToShow, this,
            [this, window] { ui::fillWindowList(*window, *m_windowListStart, *m_main.mdiArea()); });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    add(help, "mnuHelpTarvo02", QStringLiteral("Help on Tarvo02..."),
        &MainMenus::mnuHelpTarvo02_Click);
    help->addSeparator();
    add(help, "mnuIFAQ", QStringLiteral("Frequently Asked &Questions(FAQs)"),
        &MainMenus::mnuIFAQ_Click);
    help->addSeparator();
    add(help, "mnuHMetadata", QStringLiteral("&Reference Materials"),
        &MainMenus::mnuHMetadata_Click);
    QMenu* online = help->addMenu(QStringLiteral("&Check online"));
    online->setObjectName(QStringLiteral("mnuHCheckOnline"));
    add(online, "mnuCTarvoHome", QStringLiteral("&Tarvo Velmar Home Page"),
        &MainMenus::mnuCTarvoHome_Click);
    add(online, "mnuCSoftware", QStringLiteral("Software updates..."),
        &MainMenus::mnuCSoftware_Click);
    add(online, "mnuCData", QStringLiteral("Data Files..."), &MainMenus::mnuCData_Click);
    help->addSeparator();
    // add returns the action, so the shortcut is set in the same statement.
    add(help, "mnuHWhat", QStringLiteral("What's &This?"), &MainMenus::mnuHWhat_Click)
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    help->addSeparator();
    add(help, "mnuHelpAbout", QStringLiteral("&About Tarvo02..."), &MainMenus::mnuHelpAbout_Click);

    // The hidden items must exist before the bar is scanned, so that the hidden View menu is among
    // the menus removed below.
    buildHiddenItems(window, help);
    m_ownMenus = shownMenus(*bar);
    // Removed menus stay children of the bar, so item() still finds their actions by name, and
    // their access keys no longer claim keys on the bar.
    for (QAction* menu : bar->actions()) {
        if (!m_ownMenus.contains(menu)) {
            bar->removeAction(menu);
        }
    }
}

namespace {

// The menu bar a child window carries for itself; null when it has none.
QMenuBar* ownMenuBar(const QMdiSubWindow* sub) {
    // Only a menu bar directly under the child's content widget counts; deeper bars are ignored,
    // and a null sub gives null.
    const QWidget* window = sub ? sub->widget() : nullptr;
    return window ? window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void MainMenus::followActiveChild(QMdiSubWindow* active) {
    QMdiArea& area = *m_main.mdiArea();
    // Every call hides each child's own bar, so a child's menus appear only on the frame's bar.
    // UniqueConnection hooks childGone once per child however many times this runs.
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (QMenuBar* own = ownMenuBar(sub)) {
            own->hide();
        }
        // Its menus go with it; the bar then follows whatever is left.
        connect(sub, &QObject::destroyed, this, &MainMenus::childGone, Qt::UniqueConnection);
    }
    // The frame losing the focus to another window leaves its child current; a child that is
    // closing counts no more.
    if (!active) {
        // With no window passed in, the area's current child is used.
        active = area.currentSubWindow();
    }
    // A hidden child, such as one being closed, gives way to the frame's own menus.
    if (active && active->isHidden()) {
        active = nullptr;
    }
    QMenuBar* child = ownMenuBar(active);
    const QList<QAction*> wanted = child ? childMenus(*child) : m_ownMenus;
    QMenuBar* bar = m_main.menuBar();
    // Equal lists mean the bar already shows the wanted menus, so repeated calls for the same
    // child leave it untouched.
    if (bar->actions() == wanted) {
        return;
    }
    // Every action is removed before the wanted list is added back, so the bar ends up in exactly
    // the order of wanted.
    for (QAction* menu : bar->actions()) {
        bar->removeAction(menu);
    }
    bar->addActions(wanted);
}

void MainMenus::buildHiddenItems(QMenu* window, QMenu* help) {
    // Never shown, so never chosen; kept with their handlers for the windows that share them.
    QMenu* view = m_main.menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    // Hiding the menu action keeps the whole View menu and its submenus off the screen; the
    // constructor then takes it off the bar.
    view->menuAction()->setVisible(false);
    QMenu* toolbar = view->addMenu(QStringLiteral("&Toolbar"));
    for (const auto& [name, caption] :
         {std::pair{"mnuVShowIcons", "Show Icons"}, std::pair{"mnuVHideIcons", "Hide Icons"},
          std::pair{"mnuVHideText", "Hide Text"}}) {
        // These three Toolbar items get no handler. Only Show Text below is connected, and it
        // changes their visibility through item().
        toolbar->addAction(QLatin1String(caption))->setObjectName(QLatin1String(name));
    }
    add(toolbar, "mnuVShowText", QStringLiteral("Show Text"), &MainMenus::mnuVShowText_Click);
    QMenu* layout = view->addMenu(QStringLiteral("&Layout"));
    const char* const layouts[] = {"Show Map", "Show Plot", "Show Data Items",
                                   "Show Selection Box"};
    // Each layout item starts checked. Its index is captured for mnuVSComp_Click, and the action
    // is kept in m_layoutItems for the check mask.
    for (int i = 0; i < 4; ++i) {
        QAction* item = layout->addAction(QLatin1String(layouts[i]));
        item->setObjectName(QStringLiteral("mnuVSComp(%1)").arg(i));
        item->setCheckable(true);
        item->setChecked(true);
        connect(item, &QAction::triggered, this, [this, i] { mnuVSComp_Click(i); });
        m_layoutItems[static_cast<size_t>(i)] = item;
    }
    QAction* arrange = add(window, "mnuWindowArrangeIcons", QStringLiteral("&Arrange Icons"),
                           &MainMenus::mnuWindowArrangeIcons_Click);
    arrange->setVisible(false);
    window->removeAction(arrange);  // above the window list, which is rebuilt
    window->insertAction(m_windowListStart, arrange);
    for (const auto& [name, caption] :
         {std::pair{"mnuHContents", "&Contents"}, std::pair{"mnuHIndex", "&Index"},
          std::pair{"mnuHFind", "&Find"}, std::pair{"mnuHHistory", "&History"}}) {
        QAction* item = help->addAction(QLatin1String(caption));
        item->setObjectName(QLatin1String(name));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [] { ShowNothingBox(); });
    }
    add(help, "mnuHVelmar", QStringLiteral("&Tarvo Velmar Home Page"),
        &MainMenus::mnuCTarvoHome_Click)
        ->setVisible(false);
}

// On the first call for a bar, its actions are copied into m_childMenus and removed from it, so
// the child's bar is left empty while the actions live on in the cache; later calls reuse that
// list. Visibility is filtered on every call, so a menu the child hides later drops off the
// frame's bar the next time the bar follows.
QList<QAction*> MainMenus::childMenus(QMenuBar& own) {
    auto found = m_childMenus.find(&own);
    if (found == m_childMenus.end()) {
        found = m_childMenus.insert(&own, own.actions());
        // The cache entry goes when the bar is destroyed, so a new bar that reuses the same
        // address starts with a fresh entry.
        connect(&own, &QObject::destroyed, this, [this, bar = &own] { m_childMenus.remove(bar); });
        for (QAction* menu : own.actions()) {
            own.removeAction(menu);
        }
    }
    QList<QAction*> shown;
    for (QAction* menu : *found) {
        if (menu->isVisible()) {
            shown << menu;
        }
    }
    return shown;
}

void MainMenus::childGone() {
    // Queued, so followActiveChild runs after the destruction in progress has finished rather than
    // inside it, and reads the area's active child at that point.
    QMetaObject::invokeMethod(
        this, [this] { followActiveChild(m_main.mdiArea()->activeSubWindow()); },
        Qt::QueuedConnection);
}

QAction* MainMenus::add(QMenu* menu, const char* name, const QString& caption,
                        void (MainMenus::*handler)()) {
    // Naming the action lets item() and findChild reach it; the handler runs on this MainMenus
    // object.
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

QAction* MainMenus::item(const QString& name) const {
    // findChild searches the whole tree under the bar, including menus removed from its action
    // list, and returns null when no action has that name.
    return m_main.menuBar()->findChild<QAction*>(name);
}

void MainMenus::mnuFileProperties_Click() {
    frmPreferences dialog(&m_main);
    ui::runModal(dialog);
}

void MainMenus::mnuFileExit_Click() {
    m_main.close();
}

namespace {
// A program document listed in the help database's document index, in the document window.
void showProgramDocument(const QString& title, const QString& key, const QString& message) {
    try {
        // Canvas, title and file are all set before showWindow. The file path comes from
        // GetDocPath, which is given the key's query, the help database connection, the program
        // help folder and the message.
        frmFootnote::setDispCanvas(QStringLiteral("WEB"));
        frmFootnote::setDispTitle(title);
        frmFootnote::setDispFile(GetDocPath(HtmlFileQuery(key), ddConnections().gConnHelpFile,
                                            folders().gProgramHelpDir, message));
        frmFootnote::showWindow();
    } catch (...) {
        // An exception while finding or showing the document is reported here, so it does not
        // reach the menu's signal.
        ShowError();
    }
}
}  // namespace

void MainMenus::mnuIAboutVelmar_Click() {
    showProgramDocument(QStringLiteral("About the 2002 Velmar"), QStringLiteral("About2002"),
                        QStringLiteral("About the 2002 Velmar"));
}

void MainMenus::mnuIFAQ_Click() {
    showProgramDocument(QStringLiteral("Frequently Asked Questions"),
                        QStringLiteral("Tarvo97Frequently_Asked_Questions"),
                        QStringLiteral("Tarvo97Frequently_Asked_Questions"));
}

void MainMenus::mnuIContacts_Click() {
    frmCRVFileInfo::showReport(QStringLiteral("CONTACTS"), kContactsSql);
}

// The reference browser opens (and shows) itself when its folder is first set; the items that
// show it also bring an open one to the front.
void MainMenus::mnuIMContents_Click() {
    frmHelp::setRootDir(folders().gHtmlDir);
}

void MainMenus::mnuIMGeoRef_Click() {
    // The subfolder name is joined straight onto gHtmlDir, so the path comes out right only when
    // gHtmlDir ends in a separator.
    frmHelp::setRootDir(folders().gHtmlDir + QStringLiteral("geographic_reference_files"));
}

void MainMenus::mnuIMNAICSCodes_Click() {
    frmHelp::setRootDir(folders().gHtmlDir + QStringLiteral("NAICS"));
}

void MainMenus::mnuIMTerms_Click() {
    frmHelp::setRootDir(folders().gHtmlDir + QStringLiteral("generic_fields"));
}

void MainMenus::mnuHelpTarvo02_Click() {
    frmHelp::setRootDir(folders().gHelpDir + QStringLiteral("program"));
    // Unlike the Information items, these two call showWindow after setting the folder.
    frmHelp::showWindow();
}

void MainMenus::mnuHMetadata_Click() {
    frmHelp::setRootDir(folders().gHtmlDir);
    frmHelp::showWindow();
}

namespace {
// The FTP window, modal; its Help > About shows the about window captioned "About".
void showFtpWindow(QWidget* parent) {
    // The about window is built only when the FTP window calls back. It gets the window passed in
    // as its owner and runs modal over it.
    frmMainFTP window(parent, [](QWidget* owner) {
        frmAbout about(owner);
        about.setWindowTitle(QStringLiteral("About"));
        about.lblTitle()->setText(QStringLiteral("Tarvo02"));
        ui::runModal(about);
    });
    ui::runModal(window);
}
}  // namespace

void MainMenus::mnuCSoftware_Click() {
    // Software updates and Data Files both open the same FTP window.
    showFtpWindow(&m_main);
}

void MainMenus::mnuCData_Click() {
    showFtpWindow(&m_main);
}

void MainMenus::mnuIDataAvail_Click() {
    ShowNothingBox();
}

void MainMenus::mnuIMVelmar_Click() {
    ShowNothingBox();
}

void MainMenus::mnuIMSICCodes_Click() {
    ShowNothingBox();
}

void MainMenus::mnuWindowCascade_Click() {
    m_main.Arrange(ArrangeCode::Cascade);
}

void MainMenus::mnuWindowTileHorizontal_Click() {
    m_main.Arrange(ArrangeCode::TileHorizontal);
}

void MainMenus::mnuWindowTileVertical_Click() {
    m_main.Arrange(ArrangeCode::TileVertical);
}

void MainMenus::mnuCTarvoHome_Click() {
    ui::openInBrowser(QUrl(kHomePage), QStringLiteral("the home page"));
}

void MainMenus::mnuWindowArrangeIcons_Click() {
    // Minimised child windows line up along the bottom of the frame.
    int x = 0;
    // Creation order decides the order from left to right, with x growing by each minimised
    // window's width. For example, two 160-pixel windows land at x 0 and 160, both flush with the
    // viewport's bottom.
    for (QMdiSubWindow* sub : m_main.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isMinimized()) {
            sub->move(x, m_main.mdiArea()->viewport()->height() - sub->height());
            x += sub->width();
        }
    }
}

void MainMenus::mnuVShowText_Click() {
    // All three names are built in buildHiddenItems. Show Text brings back both Hide items and
    // hides itself.
    item(QStringLiteral("mnuVHideText"))->setVisible(true);
    item(QStringLiteral("mnuVHideIcons"))->setVisible(true);
    item(QStringLiteral("mnuVShowText"))->setVisible(false);
}

void MainMenus::mnuVSComp_Click(int index) {
    // QAction has already reversed the chosen item's mark.
    int mask = 0;
    // Bit i of mask is set for each checked layout item; for example, only Show Plot checked gives
    // binary 10, which is 2.
    for (size_t i = 0; i < m_layoutItems.size(); ++i) {
        if (m_layoutItems[i]->isChecked()) {
            mask |= 1 << i;
        }
    }
    // A zero mask means this click cleared the last checked item, so its mark is put back and the
    // message explains why.
    if (mask == 0) {
        QAction* chosen = m_layoutItems.at(static_cast<size_t>(index));
        chosen->setChecked(!chosen->isChecked());
        ui::msgBox(QStringLiteral("You must keep at least one layout checked"),
                   ui::MsgStyle::Information, QStringLiteral("Error in laylout"));
    }
}

void MainMenus::mnuHWhat_Click() {
    // No function: the pop-ups come with F1.
}

void MainMenus::mnuHelpAbout_Click() {
    frmAbout box(&m_main);
    ui::runModal(box);
}
