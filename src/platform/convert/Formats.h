#pragma once

#include <memory>
#include <vector>

#include "platform/convert/Variable.h"

namespace convert {

class ConvertWriter;

// Status numbers of the conversion's calls: 0 or more is success, a negative number a failure.
namespace status {
constexpr int BadFormat = -3;    // a format code the layer does not write
constexpr int TooLarge = -4;     // more rows or columns than the format holds
constexpr int WriteFailed = -5;  // the file could not be written, or a value not held
}  // namespace status

// A format the conversion writes: its code, its name in messages, the most rows and columns
// it holds (-1: no limit of its own) and its writer for a dictionary.
struct Format {
    int code;
    const char* title;
    int rows;
    int columns;
    std::unique_ptr<ConvertWriter> (*writer)(std::vector<Variable> variables);
};

// The format with that code; null for a code the layer does not write.
const Format* formatOf(int code);

}  // namespace convert
