#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Product and service lines of the disc: manufactured products (six, seven and ten digits),
// wholesale commodity lines, retail merchandise lines and service revenue lines.
namespace sample {

struct Product {
    QString code;
    QString title;
    QString kind;            // "COMMLINE", "MRCHLINE" or "REVLINE"
    QString level;           // "5", "6", "7" or "10"
    QString blFlag;          // "1" for a broad line listed at the top of its tree
    QString parent;          // empty at the top
    QString sector;          // sector column: "31", "42", "44", "54", "72", "81"
    QStringList industries;  // 2002 industry codes the line is reported for
    bool islandAreas = false;
    QString unit;  // unit of measure of its quantity, manufactured products only
};

// Every product, ordered by code.
const std::vector<Product>& products();

}  // namespace sample
