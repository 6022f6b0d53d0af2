// The chart of one season run, written as a PNG or SVG file by the
// extension, drawn by libdewlet_chart.
#pragma once

#include "cli/season_run.h"

// Writes the chart, width x height pixels, to path (".png" or ".svg", any
// case). 1 on success; 0 after "Cannot write chart %s" (show_error). The file
// is replaced whole or left as it was.
int write_chart(const char* path, const SeasonRun& run, int width, int height);
