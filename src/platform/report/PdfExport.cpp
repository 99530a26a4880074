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
    PageWalk(const PageModel& pages, const QString& title) : m_pages(pages), m_title(title) {}

    output::OutputTable table() const override { return {m_title, {{QStringLiteral("page")}}}; }
    qint64 rowCount() const override { return qint64(m_pages.pages.size()); }
    bool walk(const Visitor& visit) override {
        for (size_t i = 0; i < m_pages.pages.size(); ++i) {
            if (!visit({QVariant(qint64(i))})) {
                return false;
            }
        }
        return true;
    }

  private:
    const PageModel& m_pages;
    QString m_title;
};

class PdfPageWriter : public output::RowWriter {
  public:
    explicit PdfPageWriter(const PageModel& pages) : m_pages(pages) {}

    void begin(QIODevice& out, const output::OutputTable& table) override {
        m_writer = std::make_unique<QPdfWriter>(&out);
        m_writer->setTitle(table.title);
        m_writer->setCreator(QStringLiteral("Tarvo02"));
        m_writer->setPageSize(QPageSize(m_pages.size, QPageSize::Point));
        m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
        // One device unit a point: text goes out unscaled, so readers extract it as words.
        m_writer->setResolution(72);
        m_painter = std::make_unique<QPainter>(m_writer.get());
    }

    void row(QIODevice&, const output::OutputRow& cells) override {
        if (m_started) {
            m_writer->newPage();
        }
        m_started = true;
        PaintPage(*m_painter, m_pages.pages[size_t(cells.front().toLongLong())]);
    }

    void end(QIODevice&) override {
        m_painter->end();
        m_painter.reset();
        m_writer.reset();
    }

  private:
    const PageModel& m_pages;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    bool m_started = false;
};

}  // namespace

output::OutputResult WritePdf(const PageModel& pages, const QString& title, const QString& hostPath,
                              const output::OutputOptions& options) {
    PageWalk walk(pages, title);
    PdfPageWriter writer(pages);
    return output::writeRows(hostPath, walk, writer, options);
}

}  // namespace report
