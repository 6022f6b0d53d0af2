// The farm: the outlooks of many fields side by side. One order of urgency,
// which the runner's summary and report and the desktop program's Fields
// window all use, the name a field is shown by, and whether its weather is
// stale. No windowing, no outlook runs: plain values in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "outlook/outlook.h"

// How current a season's weather is, from the outlook's last_observed and
// days_without_data (outlook/basis.h).
constexpr int STALE_AFTER_DAYS = 7; // weather older than this is flagged
// True when the season is planted and not over, and has no day with data to
// today or none for more than STALE_AFTER_DAYS. A season not planted yet has
// no weather to enter, and one that is over has nothing left to irrigate.
bool weather_stale(const Outlook& outlook);
// "no weather entered", "no weather for N days", or "" when not stale.
std::string weather_flag(const Outlook& outlook);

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
