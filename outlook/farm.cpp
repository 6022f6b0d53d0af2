#include "outlook/farm.h"

#include <algorithm>
#include <numeric>

#include "io/common.h"
#include "outlook/messages.h"
#include "season/calendar.h"

namespace {

// The place of a status in the urgency order.
int status_rank(OutlookStatus status) {
    switch (status) {
    case OutlookStatus::CANNOT_RUN:
        return 0;
    case OutlookStatus::OVERDUE:
        return 1;
    case OutlookStatus::DUE:
        return 2;
    case OutlookStatus::NOT_DUE:
        return 3;
    case OutlookStatus::NOT_PLANTED:
        return 4;
    case OutlookStatus::SEASON_OVER:
        break;
    }
    return 5;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Natural order: "Field 9" before "Field 10", "north" beside "North";
// negative, zero or positive. Texts equal in that order compare by bytes,
// so the order is total.
int natural_compare(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            // Invariant: both runs start here; leading zeros do not count.
            std::size_t i_end = i, j_end = j;
            while (i_end < a.size() && is_digit(a[i_end])) ++i_end;
            while (j_end < b.size() && is_digit(b[j_end])) ++j_end;
            std::size_t i0 = i, j0 = j;
            while (i0 + 1 < i_end && a[i0] == '0') ++i0;
            while (j0 + 1 < j_end && b[j0] == '0') ++j0;
            if (i_end - i0 != j_end - j0) return i_end - i0 < j_end - j0 ? -1 : 1;
            const int digits = a.compare(i0, i_end - i0, b, j0, j_end - j0);
            if (digits != 0) return digits;
            i = i_end;
            j = j_end;
            continue;
        }
        const unsigned char x = static_cast<unsigned char>(lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(lower(b[j]));
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    return a.compare(b);
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

WeatherAge weather_age(const SeasonRecord* season, int32_t today) {
    WeatherAge age{0, -1, false};
    const int year = year_of(season->PDATE);
    // A hand-edited planting date that is no day of a year has no days to look at.
    if (year < 0 || year > 99) return age;
    const int last_day = days_in_year(full_year(year));
    if (day_of_year(season->PDATE) < 1 || day_of_year(season->PDATE) > last_day) return age;
    const long planting = day_number(season->PDATE);
    long reference = day_number(today);
    if (reference < planting) return age;
    reference = std::min(reference, planting - day_of_year(season->PDATE) + last_day);
    // From planting to the reference day; days after it do not count as data yet.
    const int last_doy = static_cast<int>(reference - planting) + day_of_year(season->PDATE);
    for (int doy = last_doy; doy >= day_of_year(season->PDATE); --doy)
        if (season->daily->TMIN[doy] > MISSING) {
            age.last_observed = make_yyddd(year, doy);
            break;
        }
    const long after = age.last_observed ? day_number(age.last_observed) : planting - 1;
    age.days_without_data = static_cast<int>(reference - after);
    age.stale = !age.last_observed || age.days_without_data > STALE_AFTER_DAYS;
    return age;
}

std::string weather_flag(const WeatherAge& age) {
    if (!age.stale) return {};
    if (!age.last_observed) return outlook_msg::NO_WEATHER;
    return format_text(outlook_msg::OLD_WEATHER, age.days_without_data);
}

bool more_urgent(const FieldRank& a, const FieldRank& b) {
    const int ra = status_rank(a.status), rb = status_rank(b.status);
    if (ra != rb) return ra < rb;
    if (a.status == OutlookStatus::OVERDUE && a.since != b.since)
        return day_number(a.since) < day_number(b.since);
    if (a.status == OutlookStatus::DUE && a.due != b.due)
        return day_number(a.due) < day_number(b.due);
    if (const int c = natural_compare(field_label(a.field, a.file), field_label(b.field, b.file)))
        return c < 0;
    if (const int c = natural_compare(base_name(a.file), base_name(b.file))) return c < 0;
    return natural_compare(a.file, b.file) < 0;
}

std::vector<std::size_t> urgency_order(const std::vector<FieldRank>& fields) {
    std::vector<std::size_t> order(fields.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return more_urgent(fields[a], fields[b]);
    });
    return order;
}

std::string field_label(const std::string& field, const std::string& file) {
    return field.empty() ? base_name(file) : field;
}
