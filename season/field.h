// The field of a season and what is measured in it: its name, crop, area
// and last day of irrigation, the irrigation system, and the soil-water
// readings. Kept in a section of our own after the season file's last soil
// layer line ("*FIELD"), which readers of the file's published layout never
// read; a season without any of it has no section and saves as before.
//
// The section, lines ending in CR LF, each data line a key and its values
// (a key of a later version is kept as its line and written back):
//   *FIELD
//   @KEY     VALUE
//    NAME    North pivot                the field's name, the rest of the line
//    CROP    Sweet corn                 a label only
//   @KEY        AREA UNIT
//    AREA      40.00 AC                 AC acres, HA hectares
//   @KEY     LASTIRR
//    LASTIRR   26250                    last day of irrigation, YYDDD
//   @KEY      EFFIC   RATE   PASS
//    SYSTEM   85.00   0.50   1.00       %, in/h, in; -99.00 = not given
//   @KEY       DATE    PCT
//    PCT      26150  90.00              % of available water in the management depth
//   @KEY       DATE  DEPTH    VWC ...
//    VWC      26160   15.0 0.2500 ...   depth cm, water cm3/cm3, deepest last
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/textfile.h"
#include "season/record.h"

// The volumetric water measured at one depth.
struct DepthWater {
    float depth_cm; // below the surface, cm
    float water;    // cm3/cm3
};

// A soil-water reading of one day: a percent, or water at depths.
struct SoilReading {
    int32_t date;                    // YYDDD
    float percent;                   // of the available water in the management depth; MISSING
                                     // for a reading at depths
    std::vector<DepthWater> depths;  // increasing depth; empty for a percent reading
    bool at_depths() const { return !depths.empty(); }
};

enum class AreaUnit { NONE, ACRES, HECTARES };

// The limits of what the section holds.
constexpr std::size_t FIELD_NAME_MOST = 60;  // bytes of a field name
constexpr std::size_t CROP_NAME_MOST = 40;   // bytes of a crop name
constexpr std::size_t READING_DEPTHS_MOST = MAX_SOIL_LAYERS;
constexpr float READING_PERCENT_MOST = 150.0f;
constexpr float READING_DEPTH_MOST_CM = 999.9f;
constexpr float EFFICIENCY_DEFAULT = 100.0f; // percent

struct SeasonField {
    std::string name;                 // field name; empty = none
    std::string crop;                 // crop name, a label; empty = none
    float area = MISSING;             // in `unit`; MISSING = not given
    AreaUnit unit = AreaUnit::NONE;   // NONE exactly when area is MISSING
    int32_t last_irrigation = 0;      // last day of irrigation (harvest), YYDDD; 0 = none
    float efficiency = EFFICIENCY_DEFAULT; // application efficiency, percent, 0 < e <= 100
    float rate_in_h = MISSING;        // application rate, inches per hour; MISSING = not given
    float pass_most_in = MISSING;     // most water per pass, inches; MISSING = not given
    std::vector<SoilReading> readings; // increasing date, at most one a day
    std::vector<std::string> kept;    // lines of keys this version does not know, as read
};

// The season's field, or an empty one when the season has none.
const SeasonField& season_field(const SeasonRecord* season);
// The season's field to change, made empty when it has none.
SeasonField* edit_field(SeasonRecord* season);
// Replaces the season's field; one that holds nothing leaves the season without one.
void set_field(SeasonRecord* season, const SeasonField& field);
// Frees the season's field; the season has none after.
void release_field(SeasonRecord* season);
// The field holds nothing: no section is written for it.
bool field_is_empty(const SeasonField& field);

// For the other parts of the system: the field's name ("" when none) and its
// last day of irrigation (YYDDD, 0 when none), which ends the season's
// irrigation plan.
const std::string& field_name(const SeasonRecord* season);
int32_t last_irrigation_day(const SeasonRecord* season);

// The section's text as written after the last soil layer line, "" for a
// field that holds nothing.
std::string field_section_text(const SeasonField& field);

// Reads the section after its "*FIELD" line to the end of the file into
// `field` (which it empties first). False when a line does not read, with
// the line in *bad_line and why in *why, or when the file cannot be read to
// its end (*why empty).
bool read_field_section(TextFile* file, SeasonField* field, std::string* bad_line,
                        std::string* why);

// The section's opening line: a section line whose name is FIELD.
bool is_field_section_line(const char* line);

// Puts a reading into the field's list in date order, in place of one of the same day.
void put_reading(SeasonField* field, const SoilReading& reading);
// The reading of a date, or null.
const SoilReading* reading_on(const SeasonField& field, int32_t date);

// Why a reading cannot be used in the season on `today` (YYDDD), "" when it
// can: a day after today, not of the season's year or before planting; a
// percent outside 0-150; a depth outside the soil, or a water content
// outside 0 and the saturation of the soil layer holding the depth.
std::string reading_refusal(const SeasonRecord* season, const SoilReading& reading,
                            int32_t today);

// What the irrigation system makes of a net amount of water.
struct Application {
    double net_in;       // at the root zone, inches
    double efficiency;   // application efficiency, percent
    double gross_in;     // applied: net / efficiency
    bool has_run_time;   // the system has a rate
    double rate_in_h;    // its rate, inches per hour
    double hours;        // gross / rate
    bool has_passes;     // the system has a most per pass
    int passes;          // ceil(gross / most per pass); 1 without a most per pass
    double pass_in;      // gross / passes
    bool has_volume;     // the field has an area
    double acre_inches;  // gross x acres
    double cubic_metres; // gross depth x area
};
Application application_of(const SeasonField& field, double net_in);

// A value as the section keeps it: rounded to `decimals` decimals, as it is
// written, so that what a screen or an import stores is what a reopened
// season holds.
float at_file_precision(double value, int decimals);
// The decimals the section writes each kind of value with.
constexpr int PERCENT_DECIMALS = 2, DEPTH_DECIMALS = 1, WATER_DECIMALS = 4, AREA_DECIMALS = 2,
              SYSTEM_DECIMALS = 2;
