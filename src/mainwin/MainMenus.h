#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class frmMain;

// The menu bar of the main window and its handlers. The grid and browse windows call the
// public handlers for their items of the same name. Entries for windows that are not part of
// the program yet do nothing.
class MainMenus : public QObject {
    Q_OBJECT
  public:
    // Builds "&File", "&Information", "&Window" (with the list of child windows) and "&Help"
    // on `main`'s menu bar; the eight recent-file entries go into `mru`.
    MainMenus(frmMain& main, std::array<QAction*, 8>& mru);

    // The action of a menu item by its control name ("mnuFileOpen"); null when none.
    QAction* item(const QString& name) const;

    // As the frame of a multiple-document program: while a child window with a menu bar of
    // its own is the active one, the main window's bar shows that child's menus (and only
    // their shortcuts answer); otherwise its own. The children's own bars stay hidden inside
    // the frame, and empty.
    void followActiveChild(QMdiSubWindow* active);

    void mnuFileProperties_Click();
    void mnuFileExit_Click();
    void mnuIAboutVelmar_Click();
    void mnuIDataAvail_Click();
    void mnuIContacts_Click();
    void mnuIMContents_Click();
    void mnuIMVelmar_Click();
    void mnuIMGeoRef_Click();
    void mnuIMNAICSCodes_Click();
    void mnuIMSICCodes_Click();
    void mnuIMTerms_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuHelpTarvo02_Click();
    void mnuIFAQ_Click();
    void mnuHMetadata_Click();
    void mnuCTarvoHome_Click();
    void mnuCSoftware_Click();
    void mnuCData_Click();
    void mnuHWhat_Click();
    void mnuHelpAbout_Click();
    // Items of menus that are never shown.
    void mnuWindowArrangeIcons_Click();
    void mnuVShowText_Click();
    void mnuVSComp_Click(int index);

  private:
    // The menus a child's own bar was given, those shown. The bar itself keeps none of them:
    // the frame's bar alone holds them, so that an assistive tool, which places an item by
    // the one bar it finds it on, places it where it is on screen.
    QList<QAction*> childMenus(QMenuBar& own);
    void childGone();
    QAction* add(QMenu* menu, const char* name, const QString& caption,
                 void (MainMenus::*handler)());
    void buildHiddenItems(QMenu* window, QMenu* help);

    frmMain& m_main;
    // The main window's own menus, in their order on the bar.
    QList<QAction*> m_ownMenus;
    QHash<QMenuBar*, QList<QAction*>> m_childMenus;
    QAction* m_windowListStart = nullptr;
    std::array<QAction*, 4> m_layoutItems{};
};

// The "nothing" box of commands without a function.
void ShowNothingBox();
