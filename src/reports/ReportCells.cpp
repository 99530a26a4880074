/*
 * Turns a value and its flag into report text. A flag is plain (empty or one blank), or a
 * one-letter qualifier p, q, r or s written after the number. Any other flag replaces the value
 * with the flag itself or, with useClasses, its employment-size label. CleanData does this from a
 * QVariant through the number format. ValueCells finds each fldDataN and flgDataN column once and,
 * per row, writes stored whole numbers directly and sends the rest through CleanData.
 */
#include "reports/ReportCells.h"

#include "core/EmpSize.h"
#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"
#include "platform/ui/grid/NumberFormat.h"
#include "reports/ReportRow.h"

namespace {

constexpr long kTypeMismatch = 13;
// A double holds every whole number below this, so a stored integer under it reads as
// exactly that number.
constexpr qint64 kExactWhole = qint64(1) << 53;

enum class FlagKind { Plain, Qualifier, Replaces };

FlagKind flagKind(QByteArrayView flag) {
    if (flag.isEmpty() || flag == " ") {
        return FlagKind::Plain;
    }
    // E.g. "q" is a qualifier, while "Q" and "qq" replace the value.
    if (flag.size() == 1 && QByteArrayView("pqrs").contains(flag.front())) {
        return FlagKind::Qualifier;
    }
    return FlagKind::Replaces;
}

QString replacement(const QString& flag, bool useClasses) {
    if (!useClasses) {
        return flag;
    }
    const LookupCaches& caches = lookups();
    // The flag is uppercased before the lookup, so its case does not change the label.
    return LookupEmpSize(caches.gEmpSize, caches.gEmpSizeCount, flag.toUpper());
}

double numberOf(const QVariant& value) {
    // A Null value and one the number reader cannot read both throw AppError instead of giving a
    // number.
    if (value.isNull()) {
        throw AppError(err::InvalidUseOfNull);
    }
    const std::optional<double> number = ui::readNumber(value);
    if (!number) {
        throw AppError(kTypeMismatch, QStringLiteral("Type mismatch"));
    }
    return *number;
}

// Writes a whole number grouped by thousands so that it ends before `end`; returns its start.
// The same text the number format gives a whole number, without taking it apart as text.
char* groupedWhole(qint64 value, char* end) {
    // The magnitude is taken in unsigned arithmetic so the most negative qint64 negates without
    // overflow.
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    int digits = 0;
    do {
        // A comma goes before every third digit from the right, e.g. 1234567 gives "1,234,567" and
        // -1000 gives "-1,000".
        if (digits > 0 && digits % 3 == 0) {
            *--end = ',';
        }
        *--end = char('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0) {
        *--end = '-';
    }
    return end;
}

}  // namespace

QString CleanData(const QVariant& value, const QString& flag, bool useClasses) {
    // A replacing flag wins before the value is read, so a Null value is fine there.
    const FlagKind kind = flagKind(flag.toUtf8());
    if (kind == FlagKind::Replaces) {
        return replacement(flag, useClasses);
    }
    static const ui::NumberFormat kWhole(QStringLiteral("###,###,###,###,##0"));
    QString text = kWhole.format(numberOf(value));
    if (kind == FlagKind::Qualifier) {
        text += flag;
    }
    return text;
}

// Each value column 1..count needs both its fldData and flgData column, matched regardless of
// case; a missing one throws ItemNotFound here, before any row is written.
ValueCells::ValueCells(const db::Recordset& source, int count, bool useClasses)
    : m_useClasses(useClasses) {
    const QStringList names = source.fieldNames();
    auto indexOf = [&](const QString& name) {
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        throw AppError(err::ItemNotFound);
    };
    for (int i = 1; i <= count; ++i) {
        m_fields.emplace_back(indexOf(QStringLiteral("fldData%1").arg(i)),
                              indexOf(QStringLiteral("flgData%1").arg(i)));
    }
}

QStringList ValueCells::columns() const {
    QStringList out;
    // Names come from the number of pairs, not the recordset, so they run fldData1 onward in
    // order.
    for (size_t i = 1; i <= m_fields.size(); ++i) {
        out << QStringLiteral("fldData%1").arg(i);
    }
    return out;
}

void ValueCells::append(const db::RowWalk& walk, ReportRow& row) {
    for (const auto& [value, flagColumn] : m_fields) {
        // The flag is read into m_flagBuffer, which is reused for every cell.
        const QByteArrayView flag = CellText(walk, flagColumn, m_flagBuffer);
        const FlagKind kind = flagKind(flag);
        if (kind == FlagKind::Replaces) {
            // The label is kept in m_labels under the flag's text and made by replacement.
            row.text(m_labels.get(
                flag, [&] { return replacement(QString::fromUtf8(flag), m_useClasses).toUtf8(); }));
            continue;
        }
        // Published figures are stored whole: those are written here directly; anything else
        // (fractions, texts, Yes/No, Null) goes through CleanData.
        if (walk.stored(value) == db::RowWalk::Stored::Integer &&
            walk.type(value) != db::type::YesNo) {
            const qint64 number = walk.int64(value);
            // Beyond ±2^53 the number goes through CleanData instead.
            if (number > -kExactWhole && number < kExactWhole) {
                char text[32];
                char* const end = text + sizeof text;
                char* start = end;
                // The text fills from the end: the qualifier letter first, then the digits in
                // front of it, e.g. 1234 with flag "p" gives "1,234p".
                if (kind == FlagKind::Qualifier) {
                    *--start = flag.front();
                }
                start = groupedWhole(number, start);
                row.text(QByteArrayView(start, end - start));
                continue;
            }
        }
        // A Null value here, with a plain or qualifier flag, makes CleanData throw.
        row.text(CleanData(walk.value(value), QString::fromUtf8(flag), m_useClasses).toUtf8());
    }
}
