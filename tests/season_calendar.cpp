/*
 * Checks yyddd day numbers, the clock behind today's date, the reset of the daily weather arrays,
 * zero-filled allocation and error reporting. The date tests compare tables of known answers, then
 * run whole ranges through both conversions so that each checks the other. Months count from 0 and
 * days of the year from 1 throughout. Several tests change process-wide state, namely the fixed
 * clock, the February length and the message hook, and put it back before they end so that later
 * tests start from the usual values. Allocation failures end the process, so they run in
 * death-test children.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "io/common.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/record.h"
#include "season_support.h"

using season_test::MessageLog;

// The out-of-memory test asks for more than any machine has; let the
// sanitizer's allocator answer null, as the system's does, instead of aborting.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

// One calendar day in both forms, used in both directions. month_index counts from 0, and date is
// the two-digit year times 1000 plus the day of the year: 29 February 1996 is 31 + 29 = 60, so
// 96060.
struct DateCase {
    int16_t year, month_index, day;
    int32_t date;
};

// The year may be two-digit or counted from 1900, and the result keeps its last two digits: 124
// gives 24001 and 199 gives 99365. Day 0 of January is accepted and gives day-of-year 0.
TEST(Calendar, DateToYyddd) {
    const DateCase cases[] = {
        {96, 1, 29, 96060},   {97, 11, 31, 97365}, {96, 11, 31, 96366}, {0, 1, 29, 60},
        {124, 0, 1, 24001},   {26, 0, 1, 26001},   {26, 2, 1, 26060},   {24, 2, 1, 24061},
        {199, 11, 31, 99365}, {25, 0, 0, 25000},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(date_to_yyddd(c.year, c.month_index, c.day), c.date)
            << c.year << "/" << c.month_index << "/" << c.day;
}

TEST(Calendar, YydddToDate) {
    const DateCase cases[] = {
        {96, 1, 29, 96060},  {97, 2, 1, 97060},  {96, 11, 31, 96366}, {0, 0, 1, 1},
        {97, 11, 31, 97365}, {26, 0, 31, 26031}, {26, 1, 1, 26032},   {24, 1, 29, 24060},
    };
    for (const DateCase& c : cases) {
        // No case expects -1, so an output that the conversion leaves unwritten fails the
        // comparison.
        int16_t year = -1, month = -1, day = -1;
        yyddd_to_date(c.date, &year, &month, &day);
        EXPECT_EQ(year, c.year) << c.date;
        EXPECT_EQ(month, c.month_index) << c.date;
        EXPECT_EQ(day, c.day) << c.date;
    }
}

TEST(Calendar, EveryDayOfEveryYearConvertsBothWays) {
    for (int16_t year = 0; year <= 99; ++year) {
        const int days = days_in_year(year);
        for (int d = 1; d <= days; ++d) {
            const int32_t date = year * 1000 + d;
            int16_t y, m, day;
            yyddd_to_date(date, &y, &m, &day);
            // The month range is asserted before the value goes back into date_to_yyddd, so a bad
            // month stops the test here.
            ASSERT_GE(m, 0);
            ASSERT_LE(m, 11);
            ASSERT_GE(day, 1);
            ASSERT_EQ(date_to_yyddd(y, m, day), date) << date;
        }
    }
}

// YYYY-MM-DD exactly as "%d-%02d-%02d" writes it, for every day of every
// two-digit year and for the dates of a corrupt record.
TEST(Calendar, IsoDateIsWhatPrintfWrites) {
    // Builds the reference text from yyddd_to_date and full_year. The month is printed as m + 1
    // because it counts from 0.
    const auto printf_date = [](int32_t yyddd) {
        int16_t y, m, d;
        yyddd_to_date(yyddd, &y, &m, &d);
        char text[32];
        std::snprintf(text, sizeof text, "%d-%02d-%02d", full_year(y), m + 1, d);
        return std::string(text);
    };
    for (int year = 0; year <= 99; ++year)
        for (int day = 1; day <= days_in_year(year); ++day)
            ASSERT_EQ(iso_date(make_yyddd(year, day)), printf_date(make_yyddd(year, day))) << year;
    EXPECT_EQ(iso_date(make_yyddd(26, 130)), "2026-05-10");
    EXPECT_EQ(iso_date(make_yyddd(95, 1)), "1995-01-01");
    EXPECT_EQ(iso_date(make_yyddd(24, 366)), "2024-12-31");
    // These numbers have impossible days or years, such as day 500 in 26500. No fixed text is
    // expected; iso_date must agree with printf, including for signs and extra digits.
    for (const int32_t corrupt : {26500, 26000, 999365, -5001, 8000123})
        EXPECT_EQ(iso_date(corrupt), printf_date(corrupt)) << corrupt;
}

TEST(Calendar, YearRules) {
    struct Case {
        int year;
        bool leap;
        int days, february;
        int full; // two-digit years only
    };
    // Two-digit years below 95 belong to 2000 and the rest to 1900: 94 is 2094, 95 is 1995. Leap
    // years are the multiples of four, with 1900 and 2100 counted as leap. A full of 0 marks a
    // four-digit year, for which full_year is not called.
    const Case cases[] = {
        {0, true, 366, 29, 2000},   {24, true, 366, 29, 2024},  {26, false, 365, 28, 2026},
        {93, false, 365, 28, 2093}, {94, false, 365, 28, 2094}, {95, false, 365, 28, 1995},
        {96, true, 366, 29, 1996},  {99, false, 365, 28, 1999}, {1900, true, 366, 29, 0},
        {2100, true, 366, 29, 0},   {2025, false, 365, 28, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(is_leap_year(c.year), c.leap);
        EXPECT_EQ(days_in_year(c.year), c.days);
        EXPECT_EQ(days_in_month(c.year, 1), c.february);
        EXPECT_EQ(days_in_month(c.year, 11), 31);
        if (c.year < 100) {
            EXPECT_EQ(full_year(c.year), c.full);
        }
    }
    EXPECT_EQ(year_of(24366), 24);
    EXPECT_EQ(day_of_year(24366), 366);
    EXPECT_EQ(make_yyddd(5, 60), 5060);
}

TEST(Calendar, DayOutsideTheYearStaysInsideTheMonthTable) {
    // No caller passes these; they must not read outside the tables.
    for (int32_t date : {26000, 26366, 26999, -5, 0}) {
        int16_t y, m, d;
        yyddd_to_date(date, &y, &m, &d);
        EXPECT_GE(m, 0) << date;
        EXPECT_LE(m, 11) << date;
    }
}

TEST(Calendar, MonthNamesAsShown) {
    const char* expected[12] = {"January",   "Febuary", "March",    "April",
                                "May",       "June",    "July",     "August",
                                "September", "October", "November", "December"};
    for (int i = 0; i < 12; ++i) EXPECT_STREQ(month_names[i], expected[i]);
}

// Fields not set here stay zero, tm_yday included, so the day of the year expected below has to
// come from month and day. For 5 March 2026 that is 31 + 28 + 5 = 64.
std::tm date_of(int years_since_1900, int month, int day) {
    std::tm t{};
    t.tm_year = years_since_1900;
    t.tm_mon = month;
    t.tm_mday = day;
    return t;
}

TEST(Calendar, TodayFromTheFixedClock) {
    const std::tm march = date_of(126, 2, 5); // 5 March 2026
    fix_clock(&march);
    get_today(&today.year, &today.month, &today.day, &today.date);
    EXPECT_EQ(today.year, 26);
    EXPECT_EQ(today.month, 2);
    EXPECT_EQ(today.day, 5);
    EXPECT_EQ(today.date, 26064);
    EXPECT_EQ(month_lengths[1], 28);

    const std::tm ninety_nine = date_of(99, 11, 31); // a year below 100 is kept as it is
    fix_clock(&ninety_nine);
    get_today(&today.year, &today.month, &today.day, &today.date);
    EXPECT_EQ(today.date, 99365);

    // A leap year sets February to 29 days, and a later common year does not undo it.
    const std::tm leap = date_of(124, 6, 1);
    fix_clock(&leap);
    get_today(&today.year, &today.month, &today.day, &today.date);
    // 1 July 2024 is day 182 + 1 = 183, where the 182 days before it include 29 in February.
    EXPECT_EQ(today.date, 24183);
    EXPECT_EQ(month_lengths[1], 29);
    fix_clock(&march);
    get_today(&today.year, &today.month, &today.day, &today.date);
    EXPECT_EQ(month_lengths[1], 29);

    // month_lengths is shared by the whole process and get_today does not lower it again, so the
    // test restores 28 itself and then returns to the real clock.
    month_lengths[1] = 28;
    fix_clock(nullptr);
}

TEST(Calendar, TodayFromTheClockIsToday) {
    fix_clock(nullptr);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int16_t y, m, d;
    int32_t date;
    get_today(&y, &m, &d, &date);
    EXPECT_EQ(y, local.tm_year % 100);
    EXPECT_EQ(m, local.tm_mon);
    EXPECT_EQ(d, local.tm_mday);
    // tm_yday counts from 0, hence the + 1.
    EXPECT_EQ(date, y * 1000 + local.tm_yday + 1);
    // In a leap year the call above leaves February at 29, which would reach later tests.
    month_lengths[1] = 28;
}

TEST(DailyBlock, ResetEmptiesEveryArrayAndKeepsTheLatitude) {
    season_test::OwnedSeason season;
    DailyBlock* daily = season.record.daily;
    // As a float, four 0x41 bytes make about 12.08, so an array slot the reset skips cannot pass
    // for MISSING, nor an 'A' for 'U'.
    std::memset(daily, 0x41, sizeof *daily); // every byte 'A', every float garbage
    daily->LATITUDE = 43.5f;
    reset_daily_block(daily);
    EXPECT_EQ(daily->ELEV, 0.0f);
    EXPECT_EQ(daily->LATITUDE, 43.5f);
    EXPECT_STREQ(daily->SITE, "Cedar Hollow");
    const float* arrays[] = {daily->NTMIN, daily->NTMAX, daily->CLRAD, daily->SOLRD,  daily->TMIN,
                             daily->TMAX,  daily->RAIN,  daily->IRR,   daily->WSOLRD, daily->WTMIN,
                             daily->WTMAX, daily->WRAIN, daily->WIRR};
    // Starts at slot 0, although days count from 1, because the reset covers the whole array.
    for (int d = 0; d < DAY_SLOTS; ++d) {
        for (const float* array : arrays) ASSERT_EQ(array[d], MISSING) << d;
        ASSERT_EQ(daily->COVER[d], 'U') << d;
        ASSERT_EQ(daily->WCOVER[d], 'U') << d;
    }
}

TEST(Memory, AllocationIsZeroFilledAndAnySize) {
    MessageLog log;
    EXPECT_EQ(alloc_or_exit(0), nullptr);
    // Sizes above 16 bits are not cut: the whole block is there and zero.
    for (std::size_t size :
         {std::size_t{1}, std::size_t{65535}, std::size_t{65536 + 7}, std::size_t{3} << 20}) {
        // Cut to 16 bits, 65536 + 7 would become 7 and 3 << 20 would become 0. Reading each byte
        // and writing the last one shows that the full size was allocated.
        auto* block = static_cast<unsigned char*>(alloc_or_exit(size));
        ASSERT_NE(block, nullptr);
        std::size_t nonzero = 0;
        for (std::size_t i = 0; i < size; ++i) nonzero += block[i] != 0;
        EXPECT_EQ(nonzero, 0u) << size;
        block[size - 1] = 1;
        release(block);
    }
    release(nullptr);
    EXPECT_TRUE(log.all().empty());
}

TEST(MemoryDeathTest, OutOfMemoryEndsTheProgram) {
    // The pattern lets other lines come before the message on standard error, but nothing after
    // it.
    EXPECT_EXIT(alloc_or_exit(static_cast<std::size_t>(-1) / 2), testing::ExitedWithCode(255),
                "(^|\n)Out Of Memory!\n$");
}

TEST(Messages, ShowErrorGoesToTheHookOrStandardError) {
    {
        MessageLog log;
        show_error("Something failed");
        const std::string long_path(2000, 'p');
        show_errorf(msg::CANNOT_OPEN_FILE, long_path.c_str(), "why");
        ASSERT_EQ(log.all().size(), 2u);
        EXPECT_EQ(log.all()[0].text, "Something failed");
        EXPECT_EQ(log.all()[0].caption, "");
        EXPECT_TRUE(log.all()[0].stop_icon);
        EXPECT_EQ(log.all()[1].text, "Cannot open file " + long_path + ": why"); // never cut
    }
    // The log went out of scope with the block above, so with no hook in place the text goes to
    // standard error with a newline added.
    testing::internal::CaptureStderr();
    show_error("Without a box");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Without a box\n");
}

TEST(MessagesDeathTest, OutOfMemoryUsesTheHookWithTheProductCaption) {
    // The hook writes what it was given, so the parent can see it.
    set_message_hook([](const char* text, const char* caption, bool stop_icon) {
        std::fprintf(stderr, "[%s|%s|%d]", text, caption, stop_icon ? 1 : 0);
    });
    // The final 0 means no stop icon, unlike show_error, which asks for one.
    EXPECT_EXIT(alloc_or_exit(static_cast<std::size_t>(-1) / 2), testing::ExitedWithCode(255),
                "\\[Out Of Memory!\\|Orvantis\\|0\\]");
    set_message_hook(nullptr);
}

} // namespace
