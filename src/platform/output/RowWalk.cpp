/*
 * Converts rows between the value form (QVariant cells) and the UTF-8 text form (byte views), and
 * gives RowWalk's default text walks on top of walk(). The text walks reuse one pair of buffers
 * for every row, so the views a visitor gets are valid only until it returns.
 */
#include "platform/output/RowWalk.h"

namespace output {

OutputRow valuesOf(TextRow cells) {
    OutputRow row;
    row.reserve(cells.size());
    for (const QByteArrayView cell : cells) {
        // A null view becomes an invalid QVariant, so a Null cell stays Null instead of becoming
        // an empty string.
        row.emplace_back(cell.isNull() ? QVariant() : QVariant(QString::fromUtf8(cell)));
    }
    return row;
}

void textsOf(const OutputRow& row, const TextOf& textOf, std::vector<QByteArray>& texts,
             std::vector<QByteArrayView>& views) {
    texts.resize(row.size());
    views.resize(row.size());
    for (size_t i = 0; i < row.size(); ++i) {
        const QString text = textOf(int(i), row[i]);
        texts[i] = text.toUtf8();
        // The view is taken after texts[i] is assigned and points into that buffer. A null text
        // gives a null view, so the cell reads as Null downstream.
        views[i] = text.isNull() ? QByteArrayView() : QByteArrayView(texts[i]);
    }
}

namespace {

// The walk's values as UTF-8 texts through textOf; a null text is a null view.
bool textsOfValues(RowWalk& walk, const RowWalk::TextOf& textOf,
                   const RowWalk::TextVisitor& visit) {
    std::vector<QByteArray> texts;
    std::vector<QByteArrayView> views;
    return walk.walk([&](const OutputRow& row) {
        textsOf(row, textOf, texts, views);
        return visit(views);
    });
}

}  // namespace

bool RowWalk::walkTexts(const TextVisitor& visit) {
    return textsOfValues(
        *this, [](int, const QVariant& value) { return value.toString(); }, visit);
}

bool RowWalk::walkAsText(const TextOf& textOf, const TextVisitor& visit) {
    // A walk of texts already holds its rows as UTF-8, and its own walkTexts gives them directly;
    // any other walk sends each value through textOf.
    return hasTextRows() ? walkTexts(visit) : textsOfValues(*this, textOf, visit);
}

}  // namespace output
