// The files shipped in data/: every soil, site and example season loads.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "season/mgtfile.h"
#include "season/soilfile.h"
#include "season/weatherfile.h"
#include "season_support.h"

using season_test::kTolerance;
using season_test::MessageLog;
using season_test::OwnedSeason;
using season_test::StartupDir;

namespace {

const std::string kData = DEWLET_DATA_DIR;

// Gives each test the data directory as startup directory, an empty season and a message log.
// Members are built in this order, so the directory is in place before the season exists.
struct BundledData : testing::Test {
    StartupDir startup{kData};
    OwnedSeason season;
    MessageLog log;
    // Runs while log is still alive. Any message shown during loading fails the test, even when
    // the loader reports success.
    void TearDown() override { EXPECT_TRUE(log.all().empty()); }
};

TEST_F(BundledData, EverySoilLoadsByItsIdentifierAndIsPlausible) {
    std::vector<SoilListEntry> soils;
    ASSERT_EQ(list_soils(&soils), 1);
    EXPECT_GE(soils.size(), 8u);
    bool has_default = false;
    for (const SoilListEntry& entry : soils) {
        SCOPED_TRACE(entry.IDEN);
        has_default |= std::strcmp(entry.IDEN, DEFAULT_SOIL_ID) == 0;
        EXPECT_EQ(std::strlen(entry.IDEN), 10u);
        EXPECT_GT(std::strlen(entry.DESC), 0u);
        SoilProfile& soil = season.record.soil;
        set_default_soil(&soil);
        // The identifier goes in after the defaults, which would otherwise overwrite it. Resetting
        // on each pass also keeps one soil's values from standing in for the next one's.
        std::strcpy(soil.IDEN, entry.IDEN);
        ASSERT_NE(read_soil_data(&soil), 0);
        EXPECT_GE(soil.NLAYR, 4);
        EXPECT_LE(soil.NLAYR, 12);
        EXPECT_GT(soil.SALB, 0.05f);
        EXPECT_LT(soil.SALB, 0.3f);
        EXPECT_GE(soil.SLB[soil.NLAYR], 100.0f);
        EXPECT_LE(soil.SLB[soil.NLAYR], 200.0f);
        // Layers count from 1 and SLB[i] is the lower edge of layer i, so SLB[0] serves as the
        // upper edge of the first layer.
        for (int i = 1; i <= soil.NLAYR; ++i) {
            SCOPED_TRACE("layer " + std::to_string(i));
            EXPECT_GT(soil.SLB[i], soil.SLB[i - 1]);
            EXPECT_GT(soil.SLLL[i], 0.0f);
            // Together with the next two checks this keeps the order SLLL < SDUL < SSAT < 0.6 in
            // every layer.
            EXPECT_LT(soil.SLLL[i], soil.SDUL[i]);
            EXPECT_LT(soil.SDUL[i], soil.SSAT[i]);
            EXPECT_LT(soil.SSAT[i], 0.6f);
            EXPECT_GT(soil.SSKS[i], 0.0f);
            EXPECT_GT(soil.SBDM[i], 1.0f);
            EXPECT_LE(soil.RWUCN[i], 0.25f + kTolerance);
            EXPECT_GE(soil.RWUCN[i], 0.025f - kTolerance);
            // Layer 1 has no layer above it to compare with; below it, RWUCN may stay level or
            // fall but not rise.
            if (i > 1) {
                EXPECT_LE(soil.RWUCN[i], soil.RWUCN[i - 1]);
            }
        }
    }
    EXPECT_TRUE(has_default);
}

TEST_F(BundledData, SoilsRunFromSandToClay) {
    // Coarse soils hold less water and drain faster than fine ones.
    auto top_layer = [&](const char* iden) {
        SoilProfile& soil = season.record.soil;
        set_default_soil(&soil);
        std::strcpy(soil.IDEN, iden);
        EXPECT_NE(read_soil_data(&soil), 0) << iden;
        // Each call reuses the same record, so the results are returned as copies before the next
        // soil replaces them.
        return std::make_pair(soil.SDUL[1] - soil.SLLL[1], soil.SSKS[1]);
    };
    const auto sand = top_layer("IB00000001");
    const auto loam = top_layer(DEFAULT_SOIL_ID);
    const auto clay = top_layer("IB00000009");
    EXPECT_LT(sand.first, loam.first);
    // With the next check, each step is more than tenfold, which puts the sand's SSKS above 100
    // times the clay's.
    EXPECT_GT(sand.second, 10 * loam.second);
    EXPECT_GT(loam.second, 10 * clay.second);
}

TEST_F(BundledData, EverySiteLoadsByItsName) {
    std::vector<std::string> names;
    ASSERT_EQ(list_weather_sites(INT_MAX, &names), 1);
    ASSERT_GE(names.size(), 6u);
    int north = 0, south = 0;
    bool has_default = false;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        DailyBlock& daily = *season.record.daily;
        // This clears the previous site's arrays but keeps its LATITUDE, so the hemisphere count
        // below relies on the read replacing it.
        reset_daily_block(&daily);
        ASSERT_NE(read_weather_data(&daily, name.c_str()), 0);
        EXPECT_EQ(daily.SITE, name);
        EXPECT_GE(daily.LATITUDE, -60.0f);
        EXPECT_LE(daily.LATITUDE, 60.0f);
        (daily.LATITUDE > 0 ? north : south)++;
        for (int d = 1; d <= 365; ++d) {
            ASSERT_LT(daily.NTMIN[d], daily.NTMAX[d]) << d;
            ASSERT_GT(daily.CLRAD[d], 0.0f) << d;
        }
        if (name == DEFAULT_SITE) {
            has_default = true;
            EXPECT_NEAR(daily.LATITUDE, 40.0f, 2.0f);
            // Day 200 is 19 July and day 17 is 17 January in a common year, so the gap confirms
            // northern seasons as well as the latitude.
            EXPECT_GT(daily.NTMAX[200], daily.NTMAX[17] + 30); // a temperate year
        }
    }
    EXPECT_TRUE(has_default);
    EXPECT_GE(north, 3);
    EXPECT_GE(south, 2);
}

// pdate is in yyddd form, so 26130 is 10 May 2026. observed_days is an exact count, where 0
// demands that no day is observed and -1 leaves the count unchecked. A positive count also turns
// on the irrigation and rain checks.
struct ExampleSeason {
    const char* file;
    int32_t pdate;
    int observed_days;
};

TEST_F(BundledData, EveryExampleSeasonReads) {
    const ExampleSeason examples[] = {
        {"SPRING.MGT", 26110, 0}, {"SUMMER.MGT", 26130, 60}, {"LEAP.MGT", 24001, -1}};
    for (const ExampleSeason& example : examples) {
        SCOPED_TRACE(example.file);
        SeasonRecord& record = season.record;
        ASSERT_EQ(read_management_file(&record, (kData + "/" + example.file).c_str()), 1);
        EXPECT_EQ(record.PDATE, example.pdate);
        const DailyBlock& daily = *record.daily;
        int observed = 0, irrigations = 0, rainy = 0;
        for (int d = 1; d <= 365; ++d) {
            // A day counts as observed when its TMAX is above MISSING; the others are skipped
            // before their values are compared.
            if (daily.TMAX[d] <= MISSING) continue;
            ++observed;
            // The remainder is the planting day of the year: 26130 % 1000 = 130, so an observation
            // on day 129 would fail.
            EXPECT_GE(d, record.PDATE % 1000); // observed from planting on
            EXPECT_LT(daily.TMIN[d], daily.TMAX[d]);
            irrigations += daily.IRR[d] > 0;
            rainy += daily.RAIN[d] > 0;
        }
        if (example.observed_days >= 0) {
            EXPECT_EQ(observed, example.observed_days);
        }
        if (example.observed_days > 0) {
            EXPECT_GE(irrigations, 2);
            EXPECT_GE(rainy, 5);
        }
        // The soil section is the library's soil as loaded, SWCX rebuilt from SSKS.
        const SoilProfile saved = record.soil;
        // A second season holds the library's version, so loading it leaves the record read from
        // the file untouched.
        OwnedSeason library;
        SoilProfile& soil = library.record.soil;
        set_default_soil(&soil);
        std::strcpy(soil.IDEN, saved.IDEN);
        // Like the identifier, SWF is set after the defaults and before the read, so both soils
        // are loaded with the same setting before InitSW is compared.
        soil.SWF = saved.SWF;
        ASSERT_NE(read_soil_data(&soil), 0);
        // Must stop the test on a mismatch, because the loop below indexes both profiles with one
        // layer count.
        ASSERT_EQ(soil.NLAYR, saved.NLAYR);
        EXPECT_NEAR(soil.SALB, saved.SALB, kTolerance);
        for (int i = 1; i <= soil.NLAYR; ++i) {
            EXPECT_NEAR(soil.SLB[i], saved.SLB[i], kTolerance);
            EXPECT_NEAR(soil.SDUL[i], saved.SDUL[i], kTolerance);
            // Rounding to two decimals moves a value by at most 0.005, for example 1.234 to 1.23,
            // and to three decimals by at most 0.0005. The margins are those limits plus the usual
            // tolerance.
            EXPECT_NEAR(soil.SSKS[i], saved.SSKS[i], 0.005f + kTolerance);    // two decimals
            EXPECT_NEAR(soil.RWUCN[i], saved.RWUCN[i], 0.0005f + kTolerance); // three decimals
            EXPECT_NEAR(soil.InitSW[i], saved.InitSW[i], 0.001f);
        }
    }
}

TEST_F(BundledData, LeapExampleIsPlantedOnTheFirstOfJanuary) {
    SeasonRecord& record = season.record;
    ASSERT_EQ(read_management_file(&record, (kData + "/LEAP.MGT").c_str()), 1);
    // The remainder is 0 for 24 as well as for 2024, so the check does not depend on how many
    // digits PYEAR holds. PMONTH counts from 0, so 0 is January.
    EXPECT_EQ(record.PYEAR % 4, 0);
    EXPECT_EQ(record.PMONTH, 0);
    EXPECT_EQ(record.PDAY, 1);
}

} // namespace
