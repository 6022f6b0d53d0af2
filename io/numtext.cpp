#include "io/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Room for any double in fixed notation with up to 17 decimals.
constexpr int ROOM = 400;

void append_right(std::string& out, const char* text, std::size_t length, int width) {
    if (width > 0 && length < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(text, length);
}

// Powers of ten that are exact in double.
constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int LAST_POW10 = 22;

// The integer nearest |v| x 10^k, when that is certain without the exact
// product: |v| x 10^k below 2^40 (its rounding then errs by at most 2^-14)
// and not within 2^-12 of a half. Ties and near-ties are left to to_chars.
bool scaled_integer(double v, int k, uint64_t* digits) {
    if (k < 0 || k > LAST_POW10) return false;
    const double s = std::fabs(v) * POW10[k];
    if (!(s < 0x1p40)) return false;
    // Adding 2^52 rounds s to an integer in the current rounding mode.
    const double r = (s + 0x1p52) - 0x1p52;
    if (std::fabs(s - r) > 0.5 - 0x1p-12) return false;
    *digits = static_cast<uint64_t>(r);
    return true;
}

// Writes digits as a number with `decimals` digits after the point, the sign
// first when negative; returns the end.
char* put_scaled(char* at, bool negative, uint64_t digits, int decimals) {
    char reversed[32];
    char* r = reversed;
    for (int d = 0; d < decimals; ++d, digits /= 10) *r++ = static_cast<char>('0' + digits % 10);
    if (decimals > 0) *r++ = '.';
    do {
        *r++ = static_cast<char>('0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    if (negative) *at++ = '-';
    while (r != reversed) *at++ = *--r;
    return at;
}

// "%.*f" for a finite value when scaled_integer is certain; null otherwise.
char* fast_fixed(char* at, double value, int precision) {
    uint64_t digits;
    if (!std::isfinite(value) || !scaled_integer(value, precision, &digits)) return nullptr;
    return put_scaled(at, std::signbit(value), digits, precision);
}

// "%.*g" (precision 1 to 15) for a finite, non-zero value written in fixed
// form, when scaled_integer is certain; null otherwise. The exponent X of the
// value's first digit, after rounding to `precision` digits, picks the form:
// fixed with precision - 1 - X decimals for -4 <= X < precision, trailing
// zeros and a bare point dropped.
char* fast_general(char* at, double value, int precision) {
    if (!std::isfinite(value) || value == 0.0 || precision < 1 || precision > 15) return nullptr;
    const double a = std::fabs(value);
    int X = 0;
    // A first guess, which the loop below corrects near a power of ten.
    while (X < LAST_POW10 && a >= POW10[X + 1]) ++X;
    if (a < 1.0)
        while (X > -5 && a < 1.0 / POW10[-X]) --X;
    uint64_t digits = 0;
    for (int tries = 0;; ++tries) {
        if (tries == 3 || X < -4 || X >= precision) return nullptr;
        if (!scaled_integer(a, precision - 1 - X, &digits)) return nullptr;
        if (digits >= static_cast<uint64_t>(POW10[precision]))
            ++X;
        else if (digits < static_cast<uint64_t>(POW10[precision - 1]))
            --X;
        else
            break;
    }
    int decimals = precision - 1 - X;
    while (decimals > 0 && digits % 10 == 0) {
        digits /= 10;
        --decimals;
    }
    return put_scaled(at, std::signbit(value), digits, decimals);
}

} // namespace

void append_fixed(std::string& out, double value, int precision, int width) {
    char text[ROOM];
    char* end = fast_fixed(text, value, precision);
    if (!end)
        end = std::to_chars(text, text + ROOM, value, std::chars_format::fixed, precision).ptr;
    append_right(out, text, static_cast<std::size_t>(end - text), width);
}

void append_general(std::string& out, double value, int precision) {
    char text[ROOM];
    char* end = fast_general(text, value, precision);
    if (!end)
        end = std::to_chars(text, text + ROOM, value, std::chars_format::general, precision).ptr;
    out.append(text, static_cast<std::size_t>(end - text));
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
