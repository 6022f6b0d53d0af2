// The weather file WEATHER.WTH in the start-up directory: one line per site.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "season/record.h"

// The names (column 48 on, cut to 39 characters) of the first `count` site
// lines (every significant line), in file order. 1 on success; 0 and no
// names on failure ("Cannot open weather file: %s: %s", or a read problem).
int list_weather_sites(int count, std::vector<std::string>* names);

// Loads the first site whose name begins with `name` (cut to the 40 characters
// SITE holds, so SITE loads the same site again): SITE, ELEV, LATITUDE, NTMAX,
// NTMIN and CLRAD (days 1-365, and day 366 a copy of day 365). Non-zero on success, 0 on failure with the
// file's message shown; a line whose numbers are not all finite or whose
// normals do not fit 16 bits is as unreadable as one with a number missing.
int read_weather_data(DailyBlock* daily, const char* name);

// Keeping on: from the next read_weather_data on, the weather file is read
// once and kept, with the values of the sites in use, instead of being read
// for every site loaded (the runner's batches). While the file cannot be read
// to its end it is read afresh each time, with the same messages. Off
// forgets what is kept.
void keep_weather_file(bool keep);

// Clear-sky solar radiation, MJ/m2/day, for a day of year and a latitude in
// degrees; beyond the polar circles a sun that never sets or never rises.
float clear_sky_radiation(int16_t day, float latitude);
