/*
 * Appends numbers and text to the end of a string, padded with blanks or zeros where the caller
 * gives a width. The number functions format into a local buffer with std::to_chars, which ignores
 * the locale, and right alignment goes through one shared helper. Width is a minimum: longer text
 * goes out whole, and a width of zero or less adds no padding.
 */
#include "season/numtext.h"

#include <charconv>
#include <cstring>

namespace {

// Room for any double in fixed notation with up to 17 decimals.
constexpr int ROOM = 400;

void append_right(std::string& out, const char* text, std::size_t length, int width) {
    if (width > 0 && length < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(text, length);
}

} // namespace

void append_fixed(std::string& out, double value, int precision, int width) {
    char text[ROOM];
    const auto end = std::to_chars(text, text + ROOM, value, std::chars_format::fixed, precision);
    // to_chars writes no terminator, so the length has to come from end.ptr.
    append_right(out, text, static_cast<std::size_t>(end.ptr - text), width);
}

void append_general(std::string& out, double value, int precision) {
    char text[ROOM];
    const auto end =
        std::to_chars(text, text + ROOM, value, std::chars_format::general, precision);
    out.append(text, static_cast<std::size_t>(end.ptr - text));
}

void append_int(std::string& out, long long value, int width, bool zero_pad) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value);
    auto length = static_cast<std::size_t>(end.ptr - text);
    if (!zero_pad || width <= 0 || length >= static_cast<std::size_t>(width)) {
        append_right(out, text, length, width);
        return;
    }
    // Zeros go between the sign and the digits.
    const char* digits = text;
    // For -5 in width 4 the sign takes one place, leaving length 1 and width 3, so two zeros go in
    // and the result is "-005".
    if (*digits == '-') {
        out += '-';
        ++digits;
        --length;
        --width;
    }
    out.append(static_cast<std::size_t>(width) - length, '0');
    out.append(digits, length);
}

void append_padded(std::string& out, const char* text, int width, bool left) {
    const std::size_t length = std::strlen(text);
    if (!left) {
        append_right(out, text, length, width);
        return;
    }
    out.append(text, length);
    if (width > 0 && length < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - length, ' ');
}
