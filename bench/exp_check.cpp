// exp_check: runs fexp and the reference exp_rounded on every one of the 2^32
// float bit patterns and reports how many differ (the answer must be 0) and
// how often the fast path left the decision to the reference.
// The range test repeats fexp_fast's own, to tell the two reasons apart.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "model/fmath.h"

namespace {

struct Tally {
    uint64_t differ = 0;
    uint64_t outside = 0;   // outside the fast path's range
    uint64_t undecided = 0; // inside it, too close to half a float unit
    uint32_t first_differ = 0;
};

// Patterns from begin up to end (exclusive, as 64-bit numbers).
Tally check(uint64_t begin, uint64_t end) {
    Tally t;
    for (uint64_t b = begin; b < end; ++b) {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(b));
        float fast;
        if (!(x > -87.0f && x < 88.5f)) {
            ++t.outside;
        } else if (!wbm::fexp_fast(x, fast)) {
            ++t.undecided;
        }
        const uint32_t got = std::bit_cast<uint32_t>(wbm::fexp(x));
        const uint32_t want = std::bit_cast<uint32_t>(wbm::exp_rounded(x));
        if (got != want && t.differ++ == 0) t.first_differ = static_cast<uint32_t>(b);
    }
    return t;
}

} // namespace

int main() {
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    const uint64_t total = uint64_t{1} << 32;
    std::vector<Tally> tallies(workers);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            tallies[w] = check(total * w / workers, total * (w + 1) / workers);
        });
    }
    Tally sum;
    for (unsigned w = 0; w < workers; ++w) {
        threads[w].join();
        if (tallies[w].differ != 0 && sum.differ == 0) sum.first_differ = tallies[w].first_differ;
        sum.differ += tallies[w].differ;
        sum.outside += tallies[w].outside;
        sum.undecided += tallies[w].undecided;
    }
    std::printf("inputs %llu, differing %llu; left to the reference: %llu outside "
                "[-87, 88.5], %llu of the %llu inside\n",
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(sum.differ),
                static_cast<unsigned long long>(sum.outside),
                static_cast<unsigned long long>(sum.undecided),
                static_cast<unsigned long long>(total - sum.outside));
    if (sum.differ != 0) std::printf("first differing input 0x%08x\n", sum.first_differ);
    return sum.differ == 0 ? 0 : 1;
}
