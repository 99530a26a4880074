/*
 * Builds a minimal compound file in write order: a 512-byte header, the stream's sectors, one
 * directory sector, the allocation table, then any table extension sectors. Sector numbers count
 * from the sector after the header, so every position is fixed once the stream size is known. The
 * header and the table point at these positions, and the writes must keep this order for them to
 * match.
 */
#include "platform/convert/CompoundFile.h"

#include <QIODevice>
#include <vector>

namespace convert {

namespace {

constexpr int SectorSize = 512;
constexpr int EntriesPerSector = SectorSize / 4;
constexpr int HeaderFatSlots = 109;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int MiniStreamCutoff = 4096;

void put16(QByteArray& bytes, int at, quint16 value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

void put32(QByteArray& bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    }
}

// Rounds up: 4096 bytes is 8 sectors, 4097 bytes is 9.
int sectorsFor(qsizetype bytes) {
    return int((bytes + SectorSize - 1) / SectorSize);
}

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start,
                          quint32 size) {
    QByteArray entry(128, '\0');
    for (int i = 0; i < name.size() && i < 31; ++i) {
        put16(entry, 2 * i, name.at(i).unicode());
    }
    // The name's length in bytes with its terminating NUL: "Root Entry" gives 2 × 11 = 22.
    put16(entry, 64, name.isEmpty() ? 0 : quint16(2 * (name.size() + 1)));
    entry[66] = char(type);
    entry[67] = char(1);  // black
    // No left or right siblings: each level of the directory holds a single entry.
    put32(entry, 68, NoStream);
    put32(entry, 72, NoStream);
    put32(entry, 76, child);
    put32(entry, 116, start);
    put32(entry, 120, size);
    return entry;
}

}  // namespace

void writeCompoundFile(QIODevice& out, const QString& name, QByteArray stream) {
    if (stream.size() < MiniStreamCutoff) {
        stream.append(QByteArray(MiniStreamCutoff - stream.size(), '\0'));
    }
    // Sectors: the stream, one directory sector, the allocation table, its extension.
    const int streamSectors = sectorsFor(stream.size());
    int fatSectors = 1;
    int difatSectors = 0;
    // The table must also map its own sectors and the extension's, so their counts feed back into
    // the need, and the loop runs until they stop changing. Example: 8 stream sectors give 8+1+1+0
    // = 10 sectors, which one 128-entry table sector covers, so it stops. A need of 110 table
    // sectors gives (110−109+126)/127 = 1 extension sector.
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int needFat = (total + EntriesPerSector - 1) / EntriesPerSector;
        const int needDifat =
            needFat > HeaderFatSlots
                ? (needFat - HeaderFatSlots + EntriesPerSector - 2) / (EntriesPerSector - 1)
                : 0;
        if (needFat == fatSectors && needDifat == difatSectors) {
            break;
        }
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 directoryStart = quint32(streamSectors);
    const quint32 fatStart = directoryStart + 1;
    const quint32 difatStart = fatStart + quint32(fatSectors);

    QByteArray header(SectorSize, '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    header.replace(0, 8, QByteArray(signature, 8));
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);  // 512-byte sectors
    put16(header, 32, 6);  // 64-byte mini sectors
    put32(header, 44, quint32(fatSectors));
    put32(header, 48, directoryStart);
    put32(header, 56, MiniStreamCutoff);
    put32(header, 60, EndOfChain);
    put32(header, 64, 0);
    put32(header, 68, difatSectors > 0 ? difatStart : EndOfChain);
    put32(header, 72, quint32(difatSectors));
    // Header slots past the table's sectors are marked free.
    for (int i = 0; i < HeaderFatSlots; ++i) {
        put32(header, 76 + 4 * i, i < fatSectors ? fatStart + quint32(i) : FreeSector);
    }
    out.write(header);

    // The recorded size is the one after the 4,096-byte padding, before rounding up to whole
    // sectors.
    const quint32 streamSize = quint32(stream.size());
    stream.append(QByteArray(streamSectors * SectorSize - stream.size(), '\0'));
    out.write(stream);

    QByteArray directory;
    // Root child 1 points at the stream's entry; root start end-of-chain and size 0 mean there is
    // no mini stream. The two empty entries fill the 512-byte directory sector, 4 × 128.
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    directory += directoryEntry(name, 2, NoStream, 0, streamSize);
    directory += directoryEntry(QString(), 0, NoStream, 0, 0);
    directory += directoryEntry(QString(), 0, NoStream, 0, 0);
    out.write(directory);

    // The 0xFF fill leaves each entry not set below as a free sector.
    QByteArray fat(fatSectors * SectorSize, '\xFF');
    for (int s = 0; s < streamSectors; ++s) {
        put32(fat, 4 * s, s + 1 < streamSectors ? quint32(s + 1) : EndOfChain);
    }
    // The single directory sector ends its own chain.
    put32(fat, 4 * int(directoryStart), EndOfChain);
    for (int i = 0; i < fatSectors; ++i) {
        put32(fat, 4 * int(fatStart + quint32(i)), FatSector);
    }
    for (int i = 0; i < difatSectors; ++i) {
        put32(fat, 4 * int(difatStart + quint32(i)), DifatSector);
    }
    out.write(fat);

    // The table's sectors beyond the header's 109, 127 to a sector, each ending in the next.
    int next = HeaderFatSlots;
    for (int d = 0; d < difatSectors; ++d) {
        QByteArray sector(SectorSize, '\xFF');
        // Slots past the last table sector keep the 0xFF fill and read as free.
        for (int i = 0; i < EntriesPerSector - 1 && next < fatSectors; ++i, ++next) {
            put32(sector, 4 * i, fatStart + quint32(next));
        }
        put32(sector, SectorSize - 4,
              d + 1 < difatSectors ? difatStart + quint32(d + 1) : EndOfChain);
        out.write(sector);
    }
}

}  // namespace convert
