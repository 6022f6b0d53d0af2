// The picture of one season: daily soil water against the trigger, rain and
// irrigation bars, today marked. PNG or SVG by the file's extension, drawn by
// the same code.
#pragma once

#include "cli/season_run.h"

// Writes the chart, width x height pixels, to path (".png" or ".svg", any
// case). 1 on success; 0 after "Cannot write chart %s" (show_error). The file
// is replaced whole or left as it was.
int write_chart(const char* path, const SeasonRun& run, int width, int height);
