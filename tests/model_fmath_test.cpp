// The model's exponential: fexp must give exactly the bits of the double exp
// rounded once to float. bench/exp_check runs all 2^32 inputs; this runs a
// spread of them and the edges on every build.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "model/fmath.h"

namespace {

using wbm::exp_rounded;
using wbm::fexp;
using wbm::fexp_fast;

uint32_t bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

TEST(FExp, EqualsTheRoundedDoubleExpOnASpreadOfAllFloats) {
    // An odd stride visits every exponent and many significand patterns.
    uint64_t checked = 0, differing = 0;
    for (uint64_t b = 0; b < (uint64_t{1} << 32); b += 509) {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(b));
        ++checked;
        if (bits(fexp(x)) != bits(exp_rounded(x))) {
            if (differing++ < 5) ADD_FAILURE() << "x = " << std::hexfloat << x;
        }
    }
    EXPECT_EQ(differing, 0u) << "of " << checked;
}

TEST(FExp, EqualsTheRoundedDoubleExpAtTheEdges) {
    const float edges[] = {0.0f,
                           -0.0f,
                           0x1p-25f,
                           -0x1p-25f,
                           0x1p-24f,
                           -0x1p-24f,
                           FLT_TRUE_MIN,
                           -FLT_TRUE_MIN,
                           1.0f,
                           -1.0f,
                           -87.0f,
                           std::nextafter(-87.0f, 0.0f),
                           std::nextafter(-87.0f, -100.0f),
                           88.5f,
                           std::nextafter(88.5f, 0.0f),
                           88.7228394f, // the largest with a finite result
                           88.7228470f,
                           -103.972084f, // about the smallest with a nonzero result
                           -104.0f,
                           FLT_MAX,
                           -FLT_MAX,
                           INFINITY,
                           -INFINITY,
                           NAN};
    for (float x : edges) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << x);
        EXPECT_EQ(bits(fexp(x)), bits(exp_rounded(x)));
    }
}

TEST(FExp, DecidesAlmostEveryInputOfItsRangeItself) {
    // The reference is the slow path: it must stay rare.
    uint64_t inside = 0, undecided = 0;
    for (uint64_t b = 0; b < (uint64_t{1} << 32); b += 4099) {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(b));
        if (!(x > -87.0f && x < 88.5f)) continue;
        ++inside;
        float result;
        if (!fexp_fast(x, result)) ++undecided;
    }
    EXPECT_GT(inside, 500000u);
    EXPECT_LT(undecided * 10000, inside) << undecided << " of " << inside;
}

} // namespace
