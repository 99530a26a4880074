/*
 * Fills and reads the employment-size class table, two rows of letters and range texts indexed
 * from 1.
 */
#include "core/EmpSize.h"

#include <algorithm>

void FillEmpSizeTable() {
    static const char* const kClasses[][2] = {
        {"A", "0-19"},      {"B", "20-99"},       {"C", "100-249"},     {"D", "D"},
        {"E", "250-499"},   {"F", "500-999"},     {"G", "1000-2499"},   {"H", "2500-4999"},
        {"I", "5000-9999"}, {"J", "10000-24999"}, {"K", "25000-49999"}, {"L", "50000-99999"},
        {"M", "100000+"},   {"N", "N"},
    };
    // Row 0 stays unused because the classes start at row 1, so gEmpSizeCount ends as the number
    // of classes written.
    int row = 1;
    for (const auto& c : kClasses) {
        lookups().gEmpSize[0][row] = QLatin1String(c[0]);
        lookups().gEmpSize[1][row] = QLatin1String(c[1]);
        ++row;
    }
    lookups().gEmpSizeCount = row - 1;
}

QString LookupEmpSize(const EmpSizeTable& table, int rowCount, const QString& letter) {
    // The search stops at rowCount or the table's last row, whichever is smaller.
    const int last = std::min(rowCount, static_cast<int>(table[0].size()) - 1);
    for (int row = 1; row <= last; ++row) {
        if (table[0][row] == letter) {
            return table[1][row];
        }
    }
    return QStringLiteral(" ");
}
