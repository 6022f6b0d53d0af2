// A weather forecast for the days ahead: a CSV file of daily rows for one
// weather site, read by the weather import's reader (season/weather_csv.h:
// the same headers, units, dates, missing values and checks against the
// site), of which a season takes the days after today.
//
// Where a site's forecast lives: forecasts/SITE.csv in the data folder, SITE
// being the site's name as the weather file writes it with trailing blanks
// dropped and each '/' written '_' ("forecasts/Cedar Hollow.csv"). A script
// that downloads the forecast every morning writes that file; both programs
// read it afresh at each run. dewlet-run --forecast FILE names another file.
#pragma once

#include <string>

#include "season/record.h"

// One forecast day in the season's units. Temperatures the row does not give
// hold the day's normals, rain it does not give 0.0; cover '\0' and solar
// MISSING when not given.
struct ForecastDay {
    bool given;  // the file has a row for the day
    float tmin;  // deg F
    float tmax;  // deg F
    float rain;  // inches
    float solar; // MJ/m2/day, MISSING = none
    char cover;  // cloud-cover code, '\0' = none
};

// The forecast's days of the season's year after today, by day of year.
struct Forecast {
    ForecastDay days[DAY_SLOTS];
    int first; // first and last day of year given, 0 when none
    int last;
};

// The forecast file of a weather site, within the data folder ("forecasts/NAME.csv").
std::string forecast_name(const char* site);

enum class ForecastState {
    USED,        // it has days after today
    NONE,        // no file there (only for a site's own file: a named one must exist)
    OUT_OF_DATE, // no day after today: the run goes on with normals
    BAD,         // it cannot be read: nothing of it is used
};

struct ForecastRead {
    ForecastState state;
    std::string message; // OUT_OF_DATE and BAD: the file and why, for the user
};

// Reads the forecast at `path` for the season on date `today` (YYDDD) into
// *out, its values as the file gives them. A row that cannot be read fails
// the whole file, its line named; an irrigation column is not read (a
// forecast holds none). With `required` false a file that does not exist is
// NONE, without a message.
ForecastRead read_forecast(const char* path, const SeasonRecord& season, int32_t today,
                           bool required, Forecast* out);
