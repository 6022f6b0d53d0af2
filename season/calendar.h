// YYDDD dates (two-digit year x 1000 + day of year), today's date and the month tables.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct Today {
    int16_t year;  // two-digit year
    int16_t month; // month index 0-11
    int16_t day;   // day of month
    int32_t date;  // YYDDD
};

extern Today today;
extern const char* const month_names[12];
// Day counts January first; get_today sets February to 29 in a leap year and never back.
extern int16_t month_lengths[12];

// The program's calendar: every fourth year is a leap year, 1900 and 2100 as
// well (two-digit years do not say the century). A four-digit year gives the
// same answer as its last two digits.
bool is_leap_year(int year);
int days_in_year(int year); // 365 or 366
int days_in_month(int year, int month_index);

// Two-digit years above the pivot are 19xx, the others 20xx (94 is 2094, 95 is 1995).
constexpr int YEAR_PIVOT = 94;
int full_year(int two_digit_year);
// The first and last year a two-digit year stands for.
constexpr int FIRST_FULL_YEAR = 1901 + YEAR_PIVOT; // 1995
constexpr int LAST_FULL_YEAR = 2000 + YEAR_PIVOT;  // 2094

// The parts of a YYDDD date.
inline int year_of(int32_t yyddd) {
    return yyddd / 1000;
}
inline int day_of_year(int32_t yyddd) {
    return yyddd % 1000;
}
inline int32_t make_yyddd(int two_digit_year, int day_of_year) {
    return two_digit_year * 1000 + day_of_year;
}
// A YYDDD date as a count of days that orders and subtracts across years.
long day_number(int32_t yyddd);

// A YYDDD date as a count of days that orders and subtracts across years.
long day_number(int32_t yyddd);

int32_t date_to_yyddd(int16_t year, int16_t month_index, int16_t day);
// A YYDDD date of a real day of a two-digit year.
bool is_yyddd_date(long date);
// A date written YYYY-MM-DD, from 1900 on: its year, month (1-12) and day;
// false when the text is not such a date of the calendar.
bool parse_iso_date(const char* text, int* year, int* month, int* day);
void yyddd_to_date(int32_t date, int16_t* year, int16_t* month_index, int16_t* day);
// A date as YYYY-MM-DD ("%d-%02d-%02d"), the one way every text of the
// system writes a date; iso_date of a YYDDD date.
std::string ymd_text(int year, int month, int day);
std::string iso_date(int32_t yyddd);
// Reads the local date from the clock (or the fixed date, below).
void get_today(int16_t* year, int16_t* month_index, int16_t* day, int32_t* date);

// Makes get_today read this date instead of the clock (fields tm_year, tm_mon,
// tm_mday as std::tm has them); null goes back to the clock. For the runner's
// --today and for tests.
void fix_clock(const std::tm* date);
