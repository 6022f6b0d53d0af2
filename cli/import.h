// dewlet-run --import-weather and --import-readings: a weather or readings CSV
// file merged into one season file, saved with the season file's safe save,
// the preview printed as the summary.
#pragma once

#include <cstdio>

#include "cli/options.h"

// Imports options.import_weather into options.files[0]. 0 when the season was
// saved, when keep-existing left nothing to change, or after the preview of
// a dry run (then it is not written); 1 when the season or the CSV file cannot be read, the CSV gives no
// day of the season's year, the preview cannot be written to `out`, or the
// save fails: the file on disk is then as it was. The preview goes to `out`, failures through show_error.
int import_weather(const RunOptions& options, std::FILE* out);

// Imports options.import_readings into the readings of options.files[0]: 0
// when the season was saved, or after the preview of a dry run; 1 when the
// season or the CSV file cannot be read, a row holds a reading the season
// cannot use, the file gives no reading of the season's year, the preview
// cannot be written or the save fails: the file on disk is then as it was.
int import_readings(const RunOptions& options, std::FILE* out);
