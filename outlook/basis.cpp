/*
 * Works out how far an outlook stands on entered weather and how far on predicted days, and words
 * this along with remarks on depth, refill and ties. fill_data_basis has to run first: it stores
 * the first gap, the last observed day and the dry-start flag in the Outlook, and the other
 * functions only read them. rests_on_predicted then answers for one date, and both the status
 * check and the mark after a date build on it. A date of 0 stands for none throughout.
 */
#include "outlook/basis.h"

#include <algorithm>
#include <cmath>

#include "io/common.h"
#include "outlook/messages.h"
#include "run/run_model.h"
#include "season/calendar.h"

namespace {

// Layer bottoms closer than this to the management depth end at it (cm).
constexpr float SAME_DEPTH_CM = 0.005f;
// More settings sharing a due day than this are counted, not named.
constexpr int NAMED_TIES = 3;

// 31 December of the season's year as the model simulates it.
int32_t last_simulated(const Outlook& o) {
    return make_yyddd(year_of(o.planting), LAST_SIMULATED_DAY);
}

} // namespace

void fill_data_basis(const SeasonRecord* season, int32_t today, Outlook* out) {
    const SoilProfile& soil = season->soil;
    // A layer counts when its top, the bottom of the layer above, lies above IRDEP. With bottoms
    // 15, 30 and 60 and IRDEP 30, layers 1 and 2 are tested and layer 3 is not, since 30 < 30
    // fails. Layer 1 is taken without reading SLB[0].
    if (has_soil_arrays(soil))
        for (int L = 1; L <= soil.NLAYR && (L == 1 || soil.SLB[L - 1] < season->IRDEP); ++L)
            if (soil.InitSW[L] < soil.SLLL[L]) out->starts_dry = true;
    const int year = year_of(season->PDATE);
    const int planting = day_of_year(season->PDATE);
    const int last_day = days_in_year(year);
    // The day of planting indexes the daily arrays below, so a day outside the year has to leave
    // here. starts_dry is already set by then, as it needs no date.
    if (planting < 1 || planting > last_day) {
        out->days_without_data = -1;
        return;
    }
    const float* tmin = season->daily->WTMIN;
    for (int doy = planting; doy <= LAST_SIMULATED_DAY; ++doy) {
        // Written as a negated comparison so that a NaN counts as a day without data, just as
        // MISSING does.
        if (!(tmin[doy] > MISSING)) {
            out->first_predicted = make_yyddd(year, doy);
            break;
        }
    }
    const long today_number = day_number(today);
    const long planting_number = day_number(season->PDATE);
    // Before planting no day can have been observed yet, but first_predicted is already set and
    // stays.
    if (today_number < planting_number) return;
    // Today as a day of the planting year: planted on day 120 and 10 days on gives 130. A today in
    // a later year is held at the year's last day, so the index stays within the season's year.
    const int end =
        static_cast<int>(std::min<long>(today_number - planting_number + planting, last_day));
    // With nothing observed the count includes the planting day itself: on that day it is 1, not
    // 0.
    long since = planting_number - 1;
    // Searching backwards skips over earlier gaps, so first_predicted can lie before
    // last_observed.
    for (int doy = end; doy >= planting; --doy) {
        if (tmin[doy] > MISSING) {
            out->last_observed = make_yyddd(year, doy);
            since = day_number(out->last_observed);
            break;
        }
    }
    out->days_without_data = static_cast<int>(today_number - since);
}

bool rests_on_predicted(const Outlook& o, int32_t date) {
    if (!o.first_predicted || !date) return false;
    // Only days of the year are compared, so the date has to be in the same year as
    // first_predicted.
    const int doy = std::min(day_of_year(date), LAST_SIMULATED_DAY);
    return day_of_year(o.first_predicted) <= doy;
}

bool status_rests_on_predicted(const Outlook& o) {
    switch (o.status) {
    case OutlookStatus::OVERDUE:
        return rests_on_predicted(o, o.today);
    case OutlookStatus::DUE:
    case OutlookStatus::NOT_PLANTED:
    case OutlookStatus::NOT_DUE:
        // Without a refill day the claim is that none comes by the year's end, so one predicted
        // day anywhere up to then is enough to make it rest on prediction.
        return rests_on_predicted(o, o.refill_day ? o.refill_day : last_simulated(o));
    case OutlookStatus::SEASON_OVER:
    case OutlookStatus::CANNOT_RUN:
        break;
    }
    return false;
}

const char* predicted_mark(const Outlook& o, int32_t date) {
    return rests_on_predicted(o, date) ? outlook_msg::PREDICTED : "";
}

std::string data_basis_text(const Outlook& o) {
    if (o.status == OutlookStatus::CANNOT_RUN) return "";
    std::string text;
    if (o.last_observed) {
        const std::string ago = o.days_without_data == 0 ? std::string(outlook_msg::TODAY)
                                : o.days_without_data == 1
                                    ? std::string(outlook_msg::ONE_DAY_AGO)
                                    : format_text(outlook_msg::DAYS_AGO, o.days_without_data);
        text = format_text(outlook_msg::ENTERED_TO, iso_date(o.last_observed).c_str(), ago.c_str());
    } else {
        text = o.status == OutlookStatus::SEASON_OVER ? outlook_msg::NONE_ENTERED_OVER
                                                      : outlook_msg::NONE_ENTERED;
    }
    if (status_rests_on_predicted(o)) text += outlook_msg::RESTS_ON_PREDICTED;
    return text;
}

std::string depth_text(double cm, Units units) {
    const double shown = units == Units::METRIC ? cm : cm_to_in(cm);
    // The limit of 0.05 is where one decimal would round to .0: 11.97 gives "12", while 11.94 is
    // 0.06 away and gives "11.9".
    return std::fabs(shown - std::round(shown)) < 0.05 ? format_text("%.0f", shown)
                                                       : format_text("%.1f", shown);
}

std::string depth_in_both(double cm, Units units) {
    return units == Units::METRIC ? format_text(outlook_msg::DEPTH_METRIC, cm, cm_to_in(cm))
                                  : format_text(outlook_msg::DEPTH_US, cm_to_in(cm), cm);
}

std::string depth_counted_text(const Outlook& o, Units units) {
    const ManagementDepth& m = o.management;
    // Sums of float thicknesses seldom hit the depth exactly, so 30.004 against 30 counts as equal
    // and yields no text.
    const char* format = m.layers_cm > m.depth_cm + SAME_DEPTH_CM   ? outlook_msg::COUNTED_DEEPER
                         : m.layers_cm < m.depth_cm - SAME_DEPTH_CM ? outlook_msg::COUNTED_SHALLOWER
                                                                    : nullptr;
    return format ? format_text(format, depth_in_both(m.layers_cm, units).c_str()) : "";
}

std::string refill_reason_text(const Outlook& o, Units units) {
    if (!o.refill_day || !(o.refill_cm > o.management.available_cm)) return "";
    return format_text(outlook_msg::REFILL_ABOVE_AVAILABLE,
                       water_in_both(o.management.available_cm, 2, units).c_str(),
                       o.starts_dry ? outlook_msg::STARTS_DRY : outlook_msg::EVAPORATION_DRIES);
}

std::vector<int> tied_settings(const Outlook& o, int k) {
    std::vector<int> tied;
    // Setting k matches itself, so the list is not empty for a valid k. Settings that are not due
    // share the value 0 and therefore tie with each other.
    for (int j = 0; j < SETTING_COUNT; ++j)
        if (o.scenario_due[j] == o.scenario_due[k]) tied.push_back(j);
    return tied;
}

std::string tied_names(const Outlook& o, int k) {
    const std::vector<int> tied = tied_settings(o, k);
    const int count = static_cast<int>(tied.size());
    if (count > NAMED_TIES) return format_text(outlook_msg::TIED_COUNT, count);
    std::string names;
    for (int j : tied) {
        if (!names.empty()) names += outlook_msg::TIED_SEPARATOR;
        names += setting_name(PREDICTION_SETTINGS[j]);
    }
    return names;
}
