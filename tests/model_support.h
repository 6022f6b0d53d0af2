// Helpers shared by the model tests: the three-layer profile of the worked
// examples, and the comparison with their figures.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/soilinit.h"
#include "model/state.h"

// The worked examples print rounded figures ("about 0.771"): a value matches
// when it lies within half a unit of the last printed digit, plus 1e-6 for
// float32 rounding. The tolerance is read from the literal as written.
inline double example_tolerance(const char* literal) {
    const char* dot = std::strchr(literal, '.');
    int decimals = dot ? static_cast<int>(std::strlen(dot + 1)) : 0;
    return 0.5 * std::pow(10.0, -decimals) + 1e-6;
}
#define EXPECT_ABOUT(value, expected) EXPECT_NEAR((value), (expected), example_tolerance(#expected))

// The profile of the worked examples, built by SOILINIT from one 15 cm soil
// layer: model layers 2, 5 and 8 cm thick, each with DUL 0.30, LL 0.10, SAT
// 0.45, RWUCON 0.5, KSMACRO 20 and KSMTRX 5 cm/day, and water content SW.
inline wbm::ModelState example_profile(float SW = 0.25f) {
    float SLB[] = {0.0f, 15.0f}, SDUL[] = {0.0f, 0.30f}, SLLL[] = {0.0f, 0.10f},
          SSAT[] = {0.0f, 0.45f}, RWUCN[] = {0.0f, 0.5f}, SSKS[] = {0.0f, 20.0f},
          SWCX[] = {0.0f, 5.0f}, InitSW[] = {0.0f, SW};
    wbm::ModelState s{};
    wbm::SOILINIT(s, wbm::SoilFile{1, SLB, SDUL, SLLL, SSAT, RWUCN, SSKS, SWCX, InitSW}, 0.0f,
                  nullptr);
    return s;
}

// Water held in the profile, cm.
inline double profile_water(const wbm::ModelState& s) {
    double total = 0.0;
    for (int L = 1; L <= s.NL; ++L) total += double(s.SW[L]) * s.DLAYR[L];
    return total;
}

// The whole text of a file, or "" when it cannot be read.
// Runs f with the current directory set to a fresh folder named name: the
// tests of one program run at once in one working folder, and every profile
// set-up appends to wbmodel.out there.
template <typename F>
void in_folder(const char* name, F f) {
    std::string command = std::string("rm -rf ") + name;
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(mkdir(name, 0755), 0);
    ASSERT_EQ(chdir(name), 0);
    f();
    ASSERT_EQ(chdir(".."), 0);
}

inline std::string file_text(const char* path) {
    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}
