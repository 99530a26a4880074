#pragma once

#include <QString>
#include <QWidget>

class PageView;
class QToolBar;

// The finder's description of the chosen programme, sector or file: the help database's page
// for it, with a toolbar to save, print or preview the page.
class DescriptionPane : public QWidget {
    Q_OBJECT
  public:
    explicit DescriptionPane(QWidget* parent = nullptr);

    // Shows the page of a node's key ("VL31", a file's short name, or "folder\name"); nothing
    // for an empty key or without the help database.
    void ShowFileDescription(const QString& id);
    QString page() const;
    PageView* wbFileDesc() const { return m_wbFileDesc; }

  private:
    void tbFileDesc_ButtonClick(const QString& key);

    QToolBar* m_tbFileDesc;
    PageView* m_wbFileDesc;
};
