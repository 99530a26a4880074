#pragma once

#include <QHeaderView>

namespace ui {

// The column headings of a grid pane: each caption centred and wrapped onto as many lines as
// its column's width needs (a word wider than the column is broken), the heading row as tall
// as the longest caption. A plain header would show a caption on one line, cut at both ends.
class GridHeader : public QHeaderView {
    Q_OBJECT
  public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The text flags a caption of this width is drawn with.
    static int captionFlags(const QFontMetrics& metrics, const QString& caption, int width);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    bool event(QEvent* event) override;

  private:
    QString caption(int logicalIndex) const;
    int margin() const;
    // The heading row's height follows the captions at their current widths.
    void relayout();
};

}  // namespace ui
