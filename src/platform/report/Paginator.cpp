/*
 * Paginates in two passes. step walks the rows, measuring heights, and records only where each
 * page begins: its first row and any group carried over from the page before, plus the group
 * headings. page rebuilds a single page on demand, re-measuring the same rows with the same
 * helpers so the positions agree with what step planned. The constructor fixes column positions
 * and the header height once; addHeader and addGroup with a null page only measure. Use is:
 * construct, call step until it returns true, and ask for page(i) with i below pageCount() at any
 * time.
 */
#include "platform/report/Paginator.h"

#include <QRegularExpression>

namespace report {

namespace {

// A half-inch margin on letter paper (8.5 × 11 inches at 72 points).
constexpr double kMargin = 36;
constexpr double kLetterWidth = 612, kLetterHeight = 792;
constexpr int kTitleSize = 14, kHeaderSize = 10, kGroupSize = 9, kTextSize = 8;
constexpr double kGap = 4;      // between columns
constexpr double kPadding = 2;  // below each row
constexpr double kFooter = 24;  // footer band at the page's foot

}  // namespace

Paginator::Paginator(const ReportDesign& design, std::shared_ptr<const ReportData> data)
    : m_design(design), m_data(std::move(data)), m_size(pageSizeOf(design)) {
    const double usable = m_size.width() - 2 * kMargin;
    // A column is at least as wide as the longest word of its heading, so no heading is cut.
    const QFontMetricsF headingMetrics(ItemFont(kTextSize, true));
    std::vector<double> widths;
    double total = 0;
    for (const Column& column : design.columns) {
        m_columnFields.push_back(m_data->field(column.field));
        double width = column.width;
        for (const QString& word :
             column.heading.split(QRegularExpression(QStringLiteral("\\s+")))) {
            // The extra point of slack keeps a word measured exactly at the width from being
            // broken.
            width = std::max(width, headingMetrics.horizontalAdvance(word) + 1);
        }
        widths.push_back(width);
        total += width + kGap;
    }
    // Columns wider than the page together shrink in proportion.
    const double scale = total > usable ? usable / total : 1.0;
    double x = kMargin;
    for (const double width : widths) {
        m_left.push_back(x);
        m_width.push_back(width * scale);
        x += (width + kGap) * scale;
    }
    if (!design.groupField.isEmpty()) {
        m_groupField = m_data->field(design.groupField);
    }
    // Rows must stay above the footer band.
    m_bottom = m_size.height() - kMargin - kFooter;
    // A measuring-only pass gives where rows begin on every page; it needs m_width, so it must
    // come after the column loop.
    m_top = addHeader(nullptr);
}

QSizeF Paginator::pageSizeOf(const ReportDesign& design) {
    return design.landscape ? QSizeF(kLetterHeight, kLetterWidth)
                            : QSizeF(kLetterWidth, kLetterHeight);
}

double Paginator::textHeight(const QString& text, double width, int size, bool bold,
                             bool wrap) const {
    // The key is distinct per size and weight: 8 bold gives 17, and 9 regular gives 18.
    const int key = size * 2 + (bold ? 1 : 0);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) {
        it = m_metrics.emplace(key, QFontMetricsF(ItemFont(size, bold))).first;
    }
    const QFontMetricsF& metrics = it->second;
    // Unwrapped and empty texts take exactly one line.
    if (!wrap || text.isEmpty()) {
        return metrics.height();
    }
    return metrics.height() *
           double(std::max<qsizetype>(1, WrapLines(text, metrics, width).size()));
}

void Paginator::addText(Page& page, const QRectF& rect, const QString& text, Align align, int size,
                        bool bold, bool wrap) const {
    PageItem item;
    item.rect = rect;
    item.text = text;
    item.align = align;
    item.size = size;
    item.bold = bold;
    item.wrap = wrap;
    page.items.push_back(std::move(item));
}

void Paginator::addRule(Page& page, double y) const {
    PageItem rule;
    rule.kind = PageItem::Kind::Rule;
    rule.rect = QRectF(kMargin, y, m_size.width() - 2 * kMargin, 0);
    page.items.push_back(std::move(rule));
}

double Paginator::addHeader(Page* page) const {
    const double width = m_size.width() - 2 * kMargin;
    double y = kMargin;
    // The title and header lines are filled from the first row, or from -1 when there are no rows.
    const qint64 first = m_data->rowCount() > 0 ? 0 : -1;
    if (!m_design.title.isEmpty()) {
        const QString title = FillReferences(m_design.title, *m_data, first);
        const double h = textHeight(title, width, kTitleSize, true, true);
        if (page) {
            addText(*page, QRectF(kMargin, y, width, h), title, Align::Center, kTitleSize, true,
                    true);
        }
        y += h + kGap;
    }
    for (const QString& line : m_design.headerLines) {
        const QString text = FillReferences(line, *m_data, first);
        const double h = textHeight(text, width, kHeaderSize, false, true);
        if (page) {
            addText(*page, QRectF(kMargin, y, width, h), text, Align::Center, kHeaderSize, false,
                    true);
        }
        y += h;
    }
    y += kGap * 2;
    double headings = 0;
    for (size_t i = 0; i < m_design.columns.size(); ++i) {
        // The tallest heading sets the height of the heading band.
        headings = std::max(
            headings, textHeight(m_design.columns[i].heading, m_width[i], kTextSize, true, true));
    }
    if (page) {
        for (size_t i = 0; i < m_design.columns.size(); ++i) {
            const Column& column = m_design.columns[i];
            // Headings sit on the rule under them, as over a column of figures.
            const double h = textHeight(column.heading, m_width[i], kTextSize, true, true);
            // Shorter headings are pushed down so that every heading ends on the rule.
            addText(*page, QRectF(m_left[i], y + headings - h, m_width[i], h), column.heading,
                    column.align, kTextSize, true, true);
        }
    }
    y += headings + kPadding;
    if (page) {
        addRule(*page, y);
    }
    // Rows begin kGap below the rule; the constructor keeps this value as m_top.
    return y + kGap;
}

void Paginator::addFooter(Page& page, int index) const {
    // The footer rule sits 8 points below m_bottom.
    const double y = m_size.height() - kMargin - kFooter + kGap * 2;
    addRule(page, y);
    const double width = m_size.width() - 2 * kMargin;
    const double h = textHeight(QString(), width, kTextSize, false, false);
    if (!m_design.footer.isEmpty()) {
        addText(page, QRectF(kMargin, y + kGap, width / 2, h), m_design.footer, Align::Left,
                kTextSize, false);
    }
    // "of m" appears only once step is done, since pageCount() grows while rows are being placed.
    const QString number = m_done ? QStringLiteral("Page %1 of %2").arg(index + 1).arg(pageCount())
                                  : QStringLiteral("Page %1").arg(index + 1);
    addText(page, QRectF(kMargin + width / 2, y + kGap, width / 2, h), number, Align::Right,
            kTextSize, false);
}

double Paginator::addGroup(Page* page, double y, const QString& text) const {
    const double width = m_size.width() - 2 * kMargin;
    const double h = textHeight(text, width, kGroupSize, true, true);
    if (page) {
        addText(*page, QRectF(kMargin, y + kGap, width, h), text, Align::Left, kGroupSize, true,
                true);
    }
    // The reserved space covers a gap above, the text, and padding below; the text itself is drawn
    // at y + kGap.
    return h + kGap + kPadding;
}

// The row height is its tallest cell. Texts are pushed in column order, which is how page() reads
// them.
double Paginator::rowHeight(qint64 row, std::vector<QString>* texts) const {
    double height = 0;
    for (size_t i = 0; i < m_columnFields.size(); ++i) {
        const QString text = m_data->text(row, m_columnFields[i]);
        height = std::max(height,
                          textHeight(text, m_width[i], kTextSize, false, m_design.columns[i].wrap));
        if (texts) {
            texts->push_back(text);
        }
    }
    return height;
}

bool Paginator::startsGroup(qint64 row) const {
    // A group starts at row 0, or when the group text differs from the previous row's without
    // regard to case: "smith" followed by "Smith" stays one group.
    return m_groupField >= 0 && (row == 0 || m_data->text(row, m_groupField)
                                                     .compare(m_data->text(row - 1, m_groupField),
                                                              Qt::CaseInsensitive) != 0);
}

QString Paginator::groupText(qint64 row) const {
    return FillReferences(m_design.groupLine, *m_data, row);
}

bool Paginator::step(qint64 rows) {
    if (m_done) {
        return true;
    }
    // The first call opens page 0 with no group carried over.
    if (m_starts.empty()) {
        m_starts.push_back({0, -1});
        m_y = m_top;
    }
    const qint64 count = m_data->rowCount();
    // rows is clamped to the rows left; zero or a negative count places nothing.
    const qint64 end = m_next + std::min<qint64>(count - m_next, rows);
    for (; m_next < end; ++m_next) {
        const double height = rowHeight(m_next, nullptr);
        const bool newGroup = startsGroup(m_next);
        QString heading;
        double headingHeight = 0;
        if (newGroup) {
            heading = groupText(m_next);
            headingHeight = addGroup(nullptr, 0, heading);
        }
        // A group heading never stays alone at the foot of a page; a row taller than a page
        // goes on a page of its own and is cut there.
        if (m_y + headingHeight + height > m_bottom && m_itemsOnPage > 0) {
            // Only a group that continues past the break is carried over. Its heading is reserved
            // at the top, and page() repeats it.
            const bool goesOn = !newGroup && m_groupField >= 0;
            m_starts.push_back({m_next, goesOn ? m_groupRow : -1});
            m_y = m_top + (goesOn ? m_groupHeight : 0);  // the group goes on: its heading again
            m_itemsOnPage = 0;
        }
        if (newGroup) {
            m_groupRow = m_next;
            m_groupHeight = headingHeight;
            // pageCount() - 1 is the page after any break just made.
            m_groups.push_back({heading, pageCount() - 1});
            m_y += headingHeight;
        }
        m_y += height + kPadding;
        ++m_itemsOnPage;
    }
    m_done = m_next >= count;
    return m_done;
}

Page Paginator::page(int index) const {
    Page page;
    // An index out of range gives an empty page.
    if (index < 0 || index >= pageCount()) {
        return page;
    }
    double y = addHeader(&page);
    const PageStart& start = m_starts[size_t(index)];
    if (start.groupRow >= 0) {
        y += addGroup(&page, y, groupText(start.groupRow));
    }
    // The page ends where the next page starts or, for the last page, at the rows placed so far.
    const qint64 end =
        size_t(index) + 1 < m_starts.size() ? m_starts[size_t(index) + 1].firstRow : m_next;
    std::vector<QString> texts;
    for (qint64 row = start.firstRow; row < end; ++row) {
        // A group beginning on this page's first row is drawn here; in that case start.groupRow is
        // -1, so its heading is not drawn twice.
        if (startsGroup(row)) {
            y += addGroup(&page, y, groupText(row));
        }
        texts.clear();
        const double height = rowHeight(row, &texts);
        for (size_t i = 0; i < texts.size(); ++i) {
            // Every cell gets the full row height so all cells of a row share a top.
            addText(page, QRectF(m_left[i], y, m_width[i], height), texts[i],
                    m_design.columns[i].align, kTextSize, false, m_design.columns[i].wrap);
        }
        y += height + kPadding;
    }
    addFooter(page, index);
    return page;
}

}  // namespace report
