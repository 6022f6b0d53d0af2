// The daily processes are built twice, for x86-64 with AVX2 (three-operand
// instructions, eight floats a vector) and for any x86-64, and the library
// takes the one the processor runs when it loads. Both do the same IEEE
// operations in the same order (no fused multiply-add, nothing reassociated),
// so every result bit is the same.
#pragma once

#if defined(__x86_64__) && !defined(__clang__)
#define WBM_DAILY __attribute__((target_clones("avx2", "default")))
#else
#define WBM_DAILY
#endif
