// The weather CSV import on arbitrary input, read as US and as metric units
// and with a column mapping, each reading put into a copy of a season; and
// the same input as a file of soil-water readings.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "io/common.h"
#include "season/field.h"
#include "season/readings_import.h"
#include "season/weather_import.h"

namespace {

SeasonRecord season;
DailyBlock* daily;
DailyBlock* copy;

void clean_up() {
    release(daily);
    release(copy);
}

// Every value the import writes is one the season file can hold.
void check(const DailyBlock* d) {
    for (int day = 1; day < DAY_SLOTS; ++day) {
        const float values[] = {d->TMIN[day], d->TMAX[day], d->RAIN[day], d->IRR[day],
                                d->SOLRD[day]};
        for (float v : values)
            if (!std::isfinite(v) || v < MISSING || v > 150.0f) std::abort();
        if (!std::strchr("SPLCVIU", d->COVER[day])) std::abort();
    }
}

void import(const std::string& text, const WeatherCsvOptions& options) {
    const WeatherImport result = parse_weather_csv(text, season, options);
    if (!result.error.empty() && !result.days.empty()) std::abort();
    import_preview(result, season, false);
    std::memcpy(copy, daily, sizeof *daily);
    season.daily = copy;
    apply_weather_import(result, false, &season);
    check(copy);
    season.daily = daily;
}

// Every reading an import gives is one the season can use.
void import_readings(const std::string& text) {
    constexpr int32_t today = 26200;
    const ReadingsImport result = parse_readings_csv(text, season, today);
    if (!result.error.empty() && !result.readings.empty()) std::abort();
    readings_preview(result, season);
    for (const SoilReading& reading : result.readings)
        if (!reading_refusal(&season, reading, today).empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_message_hook(fuzz::quiet);
    daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    copy = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    reset_daily_block(daily);
    for (int day = 1; day < DAY_SLOTS; ++day) {
        daily->NTMIN[day] = 45.0f;
        daily->NTMAX[day] = 75.0f;
    }
    daily->TMIN[130] = 40.0f; // one day entered
    daily->TMAX[130] = 60.0f;
    daily->RAIN[130] = 0.5f;
    daily->IRR[130] = 0.0f;
    season.PYEAR = 26;
    season.PDATE = 26110;
    season.daily = daily;
    std::atexit(clean_up);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    WeatherCsvOptions options;
    import(text, options);
    options.units = ImportUnits::METRIC;
    options.date_order = DateOrder::DAY_FIRST;
    import(text, options);
    // A mapping spelt by the input's first line, as a user might type anything.
    options.units = ImportUnits::US;
    options.scale = 0.1;
    options.stamps = Stamps::END;
    options.columns = text.substr(0, text.find('\n'));
    import(text, options);
    import_readings(text);
    return 0;
}
