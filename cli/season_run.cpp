/*
 * Takes one season file from disk to a SeasonRun. run_season_file works in a fixed order because
 * each step leans on the one before: the date is needed for the forecast and the plan checks, the
 * forecast and plan for the outlook, and the outlook for the daily rows. The global `today`
 * carries the date between them. A separate, quieter path only asks whether a file holds
 * soil-water readings, with a cheap search of the bytes before the full read. Both paths own the
 * season record they fill and release its parts before returning.
 */
#include "cli/season_run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/common.h"
#include "io/textfile.h"
#include "run/run_model.h"
#include "run/trace_folder.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"

namespace {

// Joins the calendar days with the model's result. `result` is indexed by day of the year, not by
// row: 1 May of a common year takes result[121] whatever the planting date. The cover, offset and
// outlook in `out` must be set beforehand, since the inputs, bands, deficits and marks are worked
// out from them.
void fill_rows(const SeasonRecord* season, const float* result, const DaysAhead& ahead,
               SeasonRun* out) {
    out->due_row = -1;
    SeasonDay days[DAY_SLOTS];
    const int count = season_days(season, out->cover, days, ahead.forecast);
    const PlannedInches planned = planned_inches(ahead);
    out->rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        DayRow row{};
        // Fills only the SeasonDay part of the row. The rest was zeroed above and stays zero on a
        // day without soil water.
        static_cast<SeasonDay&>(row) = days[i];
        const int doy = day_of_year(row.date);
        // A planned irrigation goes into the day's water, not into what was entered.
        row.inputs = ahead_day_inputs(season->daily, doy, out->cover, out->temp_offset,
                                      ahead.forecast, planned.inches[doy]);
        row.fraction = result[doy];
        // The day is tested first, so past the last simulated day the clamp is not called and
        // `shown` stays 0.
        row.has_water = doy <= LAST_SIMULATED_DAY && clamp_soil_water(row.fraction, &row.shown);
        if (row.has_water) {
            // Percent and band use the clamped value, the deficit the model's own. A fraction of
            // 1.08 is shown as 100 percent but enters the deficit as 1.08.
            row.percent = soil_water_percent(row.shown);
            row.band = soil_water_band(row.shown, season->TRGGR);
            row.deficit_cm = deficit_cm(out->outlook, row.fraction);
        }
        const std::vector<int32_t>& read = out->outlook.reading_days;
        row.reading = std::find(read.begin(), read.end(), row.date) != read.end();
        // Day 366 has no soil water of its own, so it carries no due mark.
        if (row.date == out->outlook.refill_day && row.has_water)
            out->due_row = static_cast<int>(out->rows.size());
        // Added only after due_row is taken, because the size before the push is this row's index.
        out->rows.push_back(row);
    }
}

// Swallows the reader's messages while a file is only being looked into.
void quiet(const char*, const char*, bool) {}

// The forecast of the season: the one named, else the site's own file when
// there is one. False when it cannot be used, having said why.
bool read_season_forecast(const SeasonRecord& season, const RunSettings& settings,
                          Forecast* forecast, bool* used) {
    *used = false;
    // Comes before the name is looked at, so this switch wins over a forecast file that was named.
    if (settings.no_forecast) return true;
    const bool named = !settings.forecast.empty();
    const std::string path =
        named ? settings.forecast : startup_path(forecast_name(season.daily->SITE).c_str());
    // Relies on get_today having filled the global `today`, which run_season_file does before
    // calling.
    const ForecastRead read = read_forecast(path.c_str(), season, today.date, named, forecast);
    if (!read.message.empty()) show_error(read.message.c_str());
    *used = read.state == ForecastState::USED;
    // Only BAD counts as failure. A forecast that is neither used nor bad returns true with
    // `*used` false, and the season runs without one.
    return read.state != ForecastState::BAD;
}

// Whether the file's bytes hold "FIELD" anywhere: every field section's
// opening line does, and most season files have none, so a batch is spared
// reading each file in full twice.
bool may_have_field_section(const char* path) {
    std::string reason;
    const int fd = open_regular_for_reading(path, &reason);
    if (fd < 0) return true; // the full read gives the reason
    constexpr char word[] = "FIELD";
    constexpr std::size_t kept = sizeof word - 2; // a word cut by the block's end
    char block[65536];
    std::size_t carried = 0;
    bool found = false;
    for (;;) {
        const ssize_t got = ::read(fd, block + carried, sizeof block - carried);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            found = got < 0; // a read that fails is left to the full read
            break;
        }
        const std::size_t size = carried + static_cast<std::size_t>(got);
        if (memmem(block, size, word, sizeof word - 1)) {
            found = true;
            break;
        }
        // Keeps the last four bytes, one fewer than the word, in front of the next block: "FIEL"
        // at the end of one and "D" at the start of the next are still found. The min covers a
        // short read, where fewer than four bytes are there. memmove is needed because the two
        // ranges can overlap, as when only five bytes were read.
        carried = std::min(kept, size);
        std::memmove(block, block + size - carried, carried);
    }
    ::close(fd);
    return found;
}

} // namespace

bool season_file_has_readings(const char* path) {
    // A no is final, but a yes only means the letters occur somewhere, so the file is then read
    // properly.
    if (!may_have_field_section(path)) return false;
    SeasonRecord season{};
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    // The hook is global, so it is held for this one read and reset at once; messages after it are
    // heard again.
    set_message_hook(&quiet);
    const bool read = read_management_file(&season, path);
    set_message_hook(nullptr);
    // Worked out before the releases below, since the readings belong to the season's field data.
    const bool readings = read && !season_field(&season).readings.empty();
    set_default_soil(&season.soil);
    release_field(&season);
    release(season.daily);
    return readings;
}

// When the file cannot be read, `*out` is left untouched. When the plan is refused or the trace
// folder cannot be entered, the result is 0 as well, but `*out` already holds the file's names and
// dates, with no rows.
int run_season_file(const char* path, const RunSettings& settings, SeasonRun* out) {
    SeasonRecord season{};
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    int ok = read_season_file(&season, path);
    if (ok) {
        get_today(&today.year, &today.month, &today.day, &today.date);
        *out = SeasonRun{};
        out->path = path;
        out->field = field_name(&season);
        out->site = season.daily->SITE;
        out->soil = season.soil.IDEN;
        out->planting = season.PDATE;
        out->today = today.date;
        out->cover = settings.chosen.cover;
        out->temp_offset = settings.chosen.temp_offset;
        out->season_plan = settings.season_plan;
        Forecast forecast;
        bool forecast_used = false;
        out->forecast_failed = !read_season_forecast(season, settings, &forecast, &forecast_used);
        OutlookAhead ahead;
        // Points at the local `forecast`, which must therefore outlive both season_outlook and
        // fill_rows.
        ahead.days.forecast = forecast_used ? &forecast : nullptr;
        ahead.days.plan = settings.plan;
        ahead.season_plan = settings.season_plan;
        ahead.until = settings.until;
        // The end of irrigation is checked only once the plan has passed, so one objection is
        // reported at a time.
        std::string refused = check_plan(&season, today.date, settings.plan);
        if (refused.empty()) refused = check_until(&season, settings.until);
        float* result = nullptr;
        if (!refused.empty()) {
            std::fprintf(stderr, msg::RUNNER_PLAN_REFUSED, path, refused.c_str());
            std::fputc('\n', stderr);
            ok = 0;
        } else {
            // Has to stay in scope until season_outlook returns, as the model writes its trace
            // files during that call.
            InFolder trace(settings.trace_dir);
            if (!trace.entered()) {
                std::fprintf(stderr, msg::RUNNER_TRACE_FAILED, settings.trace_dir,
                             std::strerror(errno));
                std::fputc('\n', stderr);
                ok = 0;
            } else {
                out->outlook = season_outlook(&season, today.date, settings.chosen,
                                              settings.scenarios, &result, &ahead);
            }
        }
        // Set here as well as in fill_rows, because without a result the rows are not filled and
        // the index must still say there is no due row.
        out->due_row = -1;
        if (result) fill_rows(&season, result, ahead.days, out);
        release(result);
    }
    set_default_soil(&season.soil); // releases the layer arrays
    release_field(&season);
    release(season.daily);
    return ok;
}

// Rank i describes run i, so the indexes urgency_order returns can be used on `runs` directly.
std::vector<FieldRank> field_ranks(const std::vector<SeasonRun>& runs) {
    std::vector<FieldRank> ranks;
    ranks.reserve(runs.size());
    for (const SeasonRun& run : runs)
        ranks.push_back(
            {run.outlook.status, run.outlook.since, run.outlook.refill_day, run.field, run.path});
    return ranks;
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
