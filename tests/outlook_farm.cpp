// The farm's order of urgency over every status and tie, the name a field is
// shown by, and how current a season's weather is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/common.h"
#include "outlook/farm.h"
#include "outlook/messages.h"
#include "season/calendar.h"
#include "season/record.h"

namespace {

using S = OutlookStatus;

std::vector<std::string> ordered(const std::vector<FieldRank>& fields) {
    std::vector<std::string> names;
    for (std::size_t i : urgency_order(fields))
        names.push_back(field_label(fields[i].field, fields[i].file));
    return names;
}

// Given in the reverse of the expected order, and shuffled, the fields come
// out in the one order: every status and each kind of tie.
TEST(FarmOrder, EveryStatusAndTie) {
    const std::vector<FieldRank> expected = {
        {S::CANNOT_RUN, 0, 0, "", "b/Alpha.MGT"},
        {S::CANNOT_RUN, 0, 0, "", "a/beta.MGT"},
        {S::OVERDUE, 98350, 26189, "", "old.MGT"},      // since 16 Dec 1998: longest
        {S::OVERDUE, 26150, 26189, "", "z.MGT"},        // since 30 May 2026
        {S::OVERDUE, 26160, 26189, "Field 2", "q.MGT"}, // same since: by name
        {S::OVERDUE, 26160, 26189, "field 10", "p.MGT"},
        {S::DUE, 0, 26190, "", "soon.MGT"},
        {S::DUE, 0, 26200, "Apple", "x.MGT"},
        {S::DUE, 0, 26200, "", "x/Apple.MGT"}, // same due day: by label, file name
        {S::DUE, 0, 26200, "", "y/Apple.MGT"}, //   then by path
        {S::DUE, 0, 27001, "", "next-year.MGT"},
        {S::NOT_DUE, 0, 0, "", "F9.MGT"},
        {S::NOT_DUE, 0, 0, "", "F10.MGT"},
        {S::NOT_PLANTED, 0, 26300, "", "a.MGT"}, // not planted: its due day does not count
        {S::NOT_PLANTED, 0, 26200, "", "b.MGT"},
        {S::SEASON_OVER, 0, 0, "", "LEAP.MGT"},
    };
    std::vector<std::string> want;
    for (const FieldRank& f : expected) want.push_back(field_label(f.field, f.file));

    std::vector<FieldRank> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(ordered(reversed), want);
    std::vector<FieldRank> shuffled;
    for (std::size_t k = 0; k < expected.size(); ++k)
        shuffled.push_back(expected[(k * 7) % expected.size()]); // 7 is prime to 16
    EXPECT_EQ(ordered(shuffled), want);
}

TEST(FarmOrder, TiesInNaturalOrder) {
    const struct {
        const char* first;
        const char* second;
    } cases[] = {
        {"Field 9", "Field 10"},
        {"field 2", "Field 3"},
        {"North", "north"}, // bytes decide last
        {"a1b", "a01c"},
        {"F007", "F8"},
        {"", "a"},
        {"abc", "abcd"},
        {"Z", "\xc3\xa9t\xc3\xa9"}, // non-ASCII after ASCII letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        const FieldRank a{S::NOT_DUE, 0, 0, c.first, "1.MGT"};
        const FieldRank b{S::NOT_DUE, 0, 0, c.second, "1.MGT"};
        EXPECT_TRUE(more_urgent(a, b));
        EXPECT_FALSE(more_urgent(b, a));
        EXPECT_FALSE(more_urgent(a, a));
    }
}

TEST(FarmOrder, LabelIsTheFieldElseTheFileName) {
    EXPECT_EQ(field_label("", "fields/north/NE40.MGT"), "NE40.MGT");
    EXPECT_EQ(field_label("North 40", "fields/NE40.MGT"), "North 40");
    EXPECT_EQ(field_label("", "NE40.MGT"), "NE40.MGT");
}

// A season planted on day 100 of 2026 (10 April) with data on the given days.
struct AgeSeason {
    SeasonRecord record{};
    AgeSeason(int year, std::vector<int> observed) {
        record.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
        reset_daily_block(record.daily);
        record.PDATE = make_yyddd(year, 100);
        for (int doy : observed) record.daily->TMIN[doy] = 60.0f;
    }
    ~AgeSeason() { release(record.daily); }
};

TEST(FarmWeather, AgeAndStaleFlag) {
    const struct {
        const char* what;
        int year;
        std::vector<int> observed;
        int32_t today;
        int32_t last;
        int days;
        bool stale;
    } cases[] = {
        {"before planting", 26, {}, 26099, 0, -1, false},
        {"planting day, no data", 26, {}, 26100, 0, 1, true},
        {"no data for 20 days", 26, {}, 26119, 0, 20, true},
        {"data today", 26, {100, 150}, 26150, 26150, 0, false},
        {"7 days old", 26, {100, 143}, 26150, 26143, 7, false},
        {"8 days old", 26, {100, 142}, 26150, 26142, 8, true},
        {"data after today does not count", 26, {120, 160}, 26150, 26120, 30, true},
        {"data before planting does not count", 26, {90}, 26105, 0, 6, true},
        {"over: counted to 31 December", 26, {365}, 27040, 26365, 0, false},
        {"over: leap year's day 366", 24, {366}, 25010, 24366, 0, false},
        {"over, old data", 24, {200}, 26001, 24200, 166, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AgeSeason season(c.year, c.observed);
        const WeatherAge age = weather_age(&season.record, c.today);
        EXPECT_EQ(age.last_observed, c.last);
        EXPECT_EQ(age.days_without_data, c.days);
        EXPECT_EQ(age.stale, c.stale);
    }
}

TEST(FarmWeather, FlagSaysWhy) {
    EXPECT_EQ(weather_flag({0, -1, false}), "");
    EXPECT_EQ(weather_flag({26150, 3, false}), "");
    EXPECT_EQ(weather_flag({0, 20, true}), outlook_msg::NO_WEATHER);
    EXPECT_EQ(weather_flag({26100, 50, true}), "no weather for 50 days");
}

// A hand-edited planting date that is no day of its year gives no age and no
// reading outside the season's days.
TEST(FarmWeather, PlantingOutsideItsYear) {
    for (int32_t planting : {26000, 26367, 25366, -5, 150001}) {
        SCOPED_TRACE(planting);
        AgeSeason season(26, {});
        season.record.PDATE = planting;
        const WeatherAge age = weather_age(&season.record, 26200);
        EXPECT_EQ(age.last_observed, 0);
        EXPECT_EQ(age.days_without_data, -1);
        EXPECT_FALSE(age.stale);
    }
}

} // namespace
