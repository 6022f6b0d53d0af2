/*
 * Turns a finished season run into a picture file, with the drawing code loaded at run time
 * instead of linked in. The run's rows become chart days, these become an outlook chart, and the
 * drawer found in the library turns its season into bytes in memory. Only complete, non-empty
 * bytes go on to be saved, so a failed load or drawing never reaches the file at path.
 */
#include "cli/chart_file.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstring>
#include <string>

#include "chart/chart.h"
#include "io/common.h"
#include "io/datafolder.h"
#include "io/safesave.h"
#include "outlook/chart_data.h"
#include "season/messages.h"

namespace {

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ends_with_svg(const char* path) {
    const std::size_t n = std::strlen(path);
    // The length test keeps path + n - 4 from pointing before the string: "a.SVG" has n = 5 and is
    // compared from index 1. Every other ending makes write_chart choose PNG.
    return n >= 4 && strcasecmp(path + n - 4, ".svg") == 0;
}

// libdewlet_chart, and Qt behind it, loaded on the first chart: a run without
// one starts without them. Looked for where the install layout puts it from
// the program's folder (the build tree has it there too), then where the
// system looks. Null with the reason when not found.
DrawSeasonChart chart_drawer(std::string* reason) {
    static DrawSeasonChart drawer = nullptr;
    static std::string failure;
    // Either outcome is remembered: after a failed search, later calls return null with the same
    // reason and don't search again.
    if (drawer || !failure.empty()) {
        *reason = failure;
        return drawer;
    }
    const std::string folder = program_folder();
    std::vector<std::string> candidates;
    if (!folder.empty())
        candidates.push_back(folder + "/" DEWLET_CHART_FROM_PROGRAM "/" DEWLET_CHART_LIBRARY);
    candidates.emplace_back(DEWLET_CHART_LIBRARY);
    for (const std::string& candidate : candidates) {
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // A later candidate overwrites this, so the reason reported is the last one's.
            failure = dlerror();
            continue;
        }
        using Lookup = DrawSeasonChart (*)();
        auto lookup = reinterpret_cast<Lookup>(dlsym(library, "dewlet_chart_drawer"));
        drawer = lookup ? lookup() : nullptr;
        if (drawer) {
            failure.clear();
            break;
        }
        failure = candidate + ": no chart drawer in it";
        // Only a library that gave no drawer is closed; the one in use stays open because drawer
        // points into its code.
        dlclose(library);
    }
    *reason = failure;
    return drawer;
}

} // namespace

int write_chart(const char* path, const SeasonRun& run, int width, int height) {
    std::vector<ChartDay> days;
    days.reserve(run.rows.size());
    for (const DayRow& row : run.rows) days.push_back(chart_day(row, row.fraction));
    const OutlookChart chart = outlook_chart(run.outlook, std::move(days), run.planting,
                                             base_name(run.path));
    // This text stands when draw returns no bytes, since save_file, which gets the same string, is
    // then not called.
    std::string reason = msg::RUNNER_CHART_NOT_DRAWN, missing;
    const DrawSeasonChart draw = chart_drawer(&missing);
    if (!draw) {
        show_errorf(msg::RUNNER_CHART_FAILED, path,
                    format_text(msg::RUNNER_CHART_NO_LIBRARY, missing.c_str()).c_str());
        return 0;
    }
    const std::string bytes = draw(
        chart.season(), ends_with_svg(path) ? ChartFormat::SVG : ChartFormat::PNG, width, height);
    if (!bytes.empty() && save_file(path, bytes, &reason) == SaveResult::SAVED) return 1;
    show_errorf(msg::RUNNER_CHART_FAILED, path, reason.c_str());
    return 0;
}
