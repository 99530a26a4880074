#include "platform/output/RowWalk.h"

namespace output {

OutputRow valuesOf(TextRow cells) {
    OutputRow row;
    row.reserve(cells.size());
    for (const QByteArrayView cell : cells) {
        row.emplace_back(cell.isNull() ? QVariant() : QVariant(QString::fromUtf8(cell)));
    }
    return row;
}

bool RowWalk::walkTexts(const TextVisitor& visit) {
    std::vector<QByteArray> texts;
    std::vector<QByteArrayView> views;
    return walk([&](const OutputRow& row) {
        texts.resize(row.size());
        views.resize(row.size());
        for (size_t i = 0; i < row.size(); ++i) {
            texts[i] = row[i].toString().toUtf8();
            views[i] = texts[i];
        }
        return visit(views);
    });
}

bool RowWalk::walkAsText(const TextOf& textOf, const TextVisitor& visit) {
    if (hasTextRows()) {
        return walkTexts(visit);
    }
    std::vector<QByteArray> texts;
    std::vector<QByteArrayView> views;
    return walk([&](const OutputRow& row) {
        texts.resize(row.size());
        views.resize(row.size());
        for (size_t i = 0; i < row.size(); ++i) {
            const QString text = textOf(row[i]);
            texts[i] = text.toUtf8();
            views[i] = text.isNull() ? QByteArrayView() : QByteArrayView(texts[i]);
        }
        return visit(views);
    });
}

}  // namespace output
