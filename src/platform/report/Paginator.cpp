#include "platform/report/Paginator.h"

#include <QRegularExpression>

namespace report {

namespace {

constexpr double kMargin = 36;
constexpr double kLetterWidth = 612, kLetterHeight = 792;
constexpr int kTitleSize = 14, kHeaderSize = 10, kGroupSize = 9, kTextSize = 8;
constexpr double kGap = 4;      // between columns
constexpr double kPadding = 2;  // below each row
constexpr double kFooter = 24;  // footer band at the page's foot

}  // namespace

Paginator::Paginator(const ReportDesign& design, std::shared_ptr<const ReportData> data)
    : m_design(design), m_data(std::move(data)) {
    m_model.size = design.landscape ? QSizeF(kLetterHeight, kLetterWidth)
                                    : QSizeF(kLetterWidth, kLetterHeight);
    const double usable = m_model.size.width() - 2 * kMargin;
    // A column is at least as wide as the longest word of its heading, so no heading is cut.
    const QFontMetricsF headingMetrics(ItemFont(kTextSize, true));
    std::vector<double> widths;
    double total = 0;
    for (const Column& column : design.columns) {
        m_columnFields.push_back(m_data->field(column.field));
        double width = column.width;
        for (const QString& word :
             column.heading.split(QRegularExpression(QStringLiteral("\\s+")))) {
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
    m_bottom = m_model.size.height() - kMargin - kFooter;
}

double Paginator::textHeight(const QString& text, double width, int size, bool bold,
                             bool wrap) const {
    const int key = size * 2 + (bold ? 1 : 0);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) {
        it = m_metrics.emplace(key, QFontMetricsF(ItemFont(size, bold))).first;
    }
    const QFontMetricsF& metrics = it->second;
    if (!wrap || text.isEmpty()) {
        return metrics.height();
    }
    return metrics.height() *
           double(std::max<qsizetype>(1, WrapLines(text, metrics, width).size()));
}

void Paginator::addText(const QRectF& rect, const QString& text, Align align, int size, bool bold,
                        bool wrap) {
    PageItem item;
    item.rect = rect;
    item.text = text;
    item.align = align;
    item.size = size;
    item.bold = bold;
    item.wrap = wrap;
    m_model.pages.back().items.push_back(std::move(item));
}

void Paginator::addRule(double y) {
    PageItem rule;
    rule.kind = PageItem::Kind::Rule;
    rule.rect = QRectF(kMargin, y, m_model.size.width() - 2 * kMargin, 0);
    m_model.pages.back().items.push_back(std::move(rule));
}

void Paginator::startPage() {
    m_model.pages.emplace_back();
    m_itemsOnPage = 0;
    const double width = m_model.size.width() - 2 * kMargin;
    m_y = kMargin;
    const Record none(size_t(m_data->fields.size()));
    const Record& first = m_data->rows.empty() ? none : m_data->rows.front();
    if (!m_design.title.isEmpty()) {
        const QString title = FillReferences(m_design.title, *m_data, first);
        const double h = textHeight(title, width, kTitleSize, true, true);
        addText(QRectF(kMargin, m_y, width, h), title, Align::Center, kTitleSize, true, true);
        m_y += h + kGap;
    }
    for (const QString& line : m_design.headerLines) {
        const QString text = FillReferences(line, *m_data, first);
        const double h = textHeight(text, width, kHeaderSize, false, true);
        addText(QRectF(kMargin, m_y, width, h), text, Align::Center, kHeaderSize, false, true);
        m_y += h;
    }
    m_y += kGap * 2;
    double headings = 0;
    for (size_t i = 0; i < m_design.columns.size(); ++i) {
        headings = std::max(
            headings, textHeight(m_design.columns[i].heading, m_width[i], kTextSize, true, true));
    }
    for (size_t i = 0; i < m_design.columns.size(); ++i) {
        const Column& column = m_design.columns[i];
        // Headings sit on the rule under them, as over a column of figures.
        const double h = textHeight(column.heading, m_width[i], kTextSize, true, true);
        addText(QRectF(m_left[i], m_y + headings - h, m_width[i], h), column.heading, column.align,
                kTextSize, true, true);
    }
    m_y += headings + kPadding;
    addRule(m_y);
    m_y += kGap;
}

void Paginator::finishPage() {
    const double y = m_model.size.height() - kMargin - kFooter + kGap * 2;
    addRule(y);
    const double width = m_model.size.width() - 2 * kMargin;
    const double h = textHeight(QString(), width, kTextSize, false, false);
    if (!m_design.footer.isEmpty()) {
        addText(QRectF(kMargin, y + kGap, width / 2, h), m_design.footer, Align::Left, kTextSize,
                false);
    }
    // The page number's text is completed by finish().
    addText(QRectF(kMargin + width / 2, y + kGap, width / 2, h),
            QStringLiteral("Page %1").arg(m_model.pages.size()), Align::Right, kTextSize, false);
}

void Paginator::addGroup(const QString& text, bool starts) {
    const double width = m_model.size.width() - 2 * kMargin;
    const double h = textHeight(text, width, kGroupSize, true, true);
    addText(QRectF(kMargin, m_y + kGap, width, h), text, Align::Left, kGroupSize, true, true);
    m_y += h + kGap + kPadding;
    if (starts) {
        m_model.groups.push_back({text, int(m_model.pages.size()) - 1});
    }
}

bool Paginator::step(qint64 rows) {
    if (m_done) {
        return true;
    }
    if (m_model.pages.empty()) {
        startPage();
    }
    const auto& all = m_data->rows;
    const qint64 end = m_next + std::min<qint64>(qint64(all.size()) - m_next, rows);
    for (; m_next < end; ++m_next) {
        const Record& row = all[size_t(m_next)];
        double height = 0;
        std::vector<QString> texts;
        for (size_t i = 0; i < m_columnFields.size(); ++i) {
            texts.push_back(ReportData::text(row, m_columnFields[i]));
            height = std::max(height, textHeight(texts.back(), m_width[i], kTextSize, false,
                                                 m_design.columns[i].wrap));
        }
        QString groupText;
        double groupHeight = 0;
        const bool newGroup =
            m_groupField >= 0 &&
            (m_firstGroup ||
             ReportData::text(row, m_groupField).compare(m_group, Qt::CaseInsensitive) != 0);
        if (newGroup) {
            groupText = FillReferences(m_design.groupLine, *m_data, row);
            groupHeight =
                textHeight(groupText, m_model.size.width() - 2 * kMargin, kGroupSize, true, true) +
                kGap + kPadding;
        }
        // A group heading never stays alone at the foot of a page; a row taller than a page
        // goes on a page of its own and is cut there.
        if (m_y + groupHeight + height > m_bottom && m_itemsOnPage > 0) {
            finishPage();
            startPage();
            if (!newGroup && m_groupField >= 0) {
                addGroup(m_groupText, false);  // the group goes on: its heading again
            }
        }
        if (newGroup) {
            m_group = ReportData::text(row, m_groupField);
            m_firstGroup = false;
            m_groupText = groupText;
            addGroup(groupText, true);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            addText(QRectF(m_left[i], m_y, m_width[i], height), texts[i], m_design.columns[i].align,
                    kTextSize, false, m_design.columns[i].wrap);
        }
        m_y += height + kPadding;
        ++m_itemsOnPage;
    }
    if (m_next >= qint64(all.size())) {
        finish();
    }
    return m_done;
}

void Paginator::finish() {
    finishPage();
    const qsizetype count = qsizetype(m_model.pages.size());
    for (Page& page : m_model.pages) {
        page.items.back().text += QStringLiteral(" of %1").arg(count);
    }
    m_done = true;
}

}  // namespace report
