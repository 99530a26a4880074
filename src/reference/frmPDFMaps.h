#pragma once

#include <QString>
#include <QWidget>

#include "core/WindowStatus.h"

class PageView;
class PdfPane;
class QSplitter;
class QToolBar;

namespace ui {
class OnDemandTree;
class TreeNode;
}  // namespace ui

// The reference maps: the geography picker tree on the left; for the area clicked, its PDF map
// above its HTML description on the right. One window for the program, a child window of the
// main window.
class frmPDFMaps : public QWidget, public WindowStatus {
    Q_OBJECT
  public:
    // Opens the window (creating it with its tree and first map) and brings it to the front.
    static void showWindow();
    // The open window, or null.
    static frmPDFMaps* instance();

    // Shows the map and the description of one area; an id without a geography record shows
    // the blank map and the description's not-found page. With stripLast, geoId loses its last
    // character first.
    void ChangeMap(QString& geoId, bool stripLast);
    // What each activation does: the root's first child is opened, selected and shown.
    void Form_Activate();
    void ssDispGeo_NodeClick(ui::TreeNode* node);

    ui::OnDemandTree* tree() const { return m_ssDispGeo; }
    PdfPane* mapView() const { return m_wbPDFMaps; }
    PageView* description() const { return m_wbFileDesc; }

    // While active: the path of the map last looked for, or the maps folder before any.
    QString statusLineText() const override { return m_mapPath; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    frmPDFMaps();
    void Form_Load();
    void fitPanes();

    QToolBar* m_tbPDFMaps;
    QSplitter* m_sssPDFMap;
    ui::OnDemandTree* m_ssDispGeo;
    QSplitter* m_sssFileDesc;
    PdfPane* m_wbPDFMaps;
    PageView* m_wbFileDesc;
    QString m_mapPath;
};
