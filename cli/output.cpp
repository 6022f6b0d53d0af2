#include "cli/output.h"

#include <cmath>
#include <string>

#include "season/common.h"
#include "season/messages.h"

namespace {

const char* kind_name(const DayRow& row) {
    return row.observed ? "observed" : "predicted";
}

double trigger_percent(const SeasonRun& run) {
    return static_cast<double>(run.trigger) * 100.0;
}

// --- table ---

// A number, or "-" when it is not finite (a hand-edited file may hold "nan").
void table_number(std::FILE* out, const char* format, int width, float value) {
    if (std::isfinite(value))
        std::fprintf(out, format, value);
    else
        std::fprintf(out, "%*s", width, "-");
}

void write_table(std::FILE* out, const SeasonRun& run, int index) {
    if (index > 0) std::fputc('\n', out);
    std::fprintf(out, "%s: site %s, planted %s, today %s\n", run.path.c_str(), run.site.c_str(),
                 iso_date(run.planting).c_str(), iso_date(run.today).c_str());
    std::fprintf(out, "%-10s  %-9s %5s %5s %5s %5s %5s %5s %8s %7s  %s\n", "date", "kind", "rain",
                 "tmin", "tmax", "irr", "cover", "water", "fraction", "deficit", "state");
    std::fprintf(out, "%-10s  %-9s %5s %5s %5s %5s %5s %5s %8s %7s\n", "", "", "(in)", "(F)", "(F)",
                 "(in)", "", "(%)", "", "(in)");
    for (const DayRow& row : run.rows) {
        std::fprintf(out, "%-10s  %-9s", iso_date(row.date).c_str(), kind_name(row));
        table_number(out, " %5.2f", 6, row.rain);
        table_number(out, " %5.0f", 6, shown_temp(row, row.tmin, run.temp_offset));
        table_number(out, " %5.0f", 6, shown_temp(row, row.tmax, run.temp_offset));
        table_number(out, " %5.2f", 6, row.irr);
        std::fprintf(out, " %5c", row.cover);
        if (row.has_water)
            std::fprintf(out, " %5d %8.4f %7.2f  %s\n", row.percent, row.fraction,
                         cm_to_in(row.deficit_cm), band_name(row.band));
        else
            std::fprintf(out, " %5s %8s %7s  %s\n", "-", "-", "-", "-");
    }
    std::fprintf(out, msg::RUNNER_TRIGGER, trigger_percent(run));
    const Outlook& o = run.outlook;
    std::fprintf(out, "\n%s\n", outlook_sentence(o).c_str());
    std::fprintf(out, "%s\n", season_so_far_text(o).c_str());
}

// --- CSV ---

constexpr char CSV_HEADER[] = "file,date,yyddd,kind,rain_in,tmin_f,tmax_f,irr_in,cover,solar_mj,"
                              "soil_water_pct,fraction,state,trigger_pct,due,deficit_in\n";

void csv_text(std::FILE* out, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        std::fputs(text.c_str(), out);
        return;
    }
    std::fputc('"', out);
    for (char c : text) {
        if (c == '"') std::fputc('"', out);
        std::fputc(c, out);
    }
    std::fputc('"', out);
}

// ",value", or an empty field when the value is not finite.
void csv_number(std::FILE* out, const char* format, double value) {
    std::fputc(',', out);
    if (std::isfinite(value)) std::fprintf(out, format, value);
}

void write_csv(std::FILE* out, const SeasonRun& run) {
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        const DayRow& row = run.rows[i];
        csv_text(out, run.path);
        std::fprintf(out, ",%s,%d,%s", iso_date(row.date).c_str(), row.date, kind_name(row));
        csv_number(out, "%.2f", row.rain);
        csv_number(out, "%.0f", shown_temp(row, row.tmin, run.temp_offset));
        csv_number(out, "%.0f", shown_temp(row, row.tmax, run.temp_offset));
        csv_number(out, "%.2f", row.irr);
        std::fprintf(out, ",%c", row.cover);
        // The day's own solar value, so that an import of the rows gives the season back.
        csv_number(out, "%.2f", row.user_solar > MISSING ? row.user_solar : std::nan(""));
        if (row.has_water)
            std::fprintf(out, ",%d,%.9g,%s", row.percent, row.fraction, band_name(row.band));
        else
            std::fputs(",,,", out);
        std::fprintf(out, ",%.4g,%d", trigger_percent(run),
                     static_cast<int>(i) == run.due_row ? 1 : 0);
        if (row.has_water) csv_number(out, "%.3f", cm_to_in(row.deficit_cm));
        else std::fputc(',', out);
        std::fputc('\n', out);
    }
}

// --- JSON ---

// True when the text is well-formed UTF-8.
bool is_utf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Continuation bytes that the lead byte announces; -1 for a byte no
        // sequence starts with.
        const int more = c < 0x80           ? 0
                         : (c >> 5) == 0x6  ? 1
                         : (c >> 4) == 0xE  ? 2
                         : (c >> 3) == 0x1E ? 3
                                            : -1;
        if (more < 0 || i + more >= text.size()) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// A JSON string. Season files of older systems hold names in a single-byte
// code page; text that is not UTF-8 is taken as Latin-1, so the document
// stays valid.
void json_string(std::FILE* out, const std::string& text) {
    const bool latin1 = !is_utf8(text);
    std::fputc('"', out);
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            std::fprintf(out, "\\%c", c);
        else if (c < 0x20 || (latin1 && c >= 0x80))
            std::fprintf(out, "\\u%04x", c);
        else
            std::fputc(c, out);
    }
    std::fputc('"', out);
}

// "key": value, with null for a value that is not finite.
void json_number(std::FILE* out, const char* key, const char* format, double value) {
    std::fprintf(out, "\"%s\": ", key);
    if (std::isfinite(value))
        std::fprintf(out, format, value);
    else
        std::fputs("null", out);
}

void write_json_row(std::FILE* out, const SeasonRun& run, const DayRow& row) {
    std::fprintf(out, "{\"date\": \"%s\", \"yyddd\": %d, \"kind\": \"%s\", ",
                 iso_date(row.date).c_str(), row.date, kind_name(row));
    json_number(out, "rain_in", "%.2f", row.rain);
    std::fputs(", ", out);
    json_number(out, "tmin_f", "%.0f", shown_temp(row, row.tmin, run.temp_offset));
    std::fputs(", ", out);
    json_number(out, "tmax_f", "%.0f", shown_temp(row, row.tmax, run.temp_offset));
    std::fputs(", ", out);
    json_number(out, "irr_in", "%.2f", row.irr);
    std::fputs(", \"cover\": ", out);
    json_string(out, std::string(1, row.cover));
    if (row.has_water)
        std::fprintf(out,
                     ", \"soil_water_pct\": %d, \"fraction\": %.9g, \"state\": \"%s\", "
                     "\"deficit_in\": %.4f",
                     row.percent, row.fraction, band_name(row.band), cm_to_in(row.deficit_cm));
    else
        std::fputs(", \"soil_water_pct\": null, \"fraction\": null, \"state\": null, "
                   "\"deficit_in\": null",
                   out);
    std::fputs(", ", out);
    json_number(out, "tmin_c", "%.9g", row.inputs.TMIN);
    std::fputs(", ", out);
    json_number(out, "tmax_c", "%.9g", row.inputs.TMAX);
    std::fputs(", ", out);
    json_number(out, "water_cm", "%.9g", row.inputs.WINP);
    std::fputs(", ", out);
    json_number(out, "srad_mj", "%.9g", row.inputs.SRAD);
    std::fputc('}', out);
}

// "key": "YYYY-MM-DD", or null for no date.
void json_date(std::FILE* out, const char* key, int32_t yyddd) {
    if (yyddd)
        std::fprintf(out, "\"%s\": \"%s\"", key, iso_date(yyddd).c_str());
    else
        std::fprintf(out, "\"%s\": null", key);
}

// The due day under one of the nine settings, with its name.
void json_setting_due(std::FILE* out, const Outlook& o, int k) {
    std::fputs("{\"setting\": ", out);
    json_string(out, setting_name(PREDICTION_SETTINGS[k]));
    std::fprintf(out, ", \"cover\": \"%c\", \"temp_offset_f\": %.1f, ", PREDICTION_SETTINGS[k].cover,
                 PREDICTION_SETTINGS[k].temp_offset);
    json_date(out, "due", o.scenario_due[k]);
    std::fputc('}', out);
}

void write_json_outlook(std::FILE* out, const Outlook& o) {
    const bool runs = o.status != OutlookStatus::CANNOT_RUN;
    std::fprintf(out, "{\"status\": \"%s\", \"text\": ", status_name(o.status));
    json_string(out, outlook_sentence(o));
    std::fputs(", \"reason\": ", out);
    if (runs)
        std::fputs("null", out);
    else
        json_string(out, o.reason);
    std::fputs(", ", out);
    json_date(out, "due", o.due);
    std::fputs(", ", out);
    if (o.due)
        std::fprintf(out, "\"days_until_due\": %d", o.days_until);
    else
        std::fputs("\"days_until_due\": null", out);
    std::fputs(", ", out);
    json_date(out, "overdue_since", o.since);
    std::fputs(", ", out);
    json_number(out, "today_fraction", "%.9g", o.has_today_water ? o.today_fraction : NAN);
    std::fputs(",\n    ", out);
    json_number(out, "refill_fraction", "%.9g", o.due ? o.refill_fraction : NAN);
    std::fputs(", ", out);
    json_number(out, "refill_cm", "%.4f", o.due ? o.refill_cm : NAN);
    std::fputs(", ", out);
    json_number(out, "refill_in", "%.4f", o.due ? cm_to_in(o.refill_cm) : NAN);
    std::fputs(", ", out);
    json_number(out, "refill_mm", "%.2f", o.due ? cm_to_mm(o.refill_cm) : NAN);
    std::fputs(",\n    \"management_depth\": {", out);
    const ManagementDepth& m = o.management;
    json_number(out, "depth_cm", "%.9g", runs ? m.depth_cm : NAN);
    std::fputs(", ", out);
    json_number(out, "depth_in", "%.4f", runs ? cm_to_in(m.depth_cm) : NAN);
    std::fprintf(out, ", \"model_layers\": %d, ", m.layers);
    json_number(out, "layers_bottom_cm", "%.9g", runs ? m.layers_cm : NAN);
    std::fputs(", ", out);
    json_number(out, "available_cm", "%.4f", runs ? m.available_cm : NAN);
    std::fputs(", ", out);
    json_number(out, "available_in", "%.4f", runs ? cm_to_in(m.available_cm) : NAN);
    std::fputs(", ", out);
    json_number(out, "available_mm", "%.2f", runs ? cm_to_mm(m.available_cm) : NAN);
    std::fputs("},\n    \"scenarios\": ", out);
    if (o.scenarios) {
        std::fputc('[', out);
        for (int k = 0; k < SETTING_COUNT; ++k) {
            if (k) std::fputs(", ", out);
            json_setting_due(out, o, k);
        }
        std::fputs("], \"earliest\": ", out);
        json_setting_due(out, o, o.earliest);
        std::fputs(", \"latest\": ", out);
        json_setting_due(out, o, o.latest);
        std::fprintf(out, ", \"all_agree\": %s", o.all_agree ? "true" : "false");
    } else {
        std::fputs("null, \"earliest\": null, \"latest\": null, \"all_agree\": null", out);
    }
    std::fprintf(out,
                 ",\n    \"season_so_far\": {\"observed_days\": %d, \"rain_in\": %.2f, "
                 "\"irrigation_in\": %.2f, \"days_below_trigger\": %d}}",
                 o.observed_days, o.rain_in, o.irrigation_in, o.days_below);
}

void write_json(std::FILE* out, const SeasonRun& run, int index) {
    std::fputs(index > 0 ? ",\n  {\"file\": " : "\n  {\"file\": ", out);
    json_string(out, run.path);
    std::fputs(", \"site\": ", out);
    json_string(out, run.site);
    std::fputs(", \"soil\": ", out);
    json_string(out, run.soil);
    std::fprintf(out,
                 ", \"planting\": \"%s\", \"planting_yyddd\": %d, \"today\": \"%s\", "
                 "\"today_yyddd\": %d, \"predicted_cover\": \"%c\", \"temp_offset_f\": %.1f,\n"
                 "   \"rows\": [",
                 iso_date(run.planting).c_str(), run.planting, iso_date(run.today).c_str(),
                 run.today, run.cover, run.temp_offset);
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        std::fputs(i > 0 ? ",\n    " : "\n    ", out);
        write_json_row(out, run, run.rows[i]);
    }
    std::fputs("],\n   \"outlook\": ", out);
    write_json_outlook(out, run.outlook);
    std::fputs(",\n   \"summary\": {", out);
    json_number(out, "trigger", "%.9g", run.trigger);
    std::fputs(", ", out);
    json_number(out, "trigger_pct", "%.4g", trigger_percent(run));
    if (run.due_row >= 0) {
        const DayRow& due = run.rows[static_cast<std::size_t>(run.due_row)];
        std::fprintf(out, ", \"due\": \"%s\", \"due_yyddd\": %d", iso_date(due.date).c_str(),
                     due.date);
    } else {
        std::fputs(", \"due\": null, \"due_yyddd\": null", out);
    }
    std::fputs(", \"text\": ", out);
    json_string(out, outlook_sentence(run.outlook));
    std::fputs("}}", out);
}

// --- one line per season ---

constexpr char SUMMARY_CSV_HEADER[] = "file,site,soil,planting,soil_water_pct,status,due,"
                                      "days_until_due,refill_in,refill_mm,earliest_due,"
                                      "earliest_setting,latest_due,latest_setting,reason\n";

// Today's soil water as a whole percentage, or -1 when today has none.
int today_percent(const Outlook& o) {
    float shown = 0.0f;
    if (!o.has_today_water || !clamp_soil_water(o.today_fraction, &shown)) return -1;
    return soil_water_percent(shown);
}

std::string date_or(int32_t yyddd, const char* none) {
    return yyddd ? iso_date(yyddd) : std::string(none);
}

void write_summary_table(std::FILE* out, const SeasonRun& run) {
    const Outlook& o = run.outlook;
    const int pct = today_percent(o);
    std::fprintf(out, "%-24s %-16s %-10s %-10s %5s %-11s %-10s %5s %6s %-10s %-10s\n",
                 run.path.c_str(), run.site.c_str(), run.soil.c_str(), iso_date(run.planting).c_str(),
                 pct >= 0 ? std::to_string(pct).c_str() : "-", status_name(o.status),
                 date_or(o.due, "-").c_str(), o.due ? std::to_string(o.days_until).c_str() : "-",
                 o.due ? format_text("%.2f", cm_to_in(o.refill_cm)).c_str() : "-",
                 o.scenarios ? date_or(o.scenario_due[o.earliest], "none").c_str() : "-",
                 o.scenarios ? date_or(o.scenario_due[o.latest], "none").c_str() : "-");
}

void write_summary_csv(std::FILE* out, const SeasonRun& run) {
    const Outlook& o = run.outlook;
    const int pct = today_percent(o);
    csv_text(out, run.path);
    std::fputc(',', out);
    csv_text(out, run.site);
    std::fputc(',', out);
    csv_text(out, run.soil);
    std::fprintf(out, ",%s,", iso_date(run.planting).c_str());
    if (pct >= 0) std::fprintf(out, "%d", pct);
    std::fprintf(out, ",%s,%s,", status_name(o.status), date_or(o.due, "").c_str());
    if (o.due) std::fprintf(out, "%d,%.3f,%.1f", o.days_until, cm_to_in(o.refill_cm), cm_to_mm(o.refill_cm));
    else std::fputs(",,", out);
    if (o.scenarios) {
        std::fprintf(out, ",%s,", date_or(o.scenario_due[o.earliest], "").c_str());
        csv_text(out, setting_name(PREDICTION_SETTINGS[o.earliest]));
        std::fprintf(out, ",%s,", date_or(o.scenario_due[o.latest], "").c_str());
        csv_text(out, setting_name(PREDICTION_SETTINGS[o.latest]));
        std::fputc(',', out);
    } else {
        std::fputs(",,,,,", out);
    }
    csv_text(out, o.reason);
    std::fputc('\n', out);
}

void write_summary_json(std::FILE* out, const SeasonRun& run, int index) {
    const Outlook& o = run.outlook;
    const int pct = today_percent(o);
    std::fputs(index > 0 ? ",\n  {\"file\": " : "\n  {\"file\": ", out);
    json_string(out, run.path);
    std::fputs(", \"site\": ", out);
    json_string(out, run.site);
    std::fputs(", \"soil\": ", out);
    json_string(out, run.soil);
    std::fprintf(out, ", \"planting\": \"%s\", \"today\": \"%s\", ", iso_date(run.planting).c_str(),
                 iso_date(run.today).c_str());
    if (pct >= 0)
        std::fprintf(out, "\"soil_water_pct\": %d", pct);
    else
        std::fputs("\"soil_water_pct\": null", out);
    std::fputs(",\n   \"outlook\": ", out);
    write_json_outlook(out, o);
    std::fputc('}', out);
}

} // namespace

void begin_output(std::FILE* out, OutputFormat format, bool summary) {
    if (format == OutputFormat::CSV) std::fputs(summary ? SUMMARY_CSV_HEADER : CSV_HEADER, out);
    if (format == OutputFormat::JSON)
        std::fprintf(out, "{\"schema_version\": %d, \"%s\": [", JSON_SCHEMA_VERSION,
                     summary ? "summary" : "seasons");
    if (format == OutputFormat::TABLE && summary)
        std::fprintf(out, "%-24s %-16s %-10s %-10s %5s %-11s %-10s %5s %6s %-10s %-10s\n", "file",
                     "site", "soil", "planted", "water", "status", "due", "days", "refill",
                     "earliest", "latest");
}

void write_season(std::FILE* out, OutputFormat format, const SeasonRun& run, int index) {
    switch (format) {
    case OutputFormat::TABLE:
        write_table(out, run, index);
        break;
    case OutputFormat::CSV:
        write_csv(out, run);
        break;
    case OutputFormat::JSON:
        write_json(out, run, index);
        break;
    }
}

void write_summary(std::FILE* out, OutputFormat format, const SeasonRun& run, int index) {
    switch (format) {
    case OutputFormat::TABLE:
        write_summary_table(out, run);
        break;
    case OutputFormat::CSV:
        write_summary_csv(out, run);
        break;
    case OutputFormat::JSON:
        write_summary_json(out, run, index);
        break;
    }
}

void end_output(std::FILE* out, OutputFormat format) {
    if (format == OutputFormat::JSON) std::fputs("\n]}\n", out);
}
