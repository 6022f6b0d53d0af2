#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "season/messages.h"
#include "season/weatherfile.h"
#include "season_support.h"

using season_test::kTolerance;
using season_test::MessageLog;
using season_test::OwnedSeason;
using season_test::StartupDir;

namespace {

const std::string kCases = DEWLET_TEST_DATA_DIR "/weather_cases";
const std::string kLongName = "A very long site name that runs past forty ch";

struct WeatherFile : testing::Test {
    StartupDir dir{kCases};
    OwnedSeason season;
    DailyBlock& daily = *season.record.daily;
    MessageLog log;
    void SetUp() override { reset_daily_block(&daily); }
};

TEST_F(WeatherFile, ListsEverySiteLine) {
    std::vector<std::string> names{"stale"};
    ASSERT_EQ(list_weather_sites(INT_MAX, &names), 1); // the "*" title line is a site line too
    const std::vector<std::string> expected = {
        "Title Line",
        "Cedar Hollow",
        "Southern Flat",
        "Cedar Hollow",
        "Six Numbers",
        "Not A Number",
        "Huge Normal",
        "Edge Of Range",
        kLongName.substr(0, 39), // list names hold 39 characters
        "",                      // a line shorter than 48 characters
    };
    EXPECT_EQ(names, expected);
    ASSERT_EQ(list_weather_sites(2, &names), 1);
    EXPECT_EQ(names, std::vector<std::string>(expected.begin(), expected.begin() + 2));
    EXPECT_TRUE(log.all().empty());
}

TEST_F(WeatherFile, LoadsTheFirstSiteWhoseNameBeginsWithTheRequest) {
    ASSERT_NE(read_weather_data(&daily, "Cedar"), 0);
    EXPECT_STREQ(daily.SITE, "Cedar");
    EXPECT_EQ(daily.LATITUDE, 40.0f);
    EXPECT_EQ(daily.ELEV, 200.0f); // the first of the two Cedar Hollow lines
    // Normals peak on day 200 and are lowest near day 17: 57 + 25 and 36 + 22 at the peak.
    EXPECT_EQ(daily.NTMAX[200], 82.0f);
    EXPECT_EQ(daily.NTMIN[200], 58.0f);
    EXPECT_EQ(daily.NTMAX[17], 32.0f);
    EXPECT_EQ(daily.NTMIN[17], 14.0f);
    for (int d = 1; d <= 365; ++d) {
        ASSERT_EQ(daily.NTMAX[d], std::trunc(daily.NTMAX[d])) << d;
        ASSERT_GE(daily.NTMAX[d], 32.0f);
        ASSERT_LE(daily.NTMAX[d], 82.0f);
        ASSERT_EQ(daily.CLRAD[d], clear_sky_radiation(static_cast<int16_t>(d), 40.0f)) << d;
    }
    // Slot 0 is no day; 31 December of a leap year takes day 365's normals.
    EXPECT_EQ(daily.NTMAX[0], MISSING);
    EXPECT_EQ(daily.NTMIN[0], MISSING);
    EXPECT_EQ(daily.CLRAD[0], MISSING);
    EXPECT_EQ(daily.NTMAX[366], daily.NTMAX[365]);
    EXPECT_EQ(daily.NTMIN[366], daily.NTMIN[365]);
    EXPECT_EQ(daily.CLRAD[366], daily.CLRAD[365]);
    EXPECT_GT(daily.NTMIN[365], MISSING);
    EXPECT_TRUE(log.all().empty());
}

TEST_F(WeatherFile, SouthernSiteAndWholeNormals) {
    ASSERT_NE(read_weather_data(&daily, "Southern Flat"), 0);
    EXPECT_EQ(daily.LATITUDE, -40.0f);
    EXPECT_EQ(daily.ELEV, 50.0f);
    for (int d = 1; d <= 365; ++d) {
        ASSERT_EQ(daily.NTMAX[d], 57.0f) << d; // 57.5 truncated
        ASSERT_EQ(daily.NTMIN[d], -3.0f) << d; // -3.7 truncated toward zero
    }
}

TEST_F(WeatherFile, ALongNameLoadsAgainAsListedAndAsSaved) {
    std::vector<std::string> names;
    ASSERT_EQ(list_weather_sites(10, &names), 1);
    const std::string listed = names[8];
    ASSERT_NE(read_weather_data(&daily, listed.c_str()), 0);
    EXPECT_EQ(daily.SITE, listed);
    EXPECT_EQ(daily.LATITUDE, 50.0f);
    // The whole name is cut to what SITE holds, and SITE loads the same site again.
    ASSERT_NE(read_weather_data(&daily, kLongName.c_str()), 0);
    EXPECT_EQ(daily.SITE, kLongName.substr(0, 40));
    ASSERT_NE(read_weather_data(&daily, daily.SITE), 0);
    EXPECT_EQ(daily.SITE, kLongName.substr(0, 40));
    EXPECT_EQ(daily.LATITUDE, 50.0f);
}

TEST_F(WeatherFile, UnreadableSiteLines) {
    const struct {
        const char* name;
        float elev, latitude; // what the numbers read before the bad one leave
    } cases[] = {
        {"Title Line", 10.0f, 40.0f},     // no numbers at all
        {"Six Numbers", 100.0f, 1200.0f}, // a raw A1 in LATITUDE
        {"Not A Number", 100.0f, NAN},
        {"Huge Normal", 100.0f, 2400.0f},   // a normal beyond 16 bits cannot be truncated
        {"Edge Of Range", 100.0f, 2400.0f}, // 32767 + 10 is one past the range
    };
    for (const auto& c : cases) {
        reset_daily_block(&daily);
        log.clear();
        EXPECT_EQ(read_weather_data(&daily, c.name), 0) << c.name;
        EXPECT_EQ(log.texts(), std::vector<std::string>{format_text(msg::BAD_SITE_LINE, c.name)});
        EXPECT_EQ(daily.ELEV, c.elev) << c.name;
        if (std::isnan(c.latitude))
            EXPECT_TRUE(std::isnan(daily.LATITUDE)) << c.name;
        else
            EXPECT_EQ(daily.LATITUDE, c.latitude) << c.name;
        EXPECT_STREQ(daily.SITE, "Cedar Hollow");
        EXPECT_EQ(daily.NTMAX[100], MISSING);
        EXPECT_EQ(daily.NTMIN[100], MISSING);
        EXPECT_EQ(daily.CLRAD[100], MISSING);
    }
}

// Latitude is LATM x SIGN / 60 degrees: a site past a pole has no sun to
// compute, and its line is as unreadable as one with a number missing.
TEST(WeatherLatitude, ASitePastAPoleIsUnreadable) {
    const struct {
        const char* columns; // LATM and SIGN
        bool readable;
    } cases[] = {
        {"   5400    1", true},  {"   5400   -1", true},  {"  -5400    1", true},
        {"   5401    1", false}, {"   2400    7", false}, {"  99999    1", false},
        {"  -9999    1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        season_test::TempDir folder;
        StartupDir dir{folder.path().string()};
        season_test::write_file(folder.file("WEATHER.WTH"),
                                std::string(c.columns) +
                                    "    200  57.0  25.0  36.0  22.0    Here\n");
        OwnedSeason season;
        reset_daily_block(season.record.daily);
        MessageLog log;
        EXPECT_EQ(read_weather_data(season.record.daily, "Here") != 0, c.readable);
        EXPECT_EQ(log.texts().empty(), c.readable);
    }
}

TEST_F(WeatherFile, MissingSiteOrFileLeavesTheBlockUnchanged) {
    ASSERT_NE(read_weather_data(&daily, "Southern Flat"), 0);
    DailyBlock before;
    std::memcpy(&before, &daily, sizeof before);
    EXPECT_EQ(read_weather_data(&daily, "Cedar Hollowx"), 0);
    EXPECT_EQ(read_weather_data(&daily, "cedar hollow"), 0); // case counts
    StartupDir nowhere{"/nonexistent"};
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(list_weather_sites(3, &names), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(read_weather_data(&daily, "Cedar Hollow"), 0);
    EXPECT_EQ(std::memcmp(&before, &daily, sizeof before), 0);
    const std::string cannot = format_text(msg::CANNOT_OPEN_WEATHER_FILE,
                                           "/nonexistent/WEATHER.WTH", std::strerror(ENOENT));
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{format_text(msg::CANNOT_FIND_SITE, "Cedar Hollowx"),
                                        format_text(msg::CANNOT_FIND_SITE, "cedar hollow"), cannot,
                                        cannot}));
}

// A whole load as reading afresh gives it and as the kept file gives it: the
// result, the messages and every byte of the daily block.
struct Load {
    int result;
    std::vector<std::string> messages;
    std::vector<unsigned char> block;
};

Load load(const char* name, bool keep) {
    keep_weather_file(keep);
    OwnedSeason season;
    reset_daily_block(season.record.daily);
    MessageLog log;
    Load out;
    out.result = read_weather_data(season.record.daily, name);
    out.messages = log.texts();
    const auto* bytes = reinterpret_cast<const unsigned char*>(season.record.daily);
    out.block.assign(bytes, bytes + sizeof(DailyBlock));
    return out;
}

struct KeptWeather : testing::Test {
    void TearDown() override { keep_weather_file(false); }
};

TEST_F(KeptWeather, LoadsEverySiteAsReadingAfreshDoes) {
    const struct {
        std::string dir;
        std::vector<std::string> names;
    } files[] = {
        {kCases,
         {"Title Line", "Cedar", "Cedar Hollow", "Southern Flat", "Six Numbers", "Not A Number",
          "Huge Normal", "Edge Of Range", kLongName, kLongName.substr(0, 10), "", "Cedar Hollowx",
          "cedar hollow", "Nowhere"}},
        {DEWLET_DATA_DIR, {"Cedar Hollow", "Mesquite Flats", "Bayou Landing", "B", "Nowhere"}},
    };
    for (const auto& file : files) {
        StartupDir dir{file.dir};
        keep_weather_file(false); // another folder: nothing kept from before
        for (const std::string& name : file.names) {
            SCOPED_TRACE(file.dir + ": \"" + name + "\"");
            const Load afresh = load(name.c_str(), false);
            // Twice kept: the first load reads the file, the second takes it as kept.
            for (int round = 0; round < 2; ++round) {
                const Load kept = load(name.c_str(), true);
                EXPECT_EQ(kept.result, afresh.result);
                EXPECT_EQ(kept.messages, afresh.messages);
                EXPECT_TRUE(kept.block == afresh.block);
            }
        }
    }
}

TEST_F(KeptWeather, AFileHoldingANulByteSaysSoOnceAsReadingAfreshDoes) {
    const std::string site = "   2400    1    200  57.0  25.0  36.0  22.0    Here\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"NUL before the site", std::string("! a\0b\n", 6) + site},
        {"NUL a block past the site", site + std::string(70000, '!') + '\0' + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        season_test::TempDir folder;
        StartupDir dir{folder.path().string()};
        season_test::write_file(folder.file("WEATHER.WTH"), c.text);
        keep_weather_file(false);
        const Load afresh = load("Here", false);
        const Load kept = load("Here", true);
        EXPECT_EQ(kept.result, afresh.result);
        EXPECT_EQ(kept.messages, afresh.messages);
        EXPECT_LE(kept.messages.size(), 1u);
    }
}

TEST_F(KeptWeather, IsReadOnceUntilForgottenAndRetriedWhileMissing) {
    season_test::TempDir folder;
    StartupDir dir{folder.path().string()};
    const std::string path = folder.file("WEATHER.WTH");
    const std::string site = "   2400    1    200  57.0  25.0  36.0  22.0    Here\n";

    // No file yet: every load says so, as reading afresh does.
    for (int round = 0; round < 2; ++round) {
        const Load missing = load("Here", true);
        EXPECT_EQ(missing.result, 0);
        ASSERT_EQ(missing.messages.size(), 1u);
        EXPECT_NE(missing.messages[0].find("Cannot open weather file"), std::string::npos);
    }
    season_test::write_file(path, site);
    EXPECT_NE(load("Here", true).result, 0); // the file that appeared is read

    season_test::write_file(path, "   2400    1    999  57.0  25.0  36.0  22.0    There\n");
    EXPECT_NE(load("Here", true).result, 0); // still the kept file
    EXPECT_EQ(load("There", true).result, 0);
    keep_weather_file(false);
    EXPECT_NE(load("There", true).result, 0);
}

TEST(ClearSkyRadiation, KnownValues) {
    const struct {
        int16_t day;
        float latitude, expected;
    } cases[] = {
        {172, 40.0f, 34.99f},
        {1, 40.0f, 11.65f},
        {355, 40.0f, 11.42f},
        {172, 0.0f, 27.88f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(clear_sky_radiation(c.day, c.latitude), c.expected, 0.01f)
            << c.day << " " << c.latitude;
}

TEST(ClearSkyRadiation, PolarDayAndNight) {
    // Beyond the polar circle the sun stays up all day in summer and below the
    // horizon in winter: finite values, none in the night.
    EXPECT_EQ(clear_sky_radiation(355, 80.0f), 0.0f);
    EXPECT_EQ(clear_sky_radiation(172, -80.0f), 0.0f);
    const float midsummer = clear_sky_radiation(172, 80.0f);
    EXPECT_TRUE(std::isfinite(midsummer));
    EXPECT_GT(midsummer, clear_sky_radiation(172, 60.0f) * 0.9f);
    for (int16_t d = 1; d <= 366; ++d)
        for (float lat : {-90.0f, -66.0f, 66.0f, 89.9f, 90.0f})
            ASSERT_TRUE(std::isfinite(clear_sky_radiation(d, lat))) << d << " " << lat;
}

} // namespace
