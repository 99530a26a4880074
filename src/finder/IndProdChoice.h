#pragma once

#include <QString>

// What the industry-or-product chooser leaves when the user confirms: the kind of code chosen
// (-1 an industry or construction value, 0 a product) and the classification it came from.
struct IndProdChoice {
    short indProdFlag = -1;
    QString naicsFileName = QStringLiteral("DD_NAICS2002");  // the dictionary table
    QString naicsFldName = QStringLiteral("NAICS2002");      // its code column
};
