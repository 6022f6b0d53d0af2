// dewlet-run --import-weather and --import-readings: a weather CSV file merged
// into each of the season files given, or a readings CSV file into one, each
// saved with the season file's safe save, the preview of each printed as the
// summary.
#pragma once

#include <cstdio>

#include "cli/options.h"

// Imports options.import_weather into each of options.files in turn, each
// taking the days of its own year; with several, each season's preview comes
// under a heading naming it. A season of another weather site than the
// file's (--site, else the file's site or station column) is refused by
// name, as is every season when the column names several sites. 0 when every
// season was saved, had nothing to change (keep-existing) or was previewed
// (a dry run); 1 when any cannot be read or imported, its CSV gives no day
// of its year, the preview cannot be written to `out`, or its save fails:
// that file on disk is then as it was, and the others go on. The previews go
// to `out`, failures through show_error.
int import_weather(const RunOptions& options, std::FILE* out);

// Imports options.import_readings into the readings of options.files[0]: 0
// when the season was saved, or after the preview of a dry run; 1 when the
// season or the CSV file cannot be read, a row holds a reading the season
// cannot use, the file gives no reading of the season's year, the preview
// cannot be written or the save fails: the file on disk is then as it was.
int import_readings(const RunOptions& options, std::FILE* out);
