#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A report design: what a report shows and where its rows come from. A plain value; the
// windows copy a design, point its tables at files and hand it to a ReportView.
//
// Field references are written "Table.Field" (the table as the design names it); a bare
// field name means the detail table's. Texts of the title, header and group lines may hold
// references in braces, "{Struct.TABLE}", replaced by the value of the first row read
// (header lines) or of the group's first row (group lines).
namespace report {

enum class Align { Left, Center, Right };

struct Column {
    QString field;      // reference of the value shown
    QString heading;    // may break onto several lines at "\n" or where it is too wide
    double width = 72;  // points
    Align align = Align::Left;
    bool wrap = false;  // long texts break onto further lines instead of being cut
};

// A table of the design, by position from 1: its name inside the database file and the
// file it is read from (a program path such as "D:\Auxil\QuickRpt.mdb" or a host path).
struct TableRef {
    QString name;
    QString location;
};

// A further table whose row is joined to each detail row: the row of `table` whose
// `tableField` equals the detail row's `detailField` (letter case ignored). Without fields
// the table's first row joins every detail row (a header table of one row).
struct Join {
    QString table;
    QString detailField;
    QString tableField;
};

struct ReportDesign {
    QString key;
    QString title;            // the report title; an empty title takes no line
    QStringList headerLines;  // lines under the title, with references
    std::vector<TableRef> tables;
    QString detailTable;  // the table whose rows are the detail rows
    std::vector<Join> joins;
    std::vector<Column> columns;
    QStringList sortFields;  // stable sort of the rows read; none keeps the table's order
    QString groupField;      // a group starts where this field's value changes
    QString groupLine;       // the group's heading, with references
    QString selection;       // record selection formula; empty selects every row
    QString footer;          // left of the page number on every page
    bool landscape = false;

    // Sets the file of table `position` (from 1); 9 when the design has no such table.
    void setLocation(int position, const QString& file);
};

}  // namespace report
