// The farm: the outlooks of many fields side by side. One order of urgency,
// which the runner's summary and report and the desktop program's Fields
// window all use, the name a field is shown by, and how current its weather
// is. No windowing, no outlook runs: plain values in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "outlook/outlook.h"
#include "season/record.h"

// How current a season's weather is.
constexpr int STALE_AFTER_DAYS = 7; // weather older than this is flagged
struct WeatherAge {
    int32_t last_observed; // the season's last day with data, YYDDD; 0 = none
    int days_without_data; // days after it (or since planting when none) up to today, or
                           // to 31 December once the season is over; -1 before planting
    bool stale;            // planted, and no day with data or days_without_data > STALE_AFTER_DAYS
};
// The committed days of the season (from planting on) on date `today` (YYDDD).
WeatherAge weather_age(const SeasonRecord* season, int32_t today);
// "no weather entered", "no weather for N days", or "" when not stale.
std::string weather_flag(const WeatherAge& age);

// What the urgency order looks at.
struct FieldRank {
    OutlookStatus status;
    int32_t since;     // OVERDUE: first day of the stretch below the trigger, YYDDD
    int32_t due;       // DUE: the due day, YYDDD
    std::string field; // the season's field name; empty when it has none
    std::string file;  // the season file's path
};

// True when field a needs attention before field b: cannot run, overdue
// (longest first), due (soonest first), not due, not planted, season over;
// then by the name shown (field_label), the file name and the path, each in
// natural order (letters without regard to case, digit runs by their value).
bool more_urgent(const FieldRank& a, const FieldRank& b);
// The indices of `fields` in urgency order.
std::vector<std::size_t> urgency_order(const std::vector<FieldRank>& fields);

// The name a field is shown by: its field name, else the season file's name
// without its folder.
std::string field_label(const std::string& field, const std::string& file);
