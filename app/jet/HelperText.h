#pragma once

#include <optional>
#include <string>
#include <string_view>

// The helper's few text rules that the program reads back (its answer's encoding, the errors it
// reports, a table's name matched without letter case), in the standard library: the helper
// links no Qt, so that its start costs little. tests/app/jet/helper_rules_test.cpp holds each to
// the program's own answers.
namespace jetcopy {

// Every byte but the letters, digits and "-._~" (and those of `keep`) as "%XX" in upper-case
// hexadecimal, as the program encodes and decodes the answer's fields.
std::string percentEncoded(std::string_view bytes, std::string_view keep = {});
// "%XX" back into its byte; anything else as it is.
std::string percentDecoded(std::string_view text);

// The code points of UTF-8 text, or nothing when it is not valid (overlong, a surrogate, past
// U+10FFFF, cut short).
std::optional<std::u32string> codePoints(std::string_view text);

// Whether two names (UTF-8) are one, letter case ignored. A name that is no valid UTF-8 is the
// same only as its very bytes.
bool sameName(std::string_view a, std::string_view b);

// An error the helper reports instead of a copy, under the program's error number.
struct Failure {
    long number = 0;
    std::string text;
};

// The program's error numbers the helper reports.
constexpr long DatabaseDamaged = 3343;
constexpr long ProviderFailure = -2147467259;
constexpr long DiskFull = 61;

// DatabaseDamaged: "'<file>' is damaged or not a database this program can read: <why>."
Failure damagedFile(std::string_view displayPath, std::string_view why);

}  // namespace jetcopy
