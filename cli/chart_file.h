// The chart of one season run, drawn by libdewlet_chart: as a PNG or SVG file
// by the extension, or as SVG bytes for the farm report; and the names of the
// chart files of several seasons.
#pragma once

#include <string>
#include <vector>

#include "chart/chart.h"
#include "cli/season_run.h"

// The chart of a run that ran, width x height pixels, titled with the field's
// label (outlook/farm.h). Empty with the reason in *reason when the library
// cannot be loaded or the picture cannot be drawn.
std::string chart_bytes(const SeasonRun& run, ChartFormat format, int width, int height,
                        std::string* reason);

// Writes the chart to path (".png" or ".svg", any case). 1 on success; 0
// after "Cannot write chart %s" (show_error). The file is replaced whole or
// left as it was.
int write_chart(const char* path, const SeasonRun& run, int width, int height);

// Longest part of a chart file's name taken from a field, in bytes.
constexpr std::size_t CHART_NAME_MAX = 100;
// The chart files of the runs, in order: the name as given for a single run;
// for several, "-NAME" before its extension, NAME the field name or else the
// season file's name without folder and extension, as UTF-8, with every
// character but letters, digits, '-', '_', '.' and non-ASCII ones made '_'
// and cut to CHART_NAME_MAX bytes. A name already taken by an earlier run
// (letters without regard to case) gets "-2", "-3", ... until it is free.
std::vector<std::string> chart_paths(const std::string& chart,
                                     const std::vector<const SeasonRun*>& runs);
