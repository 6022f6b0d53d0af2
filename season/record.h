// The season record: the one document of a main window, with its embedded
// soil profile and its daily block of day-of-year arrays.
#pragma once

#include <cmath>
#include <cstdint>

#include "io/textfile.h"

// Missing value of every float field and array; a value is present when it is
// greater than this. NLAYR uses the integer form.
constexpr float MISSING = -99.0f;
constexpr int16_t MISSING_LAYERS = -99;

// The program's inch, in cm, in every conversion both ways (not 2.54).
constexpr double CM_PER_INCH = 2.52;

// An observed temperature as the season keeps it: whole deg F, cut towards
// zero (a day entered as 65.9 is 65; the weather import rounds first), with -0
// as 0 so it never saves as "-0".
inline float whole_degrees_f(float fahrenheit) {
    return std::trunc(fahrenheit) + 0.0f;
}

// A day has data (is observed, not predicted) when its minimum temperature
// is present; every way a day gets data (Edit Day, the season file, the
// weather import) gives both temperatures. `tmin` is TMIN or WTMIN.
inline bool has_data(const float* tmin, int day) {
    return tmin[day] > MISSING;
}

// Daily arrays hold slots 0..366 and are indexed by day of year; slot 0 holds no day.
constexpr int DAY_SLOTS = 367;

// The model's layer limit; a soil with more layers is refused by the readers.
constexpr int MAX_SOIL_LAYERS = 20;

constexpr char DEFAULT_SOIL_ID[] = "IB00000005";
constexpr char DEFAULT_SITE[] = "Cedar Hollow";

// Cloud-cover codes, one per day.
constexpr char COVER_SUNNY = 'S';
constexpr char COVER_MOSTLY_SUNNY = 'P';
constexpr char COVER_MOSTLY_CLOUDY = 'L';
constexpr char COVER_CLOUDY = 'C';
constexpr char COVER_VERY_CLOUDY = 'V';
constexpr char COVER_USER_SOLAR = 'I';
constexpr char COVER_NONE = 'U';

struct SoilProfile {
    char DESC[51]; // description, at most 50 characters
    char IDEN[11]; // identifier, 10 characters
    int16_t NLAYR; // number of layers; -99 while no soil is loaded
    float SALB;    // albedo; -99.0 while not given
    float SWF;     // initial soil water, fraction 0-1 of the range LL..DUL
    // Per-layer arrays of NLAYR + 1 elements, layer i (1 = top) in element i;
    // owned by the profile, null while it holds none.
    float* SLB;    // layer bottom, cm
    float* SLLL;   // lower limit, volume fraction
    float* SDUL;   // drained upper limit, volume fraction
    float* SSAT;   // saturation, volume fraction
    float* RWUCN;  // greatest root water uptake per day, cm
    float* SSKS;   // saturated (macropore) conductivity, cm/day
    float* SWCX;   // matrix conductivity, cm/day
    float* SBDM;   // bulk density (kept and saved, used by no calculation)
    float* InitSW; // initial volumetric soil water
};

struct DailyBlock {
    float NTMIN[DAY_SLOTS];  // normal minimum temperature, deg F, whole degrees
    float NTMAX[DAY_SLOTS];  // normal maximum temperature, deg F, whole degrees
    float CLRAD[DAY_SLOTS];  // clear-sky solar radiation, MJ/m2/day
    float SOLRD[DAY_SLOTS];  // user-given solar radiation, MJ/m2/day
    float TMIN[DAY_SLOTS];   // observed minimum temperature, deg F
    float TMAX[DAY_SLOTS];   // observed maximum temperature, deg F
    float RAIN[DAY_SLOTS];   // rain, inches
    float IRR[DAY_SLOTS];    // irrigation, inches
    float WSOLRD[DAY_SLOTS]; // working copies, edited by the Water Balance screen
    float WTMIN[DAY_SLOTS];
    float WTMAX[DAY_SLOTS];
    float WRAIN[DAY_SLOTS];
    float WIRR[DAY_SLOTS];
    char COVER[DAY_SLOTS];  // cloud-cover code of the day
    char WCOVER[DAY_SLOTS]; // working copy of COVER
    char SITE[41];          // weather site name, at most 40 characters
    float ELEV;             // site elevation, m
    float LATITUDE;         // site latitude, degrees
};

struct SeasonField; // season/field.h

struct SeasonRecord {
    int16_t PDAY;      // planting day of month, 1-31
    int16_t PMONTH;    // planting month index, 0 = January
    int16_t PYEAR;     // two-digit year of planting: the season's year
    int32_t PDATE;     // planting date, YYDDD
    float ROWSP;       // row spacing, cm (kept, used by no calculation)
    float IRDEP;       // irrigation management depth, cm
    float TRGGR;       // irrigation trigger, fraction of available water 0-1
    float PLD;         // plant density
    float PLDEP;       // planting depth, cm
    float BSTMP;       // base temperature of thermal time, deg C
    float PHYL;        // phyllochron, deg C day per leaf
    float NAO;         // leaf-area scale
    float COK;         // leaf-area curve rate per leaf
    float B;           // leaf-area curve coefficient
    float RUE;         // radiation use efficiency
    float RPF1;        // share of growth to roots, first root phase
    float RPF2;        // share of growth to roots, second root phase
    float RLC;         // root length per unit of root growth
    float RDF1;        // root deepening factor, first root phase
    float RDF2;        // root deepening factor, second root phase
    float PNDMX;       // greatest ponding depth, cm
    DailyBlock* daily; // owned, allocated with the record
    SoilProfile soil;
    SeasonField* field;  // owned (season/field.h), null while the season has none
    void* main_window;   // the owning main window (a window handle of the windowing layer)
    void* instance;      // the running program's instance
    char* file_name;     // owned full path of the season's file, or null
    int16_t changed;     // 1 = unsaved changes
    int16_t season_open; // 1 = a season is open in the window
    FileIdentity file_identity; // the file as last read or saved (write_season_file)
};

// Sets the daily block to its empty state: ELEV 0.0, every cover code "U",
// every float array -99.0, SITE the default site; LATITUDE is kept.
void reset_daily_block(DailyBlock* daily);
