#include "reports/ReportCells.h"

#include "core/EmpSize.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/NumberFormat.h"

namespace {

constexpr long kTypeMismatch = 13;

double numberOf(const QVariant& value) {
    if (value.isNull()) {
        throw AppError(err::InvalidUseOfNull);
    }
    const std::optional<double> number = ui::readNumber(value);
    if (!number) {
        throw AppError(kTypeMismatch, QStringLiteral("Type mismatch"));
    }
    return *number;
}

bool isQualifier(const QString& flag) {
    return flag.size() == 1 && QStringLiteral("pqrs").contains(flag.at(0));
}

}  // namespace

QString CleanData(const QVariant& value, const QString& flag, bool useClasses) {
    const bool plain = flag.isEmpty() || flag == QLatin1String(" ");
    if (!plain && !isQualifier(flag)) {
        if (!useClasses) {
            return flag;
        }
        const LookupCaches& caches = lookups();
        return LookupEmpSize(caches.gEmpSize, caches.gEmpSizeCount, flag.toUpper());
    }
    static const ui::NumberFormat kWhole(QStringLiteral("###,###,###,###,##0"));
    QString text = kWhole.format(numberOf(value));
    if (!plain) {
        text += flag;
    }
    return text;
}

ValueCells::ValueCells(db::Recordset& source, int count, bool useClasses)
    : m_source(source), m_useClasses(useClasses) {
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
    for (size_t i = 1; i <= m_fields.size(); ++i) {
        out << QStringLiteral("fldData%1").arg(i);
    }
    return out;
}

void ValueCells::append(QVariantList& row) const {
    for (const auto& [value, flag] : m_fields) {
        const QVariant flagValue = m_source.field(flag).value();
        row << CleanData(m_source.field(value).value(),
                         flagValue.isNull() ? QString() : flagValue.toString(), m_useClasses);
    }
}
