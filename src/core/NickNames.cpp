#include "core/NickNames.h"

#include <cstdint>

namespace ironlap {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Decodes one UTF-8 sequence at s[i] and advances i past it; a malformed, overlong or surrogate
/// sequence gives kReplacement and advances by one byte.
char32_t decode(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const int extra = lead >= 0xC2 && lead <= 0xDF   ? 1
                      : lead >= 0xE0 && lead <= 0xEF ? 2
                      : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                     : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return kReplacement;
    }
    char32_t cp = lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

bool isSpace(char32_t cp) {
    return cp == ' ' || cp == 0xA0;
}

}  // namespace

std::string cleanPlayerName(std::string_view typed) {
    std::u32string kept;
    for (std::size_t i = 0; i < typed.size();) {
        const char32_t cp = decode(typed, i);
        if (isControl(cp)) continue;
        if (kept.empty() && isSpace(cp)) continue;
        kept += cp;
    }
    while (!kept.empty() && isSpace(kept.back())) kept.pop_back();
    if (kept.size() > kPlayerNameLimit) kept.resize(kPlayerNameLimit);
    while (!kept.empty() && isSpace(kept.back())) kept.pop_back();
    std::string out;
    for (const char32_t cp : kept) encode(cp, out);
    return out;
}

std::string upperCaseName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t from = i;
        char32_t cp = decode(utf8, i);
        if (cp == kReplacement && i == from + 1 && static_cast<unsigned char>(utf8[from]) >= 0x80) {
            out += utf8[from];  // a malformed byte is left for the font to show
            continue;
        }
        if (cp >= 'a' && cp <= 'z') cp -= 0x20;
        if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) cp -= 0x20;  // Latin-1 à..þ, not ÷
        encode(cp, out);
    }
    return out;
}

}  // namespace ironlap
