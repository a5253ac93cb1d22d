// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/text_encoding.h"

#include <cstdint>

namespace toolkit {

namespace {

// The UTF-8 sequence starting at text[i]: its length and its code point. The length is 0 when the
// sequence is malformed, overlong, a surrogate or beyond U+10FFFF.
struct Sequence {
    size_t length;
    char32_t code;
};

Sequence sequenceAt(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return uint8_t(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80)
        return { 1, lead };
    size_t length;
    uint32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return { 0, 0 };
    }
    if (text.size() - i < length)
        return { 0, 0 };
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return { 0, 0 };
        code = code << 6 | (byte(i + k) & 0x3Fu);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return { 0, 0 };
    return { length, char32_t(code) };
}

bool isControl(uint8_t c)
{
    return c < 0x20 || c == 0x7F;
}

// The desktop's 8-bit text is Latin-1 with printable characters in 0x80 to 0x9F (Windows-1252);
// 0 marks the five codes that stay unassigned there.
constexpr char16_t windows1252[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | code >> 6);
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceAt(text, i).length;
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string displayText(std::string_view text)
{
    const bool utf8 = isValidUtf8(text);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char ch : text) {
        const auto c = uint8_t(ch);
        if (c == '\t') {
            out += ' ';
        } else if (isControl(c)) {
            continue;
        } else if (utf8 || c < 0x80) {
            out += ch;
        } else if (c < 0xA0) {
            if (const char16_t code = windows1252[c - 0x80])
                appendUtf8(out, code);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

std::u32string displayCharacters(std::string_view text)
{
    const std::string utf8 = displayText(text);
    std::u32string characters;
    characters.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Sequence sequence = sequenceAt(utf8, i);
        if (sequence.length == 0)
            break; // displayText gives valid UTF-8
        characters += sequence.code;
        i += sequence.length;
    }
    return characters;
}

} // namespace toolkit
