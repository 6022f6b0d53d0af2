// The farm's order of urgency over every status and tie, the name a field is
// shown by, and when a season's weather is stale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outlook/farm.h"
#include "outlook/messages.h"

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

// The stale flag on the outlook's weather age (outlook/basis.h computes it):
// only a season planted and not over is flagged.
TEST(FarmWeather, StaleFlagAndItsWords) {
    const struct {
        const char* what;
        int32_t planting, today, last_observed;
        int days_without_data;
        const char* flag;
    } cases[] = {
        {"before planting", 26100, 26099, 0, 0, ""},
        {"planting day, no data", 26100, 26100, 0, 1, outlook_msg::NO_WEATHER},
        {"data today", 26100, 26150, 26150, 0, ""},
        {"7 days old", 26100, 26150, 26143, 7, ""},
        {"8 days old", 26100, 26150, 26142, 8, "no weather for 8 days"},
        {"31 December, old data", 26100, 26365, 26200, 165, "no weather for 165 days"},
        {"over: not flagged", 26100, 27001, 26200, 166, ""},
        {"over, no data: not flagged", 24001, 26189, 0, 899, ""},
        {"leap year's day 366 is in the season", 24100, 24366, 0, 267, outlook_msg::NO_WEATHER},
        {"age not known (planting no day of its year)", 26000, 26150, 0, -1, ""},
        {"planting day 367", 26367, 26150, 0, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outlook o{};
        o.planting = c.planting;
        o.today = c.today;
        o.last_observed = c.last_observed;
        o.days_without_data = c.days_without_data;
        EXPECT_EQ(weather_stale(o), *c.flag != '\0');
        EXPECT_EQ(weather_flag(o), c.flag);
    }
}

} // namespace
