#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>
#include <span>
#include <vector>

namespace output {

// One column of the rows an output receives. `type` and `size` are the source's own field
// type code and defined size (0 where the source has none, as for displayed texts); writers
// of typed formats read them, text formats ignore them.
struct OutputColumn {
    QString name;
    int type = 0;
    int size = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Of a source field: its declaration as the source gives it (empty when it has none to
    // repeat), a decimal's precision and scale, and whether it may be Null.
    QString declared = {};
    int precision = 0;
    int scale = 0;
    bool nullable = true;
};

// What an output is about: its title (a grid's caption, a report's name; may be empty) and
// its columns in output order.
struct OutputTable {
    QString title;
    std::vector<OutputColumn> columns;
};

// One row's values in column order; a Null value is an invalid QVariant.
using OutputRow = std::vector<QVariant>;

// One row of texts in column order as UTF-8, valid while the row is visited: the form of walks
// whose every cell is a text (a grid as displayed), read without a variant or string a cell.
using TextRow = std::span<const QByteArrayView>;

// A value of a column (0-based) as text, for outputs that write each value as text: a null text
// for a Null.
using TextOf = std::function<QString(int column, const QVariant& value)>;

// A text row as values, for writers that take values only.
OutputRow valuesOf(TextRow cells);

// A row of values as texts through textOf, held in `texts` and seen through `views` (a null
// view for a null text); both are resized to the row.
void textsOf(const OutputRow& row, const TextOf& textOf, std::vector<QByteArray>& texts,
             std::vector<QByteArrayView>& views);

}  // namespace output
