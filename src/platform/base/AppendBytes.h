#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstring>

// Appends inline: a row of output is dozens of appends, and QByteArray's general insert, behind
// its append, costs more than the copy.
inline void appendBytes(QByteArray& out, QByteArrayView bytes) {
    const qsizetype at = out.size();
    out.resize(at + bytes.size());
    if (!bytes.isEmpty()) {
        std::memcpy(out.data() + at, bytes.data(), size_t(bytes.size()));
    }
}
