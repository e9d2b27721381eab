/*
 * Converts between UTF-8 bytes and code points, and changes case on the code points. `decode`
 * replaces malformed input with U+FFFD instead of failing, so its callers need no error path.
 * `mapCase` decodes, maps each code point by itself and encodes again, using the C library's
 * tables when they can be loaded and a small built-in rule otherwise.
 */
#include "runtime/text/Utf8.h"

#include <locale.h>
#include <wctype.h>

namespace rt {

std::vector<char32_t> Utf8::decode(std::string_view text) {
    std::vector<char32_t> out;
    // One code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<uint8_t>(text[i]);
        // The lead byte tells how many bytes follow; -1 marks a byte that cannot start a
        // character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below would read
        // past it.
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each following byte adds six bits: for "é", C3 A9, 0x03 shifted by six plus 0x29
            // gives 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a good character after a broken lead survives: C3 41 gives
            // U+FFFD and 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

std::string Utf8::encode(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // The bullet U+2022 takes this branch and becomes E2 80 A2.
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string Utf8::encode(const std::vector<char32_t>& codepoints) {
    std::string s;
    for (char32_t cp : codepoints) s += encode(cp);
    return s;
}

namespace {

// The C library's UTF-8 character tables, apart from whatever locale the process runs in.
locale_t utf8Locale() {
    // Created on the first call and kept for the life of the process; it is null when the locale
    // cannot be had, which `mapCase` checks.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// Without those tables: ASCII and the Latin-1 letters (enough for the Portuguese texts).
char32_t fallbackCase(char32_t c, bool upper) {
    if (upper) {
        // Case pairs lie 0x20 apart here, as in 0xE9 and 0xC9. The signs 0xF7 and 0xD7 sit among
        // the letters but have no case.
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    return c;
}

std::string mapCase(std::string_view text, bool upper) {
    std::vector<char32_t> cps = Utf8::decode(text);
    locale_t locale = utf8Locale();
    for (char32_t& c : cps) {
        // A `wchar_t` of less than four bytes cannot hold all code points, so the tables are not
        // used then either.
        if (!locale || sizeof(wchar_t) < 4) {
            c = fallbackCase(c, upper);
            continue;
        }
        auto w = static_cast<wint_t>(c);
        // One code point maps to one, so "ß" cannot grow into "SS", though the byte length may
        // change.
        c = static_cast<char32_t>(upper ? towupper_l(w, locale) : towlower_l(w, locale));
    }
    return Utf8::encode(cps);
}

}  // namespace

std::string Utf8::toUpper(std::string_view text) {
    return mapCase(text, true);
}

std::string Utf8::toLower(std::string_view text) {
    return mapCase(text, false);
}

}  // namespace rt
