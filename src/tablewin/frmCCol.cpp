/*
 * Builds the "Create Column" dialog and the helpers that turn its choices into a computed grid
 * column. setRsGrid() fills both field lists from the recordset's numeric fields, mapped to their
 * names in lookups().gDataFieldNames. Picking entries updates the operator, the decimals and the
 * two description boxes through slots wired in the constructor. OK checks the caption length, then
 * addColumn() appends a column at the grid's end with caption, format and formula and rebinds the
 * grid. Any AppError there closes the dialog as cancelled.
 */
#include "tablewin/frmCCol.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/ErrorBox.h"
#include "core/Help.h"
#include "core/HelpIDs.h"
#include "core/LookupCaches.h"
#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/ComputedColumn.h"
#include "tablewin/GridViewSql.h"

namespace {

// Numeric type codes a computed column may read: small, plain and tiny integers, single,
// double, decimal, numeric and binary kinds. Currency and big integers are not offered.
bool isNumericType(int type) {
    switch (type) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 14:
        case 16:
        case 17:
        case 18:
        case 19:
        case 128:
        case 131:
        case 205:
            return true;
        default:
            return false;
    }
}

constexpr int kComputedColumnWidth = 1250;  // twips

QComboBox* dropDownList(const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    return list;
}

QLineEdit* textBox(const char* name, bool readOnly) {
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(readOnly);
    return box;
}

}  // namespace

// For a grid of 5 columns: "" gives "FIELD5", "Net field" stays as typed, and "Ratio" gives "Ratio
// Field".
QString ComputedCaption(const QString& typed, int columnCount) {
    if (typed.isEmpty()) {
        return QStringLiteral("FIELD") + QString::number(columnCount);
    }
    if (typed.contains(QLatin1String("FIELD"), Qt::CaseInsensitive)) {
        return typed;
    }
    return typed + QStringLiteral(" Field");
}

QString DecimalsOf(const QString& item) {
    if (!item.startsWith(QLatin1Char('.'))) {
        return QString();
    }
    // Writes one zero per character after the dot: ".01" has size 3, giving ".00". "None" does not
    // start with a dot and gives "".
    return QStringLiteral(".") + QString(item.size() - 1, QLatin1Char('0'));
}

QString GetFldDesc(const QString& table, const QString& field) {
    QString heading = QStringLiteral("No Description Found");
    // The callback replaces the default with the row's colhead text; when no row reaches it, the
    // default is returned.
    FirstRow(ddConnections().gConnDDCDQpxFileFld, TableFieldHeadingSql(table, field),
             [&heading](const DictRow& row) { heading = TextOf(row(QStringLiteral("colhead"))); });
    return heading;
}

frmCCol::frmCCol(QWidget* parent)
    : QDialog(parent),
      m_cboColName1(dropDownList("cboColName1")),
      m_cboOperator(dropDownList("cboOperator")),
      m_cboColName2(dropDownList("cboColName2")),
      m_cboMultiplier(dropDownList("cboMultiplier")),
      m_cboDecimal(dropDownList("cboDecimal")),
      m_txtColDesc1(textBox("txtColDesc1", true)),
      m_txtColDesc2(textBox("txtColDesc2", true)),
      m_txtColName(textBox("txtColName", false)),
      m_txtColDesc(textBox("txtColDesc", false)),
      m_cmdOK(new QPushButton(QStringLiteral("OK"))),
      m_cmdCancel(new QPushButton(QStringLiteral("Cancel"))),
      m_cmdHelp(new QPushButton(QStringLiteral("&Help"))) {
    setObjectName(QStringLiteral("frmCCol"));
    setWindowTitle(QStringLiteral("Create Column"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdHelp->setObjectName(QStringLiteral("cmdHelp"));

    auto* layout = new QGridLayout(this);
    const auto labelled = [layout](const char* text, QWidget* control, int row, int column) {
        auto* label = new QLabel(QLatin1String(text));
        label->setBuddy(control);  // names the control for a screen reader
        layout->addWidget(label, row, column);
        layout->addWidget(control, row + 1, column);
    };
    labelled("Column Name", m_cboColName1, 0, 0);
    labelled("Operator", m_cboOperator, 0, 1);
    labelled("Column Name", m_cboColName2, 0, 2);
    labelled("Multiplier", m_cboMultiplier, 0, 3);
    m_txtColDesc1->setAccessibleName(QStringLiteral("First column's description"));
    m_txtColDesc2->setAccessibleName(QStringLiteral("Second column's description"));
    layout->addWidget(m_txtColDesc1, 2, 0);
    layout->addWidget(m_txtColDesc2, 2, 2);
    labelled("New Column Name", m_txtColName, 3, 0);
    labelled("Descriptive Name", m_txtColDesc, 3, 1);
    labelled("Decimals", m_cboDecimal, 3, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdHelp);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 4, 5, 1);

    // Items are added before the slots below are connected, so the initial selections reach no
    // slot. That is why m_fldOp starts as "/" and m_colDecimal as empty, matching "Divide(/)" and
    // "None".
    m_cboOperator->addItems({QStringLiteral("Divide(/)"), QStringLiteral("Multiply(*)"),
                             QStringLiteral("Addition(+)"), QStringLiteral("Subtraction(-)")});
    m_cboMultiplier->addItems(
        {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")});
    m_cboDecimal->addItems({QStringLiteral("None"), QStringLiteral(".1"), QStringLiteral(".01"),
                            QStringLiteral(".001"), QStringLiteral(".0001")});

    connect(m_cboOperator, &QComboBox::currentTextChanged, this, [this](const QString& item) {
        // Takes the one character after the parenthesis: "Multiply(*)" has '(' at 8, giving "*".
        const qsizetype open = item.indexOf(QLatin1Char('('));
        m_fldOp = item.mid(open + 1, 1);
    });
    connect(m_cboDecimal, &QComboBox::currentTextChanged, this,
            [this](const QString& item) { m_colDecimal = DecimalsOf(item); });
    connect(m_cboColName1, &QComboBox::currentTextChanged, this, [this](const QString& field) {
        // The first description comes from the cached headings; a field missing from the cache
        // shows empty.
        m_txtColDesc1->setText(lookups().gFieldHeadings.value(field));
    });
    connect(m_cboColName2, &QComboBox::currentTextChanged, this, [this](const QString& field) {
        // The second description is read from the dictionary for m_tableName. An empty selection
        // (index -1) clears it, and a query error is shown rather than leaving the slot.
        try {
            m_txtColDesc2->setText(field.isEmpty() ? QString() : GetFldDesc(m_tableName, field));
        } catch (const AppError& error) {
            ShowError(error);
        }
    });
    connect(m_cmdOK, &QPushButton::clicked, this, &frmCCol::onOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmCCol::reject);
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmCCol::onHelp);
    SetFormHelpIDs(this, QStringLiteral("CSH_CREATE_COLUMN"));
    EnableF1Popups(this);
}

bool frmCCol::setRsGrid(db::Recordset& rs) {
    bool anyNumeric = false;
    QStringList names;
    try {
        const Collection<QString>& known = lookups().gDataFieldNames;
        // anyNumeric turns true for any numeric field, even one missing from gDataFieldNames. So a
        // recordset whose numeric fields are all unknown still opens the dialog, with empty lists.
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const db::Field field = rs.field(i);
            if (!isNumericType(field.type())) {
                continue;
            }
            anyNumeric = true;
            if (known.contains(field.name())) {
                names << known.item(field.name());
            }
        }
    } catch (const AppError& error) {
        ShowError(error);
    }
    if (!anyNumeric) {
        ui::msgBox(
            QStringLiteral("You cannot create any new fields.\nThis database doesn't "
                           "contain any numeric fields."));
        return false;
    }
    m_cboColName1->addItems(names);
    m_cboColName2->addItems(names);
    // The left list selects the first name and the right the second; with a single name the right
    // list has no selection.
    m_cboColName1->setCurrentIndex(names.isEmpty() ? -1 : 0);
    m_cboColName2->setCurrentIndex(names.size() >= 2 ? 1 : -1);
    return true;
}

void frmCCol::onOK() {
    // A caption of thousands of characters leaves no room for the grid's rows.
    if (const qsizetype typed = m_txtColDesc->text().size(); typed > kMaxColumnDescription) {
        // The length is shown with English grouping, so 1234 characters reads as "1,234".
        ui::msgBox(QStringLiteral("The Descriptive Name is %1 characters long; it can be at most "
                                  "%2. Please shorten it.")
                       .arg(QLocale(QLocale::English).toString(typed))
                       .arg(kMaxColumnDescription));
        m_txtColDesc->setFocus();
        return;
    }
    try {
        // Success and failure both close the dialog; only Cancelled() tells the caller whether a
        // column was added.
        addColumn();
        m_cancelled = false;
        accept();
    } catch (const AppError& error) {
        ShowError(error);
        m_cancelled = true;
        // The base reject() is called directly because the flag is already set here.
        QDialog::reject();
    }
}

void frmCCol::addColumn() {
    // Thrown before anything changes; onOK() shows it and closes the dialog as cancelled.
    if (!m_grid) {
        throw AppError(err::InvalidArgument);
    }
    ui::DataGrid& grid = *m_grid;
    // The current count is both the new column's index and the number in default names: with 7
    // columns it becomes column 7, named "FIELD7".
    const int count = grid.columnCount();
    if (m_txtColName->text().isEmpty()) {
        m_txtColName->setText(QStringLiteral("FIELD") + QString::number(count));
    }
    m_txtColDesc->setText(ComputedCaption(m_txtColDesc->text(), count));
    ui::GridColumn& column = grid.addColumn(count);
    column.setCaption(m_txtColDesc->text());
    column.setAlignment(ui::GridAlignment::General);
    // With ".01" chosen the format is "#,##0.00"; with "None" it is "#,##0".
    column.setNumberFormat(QStringLiteral("#,##0") + m_colDecimal);
    column.setWidth(kComputedColumnWidth);
    // Bound to no data field; its values come from the formula stored on the column next.
    column.setDataField(QString());
    column.setVisible(true);
    column.setAllowSizing(true);
    setComputedFormula(
        column, ComputedFormula{m_cboColName1->currentText(), m_fldOp, m_cboColName2->currentText(),
                                m_cboMultiplier->currentText()});
    // Called last, once the column and its formula are complete.
    grid.rebind();
}

void frmCCol::reject() {
    m_cancelled = true;
    QDialog::reject();
}

void frmCCol::onHelp() {
    // The busy cursor stays while the help context opens and is restored when busy leaves scope.
    ui::Hourglass busy;
    ShowHelpContext(GetHelpMapID(QStringLiteral("Create_Column_Dialog_Box")));
}
