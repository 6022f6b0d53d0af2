// dewlet-run: runs the model on season files from the command line and
// prints, or charts, the soil water of every day, or one line per season in
// order of urgency, or writes the farm's report; or imports a weather CSV
// file into one season file. Exit status: 0 when every file ran, 1 when one
// could not be run (or its chart written), 2 for a usage error.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "cli/chart_file.h"
#include "cli/import.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/report.h"
#include "cli/season_run.h"
#include "io/common.h"
#include "io/datafolder.h"
#include "io/safesave.h"
#include "io/version.h"
#include "run/trace_folder.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/units.h"
#include "season/weatherfile.h"

namespace {

// The model writes its one message (a layer wetter than saturation) to
// standard output. The rows go to a copy of standard output taken here, and
// standard output itself goes on to standard error, so no message can break a
// CSV or JSON document.
std::FILE* take_output() {
    std::fflush(stdout);
    const int fd = ::dup(STDOUT_FILENO);
    std::FILE* out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!out) {
        if (fd >= 0) ::close(fd);
        return stdout;
    }
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // A season's rows are tens of kilobytes: into a pipe or file in one write.
    if (!::isatty(fd)) std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
    return out;
}

// Standard output written whole; else the reason on standard error.
bool output_written(std::FILE* out) {
    if (std::fflush(out) == 0 && !std::ferror(out)) return true;
    std::perror("dewlet-run: standard output");
    return false;
}
// The folder of the model's trace files: --trace DIR (made when missing, and
// the user's own), or a private temporary folder removed at the end, so a
// run leaves nothing in the user's folder.
class TraceFolder {
public:
    bool make(const std::string& asked) {
        if (asked.empty()) {
            if (temporary_.make()) return true;
            std::fprintf(stderr, msg::RUNNER_TRACE_FAILED, temporary_.path(), std::strerror(errno));
            std::fputc('\n', stderr);
            return false;
        }
        asked_ = asked;
        struct stat info;
        const char* reason = nullptr;
        if (::mkdir(asked_.c_str(), 0777) != 0 && errno != EEXIST)
            reason = std::strerror(errno);
        else if (::stat(asked_.c_str(), &info) != 0)
            reason = std::strerror(errno);
        else if (!S_ISDIR(info.st_mode))
            reason = std::strerror(ENOTDIR);
        else if (info.st_uid != ::geteuid())
            reason = msg::RUN_FOLDER_NOT_OWN; // another user could plant links in it
        if (!reason) return true;
        std::fprintf(stderr, msg::RUNNER_TRACE_FAILED, asked_.c_str(), reason);
        std::fputc('\n', stderr);
        return false;
    }
    const char* path() const { return asked_.empty() ? temporary_.path() : asked_.c_str(); }

private:
    std::string asked_;
    TemporaryFolder temporary_;
};

} // namespace

int main(int argc, char** argv) {
    // A write beyond the file size limit fails with its reason instead of ending the run.
    ignore_file_size_signal();
    RunOptions options;
    std::string error;
    if (!parse_options(argc, argv, &options, &error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), msg::RUNNER_USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(msg::RUNNER_USAGE, stdout);
        return 0;
    }
    if (options.version) {
        std::printf(msg::RUNNER_VERSION, DEWLET_VERSION);
        return 0;
    }
    if (options.fixed_today) fix_clock(&options.today);
    set_display_units(options.units);
    std::FILE* out = take_output();
    set_startup_dir(options.data_dir.empty() ? choose_data_folder().c_str()
                                             : options.data_dir.c_str());
    if (!options.import_weather.empty() || !options.import_readings.empty()) {
        // Once the season is saved, the status says so even if the line
        // telling it cannot be printed.
        const int status = options.import_weather.empty() ? import_readings(options, out)
                                                          : import_weather(options, out);
        return output_written(out) || status == 0 ? status : 1;
    }

    TraceFolder trace;
    if (!trace.make(options.trace_dir)) return 1;
    const RunSettings settings{{options.cover, options.temp_offset}, options.scenarios,
                               trace.path(),   options.forecast,
                               options.no_forecast, options.plan,
                               options.season_plan, options.until};

    int status = 0;
    int written = 0;
    // The summary and the report show the seasons in an order of their own,
    // and the charts of several seasons are named after each other: those
    // runs are kept until every file has run. The days alone go out at once.
    const bool keep = options.summary || !options.report.empty() || !options.chart.empty();
    std::vector<SeasonRun> runs;
    // Every season of the batch takes its site from one read of the weather file.
    keep_weather_file(true);
    // The report alone prints nothing: no empty document either.
    const bool prints = options.summary || options.report.empty();
    // The CSV rows have a reading column when a season of the run has readings.
    bool reading_column = false;
    if (prints && options.format == OutputFormat::CSV && !options.summary)
        for (const std::string& file : options.files)
            if (!reading_column) reading_column = season_file_has_readings(file.c_str());
    if (prints)
        begin_output(out, options.format, options.summary, options.season_plan, reading_column);
    for (const std::string& file : options.files) {
        const char* path = file.c_str();
        SeasonRun run;
        if (!run_season_file(path, settings, &run)) {
            status = 1;
            continue;
        }
        for (const std::string& unused : run.outlook.unused_readings) {
            std::fflush(out);
            std::fprintf(stderr, msg::RUNNER_READING_NOT_USED, path, unused.c_str());
            std::fputc('\n', stderr);
        }
        if (run.forecast_failed) status = 1;
        if (run.outlook.status == OutlookStatus::CANNOT_RUN) {
            std::fflush(out);
            std::fprintf(stderr, msg::RUNNER_CANNOT_RUN, path, run.outlook.reason.c_str());
            std::fputc('\n', stderr);
            status = 1;
        } else if (prints && !options.summary) {
            write_season(out, options.format, run, written++, reading_column);
        }
        if (!keep) continue;
        // A summary line needs no days: a batch of thousands stays small.
        if (options.report.empty() && options.chart.empty()) run.rows = {};
        runs.push_back(std::move(run));
    }
    if (options.summary) {
        std::vector<std::size_t> order(runs.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (options.sort == SummaryOrder::URGENCY) order = urgency_order(field_ranks(runs));
        for (std::size_t i : order) write_summary(out, options.format, runs[i], written++);
    }
    // Keep the rows ahead of any message about the charts or the report.
    std::fflush(out);
    if (!options.chart.empty()) {
        std::vector<const SeasonRun*> charted;
        for (const SeasonRun& run : runs)
            if (run.outlook.status != OutlookStatus::CANNOT_RUN) charted.push_back(&run);
        const std::vector<std::string> paths = chart_paths(options.chart, charted);
        for (std::size_t i = 0; i < charted.size(); ++i)
            if (!write_chart(paths[i].c_str(), *charted[i], options.chart_width,
                             options.chart_height))
                status = 1;
    }
    if (!options.report.empty()) {
        get_today(&today.year, &today.month, &today.day, &today.date);
        if (!write_report(options.report.c_str(), runs, today.date)) status = 1;
    }
    if (prints) end_output(out, options.format);
    return output_written(out) ? status : 1;
}
