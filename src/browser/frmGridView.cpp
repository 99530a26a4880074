#include "browser/frmGridView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "browser/CellTexts.h"
#include "browser/ComputedColumn.h"
#include "browser/GridColumnLoop.h"
#include "browser/frmAvail.h"
#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/FinderCriteria.h"
#include "core/FormFont.h"
#include "core/GridRecordsets.h"
#include "core/HashMod.h"
#include "core/HeadCols.h"
#include "core/HelpIDs.h"
#include "core/InitGridColumns.h"
#include "core/LoadedWindows.h"
#include "core/OpenDataFile.h"
#include "core/Shell.h"
#include "core/SymbolArrays.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/BackgroundCount.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/NumberFormat.h"
#include "platform/ui/tree/OnDemandTree.h"

namespace {

const QString kDataItemByValue = QStringLiteral("Data item by Value");

void setProgress(int value) {
    if (Shell* main = shell()) {
        main->setProgress(value);
    }
}

void setRowStatusPanel(const QString& text) {
    if (Shell* main = shell()) {
        main->showRecordsText(text);
    }
}

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// Fixed filter slots of the geography and industry fields.
struct FixedSlot {
    const char* field;
    int slot;
    const char* table;
};
constexpr FixedSlot kFixedSlots[] = {
    {"GEOTYPE", 1, "DD_VALIDVAL"},
    {"GEOID", 2, "DD_GEOREF"},
    {"GEO_ID", 2, "DD_GEOREF"},
    {"NAICS2002", 3, "DD_NAICS2002"},
};

}  // namespace

frmGridView::frmGridView(QWidget* parent)
    : QWidget(parent),
      m_tbGridView(new QToolBar(this)),
      m_sssDataView(new QSplitter(Qt::Horizontal, this)),
      m_lblHeader(new QLabel(QStringLiteral("Row Filter(s)"))),
      m_cboCategory(new QComboBox),
      m_ssGridTree(new ui::OnDemandTree),
      m_sscmdReset(new QPushButton(QStringLiteral("&Reset All Lists"))),
      m_lstShop(new QListWidget),
      m_cmdArrow(new QPushButton),
      m_grid(new ui::DataGrid) {
    setObjectName(QStringLiteral("frmGridView"));
    setWindowTitle(QStringLiteral("GridView"));
    setProperty("Tag", QStringLiteral("GRID"));
    m_tbGridView->setObjectName(QStringLiteral("tbGridView"));
    m_sssDataView->setObjectName(QStringLiteral("sssDataView"));
    m_lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_lblHeader->setAlignment(Qt::AlignCenter);
    QFont headerFont = m_lblHeader->font();
    headerFont.setPointSize(12);
    headerFont.setBold(true);
    m_lblHeader->setFont(headerFont);
    m_cboCategory->setObjectName(QStringLiteral("cboCategory"));
    m_cboCategory->setEditable(false);
    m_ssGridTree->setObjectName(QStringLiteral("ssGridTree"));
    m_sscmdReset->setObjectName(QStringLiteral("sscmdReset"));
    m_lstShop->setObjectName(QStringLiteral("lstShop"));
    m_cmdArrow->setObjectName(QStringLiteral("cmdArrow"));
    m_cmdArrow->hide();
    m_grid->setObjectName(QStringLiteral("TDBGGridView"));

    auto* pane = new QWidget;
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(m_lblHeader);
    paneLayout->addWidget(m_cboCategory);
    paneLayout->addWidget(m_ssGridTree, 1);
    paneLayout->addWidget(m_sscmdReset);
    paneLayout->addWidget(m_lstShop);
    paneLayout->addWidget(m_cmdArrow);
    m_sssDataView->addWidget(pane);
    m_sssDataView->addWidget(m_grid);
    m_sssDataView->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tbGridView);
    layout->addWidget(m_sssDataView, 1);

    ui::GridEvents& events = m_grid->events();
    events.unboundColumnFetch = [this](ui::Bookmark bookmark, int column, QVariant& value) {
        unboundColumnFetch(bookmark, column, value);
    };
    events.formatText = [this](int column, QString& value, ui::Bookmark) {
        formatText(column, value);
    };
    events.fetchCellStyle = [this](ui::Bookmark bookmark, int column, ui::CellStyle& style) {
        fetchCellStyle(bookmark, column, style);
    };
    events.fetchCellTips = [this](int column, qint64 row, QString& tip) {
        fetchCellTips(column, row, tip);
    };
    events.fetchScrollTips = [this](int column, ui::Bookmark bookmark, ui::ScrollTipBar bar,
                                    QString& tip, ui::CellStyle& style) {
        fetchScrollTips(column, bookmark, bar, tip, style);
    };
    m_grid->setScrollTips(true);
    connect(m_grid, &ui::DataGrid::rowColChanged, this, &frmGridView::showRowStatus);
}

frmGridView::~frmGridView() {
    // The grid's row source refers to the recordset: unbind before it goes.
    m_grid->setDataSource(static_cast<ui::GridRowSource*>(nullptr));
}

QString frmGridView::getSQLString(const QString& GeoNum, const QString& NaicsNum,
                                  const QString& /*FldItem*/, const QString& /*YearNum*/) const {
    QString condition;
    if (!GeoNum.isEmpty()) {
        condition = QStringLiteral(" where geo_id = ") + db::quote(GeoNum);
    }
    if (NaicsNum.isEmpty()) {
        return condition;
    }
    const QString joiner =
        condition.isEmpty() ? QStringLiteral(" where ") : condition + QStringLiteral(" and ");
    const QString naicsField = finderCriteria().NaicsFldName;
    const QString field = m_cnTable.isOpen() ? m_cnTable.checkedField(m_currentTblName, naicsField)
                                             : db::quoteIdentifier(naicsField);
    if (!NaicsNum.endsWith(QLatin1Char('#'))) {
        return joiner + field + QStringLiteral(" = ") + db::quote(NaicsNum);
    }
    if (NaicsNum == QLatin1String("##")) {
        return joiner + QStringLiteral("((%1 like '##-*') or (%1 like '##') or (%1 like '## *'))")
                            .arg(field);
    }
    return joiner + field + QStringLiteral(" like ") + db::quote(NaicsNum);
}

void frmGridView::Form_Load() {
    try {
        loadTable();
    } catch (...) {
        ShowError();
        ui::restorePointer();
    }
}

void frmGridView::loadTable() {
    ui::setBusyPointer();
    setProgress(1);
    SetFormHelpIDs(this, QStringLiteral("CSH_DATA_TABLE_WINDOW"));

    if (!OpenDataFile(folders().gCurrentFile, m_cnTable)) {
        m_cancelled = true;
        ui::restorePointer();
        return;
    }
    m_currentTblName = folders().gCurrentShortName;
    const QString table = m_cnTable.checkedTable(m_currentTblName);

    const FinderCriteria& finder = finderCriteria();
    const QString condition = getSQLString(finder.GeoCode, finder.IndCode);
    if (!finder.GeoCode.isEmpty()) {
        m_lstShop->addItem(finder.GeoCodeLabel);
    }
    if (!finder.IndCode.isEmpty()) {
        m_lstShop->addItem(finder.IndCodeLabel);
    }
    m_sqlString = QStringLiteral("select * from ") + table + condition;
    // The rows are counted in the background while they arrive; a query that brings no row at
    // all counts 0, which is all the no-data prompt needs to know.
    m_rsTable = std::make_unique<db::Recordset>();
    openRows(condition);

    if (m_maxRow == QLatin1String("0")) {
        frmAvail& prompt = frmAvail::load();
        prompt.cmdView()->setEnabled(true);
        const Shell* main = shell();
        frmAvail::setPubSer(main ? main->PubSer() : QString());
        frmAvail::setMsgText(
            QStringLiteral("No records found with current selection criteria.\nWould you like "
                           "to view all records?"));
        prompt.showModal();
        if (frmAvail::Cancelled()) {
            m_cancelled = true;
            ui::restorePointer();
            return;
        }
        m_sqlString = QStringLiteral("select * from ") + table;
        m_lstShop->clear();
        openRows(QString());
    }
    m_rsTableClone = m_rsTable->clone();
    SetStatus(QStringLiteral("Loading table..."), 1);
    ui::setBusyPointer();

    LoadTreeFlds();
    LoadFileFlags(*this, m_currentTblName);
    InitGridColumns(*m_grid, m_maxRow.toLong(), Program);  // 0 while counting, see onCounted
    ColumnLoopHooks hooks;
    hooks.addCategory = [this](const QString& heading) {
        m_cboCategory->addItem(heading);
        m_cboCategory->setCurrentIndex(0);
    };
    hooks.progress = setProgress;
    m_flagFields = BuildGridColumns(*m_grid, *m_rsTable, m_currentTblName, Sector, hooks);
    if (displayPrefs().FormatFlag != 0) {
        m_cboCategory->addItem(kDataItemByValue);
        m_cboCategory->setCurrentIndex(0);
    }
    m_grid->rebind();

    setProgress(96);
    SetStatus(QString());
    SetStatus(folders().gCurrentFile);
    ui::restorePointer();
}

// Opens rsTable on SQLString, bound to the grid, and starts counting the rows of `condition`.
void frmGridView::openRows(const QString& condition) {
    m_count.reset();
    m_maxRow.clear();
    std::unique_ptr<db::BackgroundCount> count =
        CountRowsInBackground(m_cnTable, m_currentTblName, condition);
    OpenGridRecordsetAsync(*m_grid, m_cnTable, *m_rsTable, m_sqlString);
    if (m_rsTable->fetchedCount() == 0 && !m_rsTable->isFetching()) {
        m_maxRow = QStringLiteral("0");  // the fetch ended without a row
        return;
    }
    connect(count.get(), &db::BackgroundCount::counted, this, &frmGridView::onCounted);
    connect(count.get(), &db::BackgroundCount::failed, this,
            [this](long number, const QString& description) {
                dropCount();
                ShowError(AppError(number, description));
            });
    m_count = std::move(count);
}

void frmGridView::dropCount() {
    // The count may be the sender of the signal being handled: it goes once that is over.
    if (m_count) {
        m_count.release()->deleteLater();
    }
}

void frmGridView::onCounted(qint64 count) {
    dropCount();
    m_maxRow = QString::number(count);
    if (count > kApproximateCountAbove) {
        m_grid->setApproximateCount(count);
    }
    if (isActiveGridWindow()) {
        showRowStatus();
    }
}

QString frmGridView::maxRowShown() const {
    return m_maxRow.isEmpty() ? QStringLiteral("…") : m_maxRow;  // "…" until the count is in
}

bool frmGridView::Counting() const {
    return m_count != nullptr;  // until the count is delivered or stopped
}

QString frmGridView::MaxRow() const {
    if (m_count) {
        try {
            const qint64 count = m_count->wait();
            const_cast<frmGridView*>(this)->onCounted(count);
        } catch (const AppError&) {
            // Reported by the failed() handler when the event loop delivers it.
        }
    }
    return m_maxRow;
}

void frmGridView::setStopRequested(bool stop) {
    m_stopRequested = stop;
    if (stop && m_count) {
        m_count->cancel();
        dropCount();
    }
}

bool frmGridView::isActiveGridWindow() const {
    const Shell* main = shell();
    if (!main) {
        return true;
    }
    const QMdiSubWindow* active = main->mdiArea()->currentSubWindow();
    return active && active->widget() == this;
}

void frmGridView::LoadTreeFlds() {
    ForEachRow(ddConnections().gConnDDCDQpxFileFld,
               QStringLiteral("select fldname,colhead,showrow from DD_CDQPXFILEFLD where "
                              "cshrtname = ") +
                   db::quote(m_currentTblName),
               [this, k = 3](const DictRow& catalogueRow) mutable {
                   const QString field =
                       TextOf(catalogueRow(QStringLiteral("fldname"))).trimmed().toUpper();
                   const bool catalogueShow =
                       catalogueRow(QStringLiteral("showrow")).toLongLong() != 0;
                   bool category = false;
                   QString stubTable;
                   FirstRow(ddConnections().gConnDDField,
                            QStringLiteral("select fldname,colhead,stubfile,showrow from DD_FIELD "
                                           "where fldname = ") +
                                db::quote(field),
                            [&](const DictRow& row) {
                                category = row(QStringLiteral("showrow")).toLongLong() != 0 ||
                                           catalogueShow;
                                stubTable = TextOf(row(QStringLiteral("stubfile"))).trimmed();
                            });
                   if (!category) {
                       return;
                   }
                   const QString title = lookups().gFieldHeadings.value(field);
                   for (const FixedSlot& fixed : kFixedSlots) {
                       if (field == QLatin1String(fixed.field)) {
                           strTreeFld[fixed.slot] = field;
                           strTreeTitle[fixed.slot] = title;
                           strTreeTable[fixed.slot] = QString::fromLatin1(fixed.table);
                           return;
                       }
                   }
                   ++k;
                   if (k >= 35) {
                       QApplication::beep();
                       SetStatus(
                           QStringLiteral("Too many fields have showrow checked!  Not all filter "
                                          "trees being generated"));
                       return;
                   }
                   strTreeFld[k] = field;
                   strTreeTitle[k] = title;
                   const qsizetype dot = stubTable.indexOf(QLatin1Char('.'));
                   strTreeTable[k] = dot < 0 ? stubTable : stubTable.left(dot);
               });
}

void frmGridView::Form_Activate() {
    if (m_cancelled) {
        setProgress(0);
        close();
        return;
    }
    SetPrefs(*m_grid, QStringLiteral("1"));
    SetGridButtons();
    setProgress(99);
    showRowStatus();
    setProgress(0);
}

void frmGridView::SetPrefs(ui::DataGrid& grid, const QString& /*HeadType*/) {
    try {
        const DisplayPrefs& prefs = displayPrefs();
        m_footNotes = 0;
        if (const Shell* main = shell()) {
            ApplyFormFont(this, main->GlobalFont());
        }
        grid.setAlternatingRows(prefs.GreenLineFlag != 0);
        grid.setGridLines(prefs.GridLineFlag != 0);
        grid.setCellTips(prefs.ToolTipsFlag == 1 ? ui::CellTipMode::Floating
                                                 : ui::CellTipMode::None);
        if (ui::GridColumn* rowNumbers = grid.findColumn(QStringLiteral("ROW #"))) {
            rowNumbers->setVisible(prefs.ShowRowFlag == 1);
            if (prefs.ShowRowFlag == 1) {
                grid.setLeftColumn(0);
            }
        }
        for (int i = 0; i < grid.columnCount(); ++i) {
            ui::GridColumn& column = grid.column(i);
            column.setMerge(prefs.MergeColFlag != 0 && m_rsTable &&
                            MergesDuplicates(column, *m_rsTable));
            column.setVerticalCentre(true);
        }
        grid.redraw();
    } catch (const AppError& error) {
        ShowError(error);
    }
}

void frmGridView::SetGridButtons() {
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        const QString field = m_grid->column(i).dataField();
        if (field == QLatin1String("NPC") || field == QLatin1String("MATFUEL")) {
            m_footNotes = -1;
        }
    }
    ui::restorePointer();
}

void frmGridView::showRowStatus() {
    try {
        if (m_rsTable && m_rsTable->isOpen()) {
            setRowStatusPanel(QString::number(m_rsTable->absolutePosition()) +
                              QStringLiteral(" of ") + maxRowShown());
        }
    } catch (const AppError&) {
    }
}

void frmGridView::closeEvent(QCloseEvent* event) {
    ui::setBusyPointer();
    m_count.reset();  // stops a count still running
    if (!m_cancelled) {
        m_grid->setDataSource(static_cast<ui::GridRowSource*>(nullptr));
        m_rsTableClone.reset();
        m_rsTable.reset();
    }
    setRowStatusPanel(QString());
    if (Shell* main = shell()) {
        if (LoadedWindows().size() <= 2) {
            main->setLauncherVisible(true);
        }
    }
    ui::restorePointer();
    event->accept();
}

void frmGridView::unboundColumnFetch(qint64 bookmark, int column, QVariant& value) {
    try {
        if (!m_rsTableClone) {
            return;
        }
        const ui::GridColumn& col = m_grid->column(column);
        db::Recordset& row = *m_rsTableClone;
        row.setBookmark(bookmark);
        if (col.caption().trimmed().toUpper() == QLatin1String("ROW #")) {
            value = row.absolutePosition();
            return;
        }
        if (const std::optional<ComputedFormula> formula = computedFormula(col)) {
            QString multiplier = formula->multiplier;
            value = NewColumn(TextOf(row.field(formula->left).value()),
                              TextOf(row.field(formula->right).value()), formula->op, multiplier);
            return;
        }
        const QString field = col.tag().toString();
        const auto known = m_flagFields.constFind(field.toUpper());
        const QString flagField =
            known != m_flagFields.cend() ? *known : lookups().gHeadCols.item(field)->FldFlag;
        const QString text = TextOf(row.field(field).value());
        QString flag;
        try {
            flag = flagField.isEmpty() ? QString() : TextOf(row.field(flagField).value());
        } catch (const AppError&) {
            // A flag field the table lacks qualifies nothing: the value stands as it is.
        }
        value = OverlayFlag(text, flag);
    } catch (const AppError&) {
        value = QVariant();
    }
}

void frmGridView::formatText(int column, QString& value) {
    try {
        const QString field = m_grid->column(column).dataField().toUpper();
        if (field == QLatin1String("GEO_ID")) {
            if (const std::optional<GeoRecClass> record = lookups().gGeoRecs.Item(value)) {
                value = record->ID_Title1;
            }
        } else if (field == QLatin1String("NAICS2002")) {
            value = lookups().gNaicsTitles.item(value);
        }
    } catch (const AppError&) {
    }
}

void frmGridView::fetchCellStyle(qint64 bookmark, int column, ui::CellStyle& style) {
    try {
        const QString text = m_grid->column(column).cellText(bookmark);
        if (text.contains(QLatin1Char('-')) || text.size() == 2) {
            style.foreground = kBlue;
            style.bold = true;
        }
        if (m_footNotes != 0 && column + 1 < m_grid->columnCount()) {
            const QString next = m_grid->column(column + 1).cellText(bookmark);
            if (next.endsWith(QLatin1Char('#')) || next.endsWith(QLatin1Char('$')) ||
                next.endsWith(QLatin1Char('@'))) {
                style.foreground = kRed;
                style.bold = true;
            }
        }
    } catch (const AppError&) {
    }
}

void frmGridView::fetchCellTips(int column, qint64 row, QString& tip) {
    if (column < 0 || column > 350 || displayPrefs().ToolTipsFlag != 1) {
        return;
    }
    try {
        m_grid->setCellTipsWidth(0);
        const ui::GridColumn& col = m_grid->column(column);
        if (row == -1) {
            tip = lookups().gHeadCols.item(col.caption().trimmed().toUpper())->HeadName120;
        }
        if (col.numberFormat().startsWith(QLatin1String("#,##0")) && ui::readNumber(tip)) {
            tip.clear();
            return;
        }
        if (tip.size() >= 2) {
            const QChar last = tip.back();
            if ((last == u'p' || last == u'q' || last == u'r' || last == u's') &&
                tip.at(tip.size() - 2).isDigit()) {
                tip = QString(last);
            }
        }
        if (tip.size() == 1) {
            tip = lookups().gSymbolTitles.item(SymbolKey(tip));
            return;
        }
        if (ui::readNumber(tip)) {
            tip.clear();
        }
        if (tip.size() >= 51 && row != -1) {
            m_grid->setCellTipsWidth(4000);
        }
    } catch (const AppError& error) {
        if (error.number() != err::InvalidArgument && error.number() != err::SubscriptOutOfRange) {
            ShowError(error);
        }
    }
}

void frmGridView::fetchScrollTips(int column, qint64 bookmark, ui::ScrollTipBar bar, QString& tip,
                                  ui::CellStyle& style) {
    try {
        if (bar == ui::ScrollTipBar::Horizontal) {
            tip = m_grid->column(column).caption();
        } else if (m_rsTable) {
            // The row's position without moving the current row.
            const qint64 row = m_rsTable->rowOfBookmark(bookmark);
            if (row >= 0) {
                tip = QStringLiteral("Record: ") + QString::number(row + 1) +
                      QStringLiteral(" of ") + maxRowShown();
            }
        }
        style.foreground = kBlue;
    } catch (const AppError&) {
    }
}

frmGridView* ShowGridView(const QString& caption) {
    auto window = std::make_unique<frmGridView>();
    if (!caption.isEmpty()) {
        window->setWindowTitle(caption);
    }
    Shell* main = shell();
    QMdiSubWindow* sub = nullptr;
    QPointer<QMdiSubWindow> before;
    if (main) {
        before = main->mdiArea()->activeSubWindow();
        sub = main->mdiArea()->addSubWindow(window.get());
    }
    frmGridView* grid = window.release();
    grid->setAttribute(Qt::WA_DeleteOnClose);
    grid->Form_Load();
    if (grid->Cancelled()) {
        // Never shown: it goes as its first activation would take it.
        setProgress(0);
        if (sub) {
            delete sub;
            // The area would activate its first window: the user goes back to where he was.
            if (before) {
                main->mdiArea()->setActiveSubWindow(before);
            }
        } else {
            delete grid;
        }
        return nullptr;
    }
    if (sub) {
        QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, grid,
                         [grid, sub](QMdiSubWindow* active) {
                             if (active == sub) {
                                 grid->Form_Activate();
                             }
                         });
        sub->showMaximized();
    } else {
        grid->show();
        grid->Form_Activate();
    }
    return grid;
}
