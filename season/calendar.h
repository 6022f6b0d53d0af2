// YYDDD dates (two-digit year x 1000 + day of year), today's date and the month tables.
#pragma once

#include <cstdint>
#include <ctime>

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

int32_t date_to_yyddd(int16_t year, int16_t month_index, int16_t day);
void yyddd_to_date(int32_t date, int16_t* year, int16_t* month_index, int16_t* day);
// Reads the local date from the clock (or the fixed date, below).
void get_today(int16_t* year, int16_t* month_index, int16_t* day, int32_t* date);

// Makes get_today read this date instead of the clock (fields tm_year, tm_mon,
// tm_mday as std::tm has them); null goes back to the clock. For the runner's
// --today and for tests.
void fix_clock(const std::tm* date);
