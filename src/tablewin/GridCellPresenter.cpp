#include "tablewin/GridCellPresenter.h"

#include <QColor>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/DictQuery.h"
#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/HashMod.h"
#include "core/HeadCols.h"
#include "core/SymbolArrays.h"
#include "platform/base/AppError.h"
#include "platform/base/AppendBytes.h"
#include "platform/base/OffThread.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/NumberFormat.h"
#include "tablewin/CellTexts.h"
#include "tablewin/ComputedColumn.h"

namespace {

const QColor CodeColour(0, 0, 255);
const QColor FootnoteColour(255, 0, 0);
const QString RowNumberCaption = QStringLiteral("ROW #");

// Columns past this have no tips.
constexpr int LastTipColumn = 350;
// A cell tip this long gets a fixed width, so it wraps instead of running off the screen.
constexpr qsizetype LongTipLength = 51;
constexpr int LongTipWidthTwips = 4000;

// A cell text that marks a footnote in the column to its left.
bool isFootnoteMark(const QString& text) {
    return text.endsWith(QLatin1Char('#')) || text.endsWith(QLatin1Char('$')) ||
           text.endsWith(QLatin1Char('@'));
}

// "1,234p" .. "1,234s": the tip explains the range letter alone.
bool endsWithRangeFlag(const QString& tip) {
    if (tip.size() < 2) {
        return false;
    }
    const QChar last = tip.back();
    return (last == u'p' || last == u'q' || last == u'r' || last == u's') &&
           tip.at(tip.size() - 2).isDigit();
}

bool isWholeType(int type) {
    return type == db::type::Integer || type == db::type::SmallInt || type == db::type::TinyInt ||
           type == db::type::BigInt;
}

bool isFractionType(int type) {
    return type == db::type::Single || type == db::type::Double || type == db::type::Currency ||
           type == db::type::Decimal;
}

bool isTextType(int type) {
    return type == db::type::Text || type == db::type::Memo;
}

bool isBlank(QByteArrayView text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            return false;
        }
    }
    return true;
}

// A flag's bytes as the flag rule reads them; a flag is one letter or a text in its place.
bool flagShowsValue(QByteArrayView flag) {
    const QByteArrayView f = flag.trimmed();
    const QChar letter = f.size() == 1 ? QChar(QLatin1Char(f[0])) : QChar();
    return f.size() == 1 && FlagShowsValue(QStringView(&letter, 1));
}

void appendWhole(QByteArray& out, qint64 value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    appendBytes(out, QByteArrayView(digits, end - digits));
}

// The format of a value with a range flag, taken apart once.
const ui::NumberFormat& groupedFormat() {
    static const ui::NumberFormat format{QString(ValueWithFlagFormat)};
    return format;
}

// The titles a format-text column shows for the codes of its field: a geography's first title,
// an industry's title; any other field, or a code without a title, shows the code. Made on the
// window's thread from the lookups as they are then; the copies share their data and may be
// read on any thread.
class CodeTitles {
  public:
    explicit CodeTitles(const QString& field) {
        const QString upper = field.toUpper();
        if (upper == QLatin1String("GEO_ID")) {
            m_of = Of::Geo;
            m_geo = GeoRecords();
        } else if (upper == QLatin1String("NAICS2002")) {
            m_of = Of::Naics;
            m_naics = lookups().gNaicsTitles;
        }
    }

    QString title(const QString& code) const {
        if (m_of == Of::Geo) {
            if (const std::optional<GeoRecClass> record = m_geo.Item(code)) {
                return record->ID_Title1;
            }
        } else if (m_of == Of::Naics) {
            return m_naics.value(code, code);
        }
        return code;
    }

  private:
    enum class Of { Code, Geo, Naics };
    Of m_of = Of::Code;
    GeoRecCols m_geo;
    Collection<QString> m_naics;
};

// A title cache keeps at most this many codes: a column of titles has a few thousand.
constexpr size_t MaxTitles = 100000;

// Codes looked up by their bytes without a copy.
struct CodeHash {
    using is_transparent = void;
    size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
};
using TitleCache = std::unordered_map<std::string, QByteArray, CodeHash, std::equal_to<>>;

// How walkTexts makes one column's text from the walk's row. The fast kinds give what the
// events give for the cells they take; any other cell goes through the events.
struct ColumnText {
    enum class Kind {
        Events,     // the grid's rule through the events, cell by cell
        Bound,      // a field's value as it is or in the number format
        Titles,     // a field's code as its title (format-text event or value items), per code
        Value,      // an unbound value column: a field's value and its flag field
        RowNumber,  // the unbound row number
    };
    Kind kind = Kind::Events;
    int column = 0;
    int field = -1;
    int flag = -1;
    std::optional<ui::NumberFormat> format;  // the column's, as it was when the walk began
    // A Titles column's text of a value, read without the events.
    std::function<QString(const QVariant& value)> titleOf;
    TitleCache titles;
    TitleCache flagTexts;  // a value column's text for a flag that stands for the value
    // The last code's title: rows in the order of their codes repeat it many times.
    std::string lastKey;
    const QByteArray* lastTitle = nullptr;
};

}  // namespace

GridCellPresenter::GridCellPresenter(ui::DataGrid& grid) : m_grid(grid) {
    ui::GridEvents& events = grid.events();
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
    events.textWalk = [this](const QList<int>& columns) { return textWalk(columns); };
}

GridCellPresenter::~GridCellPresenter() {
    m_grid.events() = {};
}

void GridCellPresenter::setRecordsets(db::Recordset* rows, db::Recordset* clone) {
    m_rows = rows;
    m_clone = clone;
}

void GridCellPresenter::unboundColumnFetch(qint64 bookmark, int column, QVariant& value) {
    try {
        if (!m_clone) {
            return;
        }
        const ui::GridColumn& col = m_grid.column(column);
        db::Recordset& row = *m_clone;
        row.setBookmark(bookmark);
        if (col.caption().trimmed().toUpper() == RowNumberCaption) {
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
        const db::Field stored = row.field(field);
        const QString text = FieldValueText(stored.value(), stored.type());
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

void GridCellPresenter::formatText(int column, QString& value) {
    value = CodeTitles(m_grid.column(column).dataField()).title(value);
}

void GridCellPresenter::fetchCellStyle(qint64 bookmark, int column, ui::CellStyle& style) {
    try {
        const QString text = m_grid.column(column).cellText(bookmark);
        if (text.contains(QLatin1Char('-')) || text.size() == 2) {
            style.foreground = CodeColour;
            style.bold = true;
        }
        if (m_footNotes != 0 && column + 1 < m_grid.columnCount() &&
            isFootnoteMark(m_grid.column(column + 1).cellText(bookmark))) {
            style.foreground = FootnoteColour;
            style.bold = true;
        }
    } catch (const AppError&) {
    }
}

void GridCellPresenter::fetchCellTips(int column, qint64 row, QString& tip) {
    if (column < 0 || column > LastTipColumn || displayPrefs().ToolTipsFlag != 1) {
        return;
    }
    try {
        m_grid.tips().setCellTipsWidth(0);
        const ui::GridColumn& col = m_grid.column(column);
        if (row == -1) {
            tip = lookups().gHeadCols.item(col.caption().trimmed().toUpper())->HeadName120;
        }
        if (col.numberFormat().startsWith(QLatin1String("#,##0")) && ui::readNumber(tip)) {
            tip.clear();
            return;
        }
        if (endsWithRangeFlag(tip)) {
            tip = QString(tip.back());
        }
        if (tip.size() == 1) {
            tip = m_codeTip ? m_codeTip(col, tip) : lookups().gSymbolTitles.item(SymbolKey(tip));
            return;
        }
        if (ui::readNumber(tip)) {
            tip.clear();
        }
        if (tip.size() >= LongTipLength && row != -1) {
            m_grid.tips().setCellTipsWidth(LongTipWidthTwips);
        }
    } catch (const AppError& error) {
        if (error.number() != err::InvalidArgument && error.number() != err::SubscriptOutOfRange) {
            ShowError(error);
        }
    }
}

void GridCellPresenter::fetchScrollTips(int column, qint64 bookmark, ui::ScrollTipBar bar,
                                        QString& tip, ui::CellStyle& style) {
    try {
        if (bar == ui::ScrollTipBar::Horizontal) {
            tip = m_grid.column(column).caption();
        } else if (m_rows) {
            // The row's position without moving the current row.
            const qint64 row = m_rows->rowOfBookmark(bookmark);
            if (row >= 0) {
                tip = QStringLiteral("Record: ") + QString::number(row + 1) +
                      QStringLiteral(" of ") + (m_rowCountText ? m_rowCountText() : QString());
            }
        }
        style.foreground = CodeColour;
    } catch (const AppError&) {
    }
}

namespace {

// What textOfValue gives a titled column's value, as a rule of the column as it is now that
// any thread may call: the presenter's code titles for a format-text column, else the value
// items, else the column's number format.
std::function<QString(const QVariant& value)> titleRule(const ui::GridColumn& col, bool textEvent) {
    if (textEvent) {
        return [titles = CodeTitles(col.dataField())](const QVariant& value) {
            return titles.title(ui::valueText(value));
        };
    }
    return [titles = col.valueTitles(), format = col.numberFormatRule()](const QVariant& value) {
        const QString* title = ui::titleOf(titles, value);
        return title ? *title : ui::textInFormat(format, value);
    };
}

// How each column's text is made in a walk over the rows; `fieldAt` gives a field's place in
// the walk by its name in upper case.
std::vector<ColumnText> PlanColumns(const ui::DataGrid& grid, const QList<int>& columns,
                                    const QHash<QString, int>& fieldAt,
                                    const QHash<QString, QString>& flagFields) {
    const auto indexOf = [&](const QString& name) { return fieldAt.value(name.toUpper(), -1); };
    std::vector<ColumnText> plans(static_cast<size_t>(columns.size()));
    for (qsizetype i = 0; i < columns.size(); ++i) {
        ColumnText& plan = plans[static_cast<size_t>(i)];
        plan.column = columns[i];
        const ui::GridColumn& col = grid.column(plan.column);
        const bool textEvent = col.numberFormat() == ui::GridColumn::FormatTextEvent;
        const bool titled = textEvent || (col.translate() && !col.valueItems().empty());
        std::optional<ui::NumberFormat> format;
        if (!col.numberFormat().isEmpty() && !titled) {
            format = col.numberFormatRule();
        }
        if (col.isBound()) {
            plan.field = indexOf(col.dataField().trimmed());
            if (plan.field >= 0) {
                plan.kind = titled ? ColumnText::Kind::Titles : ColumnText::Kind::Bound;
                plan.format = format;
                if (titled) {
                    plan.titleOf = titleRule(col, textEvent);
                }
            }
            continue;
        }
        if (titled || computedFormula(col)) {
            continue;
        }
        plan.format = format;
        if (col.caption().trimmed().toUpper() == RowNumberCaption) {
            plan.kind = ColumnText::Kind::RowNumber;
            continue;
        }
        const QString field = col.tag().toString();
        plan.field = indexOf(field);
        if (plan.field < 0) {
            continue;
        }
        try {
            const auto known = flagFields.constFind(field.toUpper());
            const QString flagField =
                known != flagFields.cend() ? *known : lookups().gHeadCols.item(field)->FldFlag;
            plan.flag = flagField.isEmpty() ? -1 : indexOf(flagField);
            plan.kind = ColumnText::Kind::Value;
        } catch (const AppError&) {
        }
    }
    return plans;
}

// The texts of the walk's current row, cell by cell into one line: the common cells straight
// into UTF-8, every other cell through the grid's events.
class RowTexts {
  public:
    using UnboundFetch = std::function<void(qint64 bookmark, int column, QVariant& value)>;

    RowTexts(const ui::DataGrid& grid, const db::RowWalk& walk, std::vector<ColumnText> plans,
             UnboundFetch unbound)
        : m_grid(grid),
          m_walk(walk),
          m_plans(std::move(plans)),
          m_unbound(std::move(unbound)),
          m_ends(m_plans.size()),
          m_cells(m_plans.size()) {
        m_line.reserve(4096);
    }

    std::span<const QByteArrayView> row() {
        m_line.resize(0);
        for (size_t c = 0; c < m_plans.size(); ++c) {
            cell(m_plans[c]);
            m_ends[c] = m_line.size();
        }
        qsizetype start = 0;
        for (size_t c = 0; c < m_plans.size(); ++c) {
            m_cells[c] = QByteArrayView(m_line.constData() + start, m_ends[c] - start);
            start = m_ends[c];
        }
        return m_cells;
    }

  private:
    void cell(ColumnText& plan) {
        switch (plan.kind) {
            case ColumnText::Kind::Events:
                eventText(plan);
                break;
            case ColumnText::Kind::RowNumber:
                if (plan.format) {
                    plan.format->appendUtf8(m_line, m_walk.row() + 1);
                } else {
                    appendWhole(m_line, m_walk.row() + 1);
                }
                break;
            case ColumnText::Kind::Titles:
                titleText(plan);
                break;
            case ColumnText::Kind::Bound:
            case ColumnText::Kind::Value:
                valueText(plan);
                break;
        }
    }

    // A cell through the events, as the grid makes it, on the grid's thread.
    void eventText(const ColumnText& plan) {
        QByteArray text;
        onWindowThread([&] { text = eventTextHere(plan); });
        appendBytes(m_line, text);
    }

    QByteArray eventTextHere(const ColumnText& plan) {
        QVariant value;
        if (plan.kind == ColumnText::Kind::Events && !m_grid.column(plan.column).isBound()) {
            m_unbound(m_walk.bookmark(), plan.column, value);
        } else if (plan.kind == ColumnText::Kind::Value) {
            value = OverlayFlag(FieldValueText(m_walk.value(plan.field), m_walk.type(plan.field)),
                                plan.flag >= 0 ? TextOf(m_walk.value(plan.flag)) : QString());
        } else if (plan.kind == ColumnText::Kind::RowNumber) {
            value = m_walk.row() + 1;
        } else if (plan.field >= 0) {
            value = m_walk.value(plan.field);
        }
        return m_grid.output().displayTextOf(plan.column, value, m_walk.bookmark()).toUtf8();
    }

    // A code as its title, made once per code (the last one kept at hand).
    void titleText(ColumnText& plan) {
        const QByteArrayView code = m_walk.utf8(plan.field);
        const char storage = char('0' + int(m_walk.stored(plan.field)));
        const std::string_view last(plan.lastKey);
        if (plan.lastTitle && last.size() == size_t(code.size()) + 1 && last[0] == storage &&
            last.substr(1) == std::string_view(code.data(), size_t(code.size()))) {
            appendBytes(m_line, *plan.lastTitle);
            return;
        }
        m_key.assign(1, storage);
        m_key.append(code.data(), size_t(code.size()));
        const auto known = plan.titles.find(std::string_view(m_key));
        if (known != plan.titles.end()) {
            appendBytes(m_line, known->second);
            plan.lastKey = m_key;
            plan.lastTitle = &known->second;
            return;
        }
        const qsizetype at = m_line.size();
        appendBytes(m_line, plan.titleOf(m_walk.value(plan.field)).toUtf8());
        if (plan.titles.size() < MaxTitles) {
            const auto added = plan.titles.emplace(m_key, m_line.mid(at)).first;
            plan.lastKey = m_key;
            plan.lastTitle = &added->second;
        }
    }

    void valueText(ColumnText& plan) {
        const db::RowWalk::Stored storage = m_walk.stored(plan.field);
        const int type = m_walk.type(plan.field);
        const QByteArrayView flag = plan.kind == ColumnText::Kind::Value && plan.flag >= 0
                                        ? m_walk.utf8(plan.flag)
                                        : QByteArrayView();
        if (!isBlank(flag) && !flagShowsValue(flag)) {
            // The flag's text stands for the value: one per flag.
            const std::string_view key(flag.data(), size_t(flag.size()));
            auto known = plan.flagTexts.find(key);
            if (known == plan.flagTexts.end()) {
                const qsizetype at = m_line.size();
                eventText(plan);
                known = plan.flagTexts.emplace(std::string(key), m_line.mid(at)).first;
                m_line.resize(at);
            }
            appendBytes(m_line, known->second);
        } else if (!isBlank(flag)) {
            rangeText(plan, storage, type, flag);
        } else if (storage == db::RowWalk::Stored::Null) {
            // Nothing to show, whatever the format.
        } else if (number(plan, storage, type)) {
        } else if (storage == db::RowWalk::Stored::Text && !plan.format && isTextType(type)) {
            appendBytes(m_line, m_walk.utf8(plan.field));
        } else {
            eventText(plan);
        }
    }

    // A whole number with a flag that stands beside it ("1,234r"): the value in groups of
    // thousands and the flag, whatever the column's format, which passes such a text as it is.
    void rangeText(const ColumnText& plan, db::RowWalk::Stored storage, int type,
                   QByteArrayView flag) {
        if (storage == db::RowWalk::Stored::Integer && isWholeType(type)) {
            groupedFormat().appendUtf8(m_line, m_walk.int64(plan.field));
        } else if (storage != db::RowWalk::Stored::Null) {
            eventText(plan);
            return;
        }
        appendBytes(m_line, flag.trimmed());
    }

    // A number as the column shows it: the number format's text, else its digits.
    bool number(const ColumnText& plan, db::RowWalk::Stored storage, int type) {
        if (storage == db::RowWalk::Stored::Integer &&
            (isWholeType(type) || (plan.format && isFractionType(type)))) {
            if (plan.format) {
                plan.format->appendUtf8(m_line, m_walk.int64(plan.field));
            } else {
                appendWhole(m_line, m_walk.int64(plan.field));
            }
            return true;
        }
        if (storage == db::RowWalk::Stored::Real && plan.format && isFractionType(type)) {
            const double value = m_walk.real(plan.field);
            plan.format->appendUtf8(m_line, type == db::type::Single ? SingleValue(value) : value);
            return true;
        }
        return false;
    }

    const ui::DataGrid& m_grid;
    const db::RowWalk& m_walk;
    std::vector<ColumnText> m_plans;
    UnboundFetch m_unbound;
    QByteArray m_line;
    std::string m_key;  // a code with its storage class, for the titles known
    std::vector<qsizetype> m_ends;
    std::vector<QByteArrayView> m_cells;
};

}  // namespace

namespace {

// The walk and the texts of its rows, run once.
class PresenterTextWalk : public ui::GridTextWalk {
  public:
    PresenterTextWalk(const db::Recordset& rows, const ui::DataGrid& grid,
                      const QList<int>& columns, const QHash<QString, QString>& flagFields,
                      RowTexts::UnboundFetch unbound)
        : m_walk(rows) {
        const QStringList names = rows.fieldNames();
        if (names.size() != m_walk.columnCount()) {
            return;
        }
        QHash<QString, int> fieldAt;
        for (int i = 0; i < names.size(); ++i) {
            fieldAt.insert(names[i].toUpper(), i);
        }
        m_texts.emplace(grid, m_walk, PlanColumns(grid, columns, fieldAt, flagFields),
                        std::move(unbound));
    }

    bool serves() const { return m_texts.has_value(); }
    bool runsOffThread() const override { return m_walk.runsOffThread(); }
    bool run(const std::function<bool(std::span<const QByteArrayView>)>& visit) override {
        while (m_walk.next()) {
            if (!visit(m_texts->row())) {
                return false;
            }
        }
        return !m_walk.isCancelled();
    }

  private:
    db::RowWalk m_walk;
    std::optional<RowTexts> m_texts;
};

}  // namespace

std::unique_ptr<ui::GridTextWalk> GridCellPresenter::textWalk(const QList<int>& columns) {
    if (!m_rows || !m_clone) {
        return nullptr;
    }
    m_grid.output().rowCount(false);  // every row in, as the grid's own walk waits for them
    auto walk =
        std::make_unique<PresenterTextWalk>(*m_rows, m_grid, columns, m_flagFields,
                                            [this](qint64 bookmark, int column, QVariant& value) {
                                                unboundColumnFetch(bookmark, column, value);
                                            });
    if (!walk->serves()) {
        return nullptr;
    }
    return walk;
}
