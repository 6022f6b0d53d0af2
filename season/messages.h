// The system's own message texts, in one place, referred to by name from the
// code and the tests. Texts holding %s or %d are printf formats. The texts of
// files and folders in general are in io/messages.h, which this includes.
#pragma once

#include "io/messages.h"

namespace msg {

// Season files. Each failure names the file and then says why.
constexpr char CANNOT_OPEN_FILE[] = "Cannot open file %s: %s";
constexpr char CANNOT_CREATE_FILE[] = "Cannot open or create file %s: %s";
// A failed save after the file could be created: the path and the reason.
constexpr char CANNOT_WRITE_FILE[] = "Cannot write file %s: %s";
// A save in place (a file with other links, or in a folder that may not be
// written) that failed part way and could not put the old content back.
constexpr char SAVE_DAMAGED[] = "Cannot write file %s: %s. It was being written in place and its "
                                "old content could not be put back: it may hold part of the "
                                "new season. Save it again or under another name.";
// Another program changed the season's file since it was opened or saved.
constexpr char SEASON_FILE_CHANGED_ASK[] =
    "%s has been changed by another program since this season was opened or saved. "
    "Overwrite it with this season, losing that change?";
constexpr char SEASON_FILE_CHANGED_CAPTION[] = "File Changed";
constexpr char RUNNER_SEASON_CHANGED[] =
    "dewlet-run: %s was changed by another program while the weather was imported; "
    "nothing was saved: import again";
// A season file that does not read: the path and the reason (MGT_...).
constexpr char INVALID_FORMAT[] = "Invalid format - %s: %s";
// Layer lines after the NLAYR the file gives: the path, the lines, NLAYR twice.
constexpr char EXTRA_LAYER_LINES[] = "%s holds %d soil layer lines, but its NLAYR is %d: only "
                                     "the first %d are read";
// Why a season file does not read. The places a line is missing from (MGT_..._SECTION,
// _LINE) end the texts that hold a %s for them.
constexpr char MGT_NOT_OPENED[] = "it could not be opened";
constexpr char MGT_NOT_READ[] = "it could not be read to the end";
constexpr char MGT_ENDS_BEFORE[] = "the file ends before %s";
constexpr char MGT_SECTION_INSTEAD[] = "the section line \"%s\" stands where %s should be";
constexpr char MGT_DATA_INSTEAD[] = "the line \"%s\" stands where %s should be";
constexpr char MGT_GENERAL_SECTION[] = "the general section (a line beginning with \"*\")";
constexpr char MGT_GENERAL_LINE[] = "the general line (PDATE and 17 numbers)";
constexpr char MGT_WEATHER_SECTION[] = "the weather section (a line beginning with \"*\")";
constexpr char MGT_SITE_LINE[] = "the weather site's name";
constexpr char MGT_SOIL_SECTION[] = "the soil section (a line beginning with \"*\")";
constexpr char MGT_SOIL_LINE[] = "the soil's identifier line";
constexpr char MGT_PROFILE_LINE[] = "the line of NLAYR, SALB and SWF";
constexpr char MGT_LAYER_LINE[] = "layer line %d (NLAYR is %d)";
constexpr char MGT_GENERAL_COUNT[] = "the general line holds %d of its 18 numbers";
constexpr char MGT_PLANTING_DATE[] = "the planting date %ld is no day of its year (YYDDD)";
constexpr char MGT_GENERAL_NOT_NUMBER[] = "the general line holds a value that is not a number";
constexpr char MGT_SITE_NOT_LOADED[] = "its weather site \"%s\" could not be loaded";
constexpr char MGT_BAD_DAY_LINE[] = "the day line \"%s\" does not hold a day of year, TMIN, TMAX, "
                                    "RAIN, IRR, a cover code and SOLRD";
constexpr char MGT_DAY_OUTSIDE[] = "the day line \"%s\" gives day %d, outside 1 to 366";
constexpr char MGT_DAY_NOT_NUMBER[] = "the day line \"%s\" holds a value that is not a number";
constexpr char MGT_BAD_PROFILE_LINE[] = "the line \"%s\" does not hold NLAYR, SALB and SWF";
constexpr char MGT_PROFILE_NOT_NUMBER[] = "SALB or SWF is not a number";
constexpr char MGT_NEGATIVE_LAYERS[] = "NLAYR is %d, below 0";
constexpr char MGT_TOO_MANY_LAYERS[] = "NLAYR is %d, more than the %d soil layers a season holds";
constexpr char MGT_BAD_LAYER_LINE[] = "layer line %d (\"%s\") does not hold eight numbers";
constexpr char MGT_LAYER_NOT_NUMBER[] = "layer line %d holds a value that is not a number";
constexpr char MGT_BAD_FIELD_LINE[] = "the field section's line \"%s\" does not read: %s";
// A site name the season file could not give back: the path and the name.
constexpr char UNSAVED_SITE_NAME[] =
    "Cannot save %s: the weather site name \"%s\" is empty or begins with \"!\", \"@\" or "
    "\"*\", so the file could not be opened again. Rename the site in WEATHER.WTH.";

// Soil library
constexpr char CANNOT_OPEN_SOIL_FILE[] = "Cannot open soil file: %s: %s";
constexpr char NULL_SOIL_ID[] = "NULL Identifier sent to read_soil_data!";
// A soil section with more layers than the model takes: identifier and limit.
constexpr char TOO_MANY_SOIL_LAYERS[] = "Soil %s has more than %d layers";
// A soil value that is not a finite number: identifier and where ("layer 3",
// "the albedo line").
constexpr char SOIL_NOT_A_NUMBER[] = "Soil %s: %s holds a value that is not a number";

// Weather file
constexpr char CANNOT_OPEN_WEATHER_FILE[] = "Cannot open weather file: %s: %s";
constexpr char CANNOT_FIND_SITE[] = "Cannot find weather site %s in file!";
constexpr char BAD_SITE_LINE[] = "Error reading %s line in weather file";

// File commands
constexpr char NO_DEFAULT_SOIL[] = "Error finding default soil type";
constexpr char NO_DEFAULT_WEATHER[] = "Error finding default weather file";
constexpr char SAVE_CHANGES_CAPTION[] = "Save Changes";
constexpr char SAVE_CHANGES[] = "Save Changes?";
constexpr char SAVE_CHANGES_TO[] = "Save Changes to %s?";
constexpr char TITLE_WITH_FILE[] = "%s - [%s]";
constexpr char TITLE_WITH_FIELD[] = "%s - %s"; // the product and the field's name
// Unsaved changes kept when the desktop session ended without leave to ask:
// the recovery files, one a line; and, on standard error then, a failure.
constexpr char RECOVERED_SEASONS[] = "When the last session ended, unsaved changes were kept in:\n"
                                     "%s"
                                     "Open the file to go on with its season.";
constexpr char RECOVERY_FAILED[] = "dewlet: unsaved changes could not be kept in %s: %s";
constexpr char NO_USER_FOLDER[] = "HOME is not set, so the user's data folder is not known";

// Management Settings dialog (each ends in a line feed: they are collected in one box)
constexpr char INVALID_DATE[] = "Invalid Date: %s only has %d days.\n";
constexpr char INVALID_TRIGGER[] = "Invalid value for Trigger Amount!\n";
// A value typed in metric that the season file keeps at its own precision:
// the field, the value typed and its unit, what shows, what the file holds.
constexpr char STORED_AS[] = "%s %s %s will be kept as %s (%s in the season file)\n";
// View > Metric Units when the settings file cannot be written (the reason).
constexpr char UNITS_NOT_REMEMBERED[] =
    "The choice of units cannot be remembered for the next start (%s). It holds until the "
    "program ends.";
constexpr char TRIGGER_RANGE[] = "Trigger Amount must be between 0% and 100%\n"; // not a format
constexpr char INVALID_IRRIGATION_DEPTH[] = "Invalid value for Irrigation Depth Amount!\n";
constexpr char INVALID_SOIL_MOISTURE[] = "Invalid value for Soil Moisture Amount!\n";
constexpr char SOIL_MOISTURE_RANGE[] =
    "Soil Moisture Amount must be between 0% and 100%\n"; // not a format
constexpr char INVALID_PLANTING_DEPTH[] = "Invalid value for Planting Depth Amount!\n";
constexpr char INVALID_ROW_SPACE[] = "Invalid value for Row Space Amount!\n";
constexpr char NO_WEATHER_DATA[] = "Error finding weather data\n";
constexpr char NO_SOIL_SELECTED[] = "No soil selected: the soil library holds no soils.\n";
constexpr char NO_STATION_SELECTED[] =
    "No weather station selected: the weather file holds no stations.\n";
constexpr char SOIL_FILE_ERROR[] = "Error in soil file!";

// Water Balance and Edit Daily Weather dialogs
constexpr char CANNOT_EDIT_FUTURE[] = "Cannot edit data past today";
constexpr char NO_USER_SOLAR[] = "No user solar radiation given!";
constexpr char MODEL_CANNOT_RUN[] = "The model cannot run on this season: %s.";
// Run Model on a season the outlook refuses (outlook/physical.h): the reason.
constexpr char MODEL_RAN_ON_IMPOSSIBLE[] = "The model ran, but its soil water means little here "
                                           "and the Irrigation Outlook gives none: %s.";

// Weather import (a CSV file into the season's observed days)
constexpr char IMPORT_NOTHING_IMPORTED[] = "%s - nothing imported";
constexpr char IMPORT_UTF16[] = "%s is UTF-16 text: save it as CSV in UTF-8";
constexpr char IMPORT_TOO_LARGE[] = "%s is larger than %zu bytes";
constexpr char IMPORT_EMPTY[] = "The file holds no header row";
constexpr char IMPORT_NO_DATE_COLUMN[] =
    "No date column (a header \"date\", or a mapping date=HEADER)";
constexpr char IMPORT_NO_VALUE_COLUMN[] =
    "No weather column (tmin, tmax, rain, irr, solar or cover, or a mapping)";
// The quantity, each header and its field, and the mapping that settles it.
constexpr char IMPORT_TWO_COLUMNS[] = "Two columns could hold %s: \"%s\" (field %d) and \"%s\" "
                                      "(field %d); map one, for example %s=#%d";
constexpr char IMPORT_BAD_MAPPING[] = "Column mapping: '%s' is not NAME=HEADER with a known name "
                                      "(date, time, tmin, tmax, temp, rain, irr, solar, cover; a "
                                      "unit such as _c, _f, _mm, _in may follow) and HEADER a "
                                      "header, \"a quoted header\" or #N";
constexpr char IMPORT_MAPPED_TWICE[] = "Column mapping: \"%s\" is mapped twice";
constexpr char IMPORT_MAPPED_HEADER_MISSING[] = "Column mapping: no column is headed \"%s\"";
constexpr char IMPORT_MAPPED_HEADER_TWICE[] =
    "Column mapping: \"%s\" heads fields %d and %d: map it by position, for example %s=#%d";
constexpr char IMPORT_MAPPED_POSITION_MISSING[] =
    "Column mapping: there is no field %d, the header row has %d";
// The entry, its unit (or its name), the header and the header's unit.
constexpr char IMPORT_MAPPING_UNIT[] =
    "Column mapping: '%s' says %s, but its header \"%s\" says %s";
constexpr char IMPORT_UNCLOSED_QUOTE[] = "Line %d: a quoted field is not closed";
constexpr char IMPORT_TEXT_AFTER_QUOTE[] = "Line %d: text after a closing quote";
constexpr char IMPORT_FIELD_COUNT[] = "Line %d: %d fields, the header has %d";
constexpr char IMPORT_BAD_DATE[] =
    "Line %d: \"%s\" is not a date (YYYY-MM-DD, YYYYMMDD, D/M/Y or M/D/Y, D.M.Y; a time may "
    "follow)";
constexpr char IMPORT_BAD_NUMBER[] = "Line %d: %s \"%s\" is not a number";
constexpr char IMPORT_OUT_OF_RANGE[] = "Line %d: %s %s is outside %s";
constexpr char IMPORT_BAD_COVER[] = "Line %d: cover \"%s\" is not one of S, P, L, C, V, I, U";
constexpr char IMPORT_BAD_KIND[] = "Line %d: kind \"%s\" is not observed, forecast or predicted";
constexpr char IMPORT_COVER_WITHOUT_SOLAR[] = "Line %d: cover I needs a solar value";
constexpr char IMPORT_BAD_SCALE[] = "The scale '%s' is not a number above 0 and at most %g";
constexpr char IMPORT_HIGH_BELOW_LOW[] = "Line %d: the high %s is below the low %s";
constexpr char IMPORT_FUTURE_DAY[] =
    "Line %d: %s is after today (%s): a day to come cannot be entered as observed";
// The line of a date and the two readings.
constexpr char IMPORT_OPEN_DATE_ORDER[] =
    "Line %d: no date of the file says whether it is day or month first (%s day first, %s month "
    "first): choose the date order (--date-order dmy or mdy)";
constexpr char IMPORT_REPEATED_DATES[] =
    "Line %d: %s comes on %d rows, as most dates of the file do: rows of a time of day need "
    "their time column (a mapping time=HEADER)";
constexpr char IMPORT_MIXED_DATE_ORDER[] =
    "The dates are day first on line %d but month first on line %d";
// Appended to every error of a file whose header row was found: its line and headers.
constexpr char IMPORT_HEADER_OF_ERROR[] = " (header row: line %d, %s)";
// The checks against the site: what is off, then the likely fix.
constexpr char IMPORT_TEMPERATURES_IMPLAUSIBLE[] =
    "The temperatures are on average %.0f deg F %s the site's normals: %s";
constexpr char IMPORT_RAIN_IMPLAUSIBLE[] =
    "Line %d: rain on %s would be %.2f in, more than falls (a day holds at most %.0f in, and "
    "%d days or more at most %.0f in a day on average): %s";
constexpr char IMPORT_SOLAR_IMPLAUSIBLE[] =
    "Line %d: solar radiation on %s would be %.2f MJ/m2, above the %.2f of the day's clear sky: %s";
constexpr char IMPORT_FIX_METRIC[] = "looks like deg C and mm: use metric units (--units metric)";
constexpr char IMPORT_FIX_TENTHS[] = "looks like tenths: use the scale 0.1 (--scale 0.1)";
constexpr char IMPORT_FIX_METRIC_TENTHS[] =
    "looks like tenths of deg C and mm: use metric units and the scale 0.1 (--units metric "
    "--scale 0.1)";
constexpr char IMPORT_FIX_SOLAR_WATTS[] = "looks like W/m2, the day's mean (--solar wm2)";
constexpr char IMPORT_FIX_SOLAR_LANGLEYS[] = "looks like Langleys (--solar langley)";
constexpr char IMPORT_FIX_SOLAR_EITHER[] =
    "looks like W/m2, the day's mean, or Langleys (--solar wm2 or --solar langley)";
constexpr char IMPORT_FIX_NONE[] = "check the file's units and its site";
// The preview
constexpr char IMPORT_DAYS[] = "%d days, %s to %s";
constexpr char IMPORT_ONE_DAY[] = "1 day, %s";
constexpr char IMPORT_NO_DAYS[] = "No day to import";
// The counts come last, so that no text has to say "1 rows".
constexpr char IMPORT_REPLACES[] = "Days already entered that they replace: %d";
constexpr char IMPORT_KEEPS[] = "Days already entered, kept as they are: %d";
constexpr char IMPORT_BEFORE_PLANTING[] = "Days before planting (%s), kept but not used: %d";
constexpr char IMPORT_SKIPPED_OUT_OF_YEAR[] = "Rows skipped, dated outside %d: %d";
constexpr char IMPORT_SKIPPED_NO_VALUES[] = "Rows skipped, without any value: %d";
constexpr char IMPORT_SKIPPED_PREDICTED[] = "Rows skipped, of predicted days: %d";
constexpr char IMPORT_DUPLICATED[] = "Dates on more than one row, the last row wins: %d";
constexpr char IMPORT_DUPLICATED_DATES[] = "  %s"; // the first of them
constexpr char IMPORT_CHANGED[] = "Days already entered that they change: %d";
constexpr char IMPORT_NO_LOW_HIGH[] =
    "Days not entered yet without a low and a high, not imported: %d";
constexpr char IMPORT_PARTIAL[] = "Days with rows missing, not imported: %d";
// How the file was read
constexpr char IMPORT_HEADER_ROW[] = "Header row: line %d, %s";
constexpr char IMPORT_SCALED[] = "Values multiplied by %g";
constexpr char IMPORT_DAY_FIRST_FOUND[] = "Dates day first, as line %d shows";
constexpr char IMPORT_MONTH_FIRST_FOUND[] = "Dates month first, as line %d shows";
constexpr char IMPORT_DAY_FIRST_ASKED[] = "Dates day first, as chosen";
constexpr char IMPORT_MONTH_FIRST_ASKED[] = "Dates month first, as chosen";
constexpr char IMPORT_DAY_FIRST_BY_TODAY[] =
    "Dates day first: month first would put days after today";
constexpr char IMPORT_MONTH_FIRST_BY_TODAY[] =
    "Dates month first: day first would put days after today";
constexpr char IMPORT_COMBINED[] = "Rows with a time of day, combined into days: %d rows, %d days";
constexpr char IMPORT_END_STAMPS[] =
    "Rows stamped 00:00 belong to the day before (stamped at the end of their interval)";
constexpr char IMPORT_END_STAMPS_FOUND[] =
    "Rows stamped 00:00 belong to the day before: so read, every day has all its rows";
// The column's name, its header and ", UNIT" (or nothing).
constexpr char IMPORT_COLUMN[] = "Column %s: \"%s\"%s%s";
constexpr char IMPORT_IGNORED[] = "Not used: %s";
// A forecast file: the file and why nothing of it is used, or that it is
// out of date (its last day, today).
constexpr char FORECAST_BAD[] = "Forecast %s: %s - nothing of it used";
constexpr char FORECAST_OUT_OF_DATE[] =
    "Forecast %s is out of date: its last day is %s, today is %s; the days ahead take the normals";
constexpr char FORECAST_NO_DAYS[] =
    "Forecast %s is out of date: it has no day of %d after today; the days ahead take the normals";

// Why a line of the field section of a season file does not read.
constexpr char FIELD_LINE_TOO_LONG[] = "longer than %d characters";
constexpr char FIELD_NOT_A_KEY[] = "not a key (capital letters) followed by its values";
constexpr char FIELD_TOO_LONG[] = "%s is longer than %zu characters";
constexpr char FIELD_BAD_AREA[] = "AREA needs a number above 0 and AC (acres) or HA (hectares)";
constexpr char FIELD_BAD_DATE[] = "%s needs a date YYDDD";
constexpr char FIELD_BAD_SYSTEM[] =
    "SYSTEM needs an efficiency above 0 and at most 100 %, a rate (in/h) and a most per pass "
    "(in), each above 0 or -99 for none";
constexpr char FIELD_BAD_PERCENT[] = "PCT needs a date YYDDD and a percent from 0 to 150";
constexpr char FIELD_BAD_DEPTHS[] =
    "VWC needs a date YYDDD and up to %zu pairs of a depth (above 0, at most 999.9 cm, "
    "deeper than the one before) and a water content (0 to 1)";

// Field and Readings dialog (the field's problems end in a line feed: they are collected in one box)
constexpr char FIELD_DLG_TOO_LONG[] = "The %s must be at most %zu characters long\n";
constexpr char FIELD_DLG_AREA[] = "The area must be a number above 0, or empty for none\n";
constexpr char FIELD_DLG_LAST_DAY[] =
    "The last day of irrigation must be a date YYYY-MM-DD of %d from planting (%s) on, or empty\n";
constexpr char FIELD_DLG_EFFICIENCY[] =
    "The efficiency must be a percent above 0 and at most 100, or empty for 100\n";
constexpr char FIELD_DLG_RATE[] = "The application rate must be above 0, or empty for none\n";
constexpr char FIELD_DLG_PASS[] = "The most water per pass must be above 0, or empty for none\n";
constexpr char FIELD_DLG_READING_DATE[] = "A reading needs its date, YYYY-MM-DD";
constexpr char FIELD_DLG_READING_VALUE[] =
    "A reading is either a percent of the available water or water at depths, one of the two";
constexpr char FIELD_DLG_READING_DEPTHS[] =
    "Water at depths is written depth=water, ..., such as 15=25, 45=30: up to %zu depths in cm, "
    "each above 0 and at most 999.9 and given once, with water in volume percent";
constexpr char FIELD_DLG_NO_READING_CHOSEN[] = "Choose a reading in the list first";

// Why a soil-water reading cannot be used: its date first.
constexpr char READING_OTHER_YEAR[] = "The reading of %s is not of the season's year %d";
constexpr char READING_BEFORE_PLANTING[] = "The reading of %s is before planting (%s)";
constexpr char READING_AFTER_TODAY[] = "The reading of %s is after today (%s)";
constexpr char READING_LAST_DAY[] =
    "The reading of %s is on 31 December of a leap year, which the model does not simulate";
constexpr char READING_PERCENT_RANGE[] =
    "The reading of %s, %.2f %%, is outside 0-150 %% of the available water";
constexpr char READING_DEPTH_OUTSIDE[] = "The reading of %s has a depth of %.1f cm outside the soil";
constexpr char READING_WATER_RANGE[] = "The reading of %s, %.2f %% water at %.1f cm, is outside 0 "
                                       "and the saturation of that soil layer (%.2f %%)";

// Readings import (a CSV file into the season's readings)
constexpr char READINGS_NO_COLUMN[] =
    "No readings column: a column \"percent\" or columns \"vwc_<depth>cm\" such as vwc_15cm";
constexpr char READINGS_DEPTH_TWICE[] = "Two columns hold the water at %.1f cm";
constexpr char READINGS_TOO_MANY_DEPTHS[] = "More than %zu depths: a reading holds at most that many";
constexpr char READINGS_BOTH[] =
    "Line %d: a reading is a percent or water at depths, and this row gives both";
constexpr char READINGS_REFUSED[] = "Line %d: %s"; // the reason of reading_refusal
constexpr char READINGS_COLUMN_DATE[] = "Column date: \"%s\"";
constexpr char READINGS_COLUMN_PERCENT[] = "Column percent of available water: \"%s\"";
constexpr char READINGS_COLUMN_WATER[] = "Column water at %.1f cm, volume %%: \"%s\"";
constexpr char READINGS_NONE[] = "No reading to import";
constexpr char READINGS_ONE[] = "1 reading, %s";
constexpr char READINGS_MANY[] = "%d readings, %s to %s";
constexpr char READINGS_REPLACED[] = "Readings of the same days that they replace: %d";

// The model run's trace file "OUT" or the model's report "wbmodel.out" may
// not be written: the name and why (not a regular file, a link, the folder
// another user's).
constexpr char RUN_OUTPUT_REFUSED[] = "Cannot run the model: %s";
// The model run's trace file "OUT" or the model's report "wbmodel.out" could
// not be written (the file and the reason): said once per run of a program.
constexpr char RUN_OUTPUT_FAILED[] = "%s could not be written (%s); the model runs go on "
                                     "without it, and this is not said again";
constexpr char REPORT_NOT_APPENDED[] = "the model's layer report did not grow";
// The model runs only in a folder of the user's own.
constexpr char RUN_FOLDER_NOT_OWN[] = "the folder belongs to another user, so the model's "
                                      "files are not written in it";
// A fraction of available water the model gave that is no number (the day).
constexpr char MODEL_RESULT_NOT_FINITE[] =
    "the model gives no soil water on day %d (not a finite number), so the soil's values "
    "are ones it cannot use";

// Command-line runner (errors on standard error, the summary after the rows)
constexpr char RUNNER_USAGE[] =
    "usage: dewlet-run [--data DIR] [--cover sunny|mostly-cloudy|cloudy] [--temp hot|mild|cold]\n"
    "                  [--today YYYY-MM-DD] [--format table|csv|json] [--units us|metric]\n"
    "                  [--chart FILE.png|FILE.svg] [--chart-size WIDTHxHEIGHT]\n"
    "                  [--summary] [--sort urgency|file] [--report FILE.html]\n"
    "                  [--no-scenarios] [--trace DIR]\n"
    "                  [--forecast FILE.csv | --no-forecast] [--plan YYYY-MM-DD=AMOUNT]...\n"
    "                  [--season-plan] [--until YYYY-MM-DD] SEASON.MGT...\n"
    "       dewlet-run --import-weather FILE.csv [--keep-existing] [--dry-run]\n"
    "                  [--units metric|us] [--columns NAME=HEADER,...]\n"
    "                  [--date-order dmy|mdy] [--scale FACTOR] [--solar mj|wm2|langley]\n"
    "                  [--stamps start|end] [--missing TEXT]... [--data DIR]\n"
    "                  [--today YYYY-MM-DD] [--site NAME] SEASON.MGT...\n"
    "       dewlet-run --import-readings FILE.csv [--dry-run] [--date-order dmy|mdy]\n"
    "                  [--data DIR] [--today YYYY-MM-DD] SEASON.MGT\n"
    "       dewlet-run --help | --version\n"
    "The first form runs the water-balance model on each season file and prints the\n"
    "soil water of every day from planting to 31 December, in deg F and inches, or\n"
    "with --units metric in deg C, mm and cm (2.52 cm to the program's inch); with\n"
    "--summary one line per season in order of urgency, with --report the farm as\n"
    "a web page. Days ahead without data take the site's forecast\n"
    "(forecasts/SITE.csv in the data folder) where it has them; --plan adds a what-if\n"
    "irrigation (inches, or mm with --units metric) and --season-plan lists the\n"
    "irrigations due to the end of irrigation (--until, by default 31 December).\n"
    "The second imports the observed days of a weather CSV file into each season\n"
    "file (the days of its own year) and saves each; there --units\n"
    "gives the units of the file read:\n"
    "  --keep-existing  days already entered stay as they are\n"
    "  --dry-run        print the preview only, save nothing\n"
    "  --units          of columns whose header names none (default deg F and inches,\n"
    "                   not stated: a file that reads better in deg C is refused)\n"
    "  --columns        NAME=HEADER,... for other headers; \"quoted, header\" or #N\n"
    "                   (the N-th field) for a header with a comma or given twice\n"
    "  --date-order     for dates such as 01/05/2026 that the file does not settle\n"
    "  --scale          multiplies every value (0.1 for a file in tenths)\n"
    "  --solar          unit of a solar column whose header names none\n"
    "  --stamps         end: a row stamped 00:00 closes the day before (default for\n"
    "                   a TOA5 file, or where only so every day is whole; sub-daily\n"
    "                   rows are combined into days)\n"
    "  --missing        one more marker of a missing value\n"
    "  --site           the file's weather site, when no site or station column\n"
    "                   names it: a season of another site is refused\n"
    "A new day needs its low and high; days after today are refused; a file far from\n"
    "the site's normals in a way another unit or tenths fits is refused with the fix.\n"
    "The third imports soil-water readings: a date column and a column \"percent\"\n"
    "(of the available water in the management depth) or columns \"vwc_<depth>cm\"\n"
    "(volume percent at that depth); a reading the season cannot use fails the file.\n"
    "Exit status: 0 every file ran, 1 a file could not be run, 2 usage error.\n";
// "dewlet-run VERSION" and "dewlet VERSION".
constexpr char RUNNER_VERSION[] = "dewlet-run %s\n";
constexpr char PROGRAM_VERSION[] = "dewlet %s\n";
constexpr char PROGRAM_UNKNOWN_OPTION[] = "dewlet: unknown option %s\n";
constexpr char PROGRAM_ONE_FILE[] = "dewlet: one season file at a time, not also %s\n";
constexpr char PROGRAM_USAGE[] =
    "usage: dewlet [--help] [--version] [SEASON.MGT]\n"
    "Opens the irrigation-scheduling window, with the season file when one is given.\n"
    "SOIL.SOL and WEATHER.WTH are read from the current folder when it holds both,\n"
    "else from your data folder\n"
    "($XDG_DATA_HOME/dewlet, by default ~/.local/share/dewlet), which is made and\n"
    "filled with the bundled soils, weather sites and example seasons on first use.\n"
    "View > Metric Units (deg C, mm and cm instead of deg F and inches) is remembered\n"
    "in $XDG_CONFIG_HOME/dewlet/settings, by default ~/.config/dewlet/settings.\n";
constexpr char RUNNER_UNKNOWN_OPTION[] = "dewlet-run: unknown option %s";
constexpr char RUNNER_MISSING_VALUE[] = "dewlet-run: option %s needs a value";
constexpr char RUNNER_BAD_VALUE[] = "dewlet-run: %s must be one of %s, not '%s'";
// The first and last year that two-digit years stand for, and the value.
constexpr char RUNNER_BAD_TODAY[] = "dewlet-run: --today must be a date YYYY-MM-DD from %d to %d "
                                    "(the years a two-digit year stands for), not '%s'";
constexpr char RUNNER_BAD_CHART[] = "dewlet-run: --chart must name a .png or .svg file, not '%s'";
constexpr char RUNNER_BAD_CHART_SIZE[] = "dewlet-run: --chart-size must be WIDTHxHEIGHT, each "
                                         "%d to %d pixels, not '%s'";
constexpr char RUNNER_IMPORT_OPTION_ALONE[] =
    "dewlet-run: --keep-existing, --dry-run, --columns, --date-order, --scale, --solar, "
    "--stamps and --missing go with --import-weather";
constexpr char RUNNER_BAD_SCALE[] =
    "dewlet-run: --scale must be a number above 0 and at most %g, such as 0.1, not '%s'";
constexpr char RUNNER_IMPORT_DRY_RUN[] = "Dry run: %s is not changed";
constexpr char RUNNER_IMPORT_RUN_OPTION[] =
    "dewlet-run: %s does not go with %s, which saves the season without a run";
constexpr char RUNNER_IMPORT_ONE_SEASON[] = "dewlet-run: %s takes one season file";
constexpr char RUNNER_TWO_IMPORTS[] =
    "dewlet-run: --import-weather and --import-readings are two commands: give one";
constexpr char RUNNER_READINGS_OPTION[] = "dewlet-run: %s does not go with --import-readings";
constexpr char RUNNER_READINGS_SAVED[] = "Saved %s, readings imported: %d";
// A season of several in one import, its preview's heading, and one refused.
constexpr char RUNNER_IMPORT_SEASON[] = "== %s";
constexpr char RUNNER_IMPORT_OTHER_SITE[] =
    "%s is not imported: its weather site is '%s', the file's is '%s'";
constexpr char RUNNER_IMPORT_SITES[] = "%s is not imported: the file names %zu sites (%s); "
                                       "import one station's rows at a time";
constexpr char RUNNER_IMPORT_SAVED[] = "Saved %s, days imported: %d";
constexpr char RUNNER_IMPORT_UNCHANGED[] = "%s is unchanged: no day to import";
constexpr char RUNNER_NO_FILES[] = "dewlet-run: no season file given";
constexpr char RUNNER_CHART_FAILED[] = "Cannot write chart %s: %s"; // the path and the reason
constexpr char RUNNER_CHART_NOT_DRAWN[] = "the picture could not be drawn";
constexpr char RUNNER_REPORT_FAILED[] = "Cannot write report %s: %s"; // the path and the reason
constexpr char RUNNER_CHART_NO_LIBRARY[] = "the chart library cannot be loaded (%s)";
constexpr char RUNNER_CANNOT_RUN[] = "dewlet-run: %s: cannot run: %s";
constexpr char RUNNER_READING_NOT_USED[] = "dewlet-run: %s: not used: %s"; // path, the reason
constexpr char RUNNER_BAD_PLAN[] = "dewlet-run: --plan must be YYYY-MM-DD=AMOUNT, a date from 1995 "
                                   "to 2094 and a number, not '%s'";
constexpr char RUNNER_BAD_UNTIL[] = "dewlet-run: --until must be a date YYYY-MM-DD from 1995 to "
                                    "2094, not '%s'";
constexpr char RUNNER_FORECAST_TWICE[] = "dewlet-run: --forecast and --no-forecast go apart";
constexpr char RUNNER_PLAN_HEADING[] = "season plan to %s:";
constexpr char RUNNER_PLAN_REFUSED[] = "dewlet-run: %s: plan refused: %s";
constexpr char RUNNER_TRACE_FAILED[] = "dewlet-run: cannot use the trace folder %s: %s";

} // namespace msg
