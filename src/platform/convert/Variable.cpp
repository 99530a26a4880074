/*
 * Builds a dictionary variable from an output column. The name and width are copied, and the field
 * type of the column picks the kind.
 */
#include "platform/convert/Variable.h"

#include "platform/db/FieldType.h"

namespace convert {

Variable variableOf(const output::OutputColumn& column) {
    Variable var;
    var.name = column.name;
    var.width = column.size;
    switch (column.type) {
        case db::type::SmallInt:
        case db::type::Integer:
        case db::type::Single:
        case db::type::Double:
        case db::type::YesNo:
        case db::type::Decimal:
        case db::type::TinyInt:
        case db::type::BigInt:
            var.type = vartype::Number;
            break;
        // Currency stays a number but carries two decimals; any field type not listed here becomes
        // text.
        case db::type::Currency:
            var.type = vartype::Number;
            var.decimals = 2;
            break;
        case db::type::Date:
            var.type = vartype::Date;
            break;
        default:
            var.type = vartype::Text;
            break;
    }
    return var;
}

}  // namespace convert
