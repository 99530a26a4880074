#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// The finder's availability text of a code: sector (2 characters), level (1 digit), the
// quoted programme list, "!", and for products the quoted sector list, e.g. "313'VL','ZQ'!"
// or "006'VL'!'31','42'". A code its table does not hold gives "000'XX'".
QString GetCodeAvailability(const QString& code, const QString& table, const QString& keyField);

// A construction value (table DD_VALIDVAL, key field the value list's field name such as
// "CONKB") belongs to sector "23" at level "0", with 'VL' when any of its sector flags is set.
//
// The tables that have an availability query; any other table answers "000'XX'".
enum class AvailabilityTable { None, Naics2002, Naics1997, Field, ProdServ, ValidVal };
AvailabilityTable AvailabilityTableOf(const QString& table);

inline const QString kCodeNotAvailable = QStringLiteral("000'XX'");

// The text for the first row of the table's query; field gives a column's value by name.
QString CodeAvailabilityText(AvailabilityTable table, const QString& code,
                             const std::function<QVariant(const QString&)>& field);
