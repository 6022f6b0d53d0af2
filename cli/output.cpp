/*
 * Turns finished season runs into text on a stdio stream, as an aligned table, CSV or JSON, with
 * either a row per day or one summary record per season. The caller runs begin_output, then
 * write_season or write_summary for each season with its index counted from 0, then end_output;
 * the JSON is complete only in that order, since the first opens the array, the index places the
 * commas and the last closes it. Headings and values are built by separate functions, so a column
 * added, moved or resized in one must change in the other. Display units are asked for again in
 * each function, so they must stay the same from the header to the last season.
 */
#include "cli/output.h"

#include <cmath>
#include <string>

#include "io/common.h"
#include "io/numtext.h"
#include "io/utf8.h"
#include "outlook/basis.h"
#include "outlook/farm.h"
#include "season/messages.h"
#include "season/units.h"

// Every output shows its values in the display's units (--units); US units
// give the columns and keys as they always were.
namespace {

// Observed wins if both flags are set, and a row with neither flag counts as predicted.
const char* kind_name(const DayRow& row) {
    return row.observed ? "observed" : row.forecast ? "forecast" : "predicted";
}

// The cast comes first so that the product is worked out in double. A trigger of 0.45 gives about
// 45, and the four significant digits the callers ask for hide any remainder of binary rounding.
double trigger_percent(const SeasonRun& run) {
    return static_cast<double>(run.outlook.trigger) * 100.0;
}

// Every writer builds its text in a string; each season goes out in one write.
void put(std::FILE* out, const std::string& text) {
    // Writes by length rather than up to a terminator, so a NUL byte inside a name would not cut
    // the season short.
    std::fwrite(text.data(), 1, text.size(), out);
}

// A number in one of the fixed printf conversions, "%.Nf" or "%.Ng".
struct Number {
    // True selects "%g", false selects "%f".
    bool general;
    // Decimals after the point for "%f", but significant digits for "%g".
    int precision;
};
// The letter is the conversion and the digit its precision: F2 writes 1.5 as "1.50", while G4
// writes it as "1.5".
constexpr Number F0{false, 0}, F1{false, 1}, F2{false, 2}, F4{false, 4};
// Nine significant digits are enough to read a 32-bit float back exactly, so G9 is used for
// fractions and model inputs. G4 is for percentages, where 45 should not trail zeros.
constexpr Number G4{true, 4}, G9{true, 9};

// Does not look at whether the value is finite. csv_number and json_number test that before
// calling, and json_raw leaves it to its caller.
void append_number(std::string& out, Number format, double value) {
    if (format.general)
        append_general(out, value, format.precision);
    else
        append_fixed(out, value, format.precision);
}

void append_date(std::string& out, int32_t yyddd) {
    out += iso_date(yyddd);
}

// A fraction as the screen shows it, a whole percentage; -1 for one that is not a number.
int shown_percent(float fraction) {
    // A percentage from 0 up is a real value, so callers test for >= 0 and write a dash, null or
    // an empty field for the -1.
    float shown = 0.0f;
    return clamp_soil_water(fraction, &shown) ? soil_water_percent(shown) : -1;
}

// The display's "%.Nf" of a quantity, with `more` decimals beyond what the screens show.
Number shown_format(Quantity quantity, int more = 0) {
    // With two decimals on the screens, `more` = 1 gives "%.3f". The files use this to keep
    // precision that the screens round away.
    return {false, shown_decimals(quantity) + more};
}

// A name with the unit of the quantity after it: "rain_in", "tmin_c".
std::string unit_name(const char* name, Quantity quantity) {
    // The suffix follows the display's units, so the value written under this name must be
    // converted with the same Quantity, or the name and the number would disagree.
    return std::string(name) + "_" + unit_key(quantity);
}

// A day's temperature as the outputs show it: with the predicted offset, in
// the display's units.
double day_temperature(const SeasonRun& run, const DayRow& row, float temp) {
    // The offset goes in first because shown_temp works in deg F (the US JSON keys print its
    // result unconverted); the conversion to the display's unit has to come after it.
    return shown_value(Quantity::TEMPERATURE, shown_temp(row, temp, run.temp_offset));
}

// "(in)", "(C)": a table's unit line.
std::string unit_heading(Quantity quantity) {
    return std::string("(") + unit_symbol(quantity) + ")";
}

// --- table ---

// " %5.Nf", or "-" in the same six characters when the value is not finite (a
// hand-edited file may hold "nan").
void table_number(std::string& out, int precision, double value) {
    out += ' ';
    if (std::isfinite(value))
        append_fixed(out, value, precision, 5);
    else
        append_padded(out, "-", 5);
}

// The season's plan after the outlook: its line, then an irrigation a line.
void write_table_plan(std::string& out, const SeasonPlan& plan) {
    // `run` says whether there is a plan at all. A plan that was run but holds no irrigations
    // still gets its heading and its closing text.
    if (!plan.run) return;
    out += format_text(msg::RUNNER_PLAN_HEADING, iso_date(plan.until).c_str());
    out += '\n';
    for (const PlanIrrigation& i : plan.irrigations) {
        append_padded(out, iso_date(i.date).c_str(), 10, true);
        out += ' ';
        // Plan amounts are held in cm, so they go through shown_water_cm and not through
        // shown_value, which takes inches for water.
        append_fixed(out, shown_water_cm(i.cm), shown_decimals(Quantity::WATER), 7);
        out += ' ';
        out += unit_symbol(Quantity::WATER);
        out += '\n';
    }
    out += season_plan_text(plan);
    out += '\n';
}

// Writes one complete block: a title, two heading lines, the days, then the trigger, the outlook,
// the season so far and any plan. Since the headings are repeated for each season, begin_output
// prints nothing for this format.
void write_table(std::string& out, const SeasonRun& run, int index) {
    // The blank line separates seasons, so the first one starts without it.
    if (index > 0) out += '\n';
    out += run.path;
    out += ": site ";
    out += run.site;
    out += ", planted ";
    append_date(out, run.planting);
    out += ", today ";
    append_date(out, run.today);
    out += '\n';
    // These widths are repeated by hand in the row loop below: 10 for the date, two spaces, 9 for
    // the kind, then a space and 5 for each short column. Changing one here means changing the
    // matching append there.
    out += format_text("%-10s  %-9s %5s %5s %5s %5s %5s %5s %8s %7s  %s\n", "date", "kind",
                       "rain", "tmin", "tmax", "irr", "cover", "water", "fraction", "deficit",
                       "state");
    const std::string water = unit_heading(Quantity::WATER);
    const std::string temp = unit_heading(Quantity::TEMPERATURE);
    // The second heading line uses the same widths, with empty strings over the columns that have
    // no unit, so each unit stands under its own name.
    out += format_text("%-10s  %-9s %5s %5s %5s %5s %5s %5s %8s %7s\n", "", "", water.c_str(),
                       temp.c_str(), temp.c_str(), water.c_str(), "", "(%)", "", water.c_str());
    const int water_decimals = shown_decimals(Quantity::WATER);
    const int temp_decimals = shown_decimals(Quantity::TEMPERATURE);
    for (const DayRow& row : run.rows) {
        append_padded(out, iso_date(row.date).c_str(), 10, true);
        out += "  ";
        append_padded(out, kind_name(row), 9, true);
        // Rain and irrigation are kept in inches and converted by shown_value, while the deficit
        // further down is kept in cm and needs shown_water_cm.
        table_number(out, water_decimals, shown_value(Quantity::WATER, row.rain));
        table_number(out, temp_decimals, day_temperature(run, row, row.tmin));
        table_number(out, temp_decimals, day_temperature(run, row, row.tmax));
        table_number(out, water_decimals, shown_value(Quantity::WATER, row.irr));
        // Five spaces and the one cover character make the six places of a " %5s" column.
        out += "     ";
        out += row.cover;
        // Percentage, fraction, band and deficit exist only for days that have soil water, so none
        // of them may be read outside this branch.
        if (row.has_water) {
            out += ' ';
            append_int(out, row.percent, 5);
            out += ' ';
            append_fixed(out, row.fraction, 4, 8);
            out += ' ';
            append_fixed(out, shown_water_cm(row.deficit_cm), water_decimals, 7);
            out += "  ";
            out += band_name(row.band);
            if (row.reading) out += "  reading";
            out += '\n';
        } else {
            // The dashes end where the numbers would: 6, 9 and 8 characters for the " %5s", " %8s"
            // and " %7s" columns, then two spaces and the state.
            out += "     -        -       -  -\n";
        }
    }
    out += trigger_text(run.outlook.trigger);
    const Outlook& o = run.outlook;
    out += '\n';
    out += outlook_sentence(o);
    out += '\n';
    out += season_so_far_text(o);
    out += '\n';
    write_table_plan(out, o.season_plan);
}

// --- CSV ---

std::string csv_header() {
    // Names the 16 columns in the order write_csv fills them. It has no line end, because
    // begin_output may still add the reading column after it.
    return "file,date,yyddd,kind," + unit_name("rain", Quantity::WATER) + "," +
           unit_name("tmin", Quantity::TEMPERATURE) + "," +
           unit_name("tmax", Quantity::TEMPERATURE) + "," + unit_name("irr", Quantity::WATER) +
           ",cover,solar_mj,soil_water_pct,fraction,state,trigger_pct,due," +
           unit_name("deficit", Quantity::WATER);
}

// The last column, in a run of seasons with readings only: the rows of other
// runs stay as they always were.
constexpr char CSV_READING_COLUMN[] = ",reading";

// Quotes a text only when it holds a comma, a quote or a line break, and doubles the quotes
// inside. So north, lower becomes "north, lower" and 6" pipe becomes "6"" pipe", while a plain
// name stays bare.
void csv_text(std::string& out, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// ",value", or an empty field when the value is not finite.
void csv_number(std::string& out, Number format, double value) {
    // The comma is written whether or not a value follows, so a missing number leaves its field
    // empty and the later columns stay in place.
    out += ',';
    if (std::isfinite(value)) append_number(out, format, value);
}

// `reading_column` must be the value given to begin_output, or the rows would have one field more
// or fewer than the header.
void write_csv(std::string& out, const SeasonRun& run, bool reading_column) {
    // The fields every row of the season repeats.
    std::string file, trigger = ",";
    // The path is quoted once here and copied into each row, rather than scanned again for every
    // day.
    csv_text(file, run.path);
    // `trigger` already starts with its comma, so the loop can append it straight after the state,
    // whether or not that field is empty.
    append_general(trigger, trigger_percent(run), 4);
    const Number water = shown_format(Quantity::WATER), temp = shown_format(Quantity::TEMPERATURE);
    // The deficit gets one decimal more than rain and irrigation do.
    const Number deficit = shown_format(Quantity::WATER, 1);
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        const DayRow& row = run.rows[i];
        out += file;
        out += ',';
        append_date(out, row.date);
        out += ',';
        append_int(out, row.date);
        out += ',';
        out += kind_name(row);
        csv_number(out, water, shown_value(Quantity::WATER, row.rain));
        csv_number(out, temp, day_temperature(run, row, row.tmin));
        csv_number(out, temp, day_temperature(run, row, row.tmax));
        csv_number(out, water, shown_value(Quantity::WATER, row.irr));
        out += ',';
        out += row.cover;
        // The day's own solar value, so that an import of the rows gives the season back.
        csv_number(out, F2, row.user_solar > MISSING ? row.user_solar : std::nan(""));
        if (row.has_water) {
            out += ',';
            append_int(out, row.percent);
            out += ',';
            append_general(out, row.fraction, 9);
            out += ',';
            out += band_name(row.band);
        } else {
            // Three commas for three empty fields: percentage, fraction and state. The deficit is
            // also empty on such a day, but it stands after `due` and is handled there.
            out += ",,,";
        }
        out += trigger;
        // due_row is an index into rows and is negative when no day is due. Comparing as int keeps
        // the -1 from turning into a huge unsigned number; with no due day each row gets 0.
        out += static_cast<int>(i) == run.due_row ? ",1" : ",0";
        if (row.has_water)
            csv_number(out, deficit, shown_water_cm(row.deficit_cm));
        else
            out += ',';
        if (reading_column) out += row.reading ? ",1" : ",0";
        out += '\n';
    }
}

// --- JSON ---

// A JSON string, always valid UTF-8: a byte that is no part of a well-formed
// UTF-8 sequence (a name in an older system's single-byte code page) is
// written as U+FFFD (as as_utf8 shows it); json_name keeps such a text's
// exact bytes beside it.
void json_string(std::string& out, const std::string& text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        // The length in bytes of the well-formed sequence starting at i, or 0 if there is none.
        // The loop depends on it to step over whole characters.
        const std::size_t n = utf8_sequence(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        // JSON requires a backslash before these two. The bytes of a multi-byte sequence are all
        // 0x80 or above, so this test and the control test below can match only single-byte
        // characters.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            // Copies all n bytes together, so a multi-byte character is not split.
            out.append(text, i, n);
        }
        i += n;
    }
    out += '"';
}

// "key": the name as a string, and for a name that is not UTF-8 also
// "key_hex": its bytes, two lower-case hex digits each, so it is given back
// exactly and never taken for a UTF-8 name it resembles.
void json_name(std::string& out, const char* key, const std::string& name) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    out += key;
    out += "\": ";
    json_string(out, name);
    // A valid name is already exact in the string above, so the hex key appears only when bytes
    // were replaced. A reader can take its presence as the sign that the string is not exact.
    if (is_utf8(name)) return;
    out += ", \"";
    out += key;
    out += "_hex\": \"";
    // For a site of "caf" and the byte E9 this adds "site_hex": "636166e9". The loop variable must
    // be unsigned: a negative char would give an index outside HEX.
    for (unsigned char c : name) {
        out += HEX[c >> 4];
        out += HEX[c & 0xF];
    }
    out += '"';
}

// "key": value, with null for a value that is not finite.
void json_number(std::string& out, const char* key, Number format, double value) {
    // JSON has no way to write nan or infinity, hence the null. Callers rely on this by passing
    // NAN for a value that does not apply. The key is copied without escaping here and in the
    // helpers below, so it must be plain text.
    out += '"';
    out += key;
    out += "\": ";
    if (std::isfinite(value))
        append_number(out, format, value);
    else
        out += "null";
}

// "key": value, whatever it is, as printf writes it.
void json_raw(std::string& out, const char* key, Number format, double value) {
    // Has no null to fall back on, so the caller must pass a finite value; anything that may be
    // missing belongs in json_number.
    out += '"';
    out += key;
    out += "\": ";
    append_number(out, format, value);
}

// "key": whole number.
void json_int(std::string& out, const char* key, long long value) {
    out += '"';
    out += key;
    out += "\": ";
    append_int(out, value);
}

// Writes one day. The keys are the same whether or not the day has soil water, so a reader finds
// nulls rather than gaps; only the display's units change which keys appear.
void write_json_row(std::string& out, const SeasonRun& run, const DayRow& row) {
    out += "{\"date\": \"";
    append_date(out, row.date);
    out += "\", ";
    json_int(out, "yyddd", row.date);
    out += ", \"kind\": \"";
    out += kind_name(row);
    out += "\", ";
    const Number water = shown_format(Quantity::WATER);
    json_number(out, unit_name("rain", Quantity::WATER).c_str(), water,
                shown_value(Quantity::WATER, row.rain));
    out += ", ";
    // In metric the day's temperatures are the model's inputs in deg C, below.
    if (display_units() == Units::US) {
        // In metric these would be named tmin_c and tmax_c and clash with the model inputs written
        // under those names at the end of the object.
        json_number(out, "tmin_f", F0, shown_temp(row, row.tmin, run.temp_offset));
        out += ", ";
        json_number(out, "tmax_f", F0, shown_temp(row, row.tmax, run.temp_offset));
        out += ", ";
    }
    json_number(out, unit_name("irr", Quantity::WATER).c_str(), water,
                shown_value(Quantity::WATER, row.irr));
    out += ", \"cover\": ";
    // Passing the cover through json_string as a one-character text gets it quoted and, if need
    // be, escaped.
    json_string(out, std::string(1, row.cover));
    if (row.has_water) {
        out += ", ";
        json_int(out, "soil_water_pct", row.percent);
        out += ", ";
        json_raw(out, "fraction", G9, row.fraction);
        out += ", \"state\": \"";
        out += band_name(row.band);
        out += "\", ";
        // Two decimals more than the screens show, against one more in the CSV.
        json_raw(out, unit_name("deficit", Quantity::WATER).c_str(),
                 shown_format(Quantity::WATER, 2), shown_water_cm(row.deficit_cm));
    } else {
        out += ", \"soil_water_pct\": null, \"fraction\": null, \"state\": null, \"";
        out += unit_name("deficit", Quantity::WATER);
        out += "\": null";
    }
    out += ", ";
    // The model inputs keep their own units and nine digits in both unit systems, so these four
    // keys do not depend on the display.
    json_number(out, "tmin_c", G9, row.inputs.TMIN);
    out += ", ";
    json_number(out, "tmax_c", G9, row.inputs.TMAX);
    out += ", ";
    json_number(out, "water_cm", G9, row.inputs.WINP);
    out += ", ";
    json_number(out, "srad_mj", G9, row.inputs.SRAD);
    out += row.reading ? ", \"reading\": true}" : ", \"reading\": false}";
}

// "key": "YYYY-MM-DD", or null for no date.
void json_date(std::string& out, const char* key, int32_t yyddd) {
    out += '"';
    out += key;
    out += "\": ";
    // Zero stands for "no date" in the outlook's date fields. The same test decides elsewhere
    // whether a refill, a reading or a forecast exists.
    if (yyddd) {
        out += '"';
        append_date(out, yyddd);
        out += '"';
    } else {
        out += "null";
    }
}

// "temp_offset_f": the predicted temperature offset, deg F (deg C in metric).
void json_temp_offset(std::string& out, float offset_f) {
    // A change of temperature is a quantity of its own, because only the scale applies to it: 9
    // deg F of offset is 5 deg C, without the 32 degrees taken off a temperature.
    json_raw(out, unit_name("temp_offset", Quantity::TEMP_CHANGE).c_str(), F1,
             shown_value(Quantity::TEMP_CHANGE, offset_f));
}

// The due day under one of the nine settings, with its name.
void json_setting_due(std::string& out, const Outlook& o, int k) {
    // k indexes PREDICTION_SETTINGS and scenario_due alike, so both must keep the same order. A
    // setting under which nothing falls due has the date 0, which json_date writes as null.
    out += "{\"setting\": ";
    json_string(out, setting_name(PREDICTION_SETTINGS[k]));
    out += ", \"cover\": \"";
    out += PREDICTION_SETTINGS[k].cover;
    out += "\", ";
    json_temp_offset(out, PREDICTION_SETTINGS[k].temp_offset);
    out += ", ";
    json_date(out, "due", o.scenario_due[k]);
    out += '}';
}

// The field's name, the system's application of the refill (null when
// nothing is due), the last reading and the readings not applied.
void write_json_field(std::string& out, const Outlook& o) {
    // An empty text means the value was not given, and null tells that apart from a real name.
    const auto text_or_null = [&out](const char* key, const std::string& text) {
        out += '"';
        out += key;
        out += "\": ";
        if (text.empty())
            out += "null";
        else
            json_string(out, text);
    };
    out += '{';
    text_or_null("name", o.field);
    out += ", ";
    text_or_null("crop", o.crop);
    out += ", ";
    json_date(out, "last_irrigation", o.last_irrigation);
    out += ", \"application\": ";
    // The application describes the refill, so its numbers are used only when there is a refill
    // day.
    if (o.refill_day) {
        const Application& a = o.application;
        out += '{';
        json_raw(out, "efficiency_pct", G4, a.efficiency);
        out += ", ";
        // Gross and per-pass amounts are given in inches and mm whatever the display shows, so
        // these keys stay the same in both unit systems.
        json_raw(out, "gross_in", F4, a.gross_in);
        out += ", ";
        json_raw(out, "gross_mm", F2, in_to_mm(a.gross_in));
        out += ", ";
        // NAN is how a missing value is handed on: json_number turns it into null. The run time
        // and the volumes each have a flag of their own, so one may be null while the other is
        // not.
        json_number(out, "run_time_h", F2, a.has_run_time ? a.hours : NAN);
        out += ", ";
        json_int(out, "passes", a.passes);
        out += ", ";
        json_raw(out, "pass_in", F4, a.pass_in);
        out += ", ";
        json_raw(out, "pass_mm", F2, in_to_mm(a.pass_in));
        out += ", ";
        json_number(out, "volume_acre_in", F2, a.has_volume ? a.acre_inches : NAN);
        out += ", ";
        json_number(out, "volume_m3", F1, a.has_volume ? a.cubic_metres : NAN);
        out += '}';
    } else {
        out += "null";
    }
    out += ", ";
    json_date(out, "last_reading", o.last_reading);
    out += ", ";
    // -1 covers two cases, no reading at all and a reading whose fraction is not a usable number.
    // In the second case the date above is still written beside a null percentage.
    const int read_pct = o.last_reading ? shown_percent(o.last_reading_fraction) : -1;
    if (read_pct >= 0)
        json_int(out, "last_reading_pct", read_pct);
    else
        out += "\"last_reading_pct\": null";
    out += ", \"unused_readings\": [";
    for (std::size_t i = 0; i < o.unused_readings.size(); ++i) {
        if (i) out += ", ";
        json_string(out, o.unused_readings[i]);
    }
    out += "]}";
}

// "key": [the names of the settings sharing setting k's due day].
void json_tied(std::string& out, const char* key, const Outlook& o, int k) {
    out += '"';
    out += key;
    out += "\": [";
    const char* separator = "";
    // The separator is empty for the first name and a comma after that, so an empty list gives []
    // with nothing stray in it.
    for (int j : tied_settings(o, k)) {
        out += separator;
        json_string(out, setting_name(PREDICTION_SETTINGS[j]));
        separator = ", ";
    }
    out += ']';
}

// "key": days, or null when not known.
void json_days(std::string& out, const char* key, int days) {
    // A negative count means not known; 0 is a real answer and is written as a number.
    if (days >= 0) {
        json_int(out, key, days);
    } else {
        out += '"';
        out += key;
        out += "\": null";
    }
}

// An amount as the JSON gives it: "KEY_cm", "KEY_in" and "KEY_mm".
void json_amount(std::string& out, const std::string& key, double cm) {
    // Converts from cm each time, so no unit carries another's rounding: 2.54 cm gives 2.5400,
    // 1.0000 and 25.40.
    json_raw(out, (key + "_cm").c_str(), F4, cm);
    out += ", ";
    json_raw(out, (key + "_in").c_str(), F4, cm_to_in(cm));
    out += ", ";
    json_raw(out, (key + "_mm").c_str(), F2, cm_to_mm(cm));
}

// {"date": DATE, "NAME_in": inches} (its unit the display's), after ", " when `more`.
void json_day_water(std::string& out, bool more, int32_t date, const char* name, double inches) {
    // `more` is true for each entry after the first, which puts the comma between entries.
    out += more ? ", {" : "{";
    json_date(out, "date", date);
    out += ", ";
    json_raw(out, unit_name(name, Quantity::WATER).c_str(), shown_format(Quantity::WATER),
             shown_value(Quantity::WATER, inches));
    out += '}';
}

// The days ahead of the outlook, as keys of their own only when they were
// given, so a run without them writes what it always has.
void write_json_days_ahead(std::string& out, const Outlook& o) {
    // Each part added here begins with a comma, so it can follow only a member already written in
    // an object that is still open. write_json_outlook calls this just before its closing brace.
    if (o.forecast_last) {
        out += ",\n    \"forecast\": {";
        json_date(out, "last", o.forecast_last);
        out += ", \"rain\": [";
        for (std::size_t i = 0; i < o.forecast_rain.size(); ++i)
            json_day_water(out, i > 0, o.forecast_rain[i].date, "rain", o.forecast_rain[i].inches);
        out += "]}";
    }
    // The status and due day without the plan are written only beside a plan, as there is
    // otherwise nothing to compare them with.
    if (!o.plan.empty()) {
        out += ",\n    \"plan\": [";
        for (std::size_t i = 0; i < o.plan.size(); ++i)
            json_day_water(out, i > 0, o.plan[i].date, "irr", o.plan[i].inches);
        out += "], \"without_plan\": {\"status\": \"";
        out += status_name(o.unplanned_status);
        out += "\", ";
        json_date(out, "due", o.unplanned_due);
        out += '}';
    }
    const SeasonPlan& p = o.season_plan;
    // Without a season plan the key is left out altogether, whereas "range" inside it is always
    // present and may be null.
    if (!p.run) return;
    out += ",\n    \"season_plan\": {";
    json_date(out, "until", p.until);
    out += ", ";
    json_int(out, "count", static_cast<long long>(p.irrigations.size()));
    out += ", ";
    json_amount(out, "total", p.total_cm);
    out += ", \"irrigations\": [";
    for (std::size_t i = 0; i < p.irrigations.size(); ++i) {
        out += i ? ", {" : "{";
        json_date(out, "date", p.irrigations[i].date);
        out += ", ";
        json_amount(out, "amount", p.irrigations[i].cm);
        out += '}';
    }
    out += "], \"text\": ";
    json_string(out, season_plan_text(p));
    if (p.scenarios) {
        out += ", \"range\": {";
        json_int(out, "fewest", p.fewest);
        out += ", ";
        json_int(out, "most", p.most);
        out += ", ";
        json_amount(out, "least", p.least_cm);
        out += ", ";
        // This writes most_cm, most_in and most_mm, so it does not clash with the plain "most"
        // above, which is a count of irrigations.
        json_amount(out, "most", p.most_cm);
        out += '}';
    } else {
        out += ", \"range\": null";
    }
    out += '}';
}

// Writes the outlook object shared by both JSON documents. A value that does not apply becomes
// null and its key stays; only the days ahead, added at the end, come and go as keys.
void write_json_outlook(std::string& out, const Outlook& o) {
    const bool runs = o.status != OutlookStatus::CANNOT_RUN;
    out += "{\"status\": \"";
    out += status_name(o.status);
    out += "\", \"text\": ";
    json_string(out, outlook_sentence(o));
    out += ", \"reason\": ";
    if (runs)
        out += "null";
    else
        json_string(out, o.reason);
    out += ", ";
    json_date(out, "due", o.refill_day);
    out += ", ";
    // 0 days is a real answer, so the due date and not the number decides whether it is written.
    if (o.refill_day)
        json_int(out, "days_until_due", o.days_until);
    else
        out += "\"days_until_due\": null";
    out += ", ";
    json_date(out, "overdue_since", o.since);
    out += ", ";
    json_date(out, "last_observed", o.last_observed);
    out += ", ";
    json_days(out, "days_without_data", o.days_without_data);
    out += status_rests_on_predicted(o) ? ", \"rests_on_predicted\": true"
                                        : ", \"rests_on_predicted\": false";
    out += ", ";
    json_number(out, "today_fraction", G9, o.has_today_water ? o.today_fraction : NAN);
    out += ",\n    ";
    // The refill values hold only when a refill day is set; otherwise all four go out as null
    // instead of whatever the fields contain.
    json_number(out, "refill_fraction", G9, o.refill_day ? o.refill_fraction : NAN);
    out += ", ";
    json_number(out, "refill_cm", F4, o.refill_day ? o.refill_cm : NAN);
    out += ", ";
    json_number(out, "refill_in", F4, o.refill_day ? cm_to_in(o.refill_cm) : NAN);
    out += ", ";
    json_number(out, "refill_mm", F2, o.refill_day ? cm_to_mm(o.refill_cm) : NAN);
    out += ",\n    \"management_depth\": {";
    const ManagementDepth& m = o.management;
    // When the model cannot run, the depths and available water become null. model_layers is the
    // exception and is written as it stands.
    json_number(out, "depth_cm", G9, runs ? m.depth_cm : NAN);
    out += ", ";
    json_number(out, "depth_in", F4, runs ? cm_to_in(m.depth_cm) : NAN);
    out += ", ";
    json_int(out, "model_layers", m.layers);
    out += ", ";
    json_number(out, "layers_bottom_cm", G9, runs ? m.layers_cm : NAN);
    out += ", ";
    json_number(out, "layers_bottom_in", F4, runs ? cm_to_in(m.layers_cm) : NAN);
    out += ", ";
    json_number(out, "available_cm", F4, runs ? m.available_cm : NAN);
    out += ", ";
    json_number(out, "available_in", F4, runs ? cm_to_in(m.available_cm) : NAN);
    out += ", ";
    json_number(out, "available_mm", F2, runs ? cm_to_mm(m.available_cm) : NAN);
    out += "},\n    \"scenarios\": ";
    // `earliest` and `latest` are indices into the settings, not dates, and are used only when the
    // scenarios were worked out.
    if (o.scenarios) {
        out += '[';
        for (int k = 0; k < SETTING_COUNT; ++k) {
            if (k) out += ", ";
            json_setting_due(out, o, k);
        }
        out += "], \"earliest\": ";
        json_setting_due(out, o, o.earliest);
        out += ", \"latest\": ";
        json_setting_due(out, o, o.latest);
        out += ", ";
        json_tied(out, "earliest_tied", o, o.earliest);
        out += ", ";
        json_tied(out, "latest_tied", o, o.latest);
        out += o.all_agree ? ", \"all_agree\": true" : ", \"all_agree\": false";
    } else {
        // Writes the same six keys as the branch above, the first having been opened before the
        // test. A key added there needs its null here.
        out += "null, \"earliest\": null, \"latest\": null, \"earliest_tied\": null, "
               "\"latest_tied\": null, \"all_agree\": null";
    }
    out += ",\n    \"field\": ";
    write_json_field(out, o);
    out += ",\n    \"season_so_far\": {";
    json_int(out, "observed_days", o.observed_days);
    out += ", ";
    json_raw(out, unit_name("rain", Quantity::WATER).c_str(), shown_format(Quantity::WATER),
             shown_value(Quantity::WATER, o.rain_in));
    out += ", ";
    json_raw(out, unit_name("irrigation", Quantity::WATER).c_str(), shown_format(Quantity::WATER),
             shown_value(Quantity::WATER, o.irrigation_in));
    out += ", ";
    json_int(out, "days_below_trigger", o.days_below);
    out += ", ";
    json_int(out, "days_below_observed", o.below_observed);
    out += ", ";
    json_int(out, "days_below_predicted", o.below_predicted);
    out += '}';
    // Has to come after the last fixed member and before the brace, because what it adds starts
    // with a comma.
    write_json_days_ahead(out, o);
    out += '}';
}

// A season's object up to its planting date, in both JSON documents.
void json_season_start(std::string& out, const SeasonRun& run, int index) {
    // Leaves the object open: the caller goes on with ", " and writes the closing brace. The comma
    // before every season but the first is what separates the entries of the array opened by
    // begin_output.
    out += index > 0 ? ",\n  {" : "\n  {";
    json_name(out, "file", run.path);
    out += ", ";
    json_name(out, "site", run.site);
    out += ", ";
    json_name(out, "soil", run.soil);
    out += ", \"planting\": \"";
    append_date(out, run.planting);
    out += '"';
}

// Writes a season in full: the common start, the settings for predicted days, the rows, the
// outlook and a short summary of trigger and due day.
void write_json(std::string& out, const SeasonRun& run, int index) {
    json_season_start(out, run, index);
    out += ", ";
    json_int(out, "planting_yyddd", run.planting);
    out += ", \"today\": \"";
    append_date(out, run.today);
    out += "\", ";
    json_int(out, "today_yyddd", run.today);
    out += ", \"predicted_cover\": \"";
    out += run.cover;
    out += "\", ";
    json_temp_offset(out, run.temp_offset);
    out += ",\n   \"rows\": [";
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        out += i > 0 ? ",\n    " : "\n    ";
        write_json_row(out, run, run.rows[i]);
    }
    out += "],\n   \"outlook\": ";
    write_json_outlook(out, run.outlook);
    out += ",\n   \"summary\": {";
    json_number(out, "trigger", G9, run.outlook.trigger);
    out += ", ";
    json_number(out, "trigger_pct", G4, trigger_percent(run));
    // A negative due_row means that no row is due, so the test must come before the index is used.
    if (run.due_row >= 0) {
        const DayRow& due = run.rows[static_cast<std::size_t>(run.due_row)];
        out += ", \"due\": \"";
        append_date(out, due.date);
        out += "\", ";
        json_int(out, "due_yyddd", due.date);
    } else {
        out += ", \"due\": null, \"due_yyddd\": null";
    }
    out += ", \"text\": ";
    json_string(out, outlook_sentence(run.outlook));
    out += "}}";
}

// --- one line per season ---

constexpr char SUMMARY_CSV_HEADER[] = "file,site,soil,planting,soil_water_pct,status,due,"
                                      "days_until_due,refill_in,refill_mm,earliest_due,"
                                      "earliest_setting,latest_due,latest_setting,reason,"
                                      "last_observed,days_without_data,days_below_observed,"
                                      "days_below_predicted,depth_in,counted_to_in,gross_in,"
                                      "run_time_h,passes,pass_in,volume_acre_in,volume_m3,"
                                      "last_reading,last_reading_pct,overdue_since,stale,field\n";
// Metric: the refill in mm first, depths in cm.
constexpr char SUMMARY_CSV_HEADER_METRIC[] = "file,site,soil,planting,soil_water_pct,status,due,"
                                             "days_until_due,refill_mm,refill_in,earliest_due,"
                                             "earliest_setting,latest_due,latest_setting,reason,"
                                             "last_observed,days_without_data,"
                                             "days_below_observed,days_below_predicted,depth_cm,"
                                             "counted_to_cm,gross_mm,run_time_h,passes,pass_mm,"
                                             "volume_acre_in,volume_m3,last_reading,"
                                             "last_reading_pct,overdue_since,stale,field\n";
// The summary table's columns (the line ends after the season plan's, when asked for).
constexpr char SUMMARY_TABLE_LINE[] = "%-24s %-16s %-16s %-10s %-10s %5s %-11s %-10s %5s %6s %-10s "
                                      "%-10s %-10s %-10s %5s %5s %7s %6s %5s %6s %-10s %s";
// Starts with a comma and has no line end, since begin_output puts it in just before the newline
// of the summary header. The order of the two amounts must match summary_plan.
constexpr char SUMMARY_CSV_PLAN[] = ",plan_count,plan_in,plan_mm";
constexpr char SUMMARY_CSV_PLAN_METRIC[] = ",plan_count,plan_mm,plan_in";

// Today's soil water as a whole percentage, or -1 when today has none.
int today_percent(const Outlook& o) {
    // Callers read the -1 as "no value", whether today has no soil water or its fraction could not
    // be shown.
    return o.has_today_water ? shown_percent(o.today_fraction) : -1;
}

std::string date_or(int32_t yyddd, const char* none) {
    return yyddd ? iso_date(yyddd) : std::string(none);
}

// The plan's count and total at the end of a summary line: " %4s %7s" in
// the table, ",count,in,mm" in CSV; empty fields when it was not run.
void summary_plan(std::string& out, const SeasonRun& run, bool csv) {
    // Two different tests: run.season_plan says whether the columns exist and must agree with the
    // flag given to begin_output, while p.run says whether this season has numbers for them.
    if (!run.season_plan) return;
    const SeasonPlan& p = run.outlook.season_plan;
    const std::string count = p.run ? std::to_string(p.irrigations.size()) : (csv ? "" : "-");
    std::string total = csv ? "" : "-";
    if (p.run) {
        total.clear();
        append_fixed(total, shown_water_cm(p.total_cm), shown_decimals(Quantity::WATER));
    }
    if (csv) {
        // Both units, the display's first, as the refill.
        const bool metric = display_units() == Units::METRIC;
        // One irrigation of 2.54 cm adds ",1,25.4,1.000" in metric and ",1,1.000,25.4" in US
        // units. mm gets one decimal and inches three in either order. Without a run all three
        // fields are empty but their commas remain.
        out += ',' + count + ',';
        if (p.run)
            append_fixed(out, metric ? cm_to_mm(p.total_cm) : cm_to_in(p.total_cm), metric ? 1 : 3);
        out += ',';
        if (p.run)
            append_fixed(out, metric ? cm_to_in(p.total_cm) : cm_to_mm(p.total_cm), metric ? 3 : 1);
        return;
    }
    out += ' ';
    // 4 and 7 are the widths begin_output gives the two plan headings.
    append_padded(out, count.c_str(), 4);
    out += ' ';
    append_padded(out, total.c_str(), 7);
}

// Prepares each cell as text first, because a cell may hold a dash instead of a number and the
// shared line format takes only strings.
void write_summary_table(std::string& out, const SeasonRun& run) {
    const Outlook& o = run.outlook;
    const int pct = today_percent(o);
    std::string refill = "-";
    if (o.refill_day) {
        refill.clear();
        append_fixed(refill, shown_water_cm(o.refill_cm), shown_decimals(Quantity::WATER));
    }
    const Application& a = o.application;
    const std::string gross =
        o.refill_day ? format_text("%.*f", shown_decimals(Quantity::WATER),
                            shown_value(Quantity::WATER, a.gross_in))
              : "-";
    const std::string hours = o.refill_day && a.has_run_time ? format_text("%.1f", a.hours) : "-";
    const std::string passes = o.refill_day ? std::to_string(a.passes) : "-";
    const bool runs = o.status != OutlookStatus::CANNOT_RUN;
    // Both depths are in cm and mean something only if the model ran, so they share this
    // conversion and its dash.
    const auto depth_of = [runs](double cm) {
        return runs ? format_text("%.1f", shown_value(Quantity::DEPTH, cm)) : std::string("-");
    };
    const std::string depth = depth_of(o.management.depth_cm);
    const std::string counted = depth_of(o.management.layers_cm);
    const std::string flag = weather_flag(o);
    // The heading uses this same format, so the 22 arguments must stay in its order. The temporary
    // strings behind the c_str() calls live until the whole statement ends, so the pointers are
    // valid while the line is formatted. Under earliest and latest, "-" means that no scenarios
    // were run and "none" that the setting has no due day.
    out += format_text(
        SUMMARY_TABLE_LINE, as_utf8(run.path).c_str(),
        run.field.empty() ? "-" : as_utf8(run.field).c_str(), as_utf8(run.site).c_str(),
        as_utf8(run.soil).c_str(), iso_date(run.planting).c_str(),
        pct >= 0 ? std::to_string(pct).c_str() : "-", status_name(o.status),
        date_or(o.refill_day, "-").c_str(),
        o.refill_day ? std::to_string(o.days_until).c_str() : "-", refill.c_str(),
        date_or(o.since, "-").c_str(),
        o.scenarios ? date_or(o.scenario_due[o.earliest], "none").c_str() : "-",
        o.scenarios ? date_or(o.scenario_due[o.latest], "none").c_str() : "-",
        date_or(o.last_observed, "none").c_str(),
        o.days_without_data >= 0 ? std::to_string(o.days_without_data).c_str() : "-",
        depth.c_str(), counted.c_str(), gross.c_str(), hours.c_str(), passes.c_str(),
        date_or(o.last_reading, "-").c_str(), flag.empty() ? "-" : flag.c_str());
    // Follows the last column directly, as the headings do, and adds nothing if no plan was asked
    // for.
    summary_plan(out, run, false);
    out += '\n';
}

// The system's application of the refill and the last reading, each field
// empty when there is none.
void write_summary_field_csv(std::string& out, const Outlook& o) {
    // Starts with a comma, since write_summary_csv leaves the field before it unfinished, and ends
    // without one after the reading's percentage.
    const Application& a = o.application;
    const Number water = shown_format(Quantity::WATER, 1);
    if (o.refill_day) {
        csv_number(out, water, shown_value(Quantity::WATER, a.gross_in));
        csv_number(out, F2, a.has_run_time ? a.hours : NAN);
        out += ',';
        append_int(out, a.passes);
        csv_number(out, water, shown_value(Quantity::WATER, a.pass_in));
        csv_number(out, F2, a.has_volume ? a.acre_inches : NAN);
        csv_number(out, F1, a.has_volume ? a.cubic_metres : NAN);
    } else {
        // Six commas for the six fields above: gross, run time, passes, water per pass and the two
        // volumes.
        out += ",,,,,,";
    }
    out += ',';
    out += date_or(o.last_reading, "");
    out += ',';
    const int read_pct = o.last_reading ? shown_percent(o.last_reading_fraction) : -1;
    if (read_pct >= 0) append_int(out, read_pct);
}

// Fills the columns in the order of the summary headers. Take care with the commas: some blocks
// end with one and others leave it to the next block, so each branch must write as many as its
// alternative.
void write_summary_csv(std::string& out, const SeasonRun& run) {
    const Outlook& o = run.outlook;
    const int pct = today_percent(o);
    // Names go through as_utf8 before quoting here, while the daily CSV copies the bytes of the
    // path as they are.
    csv_text(out, as_utf8(run.path));
    out += ',';
    csv_text(out, as_utf8(run.site));
    out += ',';
    csv_text(out, as_utf8(run.soil));
    out += ',';
    append_date(out, run.planting);
    out += ',';
    if (pct >= 0) append_int(out, pct);
    out += ',';
    out += status_name(o.status);
    out += ',';
    out += date_or(o.refill_day, "");
    out += ',';
    if (o.refill_day) {
        append_int(out, o.days_until);
        out += ',';
        // Both units are always written, the display's first, just as the two summary headers name
        // them.
        if (display_units() == Units::METRIC) {
            append_fixed(out, cm_to_mm(o.refill_cm), 1);
            out += ',';
            append_fixed(out, cm_to_in(o.refill_cm), 3);
        } else {
            append_fixed(out, cm_to_in(o.refill_cm), 3);
            out += ',';
            append_fixed(out, cm_to_mm(o.refill_cm), 1);
        }
    } else {
        // Two commas leave the days and the first amount empty. The comma after the second amount
        // comes from the scenario block, as it does when there is a refill.
        out += ',';
        out += ',';
    }
    if (o.scenarios) {
        out += ',';
        out += date_or(o.scenario_due[o.earliest], "");
        out += ',';
        // Settings that share a due day are joined in one text, and csv_text keeps it a single
        // field even if it holds commas.
        csv_text(out, tied_names(o, o.earliest));
        out += ',';
        out += date_or(o.scenario_due[o.latest], "");
        out += ',';
        csv_text(out, tied_names(o, o.latest));
        out += ',';
    } else {
        // The first comma ends the refill amounts and the other four pass over the two dates and
        // two names, which leaves the line ready for the reason.
        out += ",,,,,";
    }
    csv_text(out, o.reason);
    out += ',';
    out += date_or(o.last_observed, "");
    out += ',';
    if (o.days_without_data >= 0) append_int(out, o.days_without_data);
    out += ',';
    append_int(out, o.below_observed);
    out += ',';
    append_int(out, o.below_predicted);
    out += ',';
    if (o.status != OutlookStatus::CANNOT_RUN) {
        const int decimals = display_units() == Units::METRIC ? 1 : 3;
        append_fixed(out, shown_value(Quantity::DEPTH, o.management.depth_cm), decimals);
        out += ',';
        append_fixed(out, shown_value(Quantity::DEPTH, o.management.layers_cm), decimals);
    } else {
        // A single comma between two empty depths; the one after the second comes from
        // write_summary_field_csv.
        out += ',';
    }
    write_summary_field_csv(out, o);
    out += ',';
    out += date_or(o.since, "");
    // The flag carries the commas on both sides of it, so the field name can follow directly.
    out += weather_stale(o) ? ",1," : ",0,";
    csv_text(out, as_utf8(run.field));
    summary_plan(out, run, true);
    out += '\n';
}

// The one-line counterpart of write_json: the same start and the same outlook object, but today's
// percentage, the field and the stale flag in place of the rows.
void write_summary_json(std::string& out, const SeasonRun& run, int index) {
    const Outlook& o = run.outlook;
    const int pct = today_percent(o);
    json_season_start(out, run, index);
    out += ", \"today\": \"";
    append_date(out, run.today);
    out += "\", ";
    if (pct >= 0)
        json_int(out, "soil_water_pct", pct);
    else
        out += "\"soil_water_pct\": null";
    out += ", \"field\": ";
    if (run.field.empty())
        out += "null";
    else
        json_string(out, run.field);
    // The weather's age is in the outlook (last_observed, days_without_data).
    out += weather_stale(o) ? ", \"stale\": true" : ", \"stale\": false";
    out += ",\n   \"outlook\": ";
    write_json_outlook(out, o);
    out += '}';
}

} // namespace

// Writes what stands before the first season. `season_plan` matters only for a summary in CSV or
// table form and `reading_column` only for the daily CSV; both must match what the later writers
// are given.
void begin_output(std::FILE* out, OutputFormat format, bool summary, bool season_plan,
                  bool reading_column) {
    const bool metric = display_units() == Units::METRIC;
    if (format == OutputFormat::CSV) {
        std::string header = summary ? (metric ? SUMMARY_CSV_HEADER_METRIC : SUMMARY_CSV_HEADER)
                                     : csv_header() + (reading_column ? CSV_READING_COLUMN : "") +
                                           "\n";
        // size() - 1 is the position of the header's final newline, so the plan columns land at
        // the end of the same line.
        if (summary && season_plan)
            header.insert(header.size() - 1, metric ? SUMMARY_CSV_PLAN_METRIC : SUMMARY_CSV_PLAN);
        std::fputs(header.c_str(), out);
    }
    if (format == OutputFormat::JSON)
        std::fprintf(out, "{\"schema_version\": %d, \"%s\": [", JSON_SCHEMA_VERSION,
                     summary ? "summary" : "seasons");
    if (format == OutputFormat::TABLE && summary) {
        std::fprintf(out, SUMMARY_TABLE_LINE, "file", "field", "site", "soil", "planted", "water",
                     "status", "due", "days", "refill", "overdue", "earliest", "latest", "entered",
                     "since", "depth", "counted", "gross", "hours", "passes", "read", "flags");
        // The second heading carries the unit, plan_in for example, because the summary table has
        // no separate unit line. The widths are those of summary_plan.
        if (season_plan)
            std::fprintf(out, " %4s %7s", "plan", unit_name("plan", Quantity::WATER).c_str());
        std::fputc('\n', out);
    }
}

// `index` only decides what goes between seasons, so the CSV form does not need it.
void write_season(std::FILE* out, OutputFormat format, const SeasonRun& run, int index,
                  bool reading_column) {
    std::string text;
    // 160 bytes a row is only an estimate that saves repeated growth; a longer text still fits,
    // because the string grows as needed.
    text.reserve(run.rows.size() * 160);
    switch (format) {
    case OutputFormat::TABLE:
        write_table(text, run, index);
        break;
    case OutputFormat::CSV:
        write_csv(text, run, reading_column);
        break;
    case OutputFormat::JSON:
        write_json(text, run, index);
        break;
    }
    put(out, text);
}

// Only the JSON form uses `index`, to place its commas; table and CSV lines end themselves.
void write_summary(std::FILE* out, OutputFormat format, const SeasonRun& run, int index) {
    std::string text;
    switch (format) {
    case OutputFormat::TABLE:
        write_summary_table(text, run);
        break;
    case OutputFormat::CSV:
        write_summary_csv(text, run);
        break;
    case OutputFormat::JSON:
        write_summary_json(text, run, index);
        break;
    }
    put(out, text);
}

// Closes the array and the object that begin_output opened. If no season was written, the result
// is still valid JSON with an empty array. CSV and tables need no ending.
void end_output(std::FILE* out, OutputFormat format) {
    if (format == OutputFormat::JSON) std::fputs("\n]}\n", out);
}
