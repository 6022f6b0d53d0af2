// Soil-water readings from a CSV file into a season: a date column and
// either a "percent" column (percent of the available water in the
// management depth) or columns "vwc_<depth>cm" ("vwc_15cm", volumetric water
// in percent at that depth), read as the weather import reads its files
// (weather_csv.h: the header row, separators, quotes, dates and their order,
// missing values), checked as the season checks a reading, all or nothing.
#pragma once

#include <string>
#include <vector>

#include "season/field.h"
#include "season/record.h"

struct ReadingsImport {
    std::string error;                 // empty when the file can be imported; else why not
    std::vector<SoilReading> readings; // in date order, one a day (a later row wins)
    std::vector<std::string> columns;  // a preview line for each column used
    std::vector<std::string> ignored;  // headers of the columns not used
    std::vector<std::string> notes;    // how the file was read
    int out_of_year = 0;               // rows dated outside the season's year
    int without_values = 0;            // rows with a date and no value
    int duplicated = 0;                // dates given on more than one row
};

// Reads the CSV file at `path` for the season on `today` (YYDDD): every
// reading of the season's year must be one the season can use
// (reading_refusal), or the whole file fails, naming the row's line.
ReadingsImport read_readings_csv(const char* path, const SeasonRecord& season, int32_t today);
// The same on the file's contents.
ReadingsImport parse_readings_csv(const std::string& text, const SeasonRecord& season,
                                  int32_t today);

// The preview, one line per entry: how many readings and their dates, how
// many replace readings the season has, what was skipped and why, the columns.
std::vector<std::string> readings_preview(const ReadingsImport& import,
                                          const SeasonRecord& season);

// Puts the readings into the season's field (a reading of a day the season
// has replaces it) and marks the season changed; returns how many.
int apply_readings_import(const ReadingsImport& import, SeasonRecord* season);
