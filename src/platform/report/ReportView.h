#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/output/OutputPipeline.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportData.h"

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPrinter;
class QScrollArea;
class QSplitter;
class QTimer;
class QTreeWidget;

// The report viewer: a toolbar (first, previous, next and last page, "Page n of m", zoom,
// print, preview, export to PDF, the group tree's button), the group tree and the page.
// A click on a text of the page emits objectClicked with the text as the report holds it.
// By keys: Tab reaches every control of the toolbar (Space presses it) and the page, which has
// the keys first; Ctrl+PageDown, Ctrl+PageUp, Ctrl+Home and Ctrl+End go to the next, previous,
// first and last page, and PageDown at a page's foot goes on to the next one (PageUp at its top
// back to the foot of the one before).
namespace report {

class Paginator;
class PageWidget;

class ReportView : public QWidget {
    Q_OBJECT
  public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Checks the design and takes the rows of this moment (one read transaction per file), so
    // a later rebuild of its tables does not change what the view shows. The rows are read in
    // the background and the pages laid out in slices while the window goes on working. Errors
    // known before the first row (a missing file or table or field, a bad selection formula)
    // are thrown as AppError and leave the view as it was; a failure while reading goes to
    // the error reporter.
    void setReport(const ReportDesign& design);
    const ReportDesign& design() const { return m_design; }
    qint64 rowCount() const;

    // Pages found so far; every page once isComplete(). A page's texts are made when it is
    // shown (the view keeps the last few), so a report of any length holds little memory.
    int pageCount() const;
    const Page& page(int index) const;  // 0-based; an empty page beyond the count
    QSizeF pageSize() const;
    const std::vector<GroupStart>& groups() const;
    bool isComplete() const;
    void completePages();               // waits for the rows and lays out the rest now
    QString pageText(int index) const;  // 0-based; empty for a page not laid out

    int currentPage() const { return m_page; }  // 0-based
    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // Percent. Until a zoom is chosen (setZoom, the zoom box) the page is shown at the zoom
    // that shows its whole width, 100 at most, whatever the window's width.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);

    // The text under a point of a page (points from its top left); what a click there sends.
    std::optional<QString> textAt(int page, QPointF point) const;
    void clickAt(int page, QPointF point);

    // Writes every page to a PDF file (a program or host path) under a temporary name that
    // replaces the file only when complete; AppError on failure.
    void exportPdf(const QString& path);
    // The same with the output pipeline's progress and stop; a stopped export leaves the
    // earlier file.
    void exportPdf(const QString& path, output::OutputOptions options);
    void printTo(QPrinter& printer);
    // Asks the printer check (when set) and the print dialog, then prints; false when nothing
    // was printed.
    bool print();
    void preview();
    // The printer check run before the print dialog; false ends the print.
    void setPrinterCheck(std::function<bool()> check) { m_printerCheck = std::move(check); }
    // Shows the error of a toolbar command (called inside the catch); by default a message
    // box with the error's description.
    void setErrorReporter(std::function<void()> report) { m_errorReporter = std::move(report); }

    // Display settings: the group tree beside the page, and the toolbar button that shows or
    // hides it.
    void setGroupTreeVisible(bool visible);
    bool groupTreeVisible() const;
    void setGroupTreeButtonVisible(bool visible);
    bool groupTreeButtonVisible() const;

  signals:
    void objectClicked(const QString& text);
    // Pages were added; complete once the last is laid out.
    void pagesChanged(int count, bool complete);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool paintAll(QPrinter& printer, const std::function<bool(int)>& progress);
    struct Reading;
    void rowsRead(int generation);
    void showRows(std::shared_ptr<const ReportData> data);
    void paginateSlice();
    void pagesPlaced(int before);
    PageSource pageSource() const;
    void updateControls();
    int widthZoom() const;
    void applyZoom(int percent);
    bool turnPage(const QKeyEvent& key);
    void updateGroups();
    void exportCommand();
    void guarded(const std::function<void()>& command);

    ReportDesign m_design;
    std::shared_ptr<const ReportData> m_data;
    std::unique_ptr<Paginator> m_paginator;
    std::unique_ptr<Reading> m_reading;  // while the rows are read
    int m_generation = 0;                // of the latest read: earlier ones are dropped
    bool m_groupTreeWanted = false;      // shown when the report has groups
    int m_page = 0;
    int m_zoom = 100;
    bool m_fitWidth = true;  // the zoom follows the page's width until one is chosen
    size_t m_groupsShown = 0;
    bool m_showLast = false;  // go to the last page once it is laid out
    std::function<bool()> m_printerCheck;
    std::function<void()> m_errorReporter;

    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_groupButton = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_groupTree = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageWidget* m_pageWidget = nullptr;
    QTimer* m_timer = nullptr;
    mutable std::map<int, Page> m_shown;  // pages made lately, by index
};

}  // namespace report
