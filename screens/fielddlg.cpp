// The Field and Readings dialog: the main window's season's field, its
// irrigation system and its soil-water readings, edited on a copy. Add,
// Change and Remove work on the copy's list of readings; Ok checks the
// field's values and stores the copy in the season, marking it changed;
// Cancel leaves the season as it was.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "io/common.h"
#include "outlook/outlook.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "screens/fields.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/units.h"

namespace {

// The field as edited; one Field and Readings dialog is open at a time.
SeasonField edited;

// The order matters: show_field and store_field both take index 1 of the combo box as hectares.
const char* const AREA_UNITS[] = {"acres", "hectares"};

// The owner of this dialog is the main window, which keeps its season pointer at offset 0 of its
// window data.
SeasonRecord* season_of(HWND dialog) {
    return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(GetParent(dialog), 0));
}

// Strips spaces and tabs at both ends; text of nothing else becomes "", which the callers take as
// a field left blank.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A number typed in a field; empty text is `none`.
enum class Typed { NONE, NUMBER, BAD };
// Keeps a blank field apart from an unreadable one, since a blank has a meaning of its own
// (MISSING, the default efficiency, or a reading given by depths) while bad text is refused.
// *value is not written for a blank.
Typed typed_number(HWND dialog, int id, float* value) {
    const std::string text = trimmed(field_text(dialog, id));
    if (text.empty()) return Typed::NONE;
    return read_number(text, value) ? Typed::NUMBER : Typed::BAD;
}

// A date typed YYYY-MM-DD as YYDDD, 0 when it is not one or lies outside the
// years a season file can hold (a year of another century would fold into one).
int32_t typed_date(const std::string& text) {
    int32_t date = 0;
    return parse_yyddd(trimmed(text), &date) ? date : 0;
}

// Writes the form typed_depths reads back: a depth of 15 cm with water 0.25 gives "15.0=25.00". A
// reading without depths gives "", which blanks the field.
std::string depths_text(const SoilReading& r) {
    std::string text;
    for (const DepthWater& d : r.depths)
        text += format_text("%s%.1f=%.2f", text.empty() ? "" : ", ", d.depth_cm, d.water * 100.0);
    return text;
}

std::string reading_line(const SoilReading& r) {
    if (!r.at_depths()) return format_text("%s   %.2f %%", iso_date(r.date).c_str(), r.percent);
    std::string line = iso_date(r.date) + "   ";
    for (std::size_t i = 0; i < r.depths.size(); ++i)
        line += format_text("%s%.1f cm %.2f %%", i ? ", " : "", r.depths[i].depth_cm,
                            r.depths[i].water * 100.0);
    return line;
}

// Rebuilds all rows in the order of edited.readings, because selected_reading and the callers use
// a row's number as the index into that vector. A selected of -1 leaves no row chosen.
void list_readings(HWND dialog, int selected) {
    SendDlgItemMessage(dialog, IDC_READING_LIST, LB_RESETCONTENT, 0, 0);
    for (const SoilReading& r : edited.readings)
        SendDlgItemMessage(dialog, IDC_READING_LIST, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(reading_line(r).c_str()));
    SendDlgItemMessage(dialog, IDC_READING_LIST, LB_SETCURSEL, selected, 0);
}

// Gives -1 when no row is chosen, so callers must test for a negative index before they touch the
// vector.
int selected_reading(HWND dialog) {
    const LRESULT at = SendDlgItemMessage(dialog, IDC_READING_LIST, LB_GETCURSEL, 0, 0);
    return at >= 0 && at < static_cast<LRESULT>(edited.readings.size()) ? static_cast<int>(at)
                                                                         : -1;
}

// The chosen reading in the fields below the list.
void show_reading(HWND dialog, int index) {
    if (index < 0) return;
    const SoilReading& r = edited.readings[static_cast<std::size_t>(index)];
    SetDlgItemText(dialog, IDC_READING_DATE, iso_date(r.date).c_str());
    // Leaves one of the two value fields blank, so that a reading just shown passes the either-or
    // test in typed_reading when Change is pressed.
    SetDlgItemText(dialog, IDC_READING_PERCENT,
                   r.at_depths() ? "" : format_text("%.2f", r.percent).c_str());
    SetDlgItemText(dialog, IDC_READING_DEPTHS, depths_text(r).c_str());
}

// "15=25, 45=30.5": depths in cm and water in volume percent, kept as the
// section keeps them.
bool typed_depths(const std::string& text, std::vector<DepthWater>* depths) {
    // Pairs are appended as they are read, so *depths may be partly filled when this returns
    // false; typed_reading then refuses the whole reading.
    std::size_t at = 0;
    // The test is <= so that a trailing comma is refused: after "15=25," at equals the size, and
    // one more pass finds an empty pair. Without that comma, at ends one past the size and the
    // loop stops.
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string pair = trimmed(text.substr(at, comma - at));
        float depth = 0, percent = 0;
        int used = 0;
        // %n gives the characters consumed, which must be the whole pair: "15=25x" reads two
        // numbers but uses 5 of 6 characters. The finite tests are needed because %f also accepts
        // "nan" and "inf".
        if (std::sscanf(pair.c_str(), "%f = %f%n", &depth, &percent, &used) != 2 ||
            used != static_cast<int>(pair.size()) || !std::isfinite(depth) ||
            !std::isfinite(percent))
            return false;
        // The water is typed as a percentage but held as a fraction, so 30.5 goes in as 0.305.
        depths->push_back({at_file_precision(depth, DEPTH_DECIMALS),
                           at_file_precision(percent / 100.0, WATER_DECIMALS)});
        at = comma + 1;
    }
    // Sorting lets the pairs be typed in any order and puts equal depths side by side, where the
    // loop below finds them by comparing neighbours.
    std::sort(depths->begin(), depths->end(),
              [](const DepthWater& a, const DepthWater& b) { return a.depth_cm < b.depth_cm; });
    if (depths->empty() || depths->size() > READING_DEPTHS_MOST) return false;
    for (std::size_t i = 0; i < depths->size(); ++i) {
        const DepthWater& d = (*depths)[i];
        // Depths must rise strictly from above 0 to the limit, so "15=25, 15=30" is refused. The
        // test is on the depths as kept, after at_file_precision.
        if (d.depth_cm <= 0.0f || d.depth_cm > READING_DEPTH_MOST_CM ||
            (i > 0 && d.depth_cm <= (*depths)[i - 1].depth_cm))
            return false;
    }
    return true;
}

// The reading the fields below the list give; false (the reason shown) when
// they give none the season can use.
bool typed_reading(HWND dialog, SoilReading* r) {
    *r = SoilReading{typed_date(field_text(dialog, IDC_READING_DATE)), MISSING, {}};
    if (!r->date) {
        show_error(msg::FIELD_DLG_READING_DATE);
        return false;
    }
    float percent = 0;
    const Typed given = typed_number(dialog, IDC_READING_PERCENT, &percent);
    const std::string depths = trimmed(field_text(dialog, IDC_READING_DEPTHS));
    // Exactly one of percentage and depths must be given. With both blank the two sides are true
    // and true, with both filled false and false, and either way the reading is refused.
    if (given == Typed::BAD || (given == Typed::NONE) == depths.empty()) {
        show_error(msg::FIELD_DLG_READING_VALUE);
        return false;
    }
    if (given == Typed::NUMBER)
        r->percent = at_file_precision(percent, PERCENT_DECIMALS);
    else if (!typed_depths(depths, &r->depths)) {
        show_errorf(msg::FIELD_DLG_READING_DEPTHS, READING_DEPTHS_MOST);
        return false;
    }
    // Checked last because it needs the complete reading; an empty text means that the season
    // accepts it.
    const std::string refusal = reading_refusal(season_of(dialog), *r, today.date);
    if (!refusal.empty()) {
        show_error(refusal.c_str());
        return false;
    }
    return true;
}

void add_reading(HWND dialog) {
    SoilReading r;
    if (!typed_reading(dialog, &r)) return;
    put_reading(&edited, r);
    // Looks the reading up by its date to select its row, rather than assuming that put_reading
    // placed it at the end.
    const auto at = std::find_if(edited.readings.begin(), edited.readings.end(),
                                 [&r](const SoilReading& x) { return x.date == r.date; });
    list_readings(dialog, static_cast<int>(at - edited.readings.begin()));
}

void change_reading(HWND dialog) {
    const int index = selected_reading(dialog);
    if (index < 0) {
        show_error(msg::FIELD_DLG_NO_READING_CHOSEN);
        return;
    }
    SoilReading r;
    // The new reading is checked before the old one is erased, so a refused change leaves the list
    // as it was.
    if (!typed_reading(dialog, &r)) return;
    // The old reading goes first: if its date was changed, it would otherwise stay in the list
    // beside the new one.
    edited.readings.erase(edited.readings.begin() + index);
    put_reading(&edited, r);
    const auto at = std::find_if(edited.readings.begin(), edited.readings.end(),
                                 [&r](const SoilReading& x) { return x.date == r.date; });
    list_readings(dialog, static_cast<int>(at - edited.readings.begin()));
}

void remove_reading(HWND dialog) {
    const int index = selected_reading(dialog);
    if (index < 0) {
        show_error(msg::FIELD_DLG_NO_READING_CHOSEN);
        return;
    }
    edited.readings.erase(edited.readings.begin() + index);
    // Selects the row that moved into the gap, or the new last row: removing index 2 of three
    // gives min(2, 1) = 1. Removing the sole reading gives -1, no selection. The cast to int comes
    // before the subtraction so that an empty list does not wrap round.
    list_readings(dialog, std::min(index, static_cast<int>(edited.readings.size()) - 1));
    // When the list is now empty the index is -1 and the fields keep the removed reading's values.
    show_reading(dialog, selected_reading(dialog));
}

// Runs once for each opening of the dialog, from WM_INITDIALOG; a second call would append the
// area units to the combo box again.
void show_field(HWND dialog) {
    SetDlgItemText(dialog, IDC_FIELD_NAME, edited.name.c_str());
    SetDlgItemText(dialog, IDC_FIELD_CROP, edited.crop.c_str());
    for (const char* unit : AREA_UNITS)
        SendDlgItemMessage(dialog, IDC_FIELD_AREA_UNIT, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(unit));
    // A field with no unit yet shows acres, though store_field keeps that unit only if an area is
    // given.
    SendDlgItemMessage(dialog, IDC_FIELD_AREA_UNIT, CB_SETCURSEL,
                       edited.unit == AreaUnit::HECTARES ? 1 : 0, 0);
    // Amounts that are MISSING leave their fields blank, and typed_amount turns a blank back into
    // MISSING, so an untouched value survives Ok.
    if (edited.area > MISSING) set_field_textf(dialog, IDC_FIELD_AREA, "%.2f", edited.area);
    if (edited.last_irrigation)
        SetDlgItemText(dialog, IDC_FIELD_LAST_DAY, iso_date(edited.last_irrigation).c_str());
    set_field_textf(dialog, IDC_FIELD_EFFICIENCY, "%.2f", edited.efficiency);
    // The system's amounts in the display's units of water: inches or mm.
    const char* water = unit_symbol(Quantity::WATER);
    set_field_textf(dialog, IDC_FIELD_RATE_LABEL, "Rate (%s/h):", water);
    set_field_textf(dialog, IDC_FIELD_PASS_LABEL, "Most per pass (%s):", water);
    for (const auto& [id, value] : {std::pair{IDC_FIELD_RATE, edited.rate_in_h},
                                    std::pair{IDC_FIELD_PASS, edited.pass_most_in}})
        if (value > MISSING)
            set_field_textf(dialog, id, "%.*f", shown_decimals(Quantity::WATER),
                            shown_value(Quantity::WATER, value));
    list_readings(dialog, -1);
}

// An amount above 0 at the section's precision, or MISSING for an empty
// field; water typed in the display's units is kept in inches.
bool typed_amount(HWND dialog, int id, int decimals, bool water, float* value) {
    float number = 0;
    switch (typed_number(dialog, id, &number)) {
    case Typed::NONE:
        *value = MISSING;
        return true;
    case Typed::NUMBER:
        *value = at_file_precision(water ? stored_value(Quantity::WATER, number) : number,
                                   decimals);
        // Tests the amount after conversion and at_file_precision, so the rule holds for the
        // number that is kept, not the one typed.
        return *value > 0.0f;
    case Typed::BAD:
        break;
    }
    return false;
}

// The field's values from the dialog into `edited`; the problems, one a line.
std::string store_field(HWND dialog) {
    // Goes on after a problem so that one message can list them all. Refused values may already be
    // in `edited` by then, but the season is not touched until confirm finds no problems, and the
    // next Ok reads every field again.
    std::string problems;
    const SeasonRecord* season = season_of(dialog);
    edited.name = trimmed(field_text(dialog, IDC_FIELD_NAME));
    if (edited.name.size() > FIELD_NAME_MOST)
        problems += format_text(msg::FIELD_DLG_TOO_LONG, "field name", FIELD_NAME_MOST);
    edited.crop = trimmed(field_text(dialog, IDC_FIELD_CROP));
    if (edited.crop.size() > CROP_NAME_MOST)
        problems += format_text(msg::FIELD_DLG_TOO_LONG, "crop name", CROP_NAME_MOST);
    if (!typed_amount(dialog, IDC_FIELD_AREA, AREA_DECIMALS, false, &edited.area))
        problems += msg::FIELD_DLG_AREA;
    const LRESULT unit = SendDlgItemMessage(dialog, IDC_FIELD_AREA_UNIT, CB_GETCURSEL, 0, 0);
    // Must follow the reading of the area: without one the unit is NONE, whatever the combo box
    // shows. Any selection other than index 1, including none, counts as acres.
    edited.unit = edited.area <= MISSING ? AreaUnit::NONE
                  : unit == 1            ? AreaUnit::HECTARES
                                         : AreaUnit::ACRES;
    const std::string last = trimmed(field_text(dialog, IDC_FIELD_LAST_DAY));
    edited.last_irrigation = last.empty() ? 0 : typed_date(last);
    // A blank is allowed and stored as 0. A typed day must be a date, in the planting year and not
    // before planting: with planting on day 120, day 119 is refused and 120 accepted. The zero
    // test comes first, so the year and day are taken from a real date.
    if (!last.empty() &&
        (!edited.last_irrigation || year_of(edited.last_irrigation) != season->PYEAR ||
         day_of_year(edited.last_irrigation) < day_of_year(season->PDATE)))
        problems += format_text(msg::FIELD_DLG_LAST_DAY, full_year(season->PYEAR),
                                iso_date(season->PDATE).c_str());
    float efficiency = 0;
    const Typed typed = typed_number(dialog, IDC_FIELD_EFFICIENCY, &efficiency);
    edited.efficiency = typed == Typed::NONE ? EFFICIENCY_DEFAULT
                                             : at_file_precision(efficiency, SYSTEM_DECIMALS);
    // EFFICIENCY_DEFAULT is both the value of a blank field and the highest one accepted, so a
    // blank passes this test.
    if (typed == Typed::BAD || edited.efficiency <= 0.0f || edited.efficiency > EFFICIENCY_DEFAULT)
        problems += msg::FIELD_DLG_EFFICIENCY;
    if (!typed_amount(dialog, IDC_FIELD_RATE, SYSTEM_DECIMALS, true, &edited.rate_in_h))
        problems += msg::FIELD_DLG_RATE;
    if (!typed_amount(dialog, IDC_FIELD_PASS, SYSTEM_DECIMALS, true, &edited.pass_most_in))
        problems += msg::FIELD_DLG_PASS;
    return problems;
}

void confirm(HWND dialog) {
    const std::string problems = store_field(dialog);
    // With any problem the dialog stays open and the typed text remains for correction.
    if (!problems.empty()) {
        show_error(problems.c_str());
        return;
    }
    SeasonRecord* season = season_of(dialog);
    set_field(season, edited);
    season->changed = 1;
    EndDialog(dialog, 1);
}

} // namespace

BOOL FIELDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // Loads a fresh copy at each opening, which also discards whatever a cancelled dialog left
        // in `edited`. It must come before show_field, which reads that copy.
        edited = season_field(season_of(dialog));
        show_field(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_OK:
            confirm(dialog);
            return TRUE;
        case ID_CANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_READING_LIST:
            // Other notifications from the list are ignored, so text being typed below it is
            // replaced only when the selection changes.
            if (HIWORD(wParam) == LBN_SELCHANGE) show_reading(dialog, selected_reading(dialog));
            return TRUE;
        case IDC_READING_ADD:
            add_reading(dialog);
            return TRUE;
        case IDC_READING_CHANGE:
            change_reading(dialog);
            return TRUE;
        case IDC_READING_REMOVE:
            remove_reading(dialog);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
