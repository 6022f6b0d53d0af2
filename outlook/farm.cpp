/*
 * Ranks the fields of a farm by how soon they need attention and flags those whose weather entries
 * are old. urgency_order sorts indices with more_urgent, which goes from status to date to name
 * and stops at the first difference. Names are compared so that numbers inside them order by
 * value. The weather flag plays no part in the ranking.
 */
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

// This and lower know ASCII only, so the order does not depend on the locale.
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
            // Leading zeros are skipped, but the last digit is kept, so "000" is compared as "0".
            std::size_t i0 = i, j0 = j;
            while (i0 + 1 < i_end && a[i0] == '0') ++i0;
            while (j0 + 1 < j_end && b[j0] == '0') ++j0;
            // Without leading zeros the longer run is the larger number: 9 has one digit and 10
            // has two. Nothing is converted, so long runs cannot overflow.
            if (i_end - i0 != j_end - j0) return i_end - i0 < j_end - j0 ? -1 : 1;
            const int digits = a.compare(i0, i_end - i0, b, j0, j_end - j0);
            if (digits != 0) return digits;
            i = i_end;
            j = j_end;
            continue;
        }
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        const unsigned char x = static_cast<unsigned char>(lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(lower(b[j]));
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Reached by pairs such as "Field 07" and "Field 7", where the bytes put "Field 07" first.
    return a.compare(b);
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool weather_stale(const Outlook& o) {
    const int year = year_of(o.planting);
    if (o.days_without_data < 0 || year < 0 || year > 99 || day_of_year(o.planting) < 1)
        return false;
    const long today = day_number(o.today);
    const long planting = day_number(o.planting);
    // Stepping back by the day of the year gives the eve of 1 January; adding the year's length
    // gives 31 December. Planting on day 120 of 365 lies 245 days before it.
    const long last_day = planting - day_of_year(o.planting) + days_in_year(full_year(year));
    if (today < planting || today > last_day) return false;
    // With nothing entered the weather is stale from the planting day on; otherwise exactly
    // STALE_AFTER_DAYS days is still accepted.
    return !o.last_observed || o.days_without_data > STALE_AFTER_DAYS;
}

std::string weather_flag(const Outlook& o) {
    if (!weather_stale(o)) return {};
    if (!o.last_observed) return outlook_msg::NO_WEATHER;
    return format_text(outlook_msg::OLD_WEATHER, o.days_without_data);
}

// Must stay a strict ordering for the sort: equal fields give false both ways round. Dates count
// only between two overdue or two due fields, with the earlier one first.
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
    // Fields equal in every key keep their input order. Only the indices move, so each still
    // points to its entry in fields.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return more_urgent(fields[a], fields[b]);
    });
    return order;
}

std::string field_label(const std::string& field, const std::string& file) {
    return field.empty() ? base_name(file) : field;
}
