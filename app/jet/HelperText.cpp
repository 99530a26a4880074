/*
 * Text helpers: strict UTF-8 decoding, comparison of names with Unicode letter case ignored,
 * percent encoding and decoding, and the message for a file that cannot be read. `sameName`
 * decodes both names with `codePoints` and compares them one code point at a time after `folded`,
 * which works in a single C.UTF-8 locale made once, so the process's own locale does not matter.
 */
#include "jet/HelperText.h"

#include <locale.h>
#include <wctype.h>

#include <charconv>

namespace jetcopy {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

// The decoder rejects a stray continuation byte or a lead byte of 0xF8 or more, a cut-short
// sequence, a bad continuation byte, an overlong form, a value past 0x10FFFF and a surrogate. For
// example, C3 A9 gives (3 << 6) | 0x29 = 0xE9, while C0 80 gives 0, which is below 0x80 and so
// rejected.
std::optional<std::u32string> codePoints(std::string_view text) {
    std::u32string out;
    for (size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at]);
        int more = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, c = b & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        // The last continuation byte is at `at + more` and must lie inside the text.
        if (at + size_t(more) >= text.size()) {
            return std::nullopt;
        }
        for (int i = 1; i <= more; ++i) {
            const auto n = static_cast<unsigned char>(text[at + size_t(i)]);
            if ((n & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = c << 6 | (n & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(c);
        at += size_t(more) + 1;
    }
    return out;
}

namespace {

// Unicode's letter cases, apart from the process's locale (libmdb's conversions keep theirs).
locale_t unicodeCase() {
    // If the locale cannot be made it stays null, and `folded` then leaves non-ASCII characters as
    // they are.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}

char32_t folded(char32_t c) {
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    }
    const locale_t locale = unicodeCase();
    // The dotted capital I and the dotless small i fold to themselves: their other cases are
    // Turkish only.
    if (!locale || c == 0x130 || c == 0x131) {
        return c;
    }
    // Upper then lower: the letters with two lower-case forms (final sigma) fold to one.
    return char32_t(towlower_l(towupper_l(wint_t(c), locale), locale));
}

}  // namespace

// Each byte that is neither unreserved nor in `keep` becomes % and two upper-case hex digits. For
// example, "a b/c" with `keep` "/" gives "a%20b/c".
std::string percentEncoded(std::string_view bytes, std::string_view keep) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c) || keep.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0xF];
        }
    }
    return out;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const char* digits = text.data() + at + 1;
        unsigned byte = 0;
        // A % needs two hex digits after it; "%4" at the end, or "%zz", is copied as it stands.
        if (text[at] == '%' && at + 2 < text.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            out += char(byte);
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    // Identical bytes match even when they are not valid UTF-8.
    if (a == b) {
        return true;
    }
    const auto x = codePoints(a);
    const auto y = codePoints(b);
    // Invalid UTF-8 never matches, and neither do names of different lengths in code points, so a
    // fold that would change the length is never considered.
    if (!x || !y || x->size() != y->size()) {
        return false;
    }
    for (size_t i = 0; i < x->size(); ++i) {
        if (folded((*x)[i]) != folded((*y)[i])) {
            return false;
        }
    }
    return true;
}

// For example, "x.mdb" and "no tables" give 'x.mdb' is damaged or not a database this program can
// read: no tables.
Failure damagedFile(std::string_view displayPath, std::string_view why) {
    std::string text = "'";
    text.append(displayPath);
    text += "' is damaged or not a database this program can read: ";
    text.append(why);
    text += '.';
    return {DatabaseDamaged, std::move(text)};
}

}  // namespace jetcopy
