#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/output/FileWrite.h"
#include "platform/output/RowSpool.h"
#include "support/QStringPrinter.h"

namespace {

using Cell = std::optional<QByteArray>;  // nothing for a Null cell
using Row = std::vector<Cell>;

std::vector<QByteArrayView> viewsOf(const Row& row) {
    std::vector<QByteArrayView> views;
    for (const Cell& cell : row) {
        views.push_back(cell ? QByteArrayView(cell->constData(), cell->size()) : QByteArrayView());
    }
    return views;
}

// Rows with what the packing treats apart: Null and empty cells, a title repeated down its
// rows (also across the edge of a block), lengths on both sides of the one-byte lengths,
// rows of fewer cells, and now and then a cell longer than a block.
std::vector<Row> sampleRows() {
    std::vector<Row> rows;
    for (int r = 0; r < 20000; ++r) {
        const QByteArray title = "Area " + QByteArray::number(r / 150);
        const Cell varying = QByteArray(r % 300, char('a' + r % 26));
        const Cell nullOrEmpty = r % 3 == 0 ? Cell() : Cell(QByteArray(""));
        if (r % 997 == 5) {
            rows.push_back({title, Cell()});
        } else if (r % 7001 == 9) {
            rows.push_back({title, QByteArray(3 << 19, 'L'), nullOrEmpty, varying});
        } else {
            rows.push_back({title, nullOrEmpty, varying, r % 5 == 0 ? Cell() : Cell(title)});
        }
    }
    return rows;
}

}  // namespace

// Whether the rows stay in memory, all go to the file or part of them, they come back as they
// went in, and the spool leaves no file behind.
TEST(RowSpool, RowsComeBackAsTheyWentIn) {
    const std::vector<Row> rows = sampleRows();
    for (const qsizetype bound : {qsizetype(0), qsizetype(2 << 20), qsizetype(1) << 30}) {
        QTemporaryDir dir;
        {
            output::RowSpool spool(dir.path(), QStringLiteral("C:\\x.dbf"), bound);
            for (const Row& row : rows) {
                spool.append(viewsOf(row));
            }
            size_t r = 0;
            int wrong = 0;
            const bool whole = spool.replay([&](output::TextRow cells) {
                if (r >= rows.size()) {
                    ADD_FAILURE() << "more rows than went in";
                    return false;
                }
                const Row& expected = rows[r];
                bool same = cells.size() == expected.size();
                for (size_t c = 0; same && c < cells.size(); ++c) {
                    same = cells[c].isNull() == !expected[c] &&
                           (!expected[c] || cells[c] == *expected[c]);
                }
                EXPECT_TRUE(same) << "bound " << bound << ", row " << r;
                wrong += same ? 0 : 1;
                ++r;
                return wrong < 5;
            });
            EXPECT_TRUE(whole) << bound;
            EXPECT_EQ(r, rows.size()) << bound;
        }
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << bound;
    }

    // A visit that asks to stop ends the replay there.
    QTemporaryDir dir;
    output::RowSpool spool(dir.path(), QStringLiteral("x"), 0);
    for (const Row& row : rows) {
        spool.append(viewsOf(row));
    }
    int visited = 0;
    EXPECT_FALSE(spool.replay([&](output::TextRow) { return ++visited < 12000; }));
    EXPECT_EQ(visited, 12000);
}

// Rows the disk does not take fail with the file's name as the user gave it.
TEST(RowSpool, FullDiskFailsNamingTheTarget) {
    QTemporaryDir dir;
    const output::ScopedWriteCall full([](int, const char*, qint64) {
        errno = ENOSPC;
        return qint64(-1);
    });
    output::RowSpool spool(dir.path(), QStringLiteral("C:\\out\\x.dbf"), 0);
    try {
        for (int r = 0; r < 1000; ++r) {
            const QByteArray cell(4096, char('a' + r % 2));
            spool.append(std::vector<QByteArrayView>{QByteArrayView(cell)});
        }
        FAIL() << "no failure";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("C:\\out\\x.dbf")))
            << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(QStringLiteral("No space left")))
            << error.description().toStdString();
    }
}
