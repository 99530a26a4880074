/*
 * Matches a window's controls to rows of the help database's helpfile table. A control's key is
 * its caption, or else a stem looked up from its object name; the key is normalised into
 * underscore form and put after the window's help group. SetFormHelpIDs reads the group's rows
 * once. It then walks every child widget, builds each key with helpKeyFor and stores the MapId of
 * the first row whose controlname equals that key. GetHelpMapID looks up one full key directly.
 */
#include "core/HelpIDs.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <utility>
#include <vector>

#include "core/DictQuery.h"
#include "core/Help.h"
#include "platform/db/JetSql.h"

namespace {

// Controls without a caption take their stem from their name (upper case).
QString stemForName(const QString& name, const QString& tag) {
    // Compared against the upper-cased object name. A name missing from this table gives an empty
    // stem, so the control gets no key.
    static const std::pair<const char*, const char*> kStems[] = {
        {"CBOCATEGORY", "Select_Filter_Type"},
        {"CBOCOLNAME1", "Column_Name_1"},
        {"CBOCOLNAME2", "Column_Name_2"},
        {"CBODECIMAL", "Decimals"},
        {"CBOINDDTL", "Select_Industry_or_Product"},
        {"CBOMULTIPLIER", "Multiplier"},
        {"CBOOP", "Comparison_Operator"},
        {"CBOOPERATOR", "Operator"},
        {"CBOTOPICS", "Type_of_Report"},
        {"CMBTABLE", "Available_Tables"},
        {"CMDMOVE", "Reorder_Column"},
        {"GRDDATASET", "File_Title"},
        {"GRDFLDITEMS", "Field_Description"},
        {"GRDPRODUCTS", "Industry_or_Products"},
        {"LABEL2", "DATA_ITEM"},
        {"LSTCOLLIST", "Column_List"},
        {"LSTSHOP", "Current_Filters"},
        {"SSGEOSEL", "Geographic_Area"},
        {"SSGRIDTREE", "Select_Filter"},
        {"SSINDPROD", "Industry_or_Products"},
        {"TREELIST", "Selection_List"},
        {"TXTDATAITEMS", "Filter_Value"},
        {"TXTFILEDESC", "File_Description"},
        {"TXTPRODIND", "Keywords"},
        {"TXTKEYWORD", "Enter_Keywords"},
        {"TXTKEYWORDS", "Enter_Keywords"},
    };
    const QString upper = name.toUpper();
    // Sort-field combo boxes share one name and are told apart by their tag: no tag means the
    // first sort field, and tag 2 gives "Then_By_2".
    if (upper == QLatin1String("CBOFLDS")) {
        return tag.isEmpty() ? QStringLiteral("Sort_By") : QStringLiteral("Then_By_") + tag;
    }
    // Main-menu buttons also share one name. The tag, compared without regard to case, picks the
    // stem; an unknown tag gives no key.
    if (upper == QLatin1String("CMDMAINMENU")) {
        const QString t = tag.toUpper();
        if (t == QLatin1String("QR")) {
            return QStringLiteral("Create_Quick_Reports");
        }
        if (t == QLatin1String("SEARCH")) {
            return QStringLiteral("Search_by_Geographic_Area_Industry_Product_Line_or_Data_Item");
        }
        if (t == QLatin1String("FAQ")) {
            return QStringLiteral("Frequently_Asked_Questions");
        }
        return QString();
    }
    for (const auto& [control, stem] : kStems) {
        if (upper == QLatin1String(control)) {
            return QString::fromLatin1(stem);
        }
    }
    return QString();
}

// Puts a caption into key form in fixed steps, each acting on at most one occurrence. It cuts at
// the first '.', turns the first '/' into '_', drops the first '&' (the mnemonic marker), turns
// every blank into '_' and collapses one "__". For example, "&Sort Order..." becomes "&Sort
// Order", then "Sort Order", then "Sort_Order".
QString normalised(QString stem, const QString& tag) {
    const qsizetype dot = stem.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        stem.truncate(dot);
    }
    const qsizetype slash = stem.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        stem[slash] = QLatin1Char('_');
    }
    const qsizetype amp = stem.indexOf(QLatin1Char('&'));
    if (amp >= 0) {
        stem.remove(stem.startsWith(QLatin1Char('&')) ? 0 : amp, 1);
    }
    stem.replace(QLatin1Char(' '), QLatin1Char('_'));
    // This collapse is needed for "Sort & Group": dropping the '&' leaves two blanks, giving
    // "Sort__Group" and then "Sort_Group".
    const qsizetype pair = stem.indexOf(QLatin1String("__"));
    if (pair >= 0) {
        stem.remove(pair, 1);
    }
    // Captions shared by several sort rows take the tag so that each row gets its own key. "Then
    // By" with tag 2 gives "Then_By_2"; "Ascending" gives "Sort_By_Ascending" with no tag and
    // "Then_By_Ascending_2" with tag 2.
    if (stem == QLatin1String("Then_By")) {
        stem = QStringLiteral("Then_By_") + tag;
    } else if (stem == QLatin1String("Ascending") || stem == QLatin1String("Descending")) {
        stem = tag.isEmpty() ? QStringLiteral("Sort_By_") + stem
                             : QStringLiteral("Then_By_") + stem + QLatin1Char('_') + tag;
    }
    return stem;
}

// Only buttons, labels and group boxes give a caption here; any other widget falls back to the
// stem from its name.
QString captionOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
        return box->title();
    }
    return QString();
}

// A control of an array ("cmdMain(2)") is named without its index.
QString controlNameOf(const QWidget* control) {
    QString name = control->objectName();
    const qsizetype paren = name.indexOf(QLatin1Char('('));
    // The test is greater than 0, so a name that starts with '(' is kept whole.
    if (paren > 0) {
        name.truncate(paren);
    }
    return name;
}

}  // namespace

QString helpKeyFor(const QString& group, const QString& caption, const QString& controlName,
                   const QString& tag) {
    // The caption comes first: a control with caption text never uses the name table.
    const QString stem = caption.isEmpty() ? stemForName(controlName, tag) : caption;
    if (stem.isEmpty()) {
        return QString();
    }
    const QString norm = normalised(stem, tag);
    // A stem that already starts with '_' is joined without a second one, so group CSH_SORT and
    // "_X" give "CSH_SORT_X".
    const QString key =
        norm.startsWith(QLatin1Char('_')) ? group + norm : group + QLatin1Char('_') + norm;
    // Only blanks were turned into underscores. Other whitespace, such as a tab or newline, is
    // dropped at either end but stays inside the key.
    return key.trimmed();
}

void SetFormHelpIDs(QWidget* window, const QString& group) {
    // All of the group's rows are read into memory once, so each control is matched without
    // another query.
    std::vector<std::pair<QString, long>> rows;
    ForEachRow(ddConnections().gConnHelpFile,
               QStringLiteral("Select * from helpfile where ") +
                   db::textEquals(QStringLiteral("formname"), group),
               [&](const DictRow& row) {
                   rows.emplace_back(TextOf(row(QStringLiteral("controlname"))),
                                     row(QStringLiteral("MapId")).toLongLong());
               });
    // A group with no rows leaves every control's id as it was.
    if (rows.empty()) {
        return;
    }
    // findChildren searches recursively, so nested widgets are covered, not only direct children.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Tag is a dynamic property; a control without it gets an empty tag, as in the first sort
        // row.
        const QString tag = control->property("Tag").toString();
        const QString key = helpKeyFor(group, captionOf(control), controlNameOf(control), tag);
        if (key.isEmpty()) {
            continue;
        }
        for (const auto& [name, mapId] : rows) {
            // The comparison is exact and case-sensitive. The first matching row in query order
            // wins, and a control with no matching row keeps whatever id it already had.
            if (name == key) {
                setWhatsThisHelpID(control, mapId);
                break;
            }
        }
    }
}

long GetHelpMapID(const QString& key) {
    // Stays 0 when no row matches, the same value that means "no help" in Help.cpp.
    long mapId = 0;
    FirstRow(ddConnections().gConnHelpFile,
             QStringLiteral("select mapid from helpfile where ") +
                 db::textEquals(QStringLiteral("controlname"), key),
             [&](const DictRow& row) { mapId = row(QStringLiteral("mapid")).toLongLong(); });
    return mapId;
}
