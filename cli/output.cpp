#include "cli/output.h"

#include <cmath>
#include <string>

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
    std::fprintf(out, "%-10s  %-9s %5s %5s %5s %5s %5s %5s %8s  %s\n", "date", "kind", "rain",
                 "tmin", "tmax", "irr", "cover", "water", "fraction", "state");
    std::fprintf(out, "%-10s  %-9s %5s %5s %5s %5s %5s %5s\n", "", "", "(in)", "(F)", "(F)", "(in)",
                 "", "(%)");
    for (const DayRow& row : run.rows) {
        std::fprintf(out, "%-10s  %-9s", iso_date(row.date).c_str(), kind_name(row));
        table_number(out, " %5.2f", 6, row.rain);
        table_number(out, " %5.0f", 6, shown_temp(row, row.tmin, run.temp_offset));
        table_number(out, " %5.0f", 6, shown_temp(row, row.tmax, run.temp_offset));
        table_number(out, " %5.2f", 6, row.irr);
        std::fprintf(out, " %5c", row.cover);
        if (row.has_water)
            std::fprintf(out, " %5d %8.4f  %s\n", row.percent, row.fraction, band_name(row.band));
        else
            std::fprintf(out, " %5s %8s  %s\n", "-", "-", "-");
    }
    std::fprintf(out, msg::RUNNER_TRIGGER, trigger_percent(run));
    std::fprintf(out, "\n%s\n", due_text(run).c_str());
}

// --- CSV ---

constexpr char CSV_HEADER[] = "file,date,yyddd,kind,rain_in,tmin_f,tmax_f,irr_in,cover,solar_mj,"
                              "soil_water_pct,fraction,state,trigger_pct,due\n";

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
        std::fprintf(out, ",%.4g,%d\n", trigger_percent(run),
                     static_cast<int>(i) == run.due_row ? 1 : 0);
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
        std::fprintf(out, ", \"soil_water_pct\": %d, \"fraction\": %.9g, \"state\": \"%s\"",
                     row.percent, row.fraction, band_name(row.band));
    else
        std::fputs(", \"soil_water_pct\": null, \"fraction\": null, \"state\": null", out);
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

void write_json(std::FILE* out, const SeasonRun& run, int index) {
    std::fputs(index > 0 ? ",\n  {\"file\": " : "\n  {\"file\": ", out);
    json_string(out, run.path);
    std::fputs(", \"site\": ", out);
    json_string(out, run.site);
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
    std::fputs("],\n   \"summary\": {", out);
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
    json_string(out, due_text(run));
    std::fputs("}}", out);
}

} // namespace

std::string due_text(const SeasonRun& run) {
    if (run.due_row < 0) return msg::RUNNER_NOT_DUE;
    char text[64];
    std::snprintf(text, sizeof text, msg::RUNNER_DUE,
                  iso_date(run.rows[static_cast<std::size_t>(run.due_row)].date).c_str());
    return text;
}

void begin_output(std::FILE* out, OutputFormat format) {
    if (format == OutputFormat::CSV) std::fputs(CSV_HEADER, out);
    if (format == OutputFormat::JSON) std::fputc('[', out);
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

void end_output(std::FILE* out, OutputFormat format) {
    if (format == OutputFormat::JSON) std::fputs("\n]\n", out);
}
