/*
 * Adapts page painting to the row-oriented output pipeline. PageWalk presents the page indices
 * 0..count-1 as a one-column table. PdfPageWriter turns each row back into a page index, asks the
 * PageSource for that page and paints it onto a QPdfWriter. begin must run before any row and end
 * after the last, because begin creates the writer and painter that row uses and end finishes and
 * drops them. WritePdf pairs the two and hands them to output::writeRows with the caller's
 * options.
 */
#include "platform/report/PdfExport.h"

#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "platform/output/RowWalk.h"
#include "platform/output/RowWriter.h"

namespace report {

namespace {

class PageWalk : public output::RowWalk {
  public:
    PageWalk(int count, const QString& title) : m_count(count), m_title(title) {}

    output::OutputTable table() const override { return {m_title, {{QStringLiteral("page")}}}; }
    qint64 rowCount() const override { return m_count; }
    // Rows are visited in page order. A visitor returning false ends the walk at once and walk
    // returns false, so the later pages are never visited.
    bool walk(const Visitor& visit) override {
        for (int i = 0; i < m_count; ++i) {
            if (!visit({QVariant(qint64(i))})) {
                return false;
            }
        }
        return true;
    }

  private:
    int m_count;
    QString m_title;
};

class PdfPageWriter : public output::RowWriter {
  public:
    // Only a reference to `pages` is kept, so the PageSource must outlive the writer. In WritePdf
    // both live for the same call.
    PdfPageWriter(QSizeF size, const PageSource& pages) : m_size(size), m_pages(pages) {}

    void begin(QIODevice& out, const output::OutputTable& table) override {
        m_writer = std::make_unique<QPdfWriter>(&out);
        m_writer->setTitle(table.title);
        m_writer->setCreator(QStringLiteral("Tarvo02"));
        m_writer->setPageSize(QPageSize(m_size, QPageSize::Point));
        m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
        // One device unit a point: text goes out unscaled, so readers extract it as words.
        m_writer->setResolution(72);
        // The page size, margins and resolution are set before the painter opens the writer, so
        // the first page already has them.
        m_painter = std::make_unique<QPainter>(m_writer.get());
    }

    void row(QIODevice&, const output::OutputRow& cells) override {
        // The first row paints on the page the painter opened with, and each later row first
        // starts a new page. Rows 0, 1 and 2 thus give exactly three pages, with no blank leading
        // page.
        if (m_started) {
            m_writer->newPage();
        }
        m_started = true;
        // The single cell holds the page index that PageWalk stored as a qint64.
        PaintPage(*m_painter, m_pages(int(cells.front().toLongLong())));
    }

    void end(QIODevice&) override {
        // The painter is ended and dropped before the writer it paints on is destroyed.
        m_painter->end();
        m_painter.reset();
        m_writer.reset();
    }

  private:
    QSizeF m_size;
    const PageSource& m_pages;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    bool m_started = false;
};

}  // namespace

output::OutputResult WritePdf(int count, QSizeF size, const PageSource& pages, const QString& title,
                              const QString& hostPath, const output::OutputOptions& options) {
    PageWalk walk(count, title);
    PdfPageWriter writer(size, pages);
    return output::writeRows(hostPath, walk, writer, options);
}

}  // namespace report
