#include "cli/chart_file.h"

#include <cstring>
#include <strings.h>

#include "chart/chart.h"
#include "outlook/chart_data.h"
#include "season/common.h"
#include "season/messages.h"
#include "season/safesave.h"

namespace {

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ends_with_svg(const char* path) {
    const std::size_t n = std::strlen(path);
    return n >= 4 && strcasecmp(path + n - 4, ".svg") == 0;
}

} // namespace

int write_chart(const char* path, const SeasonRun& run, int width, int height) {
    std::vector<ChartDay> days;
    days.reserve(run.rows.size());
    for (const DayRow& row : run.rows) days.push_back(chart_day(row, row.fraction));
    const OutlookChart chart = outlook_chart(run.outlook, std::move(days), run.planting,
                                             base_name(run.path));
    const std::string bytes = draw_season_chart(
        chart.season(), ends_with_svg(path) ? ChartFormat::SVG : ChartFormat::PNG, width, height);
    std::string reason = msg::RUNNER_CHART_NOT_DRAWN;
    if (!bytes.empty() && save_file(path, bytes, &reason) == SaveResult::SAVED) return 1;
    show_errorf(msg::RUNNER_CHART_FAILED, path, reason.c_str());
    return 0;
}
