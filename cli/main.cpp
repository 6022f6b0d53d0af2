// dewlet-run: runs the model on season files from the command line and
// prints, or charts, the soil water of every day. Exit status: 0 when every
// file ran, 1 when one could not be run (or its chart written), 2 for a usage
// error.
#include <cstdio>
#include <string>

#include "cli/chart.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/season_run.h"
#include "season/calendar.h"
#include "season/common.h"
#include "season/messages.h"

int main(int argc, char** argv) {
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
    if (options.fixed_today) fix_clock(&options.today);
    set_startup_dir(options.data_dir.c_str());

    int status = 0;
    int written = 0;
    const int count = static_cast<int>(options.files.size());
    begin_output(stdout, options.format);
    for (int i = 0; i < count; ++i) {
        const char* path = options.files[static_cast<std::size_t>(i)].c_str();
        SeasonRun run;
        if (!run_season_file(path, options.cover, options.temp_offset, &run)) {
            status = 1;
            continue;
        }
        write_season(stdout, options.format, run, written++);
        // Keep the rows ahead of any message about the chart.
        std::fflush(stdout);
        if (!options.chart.empty() && !write_chart(chart_path(options.chart, i + 1, count).c_str(),
                                                   run, options.chart_width, options.chart_height))
            status = 1;
    }
    end_output(stdout, options.format);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("dewlet-run: standard output");
        return 1;
    }
    return status;
}
