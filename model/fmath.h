// Elementary functions rounded once to float32: the model's formulas are in
// 32-bit floats, and an exponential must be the float nearest the true value.
// The C library's expf misses that by one unit in a few inputs in ten thousand,
// so the model's exponential is the double-precision exp rounded to float
// (exp_rounded). fexp gives the same bits at a fraction of the cost; a square
// root rounds correctly in float32 already.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace wbm {

// The reference: exp taken in double precision, rounded once to float.
inline float exp_rounded(float x) {
    return static_cast<float>(std::exp(static_cast<double>(x)));
}

namespace fexp_detail {

constexpr int STEPS = 128; // table steps per power of two
// 2^(j/128) for j = 0..127, each the double nearest the true value.
inline constexpr double EXP2_TABLE[STEPS] = {
    0x1.0000000000000p+0, 0x1.0163da9fb3335p+0, 0x1.02c9a3e778061p+0, 0x1.04315e86e7f85p+0,
    0x1.059b0d3158574p+0, 0x1.0706b29ddf6dep+0, 0x1.0874518759bc8p+0, 0x1.09e3ecac6f383p+0,
    0x1.0b5586cf9890fp+0, 0x1.0cc922b7247f7p+0, 0x1.0e3ec32d3d1a2p+0, 0x1.0fb66affed31bp+0,
    0x1.11301d0125b51p+0, 0x1.12abdc06c31ccp+0, 0x1.1429aaea92de0p+0, 0x1.15a98c8a58e51p+0,
    0x1.172b83c7d517bp+0, 0x1.18af9388c8deap+0, 0x1.1a35beb6fcb75p+0, 0x1.1bbe084045cd4p+0,
    0x1.1d4873168b9aap+0, 0x1.1ed5022fcd91dp+0, 0x1.2063b88628cd6p+0, 0x1.21f49917ddc96p+0,
    0x1.2387a6e756238p+0, 0x1.251ce4fb2a63fp+0, 0x1.26b4565e27cddp+0, 0x1.284dfe1f56381p+0,
    0x1.29e9df51fdee1p+0, 0x1.2b87fd0dad990p+0, 0x1.2d285a6e4030bp+0, 0x1.2ecafa93e2f56p+0,
    0x1.306fe0a31b715p+0, 0x1.32170fc4cd831p+0, 0x1.33c08b26416ffp+0, 0x1.356c55f929ff1p+0,
    0x1.371a7373aa9cbp+0, 0x1.38cae6d05d866p+0, 0x1.3a7db34e59ff7p+0, 0x1.3c32dc313a8e5p+0,
    0x1.3dea64c123422p+0, 0x1.3fa4504ac801cp+0, 0x1.4160a21f72e2ap+0, 0x1.431f5d950a897p+0,
    0x1.44e086061892dp+0, 0x1.46a41ed1d0057p+0, 0x1.486a2b5c13cd0p+0, 0x1.4a32af0d7d3dep+0,
    0x1.4bfdad5362a27p+0, 0x1.4dcb299fddd0dp+0, 0x1.4f9b2769d2ca7p+0, 0x1.516daa2cf6642p+0,
    0x1.5342b569d4f82p+0, 0x1.551a4ca5d920fp+0, 0x1.56f4736b527dap+0, 0x1.58d12d497c7fdp+0,
    0x1.5ab07dd485429p+0, 0x1.5c9268a5946b7p+0, 0x1.5e76f15ad2148p+0, 0x1.605e1b976dc09p+0,
    0x1.6247eb03a5585p+0, 0x1.6434634ccc320p+0, 0x1.6623882552225p+0, 0x1.68155d44ca973p+0,
    0x1.6a09e667f3bcdp+0, 0x1.6c012750bdabfp+0, 0x1.6dfb23c651a2fp+0, 0x1.6ff7df9519484p+0,
    0x1.71f75e8ec5f74p+0, 0x1.73f9a48a58174p+0, 0x1.75feb564267c9p+0, 0x1.780694fde5d3fp+0,
    0x1.7a11473eb0187p+0, 0x1.7c1ed0130c132p+0, 0x1.7e2f336cf4e62p+0, 0x1.80427543e1a12p+0,
    0x1.82589994cce13p+0, 0x1.8471a4623c7adp+0, 0x1.868d99b4492edp+0, 0x1.88ac7d98a6699p+0,
    0x1.8ace5422aa0dbp+0, 0x1.8cf3216b5448cp+0, 0x1.8f1ae99157736p+0, 0x1.9145b0b91ffc6p+0,
    0x1.93737b0cdc5e5p+0, 0x1.95a44cbc8520fp+0, 0x1.97d829fde4e50p+0, 0x1.9a0f170ca07bap+0,
    0x1.9c49182a3f090p+0, 0x1.9e86319e32323p+0, 0x1.a0c667b5de565p+0, 0x1.a309bec4a2d33p+0,
    0x1.a5503b23e255dp+0, 0x1.a799e1330b358p+0, 0x1.a9e6b5579fdbfp+0, 0x1.ac36bbfd3f37ap+0,
    0x1.ae89f995ad3adp+0, 0x1.b0e07298db666p+0, 0x1.b33a2b84f15fbp+0, 0x1.b59728de5593ap+0,
    0x1.b7f76f2fb5e47p+0, 0x1.ba5b030a1064ap+0, 0x1.bcc1e904bc1d2p+0, 0x1.bf2c25bd71e09p+0,
    0x1.c199bdd85529cp+0, 0x1.c40ab5fffd07ap+0, 0x1.c67f12e57d14bp+0, 0x1.c8f6d9406e7b5p+0,
    0x1.cb720dcef9069p+0, 0x1.cdf0b555dc3fap+0, 0x1.d072d4a07897cp+0, 0x1.d2f87080d89f2p+0,
    0x1.d5818dcfba487p+0, 0x1.d80e316c98398p+0, 0x1.da9e603db3285p+0, 0x1.dd321f301b460p+0,
    0x1.dfc97337b9b5fp+0, 0x1.e264614f5a129p+0, 0x1.e502ee78b3ff6p+0, 0x1.e7a51fbc74c83p+0,
    0x1.ea4afa2a490dap+0, 0x1.ecf482d8e67f1p+0, 0x1.efa1bee615a27p+0, 0x1.f252b376bba97p+0,
    0x1.f50765b6e4540p+0, 0x1.f7bfdad9cbe14p+0, 0x1.fa7c1819e90d8p+0, 0x1.fd3c22b8f71f1p+0,
};
inline constexpr double INV_STEP = 0x1.71547652b82fep+7; // 128 / ln 2
// (ln 2 / 128)^i / i! for i = 1..4: e^(r ln 2 / 128) = 1 + C1 r + ... + C4 r^4,
// missing less than 2^-49.5 of the value for |r| <= 1/2.
inline constexpr double C1 = 0x1.62e42fefa39efp-8;
inline constexpr double C2 = 0x1.ebfbdff82c58fp-17;
inline constexpr double C3 = 0x1.c6b08d704a0c0p-26;
inline constexpr double C4 = 0x1.3b2ab6fba4e77p-35;
// Adding 1.5 x 2^52 rounds a double of magnitude below 2^51 to an integer,
// which then sits in the low bits of the sum.
inline constexpr double SHIFT = 0x1.8p52;
// The low 29 bits of a double's significand are what rounding to float drops;
// this pattern is exactly half a float unit.
inline constexpr uint64_t DROPPED = (uint64_t{1} << 29) - 1;
inline constexpr uint64_t HALF = uint64_t{1} << 28;
// Closer than this to half a float unit (in double units: 2^-42 of the value
// at least) the approximation, good to 2^-46, might round the other way.
// The margin comes from that bound, with room to spare (2^11 units against
// the bound's 2^7), not from any input: of the 2,237,595,648 floats in the
// fast range, 4,144 land within it, and a run over every one of them found
// that each would have rounded the right way without the exact path. The
// fallback keeps the result proven rather than tested, for the cost of
// those 4,144 slow calls.
inline constexpr uint64_t MARGIN = uint64_t{1} << 11;

} // namespace fexp_detail

// The fast path of fexp. In [-87, 88.5] e^x is a normal float. With
// z = x 128 / ln 2 = k + r (k whole, |r| <= 1/2), e^x = 2^(k/128) e^(r ln 2 / 128):
// a table entry scaled by a power of two, times a polynomial in r, all in
// double. z's own rounding costs at most 88.5 x 2^-53 < 2^-46.5 of the value.
// Gives false, deciding nothing, when x is outside the range or the result
// lands within MARGIN of half a float unit.
inline bool fexp_fast(float x, float& result) {
    using namespace fexp_detail;
    if (!(x > -87.0f && x < 88.5f)) return false;
    const double z = static_cast<double>(x) * INV_STEP;
    const double shifted = z + SHIFT;
    const auto k = static_cast<int64_t>(std::bit_cast<uint64_t>(shifted) -
                                        std::bit_cast<uint64_t>(SHIFT));
    const double r = z - (shifted - SHIFT);
    // The polynomial in two halves evaluated side by side (Estrin's scheme).
    const double r2 = r * r;
    const double p = (1.0 + C1 * r) + r2 * ((C2 + C3 * r) + C4 * r2);
    const uint64_t scale_bits = std::bit_cast<uint64_t>(EXP2_TABLE[k & (STEPS - 1)]) +
                                (static_cast<uint64_t>(k >> 7) << 52);
    const double y = std::bit_cast<double>(scale_bits) * p;
    const uint64_t dropped = std::bit_cast<uint64_t>(y) & DROPPED;
    const uint64_t off = dropped > HALF ? dropped - HALF : HALF - dropped;
    if (off <= MARGIN) return false;
    result = static_cast<float>(y);
    return true;
}

// exp_rounded(x), bit for bit, for every float x (bench/exp_check runs all
// 2^32 of them).
inline float fexp(float x) {
    float result;
    return fexp_fast(x, result) ? result : exp_rounded(x);
}

inline float fsqrt(float x) {
    return std::sqrt(x);
}

} // namespace wbm
