#include "run/run_model.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "io/common.h"
#include "io/messages.h"
#include "io/numtext.h"
#include "io/safesave.h"
#include "io/textfile.h"
#include "model/wbmodel.h"
#include "run/engine_run.h"
#include "run/model_inputs.h"
#include "run/readings.h"
#include "season/calendar.h"
#include "season/messages.h"

namespace {

constexpr char TRACE_FILE[] = "OUT";
constexpr char REPORT_FILE[] = "wbmodel.out"; // the model's layer report

// The trace and the report are by-products that nothing reads back: when
// they cannot be written the runs go on, and the program says so once.
void tell_output_failure(const char* file, const char* reason) {
    static bool told = false;
    if (told) return;
    told = true;
    show_errorf(msg::RUN_OUTPUT_FAILED, file, reason);
}

// The trace, built in memory and written as the safe save writes a season
// in place (locked, so runs sharing a folder never mix their traces, and
// room reserved first), but not synced: nothing depends on it. In place,
// since a replace costs more than the model's run on ext4. A link at its
// name is refused.
void write_trace_text(const std::string& text) {
    SaveOptions options;
    options.durable = false;
    options.in_place = true;
    options.follow_links = false;
    std::string reason;
    if (save_file(TRACE_FILE, text, &reason, options) != SaveResult::SAVED)
        tell_output_failure(TRACE_FILE, reason.c_str());
}

} // namespace

void season_inputs(const SeasonRecord* season, char predicted_cover, float predicted_temp_offset,
                   DayInputs* days) {
    days[0] = DayInputs{};
    for (int d = 1; d < DAY_SLOTS; ++d)
        days[d] = compute_day_inputs(season->daily, d, predicted_cover, predicted_temp_offset);
}

void write_trace(const SeasonRecord* season, const DayInputs* days) {
    std::string trace = " LATITUDE: "; // " LATITUDE: %6.3f"
    trace.reserve(24 * DAY_SLOTS);
    append_fixed(trace, season->daily->LATITUDE, 3, 6);
    trace += "\r\n";
    for (int d = 1; d < DAY_SLOTS; ++d) {
        // "CALC(%3d): %6.3f" for a day with data and READ for a predicted one,
        // the reverse of what the words suggest; the trace has always been
        // written so and is kept as it is.
        char head[] = "READ(  0): ";
        if (days[d].observed) std::memcpy(head, "CALC", 4);
        for (int n = d, at = 7; n > 0; n /= 10, --at) head[at] = static_cast<char>('0' + n % 10);
        trace.append(head, sizeof head - 1);
        // Most days take no water: their number is written without the formatter.
        const float water = days[d].WINP;
        if (water == 0.0f && !std::signbit(water))
            trace += " 0.000";
        else
            append_fixed(trace, water, 3, 6);
        trace += "\r\n";
    }
    write_trace_text(trace);
}

long long report_size() {
    struct stat info;
    return ::lstat(REPORT_FILE, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

void check_report_grew(long long before) {
    // A run appends at least a heading to the report.
    if (report_size() <= (before > 0 ? before : 0))
        tell_output_failure(REPORT_FILE, msg::REPORT_NOT_APPENDED);
}

std::string unfinite_result(const float* fractions, int plday) {
    for (int d = plday < 1 ? 1 : plday; d <= LAST_SIMULATED_DAY; ++d)
        if (!std::isfinite(fractions[d])) return format_text(msg::MODEL_RESULT_NOT_FINITE, d);
    return "";
}

bool has_soil_arrays(const SoilProfile& soil) {
    return soil.NLAYR > 0 && soil.SLB && soil.SDUL && soil.InitSW && soil.SSKS && soil.SWCX &&
           soil.SLLL && soil.RWUCN && soil.SSAT;
}

std::string refused_model_output() {
    // A folder of another user's (/tmp, one another user made) could hold
    // links or files of theirs under the names by the time the run writes.
    struct stat folder;
    if (::stat(".", &folder) == 0 && folder.st_uid != ::geteuid())
        return format_text("%s: %s", TRACE_FILE, msg::RUN_FOLDER_NOT_OWN);
    for (const char* name : {TRACE_FILE, REPORT_FILE}) {
        struct stat info;
        if (::lstat(name, &info) != 0) continue; // made by the run
        const char* reason = S_ISLNK(info.st_mode) ? msg::LINK_NOT_FOLLOWED
                                                   : not_regular_reason(info.st_mode);
        if (*reason) return format_text("%s: %s", name, reason);
    }
    return "";
}

float* run_model(SeasonRecord* season, char predicted_cover, float predicted_temp_offset,
                 NoticeHook show_notice, NoticeHook remove_notice, std::string* why) {
    const std::string refused = refused_model_output();
    if (!refused.empty()) {
        if (why)
            *why = refused;
        else
            show_errorf(msg::RUN_OUTPUT_REFUSED, refused.c_str());
        return nullptr;
    }
    constexpr std::size_t bytes = DAY_SLOTS * sizeof(float);
    auto* swfrac = static_cast<float*>(alloc_or_exit(bytes));
    auto* tmin = static_cast<float*>(alloc_or_exit(bytes));
    auto* tmax = static_cast<float*>(alloc_or_exit(bytes));
    auto* winp = static_cast<float*>(alloc_or_exit(bytes));
    auto* srad = static_cast<float*>(alloc_or_exit(bytes));
    auto* days = static_cast<DayInputs*>(alloc_or_exit(DAY_SLOTS * sizeof(DayInputs)));

    season_inputs(season, predicted_cover, predicted_temp_offset, days);
    for (int d = 0; d < DAY_SLOTS; ++d) {
        tmin[d] = days[d].TMIN;
        tmax[d] = days[d].TMAX;
        winp[d] = days[d].WINP;
        srad[d] = days[d].SRAD;
    }
    write_trace(season, days);
    release(days);

    DailyBlock* daily = season->daily;
    SoilProfile& soil = season->soil;
    int32_t nlayr = soil.NLAYR;
    int32_t plday = day_of_year(season->PDATE);
    float rtdep = season->PLDEP;

    // A season without soil layers still never hands the model a null array:
    // it gets zero layers it refuses (NLAYR outside 1..20, or SLB not increasing).
    float no_layers[MAX_SOIL_LAYERS + 1] = {};
    const bool soil_ok = has_soil_arrays(soil);
    float* SLB = soil_ok ? soil.SLB : no_layers;
    float* SDUL = soil_ok ? soil.SDUL : no_layers;
    float* InitSW = soil_ok ? soil.InitSW : no_layers;
    float* SSKS = soil_ok ? soil.SSKS : no_layers;
    float* SWCX = soil_ok ? soil.SWCX : no_layers;
    float* SLLL = soil_ok ? soil.SLLL : no_layers;
    float* RWUCN = soil_ok ? soil.RWUCN : no_layers;
    float* SSAT = soil_ok ? soil.SSAT : no_layers;

    const long long report_before = report_size();
    if (show_notice) show_notice();
    const ReadingDays readings = readings_to_apply(season, today.date);
    if (readings.any) {
        // The same run on the engine WBMODEL is built on, with the same bits,
        // each reading put in at the end of its day.
        wbm::Engine engine;
        if (engine.start(engine_inputs(season), wbm::Recording::RECORDED).fault ==
            wbm::ProfileFault::NONE) {
            while (!engine.done()) {
                const int32_t d = engine.next_day();
                swfrac[d] = engine.step(wbm::DayWeather{srad[d], tmax[d], tmin[d], winp[d]});
                if (readings.on[d]) swfrac[d] = apply_reading(&engine, *readings.on[d]);
            }
        }
    } else {
        WBMODEL(&daily->ELEV, &season->B, &season->BSTMP, &season->COK, SLB, SDUL, swfrac, InitSW,
                SSKS, SWCX, SLLL, &season->IRDEP, &season->NAO, &nlayr, &season->PHYL, &season->PLD,
                &plday, &season->PNDMX, winp, &season->RDF1, &season->RDF2, &season->RLC,
                &season->RPF1, &season->RPF2, &rtdep, &season->RUE, RWUCN, SSAT, srad, tmax, tmin);
    }

    release(tmin);
    release(tmax);
    release(winp);
    release(srad);
    if (remove_notice) remove_notice();
    check_report_grew(report_before);
    const std::string reason = unfinite_result(swfrac, plday);
    if (!reason.empty()) {
        release(swfrac);
        if (why)
            *why = reason;
        else
            show_errorf(msg::MODEL_CANNOT_RUN, reason.c_str());
        return nullptr;
    }
    return swfrac;
}
