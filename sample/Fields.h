#pragma once

#include <QString>
#include <vector>

// The fields that the data files carry, as the field dictionary describes them.
namespace sample {

struct Field {
    QString name;
    QString colhead;
    QString longname;
    QString stubcolhead;
    QString type;      // "G" geography, "I" industry or product, "C" coded dimension,
                       // "O" other, "D" data item, "F" flag
    QString stubfile;  // dictionary table of the code texts, or empty
    QString decimals = QStringLiteral("0");
    bool showRow = false, showCol = true, showStub = false;
    QString sqlType;            // declared type in the data files
    QString flagField() const;  // "<name>_F" for data items, else empty
};

// Every field, data items followed by their flag fields; ordered by name.
const std::vector<Field>& fields();
const Field& field(const QString& name);  // aborts on an unknown name

}  // namespace sample
