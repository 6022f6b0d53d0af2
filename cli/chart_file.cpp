#include "cli/chart_file.h"

#include <dlfcn.h>
#include <strings.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "chart/chart.h"
#include "io/common.h"
#include "io/datafolder.h"
#include "io/safesave.h"
#include "io/utf8.h"
#include "outlook/chart_data.h"
#include "outlook/farm.h"
#include "season/messages.h"

namespace {

bool ends_with_svg(const char* path) {
    const std::size_t n = std::strlen(path);
    return n >= 4 && strcasecmp(path + n - 4, ".svg") == 0;
}

// libdewlet_chart, and Qt behind it, loaded on the first chart: a run without
// one starts without them. Looked for where the install layout puts it from
// the program's folder (the build tree has it there too), then where the
// system looks. Null with the reason when not found.
DrawSeasonChart chart_drawer(std::string* reason) {
    static DrawSeasonChart drawer = nullptr;
    static std::string failure;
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
        dlclose(library);
    }
    *reason = failure;
    return drawer;
}

// The part of a chart file's name that stands for a run (see chart_paths).
std::string chart_name(const SeasonRun& run) {
    std::string name = run.field;
    if (name.empty()) {
        name = field_label(run.field, run.path);
        const std::size_t dot = name.find_last_of('.');
        if (dot != std::string::npos && dot > 0) name.erase(dot);
    }
    name = printable_utf8(name);
    // A character that cannot be shown is a '_' as well.
    for (std::size_t at; (at = name.find("\xEF\xBF\xBD")) != std::string::npos;)
        name.replace(at, 3, "_");
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80 && !std::isalnum(u) && c != '-' && c != '_' && c != '.') c = '_';
    }
    if (name.size() > CHART_NAME_MAX) {
        std::size_t cut = CHART_NAME_MAX;
        // Not inside a character: back to the byte that starts one.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.erase(cut);
    }
    return name.empty() ? std::string("_") : name;
}

std::string folded(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::string chart_bytes(const SeasonRun& run, ChartFormat format, int width, int height,
                        std::string* reason) {
    const DrawSeasonChart draw = chart_drawer(reason);
    if (!draw) {
        *reason = format_text(msg::RUNNER_CHART_NO_LIBRARY, reason->c_str());
        return {};
    }
    std::vector<ChartDay> days;
    days.reserve(run.rows.size());
    for (const DayRow& row : run.rows) days.push_back(chart_day(row, row.fraction));
    const OutlookChart chart = outlook_chart(run.outlook, std::move(days), run.planting,
                                             printable_utf8(field_label(run.field, run.path)));
    std::string bytes = draw(chart.season(), format, width, height);
    if (bytes.empty()) *reason = msg::RUNNER_CHART_NOT_DRAWN;
    return bytes;
}

int write_chart(const char* path, const SeasonRun& run, int width, int height) {
    std::string reason;
    const std::string bytes = chart_bytes(
        run, ends_with_svg(path) ? ChartFormat::SVG : ChartFormat::PNG, width, height, &reason);
    if (!bytes.empty() && save_file(path, bytes, &reason) == SaveResult::SAVED) return 1;
    show_errorf(msg::RUNNER_CHART_FAILED, path, reason.c_str());
    return 0;
}

std::vector<std::string> chart_paths(const std::string& chart,
                                     const std::vector<const SeasonRun*>& runs) {
    if (runs.size() <= 1) return std::vector<std::string>(runs.size(), chart);
    const std::size_t dot = chart.size() - 4; // parse_options ensured ".png" or ".svg"
    std::set<std::string> taken;
    std::vector<std::string> paths;
    for (const SeasonRun* run : runs) {
        const std::string name = chart_name(*run);
        std::string path = chart.substr(0, dot) + "-" + name + chart.substr(dot);
        for (int n = 2; !taken.insert(folded(path)).second; ++n)
            path = chart.substr(0, dot) + "-" + name + "-" + std::to_string(n) + chart.substr(dot);
        paths.push_back(path);
    }
    return paths;
}
