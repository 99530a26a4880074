#pragma once

#include <QWidget>

class QLabel;
class QTextEdit;

// A reference-map window: the area's description text, its map picture and its title.
// ShowGeoMap fills the one instance; no menu opens it.
class frmDispMap : public QWidget {
    Q_OBJECT
  public:
    explicit frmDispMap(QWidget* parent = nullptr);

    // The one instance, made on first use; null after it was closed until asked again.
    static frmDispMap* instance();

    QTextEdit* rtbText() const { return m_rtbText; }
    QLabel* imgMap() const { return m_imgMap; }

  private:
    QTextEdit* m_rtbText;
    QLabel* m_imgMap;
};
