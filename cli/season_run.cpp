#include "cli/season_run.h"

#include <cstdio>

#include "screens/run_model.h"
#include "season/calendar.h"
#include "season/common.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"

namespace {

void fill_rows(const SeasonRecord* season, const float* result, SeasonRun* out) {
    out->due_row = -1;
    SeasonDay days[DAY_SLOTS];
    const int count = season_days(season, out->cover, days);
    for (int i = 0; i < count; ++i) {
        DayRow row{};
        static_cast<SeasonDay&>(row) = days[i];
        const int doy = day_of_year(row.date);
        row.inputs = compute_day_inputs(season->daily, doy, out->cover, out->temp_offset);
        row.fraction = result[doy];
        row.has_water = doy <= LAST_SIMULATED_DAY && clamp_soil_water(row.fraction, &row.shown);
        if (row.has_water) {
            row.percent = soil_water_percent(row.shown);
            row.band = soil_water_band(row.shown, season->TRGGR);
            if (out->due_row < 0 && row.date >= out->today && row.band != WaterBand::ABOVE)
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
