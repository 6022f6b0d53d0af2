#include "cli/season_run.h"

#include <cstdio>

#include "screens/run_model.h"
#include "season/calendar.h"
#include "season/common.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"

namespace {

// The model fills its result up to day 365; day 366 of a leap year is listed
// (showing the 0.0 the screen shows) but is not a simulated day.
constexpr int LAST_SIMULATED_DAY = 365;

void fill_rows(const SeasonRecord* season, const float* result, SeasonRun* out) {
    const DailyBlock* daily = season->daily;
    const int first = day_of_year(season->PDATE);
    const int last = days_in_year(season->PYEAR);
    out->due_row = -1;
    // A planting day outside the year lists nothing, as on the screen.
    if (first < 1 || first > last) return;
    for (int doy = first; doy <= last; ++doy) {
        DayRow row{};
        row.date = make_yyddd(season->PYEAR, doy);
        int16_t month_index = 0;
        yyddd_to_date(row.date, &row.year, &month_index, &row.day);
        row.month = static_cast<int16_t>(month_index + 1);
        row.inputs = compute_day_inputs(daily, doy, out->cover, out->temp_offset);
        row.observed = row.inputs.observed;
        if (row.observed) {
            row.rain = daily->WRAIN[doy];
            row.irr = daily->WIRR[doy];
            row.tmin = daily->WTMIN[doy];
            row.tmax = daily->WTMAX[doy];
            row.cover = daily->WCOVER[doy];
        } else {
            row.rain = 0.0f;
            row.irr = 0.0f;
            row.tmin = daily->NTMIN[doy] + out->temp_offset;
            row.tmax = daily->NTMAX[doy] + out->temp_offset;
            row.cover = out->cover;
        }
        row.fraction = result[doy];
        row.has_water = clamp_soil_water(row.fraction, &row.shown);
        if (row.has_water) {
            row.percent = soil_water_percent(row.shown);
            row.band = soil_water_band(row.shown, season->TRGGR);
            if (out->due_row < 0 && row.date >= out->today && doy <= LAST_SIMULATED_DAY &&
                row.band != WaterBand::ABOVE)
                out->due_row = static_cast<int>(out->rows.size());
        }
        out->rows.push_back(row);
    }
}

} // namespace

int run_season_file(const char* path, char predicted_cover, float predicted_temp_offset,
                    SeasonRun* out) {
    SeasonRecord season{};
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    int ok = read_management_file(&season, path);
    if (!ok) {
        show_errorf(msg::INVALID_FORMAT, path);
    } else {
        get_today(&today.year, &today.month, &today.day, &today.date);
        copy_committed_to_working(season.daily);
        float* result =
            run_model(&season, predicted_cover, predicted_temp_offset, nullptr, nullptr);
        *out = SeasonRun{};
        out->path = path;
        out->site = season.daily->SITE;
        out->planting = season.PDATE;
        out->today = today.date;
        out->trigger = season.TRGGR;
        out->cover = predicted_cover;
        out->temp_offset = predicted_temp_offset;
        fill_rows(&season, result, out);
        release(result);
    }
    set_default_soil(&season.soil); // releases the layer arrays
    release(season.daily);
    return ok;
}

std::string iso_date(int32_t yyddd) {
    int16_t year = 0, month_index = 0, day = 0;
    yyddd_to_date(yyddd, &year, &month_index, &day);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", full_year(year),
                  month_index + 1, day);
    return text;
}

const char* band_name(WaterBand band) {
    switch (band) {
    case WaterBand::ABOVE:
        return "above";
    case WaterBand::NEAR:
        return "near";
    default:
        return "below";
    }
}
