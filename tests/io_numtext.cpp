// The printf-free number text against printf itself, on a large table of
// values: every sign and exponent of float and double, the halfway cases of
// each precision used, integers, signed zeros, infinities and NaNs.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdarg>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "io/numtext.h"

namespace {

std::vector<double> table_of_values() {
    // 0.125 is exact in binary, so two decimals are a tie and go to the even 0.12. 2.675 is stored
    // slightly low and gives 2.67.
    std::vector<double> values = {0.0,     -0.0,    0.5,      -0.5,    1.5,        2.5,
                                  0.125,   0.375,   2.675,    -0.005,  1e15,       1e20,
                                  DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324,  FLT_MAX,    -FLT_MIN,
                                  INFINITY, -INFINITY, NAN,   -NAN,    99999.995,  0.99995};
    // The counter has 64 bits because a 32-bit one could never pass the limit and the loop would
    // not end. The step is far below 2^23, the span of one exponent, so none is jumped over.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40503) { // every float sign and exponent
        float v;
        const auto b = static_cast<uint32_t>(bits);
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
    }
    // The step is about 11/16 of 2^52, the span of one exponent in a double. The limit stops the
    // counter before it can wrap round to small values.
    for (uint64_t bits = 0; bits < UINT64_MAX - 0x000B000000000000u; bits += 0x000B00000000FFFBu) {
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    // Around every power of ten, where the first digit's place changes.
    for (int k = -8; k <= 20; ++k) {
        const double p = std::pow(10.0, k);
        // Rounding can carry into a new digit: 0.99999995 times 10^4 is 9999.9995, which %.4g
        // turns into 1e+04, not 9999.
        for (double f : {1.0, 1 - 1e-10, 1 + 1e-10, 1 - 5e-10, 0.9999999995, 0.99999995, 0.9995})
            values.push_back(p * f);
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(-std::nextafter(p, INFINITY));
    }
    // Halfway and near-halfway cases of 0 to 4 decimals, as floats (the
    // runner's values) and as doubles (its conversions).
    for (int k = -12000; k <= 12000; ++k) {
        for (double step : {0.5, 0.05, 0.005, 0.0005, 0.00005}) {
            values.push_back(k * step);
            // The float can round the other way: 0.005 as a double lies just above the half and
            // gives 0.01 with two decimals, as a float just below and gives 0.00.
            values.push_back(static_cast<float>(k * step));
        }
        values.push_back(static_cast<float>(k * 0.01f) / 2.54);
    }
    return values;
}

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
    // The longest number is -DBL_MAX with four decimals: sign, 309 digits, point and 4 digits make
    // 315 characters, so nothing is cut.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

TEST(NumberText, FixedAndGeneralAreWhatPrintfWrites) {
    const struct {
        int precision, width;
    } fixed[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 5}, {0, 5}, {4, 8}, {2, 7}};
    const int general[] = {4, 9};
    for (double v : table_of_values()) {
        for (const auto& f : fixed) {
            std::string mine;
            append_fixed(mine, v, f.precision, f.width);
            // printf takes the width before the precision, the reverse of append_fixed. The stream
            // shows the value in hexadecimal, since decimal digits could hide which neighbour
            // failed.
            ASSERT_EQ(mine, printed("%*.*f", f.width, f.precision, v))
                << std::hexfloat << v << " %" << f.width << "." << f.precision << "f";
        }
        for (int p : general) {
            std::string mine;
            append_general(mine, v, p);
            ASSERT_EQ(mine, printed("%.*g", p, v)) << std::hexfloat << v << " %." << p << "g";
        }
    }
}

TEST(NumberText, IntegersAndPaddedTextAreWhatPrintfWrites) {
    const long long values[] = {0, 1, -1, 7, -7, 42, 99, 100, -100, 366, 26130, 2147483647,
                                -2147483648LL, 9223372036854775807LL};
    for (long long v : values) {
        for (int width : {0, 1, 2, 3, 5, 12}) {
            SCOPED_TRACE(testing::Message() << v << " width " << width);
            std::string spaced, zeroed;
            append_int(spaced, v, width);
            // Zeros go between the sign and the digits: -7 in width 5 is -0007. A number wider
            // than its field is written whole.
            append_int(zeroed, v, width, true);
            EXPECT_EQ(spaced, printed("%*lld", width, v));
            EXPECT_EQ(zeroed, printed("%0*lld", width, v));
        }
    }
    // The width is a minimum here too, so the longest text must come out uncut at widths 5 and 10.
    for (const char* text : {"", "-", "date", "predicted", "a longer text than the field"}) {
        for (int width : {0, 5, 10}) {
            SCOPED_TRACE(testing::Message() << '"' << text << "\" width " << width);
            std::string right, left;
            append_padded(right, text, width);
            append_padded(left, text, width, true);
            EXPECT_EQ(right, printed("%*s", width, text));
            EXPECT_EQ(left, printed("%-*s", width, text));
        }
    }
}

} // namespace
