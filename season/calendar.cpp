#include "season/calendar.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

#include "io/numtext.h"

Today today;

// "Febuary" is the spelling the Water Balance date line has always shown; it
// is kept on purpose, not a typo to mend.
const char* const month_names[12] = {"January",   "Febuary", "March",    "April",
                                     "May",       "June",    "July",     "August",
                                     "September", "October", "November", "December"};

int16_t month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

// The conversions keep their own table: month_lengths follows today's year,
// a date follows its own.
constexpr int16_t kCommonYear[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::optional<std::tm> fixed_date;

} // namespace

bool is_leap_year(int year) {
    return year % 4 == 0;
}

int days_in_year(int year) {
    return is_leap_year(year) ? 366 : 365;
}

int days_in_month(int year, int month_index) {
    return (month_index == 1 && is_leap_year(year)) ? 29 : kCommonYear[month_index];
}

int full_year(int two_digit_year) {
    return (two_digit_year > YEAR_PIVOT ? 1900 : 2000) + two_digit_year;
}

long day_number(int32_t yyddd) {
    const int year = full_year(year_of(yyddd));
    long days = 0;
    for (int y = 1900; y < year; ++y) days += days_in_year(y);
    return days + day_of_year(yyddd);
}

int32_t date_to_yyddd(int16_t year, int16_t month_index, int16_t day) {
    int32_t y = year;
    if (y > 99) y %= 100;
    int32_t before = 0;
    for (int i = 0; i < month_index && i < 12; ++i) before += days_in_month(y, i);
    return make_yyddd(y, before + day);
}

bool parse_iso_date(const char* text, int* year, int* month, int* day) {
    const auto digits = [text](int from, int count) {
        for (int i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        return true;
    };
    if (std::strlen(text) != 10 || !digits(0, 4) || text[4] != '-' || !digits(5, 2) ||
        text[7] != '-' || !digits(8, 2))
        return false;
    std::sscanf(text, "%4d-%2d-%2d", year, month, day);
    return *year >= 1900 && *month >= 1 && *month <= 12 && *day >= 1 &&
           *day <= days_in_month(*year, *month - 1);
}

void yyddd_to_date(int32_t date, int16_t* year, int16_t* month_index, int16_t* day) {
    const int32_t y = year_of(date);
    const int32_t d = date - y * 1000;
    // Bounded to the twelve months, so a day of year outside the year cannot
    // read past the table (its result is then only clamped, not meaningful).
    int i = 0;
    int32_t sum = 0;
    while (sum < d && i < 12) sum += days_in_month(y, i++);
    if (i > 0) sum -= days_in_month(y, --i);
    *year = static_cast<int16_t>(y);
    *month_index = static_cast<int16_t>(i);
    *day = static_cast<int16_t>(d - sum);
}

void fix_clock(const std::tm* date) {
    if (date)
        fixed_date = *date;
    else
        fixed_date.reset();
}

void get_today(int16_t* year, int16_t* month_index, int16_t* day, int32_t* date) {
    std::tm now{};
    if (fixed_date) {
        now = *fixed_date;
    } else {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);
    }
    int y = now.tm_year;
    if (y > 99) y %= 100;
    *year = static_cast<int16_t>(y);
    *month_index = static_cast<int16_t>(now.tm_mon);
    *day = static_cast<int16_t>(now.tm_mday);
    *date = date_to_yyddd(*year, *month_index, *day);
    if (is_leap_year(*year)) month_lengths[1] = 29;
}

bool is_yyddd_date(long date) {
    if (date < 0 || date > 99366) return false;
    const int day = day_of_year(static_cast<int32_t>(date));
    return day >= 1 && day <= days_in_year(year_of(static_cast<int32_t>(date)));
}

std::string ymd_text(int year, int month, int day) {
    // "%d-%02d-%02d", without printf's cost: one date per listed day. A date
    // that does not fit these widths (of a corrupt record) takes the general way.
    if (year < 1000 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) {
        std::string text;
        append_int(text, year);
        text += '-';
        append_int(text, month, 2, true);
        text += '-';
        append_int(text, day, 2, true);
        return text;
    }
    char text[] = "0000-00-00";
    for (int at = 3, n = year; at >= 0; --at, n /= 10) text[at] = static_cast<char>('0' + n % 10);
    text[5] = static_cast<char>('0' + month / 10);
    text[6] = static_cast<char>('0' + month % 10);
    text[8] = static_cast<char>('0' + day / 10);
    text[9] = static_cast<char>('0' + day % 10);
    return std::string(text, sizeof text - 1);
}

std::string iso_date(int32_t yyddd) {
    int16_t year = 0, month_index = 0, day = 0;
    yyddd_to_date(yyddd, &year, &month_index, &day);
    return ymd_text(full_year(year), month_index + 1, day);
}
