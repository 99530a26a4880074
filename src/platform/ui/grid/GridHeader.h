#pragma once

#include <QHash>
#include <QHeaderView>

#include <utility>

namespace ui {

// The column headings of a grid pane: each caption centred and wrapped between its words onto
// as many lines as its column's width needs, the heading row as tall as the longest caption.
// A column is laid out at least as wide as its caption's widest word; only one the user drags
// narrower breaks a word. A plain header would show a caption on one line, cut at both ends.
class GridHeader : public QHeaderView {
    Q_OBJECT
  public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The text flags a caption of this width is drawn with.
    static int captionFlags(const QFontMetrics& metrics, const QString& caption, int width);
    // The widest word of a caption in these metrics.
    static int widestWord(const QFontMetrics& metrics, const QString& caption);
    // The least width of a column for its caption: the widest word within the margins.
    int captionWidth(int logicalIndex) const;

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

    // Section sizes already measured, by caption and section width; forgotten when the font
    // or the style changes.
    static constexpr qsizetype MaxKnownSizes = 4096;
    mutable QHash<std::pair<QString, int>, QSize> m_sizes;
};

}  // namespace ui
