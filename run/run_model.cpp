#include "run/run_model.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "io/common.h"
#include "io/numtext.h"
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

// The trace file is a by-product that nothing reads back: when it cannot be
// written the run goes on, with one line on standard error.
void report_trace_failure(const char* reason) {
    std::fprintf(stderr, msg::TRACE_FAILED, reason);
    std::fputc('\n', stderr);
}

// The trace, built in memory and written in one go: a line per day costs
// more through stdio than the model's whole run. The earlier trace is
// overwritten in place and then, when it was longer, cut to the new length,
// not emptied first: on ext4 a file emptied and written again is forced to
// disk when it is closed, which costs more than the rest of the run.
void write_trace_text(const std::string& text) {
    std::string reason;
    const int fd = open_regular_for_writing(TRACE_FILE, O_CREAT, &reason);
    if (fd < 0) {
        report_trace_failure(reason.c_str());
        return;
    }
    // A cut costs as much as the rest of the write: only a longer trace needs it.
    struct stat info;
    const bool longer = ::fstat(fd, &info) != 0 || info.st_size > static_cast<off_t>(text.size());
    const char* at = text.data();
    std::size_t left = text.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n == 0 ? EIO : errno;
        } else {
            at += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (error == 0 && longer && ftruncate(fd, static_cast<off_t>(text.size())) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) report_trace_failure(std::strerror(error));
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
        trace += days[d].observed ? "CALC(" : "READ(";
        append_int(trace, d, 3);
        trace += "): ";
        append_fixed(trace, days[d].WINP, 3, 6);
        trace += "\r\n";
    }
    write_trace_text(trace);
}

bool has_soil_arrays(const SoilProfile& soil) {
    return soil.NLAYR > 0 && soil.SLB && soil.SDUL && soil.InitSW && soil.SSKS && soil.SWCX &&
           soil.SLLL && soil.RWUCN && soil.SSAT;
}

std::string refused_model_output() {
    for (const char* name : {TRACE_FILE, REPORT_FILE})
        if (const char* reason = special_file_at(name)) return format_text("%s: %s", name, reason);
    return "";
}

float* run_model(SeasonRecord* season, char predicted_cover, float predicted_temp_offset,
                 NoticeHook show_notice, NoticeHook remove_notice) {
    const std::string refused = refused_model_output();
    if (!refused.empty()) {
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
    return swfrac;
}
