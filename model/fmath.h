// Elementary functions rounded once to float32: the model's formulas are in
// 32-bit floats, and an exponential must be the float nearest the true value.
// The C library's expf misses that by one unit in a few inputs in ten thousand,
// so it is taken in double precision and rounded; a square root rounds
// correctly in float32 already.
#pragma once

#include <cmath>

namespace wbm {

inline float fexp(float x) {
    return static_cast<float>(std::exp(static_cast<double>(x)));
}

inline float fsqrt(float x) {
    return std::sqrt(x);
}

} // namespace wbm
