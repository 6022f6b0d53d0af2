// The Management Settings dialog: soil, weather station, planting date and the
// management amounts of the season of the owner window. Depths show in inches
// (cm in metric) and fractions in percent; the record keeps centimetres and
// fractions.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "io/common.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "screens/fields.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/record.h"
#include "season/soilfile.h"
#include "season/units.h"
#include "season/weatherfile.h"

namespace {

constexpr double PERCENT = 100.0;
constexpr double PER_PERCENT = 0.01;
constexpr int STATIONS_ABOVE = 5; // entries kept in view above the current station
constexpr int IDEN_LENGTH = 10;
constexpr int DESC_START = 11; // the description starts at the entry's 12th character
constexpr int DESC_LENGTH = 50;

const SoilProfile* soil_just_read = nullptr; // set_soil_just_read

// The years the year list shows, in list order: this year and the next, and
// the season's own year when it is neither (a file of another season).
struct YearList {
    int16_t years[3];
    int count;
};
YearList shown_years;

SeasonRecord* owner_season(HWND dialog) {
    return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(GetParent(dialog), 0));
}

// Two-digit years run in a circle: 99 is followed by 0.
int16_t next_year(int16_t year) {
    return static_cast<int16_t>((year + 1) % 100);
}

YearList years_for(int16_t current, int16_t season_year) {
    const int16_t next = next_year(current);
    if (season_year == current || season_year == next) return {{current, next, 0}, 2};
    // A year up to 49 ahead of this one is taken as later, any other as earlier.
    const bool later = (season_year - current + 100) % 100 < 50;
    if (later) return {{current, next, season_year}, 3};
    return {{season_year, current, next}, 3};
}

int index_of_year(const YearList& list, int16_t year) {
    for (int i = 0; i < list.count; ++i)
        if (list.years[i] == year) return i;
    return -1;
}

// The days of a month in the given two-digit year, by the calendar's own count.
int days_in_month(int16_t year, int month_index) {
    return date_to_yyddd(year, static_cast<int16_t>(month_index + 1), 0) -
           date_to_yyddd(year, static_cast<int16_t>(month_index), 0);
}

int selected(HWND dialog, int id, UINT get_selection) {
    return static_cast<int>(SendDlgItemMessage(dialog, id, get_selection, 0, 0));
}

// A drop-down list's choice; it always has one once it was given one at opening.
int16_t choice(HWND dialog, int id) {
    return static_cast<int16_t>(std::max(selected(dialog, id, CB_GETCURSEL), 0));
}

void fill_soil_list(HWND dialog) {
    std::vector<SoilListEntry> soils;
    list_soils(&soils);
    std::vector<std::string> entries;
    entries.reserve(soils.size());
    for (const SoilListEntry& soil : soils)
        entries.push_back(std::string(soil.IDEN) + "   " + soil.DESC);
    AddDlgItemStrings(dialog, IDC_SOIL_LIST, entries);
    SendDlgItemMessage(dialog, IDC_SOIL_LIST, LB_SETCURSEL, 0, 0);
}

void select_soil(HWND dialog, const char* iden) {
    const int count =
        static_cast<int>(SendDlgItemMessage(dialog, IDC_SOIL_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (strncasecmp(list_entry_text(dialog, IDC_SOIL_LIST, i).c_str(), iden,
                        std::strlen(iden)) == 0) {
            SendDlgItemMessage(dialog, IDC_SOIL_LIST, LB_SETCURSEL, i, 0);
            return;
        }
    }
}

void fill_station_list(HWND dialog, const char* site) {
    // Every site line, in one pass over the file.
    std::vector<std::string> names;
    list_weather_sites(INT_MAX, &names);
    AddDlgItemStrings(dialog, IDC_STATION_LIST, names);

    const int listed =
        static_cast<int>(SendDlgItemMessage(dialog, IDC_STATION_LIST, LB_GETCOUNT, 0, 0));
    int current = 0;
    for (int i = 0; i < listed; ++i) {
        if (list_entry_text(dialog, IDC_STATION_LIST, i) == site) {
            current = i;
            break;
        }
    }
    SendDlgItemMessage(dialog, IDC_STATION_LIST, LB_SETCURSEL, current, 0);
    SendDlgItemMessage(dialog, IDC_STATION_LIST, LB_SETTOPINDEX,
                       current >= STATIONS_ABOVE ? current - STATIONS_ABOVE : 0, 0);
}

void fill_date_lists(HWND dialog, const SeasonRecord& season) {
    for (const char* name : month_names)
        SendDlgItemMessage(dialog, IDC_PLANT_MONTH, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(name));
    for (int day = 1; day <= 31; ++day) {
        const std::string text = std::to_string(day);
        SendDlgItemMessage(dialog, IDC_PLANT_DAY, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(text.c_str()));
    }
    shown_years = years_for(today.year, season.PYEAR);
    for (int i = 0; i < shown_years.count; ++i) {
        const std::string text = std::to_string(shown_years.years[i]);
        SendDlgItemMessage(dialog, IDC_PLANT_YEAR, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendDlgItemMessage(dialog, IDC_PLANT_MONTH, CB_SETCURSEL, season.PMONTH, 0);
    SendDlgItemMessage(dialog, IDC_PLANT_DAY, CB_SETCURSEL, season.PDAY - 1, 0);
    SendDlgItemMessage(dialog, IDC_PLANT_YEAR, CB_SETCURSEL,
                       index_of_year(shown_years, season.PYEAR), 0);
}

// A depth in cm as its field shows it: "%4.2f" inches, or cm.
void show_depth(HWND dialog, int id, int unit_id, float cm) {
    set_field_textf(dialog, id, "%4.*f", shown_decimals(Quantity::DEPTH),
                    shown_value(Quantity::DEPTH, cm));
    SetDlgItemText(dialog, unit_id, unit_word(Quantity::DEPTH));
}

void fill_amounts(HWND dialog, const SeasonRecord& season) {
    show_depth(dialog, IDC_PLANTING_DEPTH, IDC_PLANTING_DEPTH_UNIT, season.PLDEP);
    show_depth(dialog, IDC_ROW_SPACING, IDC_ROW_SPACING_UNIT, season.ROWSP);
    show_depth(dialog, IDC_IRRIGATION_DEPTH, IDC_IRRIGATION_DEPTH_UNIT, season.IRDEP);
    set_field_textf(dialog, IDC_TRIGGER, "%4.2f", season.TRGGR * PERCENT);
    set_field_textf(dialog, IDC_SOIL_MOISTURE, "%5.2f", season.soil.SWF * PERCENT);
}

void open_dialog(HWND dialog) {
    SeasonRecord* season = owner_season(dialog);
    fill_soil_list(dialog);
    fill_station_list(dialog, season->daily->SITE);
    get_today(&today.year, &today.month, &today.day, &today.date);
    fill_date_lists(dialog, *season);
    fill_amounts(dialog, *season);
    select_soil(dialog, season->soil.IDEN);
}

// What the user entered, as read from the controls.
struct Entries {
    std::string soil;    // the soil entry, "IDEN   DESC"
    bool has_station;    // false when the station list is empty
    std::string station; // the station name
    int16_t year, month, day;
    float trigger, soil_moisture;                         // percent
    float irrigation_depth, planting_depth, row_spacing; // cm, as stored
    std::string notes; // depths typed in metric that are kept otherwise
};

// A depth in the display's units, into cm; a field without a number adds its
// message to the others.
void read_depth(HWND dialog, int id, const char* label, float* cm, const char* invalid,
                std::string* messages, std::string* notes) {
    if (!read_typed(field_text(dialog, id), Quantity::DEPTH, label, cm, notes))
        *messages += invalid;
}

// A percentage of 0 to 100, both accepted.
void read_percentage(HWND dialog, int id, float* value, const char* invalid,
                     const char* out_of_range, std::string* messages) {
    if (!read_number(field_text(dialog, id), value))
        *messages += invalid;
    else if (*value < 0.0f || *value > 100.0f)
        *messages += out_of_range;
}

// Every check in its order; all messages together, empty when all is well.
std::string read_entries(HWND dialog, Entries* in) {
    std::string messages;
    const int soil = selected(dialog, IDC_SOIL_LIST, LB_GETCURSEL);
    if (soil == LB_ERR)
        messages += msg::NO_SOIL_SELECTED;
    else
        in->soil = list_entry_text(dialog, IDC_SOIL_LIST, soil);
    const int station = selected(dialog, IDC_STATION_LIST, LB_GETCURSEL);
    in->has_station = station != LB_ERR;
    if (in->has_station) in->station = list_entry_text(dialog, IDC_STATION_LIST, station);

    in->year = shown_years.years[choice(dialog, IDC_PLANT_YEAR)];
    in->month = choice(dialog, IDC_PLANT_MONTH);
    in->day = static_cast<int16_t>(choice(dialog, IDC_PLANT_DAY) + 1);
    // February follows the chosen year, as the planting date will.
    const int length = days_in_month(in->year, in->month);
    if (in->day > length) {
        char text[80];
        std::snprintf(text, sizeof text, msg::INVALID_DATE, month_names[in->month], length);
        messages += text;
    }

    read_percentage(dialog, IDC_TRIGGER, &in->trigger, msg::INVALID_TRIGGER, msg::TRIGGER_RANGE,
                    &messages);
    read_depth(dialog, IDC_IRRIGATION_DEPTH, "Irrigation Management Depth", &in->irrigation_depth,
               msg::INVALID_IRRIGATION_DEPTH, &messages, &in->notes);
    read_percentage(dialog, IDC_SOIL_MOISTURE, &in->soil_moisture, msg::INVALID_SOIL_MOISTURE,
                    msg::SOIL_MOISTURE_RANGE, &messages);
    read_depth(dialog, IDC_PLANTING_DEPTH, "Planting Depth", &in->planting_depth,
               msg::INVALID_PLANTING_DEPTH, &messages, &in->notes);
    read_depth(dialog, IDC_ROW_SPACING, "Row Spacing", &in->row_spacing, msg::INVALID_ROW_SPACE,
               &messages, &in->notes);
    return messages;
}

// Loads the chosen site into the daily block. A failed load leaves the site
// data as it was: a half-read line must not leave a stray latitude behind.
void load_station(DailyBlock* daily, const Entries& in, std::string* messages) {
    if (!in.has_station) {
        *messages += msg::NO_STATION_SELECTED;
        return;
    }
    const float elevation = daily->ELEV, latitude = daily->LATITUDE;
    if (read_weather_data(daily, in.station.c_str())) return;
    daily->ELEV = elevation;
    daily->LATITUDE = latitude;
    *messages += msg::NO_WEATHER_DATA;
}

// Copies at most `limit` characters of text from `start` on.
void copy_part(char* to, const std::string& text, std::size_t start, std::size_t limit) {
    const std::string part = start < text.size() ? text.substr(start, limit) : std::string();
    std::memcpy(to, part.c_str(), part.size() + 1);
}

// The chosen soil loaded into a profile of its own, so that a soil that fails
// to load leaves the season's soil as it was (name and layers together).
bool load_soil(const SeasonRecord& season, const Entries& in, SoilProfile* loaded) {
    *loaded = SoilProfile{};
    copy_part(loaded->IDEN, in.soil, 0, IDEN_LENGTH);
    copy_part(loaded->DESC, in.soil, DESC_START, DESC_LENGTH);
    loaded->SALB = season.soil.SALB; // kept when the albedo line holds no number
    loaded->SWF = static_cast<float>(in.soil_moisture * PER_PERCENT);
    // The soil New read a moment ago: the same layers; only the initial water
    // may differ.
    if (soil_just_read &&
        std::strncmp(soil_just_read->IDEN, loaded->IDEN, sizeof loaded->IDEN) == 0) {
        copy_soil_layers(*soil_just_read, loaded);
        set_initial_water(loaded);
        return true;
    }
    return read_soil_data(loaded) != 0;
}

void store(SeasonRecord* season, const Entries& in, SoilProfile* loaded) {
    season->PMONTH = in.month;
    season->PDAY = in.day;
    season->PYEAR = in.year;
    season->PDATE = date_to_yyddd(in.year, in.month, in.day);
    season->ROWSP = in.row_spacing;
    season->PLDEP = in.planting_depth;
    season->IRDEP = in.irrigation_depth;
    season->TRGGR = static_cast<float>(in.trigger * PER_PERCENT);
    std::swap(season->soil, *loaded);
    set_default_soil(loaded); // releases the layers the season held before
}

void confirm(HWND dialog) {
    SeasonRecord* season = owner_season(dialog);
    Entries in{};
    std::string messages = read_entries(dialog, &in);
    load_station(season->daily, in, &messages);
    if (!messages.empty()) {
        show_error(messages.c_str());
        return;
    }
    SoilProfile loaded;
    if (!load_soil(*season, in, &loaded)) {
        show_error(msg::SOIL_FILE_ERROR);
        return;
    }
    store(season, in, &loaded);
    season->season_open = 1;
    season->changed = 1;
    tell_stored(dialog, in.notes);
    EndDialog(dialog, 1);
}

} // namespace

void set_soil_just_read(const SoilProfile* soil) {
    soil_just_read = soil;
}

BOOL MANSETDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        open_dialog(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_OK:
            confirm(dialog);
            return TRUE;
        case ID_CANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
