/*
 * Turns the words of the command line into a RunOptions, or stops at the first word or combination
 * it cannot accept and leaves a message for the caller to print. One pass over the words sets the
 * plain flags itself and hands each option with a value to apply_option, which checks the value
 * and stores it. What depends on several options waits until that pass ends, so the order in which
 * the user types them does not matter. The fields start from the defaults in RunOptions, and
 * files, plans and missing markers are appended, so the caller passes a fresh one.
 */
#include "cli/options.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "io/common.h"
#include "season/calendar.h"
#include "season/messages.h"

namespace {

// YYYY-MM-DD of the years a season file's two-digit years stand for, by the
// program's own calendar: any other would be read as another century.
bool parse_date(const char* text, std::tm* date) {
    // The parts are read into locals, so a refused date leaves *date as it was.
    int year = 0, month = 0, day = 0;
    if (!parse_iso_date(text, &year, &month, &day)) return false;
    if (year < FIRST_FULL_YEAR || year > LAST_FULL_YEAR) return false;
    *date = std::tm{};
    // std::tm counts years from 1900 and months from 0: 2024-03-05 is stored as 124, 2 and 5.
    date->tm_year = year - 1900;
    date->tm_mon = month - 1;
    date->tm_mday = day;
    return true;
}

// Only the text is lowered, so `end` must be given in lower case. The text must be longer than the
// ending: "a.PNG" ends with ".png", but ".png" alone, a name with nothing before the ending, does
// not.
bool ends_with_ignoring_case(const std::string& text, const char* end) {
    const std::size_t n = std::strlen(end);
    if (text.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != end[i])
            return false;
    return true;
}

// Reads WIDTHxHEIGHT, such as 960x600, and sets both sides only when the whole text is accepted.
bool parse_size(const char* text, int* width, int* height) {
    int w = 0, h = 0, used = 0;
    // The skipped "x" is not counted by sscanf, hence 2 and not 3. %n gives the characters read: 7
    // for "960x600", where the text must end, so "960x600px" is refused. Five digits at most keep
    // either number well within an int.
    if (std::sscanf(text, "%5d%*1[x]%5d%n", &w, &h, &used) != 2 || text[used] != '\0') return false;
    // %d would also take leading spaces or a sign, so the first character has to be a digit.
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    if (w < CHART_MIN_SIDE || w > CHART_MAX_SIDE || h < CHART_MIN_SIDE || h > CHART_MAX_SIDE)
        return false;
    *width = w;
    *height = h;
    return true;
}

// Every name here needs its own branch in apply_option: a name without one would be accepted and
// its value dropped without a message.
const char* const OPTIONS_WITH_VALUE[] = {
    "--data",    "--cover",      "--temp",           "--today",           "--format",
    "--chart",   "--chart-size", "--import-weather", "--import-readings", "--units",
    "--columns", "--trace",      "--date-order",     "--scale",           "--solar",
    "--stamps",  "--missing",    "--forecast",       "--plan",            "--until",
    "--sort",    "--report",     "--site"};

// The import's own options: each goes with --import-weather only (--units
// is also a run's).
const char* const IMPORT_OPTIONS[] = {"--keep-existing", "--dry-run", "--columns", "--date-order",
                                      "--scale",         "--solar",   "--stamps",  "--missing",
                                      "--site"};

bool import_option_name(const std::string& name) {
    for (const char* known : IMPORT_OPTIONS)
        if (name == known) return true;
    return false;
}

// The plain flags are not in the table, so one written with a value, such as "--summary=yes", is
// refused here as unknown.
bool known_option(const std::string& name) {
    for (const char* known : OPTIONS_WITH_VALUE)
        if (name == known) return true;
    return false;
}

// Stores the value of a known option; 0 with the message when it is not accepted.
int apply_option(const std::string& name, const char* value, RunOptions* out, std::string* error) {
    // An option given twice keeps its last value, except --missing and --plan, which collect every
    // one.
    if (name == "--data") {
        out->data_dir = value;
    } else if (name == "--cover") {
        if (!std::strcmp(value, "sunny"))
            out->cover = 'S';
        else if (!std::strcmp(value, "mostly-cloudy"))
            out->cover = 'L';
        else if (!std::strcmp(value, "cloudy"))
            out->cover = 'C';
        else {
            *error = format_text(msg::RUNNER_BAD_VALUE, "--cover", "sunny, mostly-cloudy, cloudy",
                                 value);
            return 0;
        }
    } else if (name == "--temp") {
        if (!std::strcmp(value, "hot"))
            out->temp_offset = 10.0f;
        else if (!std::strcmp(value, "mild"))
            out->temp_offset = 0.0f;
        else if (!std::strcmp(value, "cold"))
            out->temp_offset = -10.0f;
        else {
            *error = format_text(msg::RUNNER_BAD_VALUE, "--temp", "hot, mild, cold", value);
            return 0;
        }
    } else if (name == "--today") {
        // parse_date writes today only on success, and fixed_today then tells main to fix the
        // clock to it.
        if (!parse_date(value, &out->today)) {
            *error = format_text(msg::RUNNER_BAD_TODAY, FIRST_FULL_YEAR, LAST_FULL_YEAR, value);
            return 0;
        }
        out->fixed_today = true;
    } else if (name == "--format") {
        if (!std::strcmp(value, "table"))
            out->format = OutputFormat::TABLE;
        else if (!std::strcmp(value, "csv"))
            out->format = OutputFormat::CSV;
        else if (!std::strcmp(value, "json"))
            out->format = OutputFormat::JSON;
        else {
            *error = format_text(msg::RUNNER_BAD_VALUE, "--format", "table, csv, json", value);
            return 0;
        }
    } else if (name == "--chart") {
        out->chart = value;
        if (!ends_with_ignoring_case(out->chart, ".png") &&
            !ends_with_ignoring_case(out->chart, ".svg")) {
            *error = format_text(msg::RUNNER_BAD_CHART, value);
            return 0;
        }
    } else if (name == "--import-weather") {
        out->import_weather = value;
    } else if (name == "--import-readings") {
        out->import_readings = value;
    } else if (name == "--units") {
        // A run shows its outputs in these units; an import reads its file in them.
        if (!parse_units(value, &out->units)) {
            *error = format_text(msg::RUNNER_BAD_VALUE, "--units", "metric, us", value);
            return 0;
        }
        // Set only when --units is given: without it the import keeps the default of
        // WeatherCsvOptions, whatever out->units holds.
        out->import.units = out->units == Units::METRIC ? ImportUnits::METRIC : ImportUnits::US;
    } else if (name == "--columns") {
        out->import.columns = value;
    } else if (name == "--date-order") {
        if (!std::strcmp(value, "dmy"))
            out->import.date_order = DateOrder::DAY_FIRST;
        else if (!std::strcmp(value, "mdy"))
            out->import.date_order = DateOrder::MONTH_FIRST;
        else {
            *error = format_text(msg::RUNNER_BAD_VALUE, "--date-order", "dmy, mdy", value);
            return 0;
        }
    } else if (name == "--scale") {
        double scale = 1.0;
        // Read into a local, so a refused value never reaches the import's options.
        if (!parse_scale(value, &scale)) {
            *error = format_text(msg::RUNNER_BAD_SCALE, SCALE_MOST, value);
            return 0;
        }
        out->import.scale = scale;
    } else if (name == "--solar") {
        if (!std::strcmp(value, "mj"))
            out->import.solar = SolarUnits::MJ;
        else if (!std::strcmp(value, "wm2"))
            out->import.solar = SolarUnits::W_M2;
        else if (!std::strcmp(value, "langley"))
            out->import.solar = SolarUnits::LANGLEY;
        else {
            *error = format_text(msg::RUNNER_BAD_VALUE, "--solar", "mj, wm2, langley", value);
            return 0;
        }
    } else if (name == "--stamps") {
        if (!std::strcmp(value, "start"))
            out->import.stamps = Stamps::START;
        else if (!std::strcmp(value, "end"))
            out->import.stamps = Stamps::END;
        else {
            *error = format_text(msg::RUNNER_BAD_VALUE, "--stamps", "start, end", value);
            return 0;
        }
    } else if (name == "--missing") {
        // "--missing=" arrives as an empty string and not as a null pointer, so parse_options lets
        // it through and it has to be caught here.
        if (!*value) {
            *error = format_text(msg::RUNNER_MISSING_VALUE, "--missing");
            return 0;
        }
        out->import.missing.push_back(value);
    } else if (name == "--trace") {
        // An empty trace_dir means the private temporary folder, so an empty value would quietly
        // keep no trace files.
        if (!*value) {
            *error = format_text(msg::RUNNER_MISSING_VALUE, "--trace");
            return 0;
        }
        out->trace_dir = value;
    } else if (name == "--sort") {
        if (!std::strcmp(value, "urgency"))
            out->sort = SummaryOrder::URGENCY;
        else if (!std::strcmp(value, "file"))
            out->sort = SummaryOrder::FILE;
        else {
            *error = format_text(msg::RUNNER_BAD_VALUE, "--sort", "urgency, file", value);
            return 0;
        }
    } else if (name == "--site") {
        if (!*value) {
            *error = format_text(msg::RUNNER_MISSING_VALUE, "--site");
            return 0;
        }
        out->site = value;
    } else if (name == "--report") {
        // An empty report means none, so without this check the run would go on and write no page.
        if (!*value) {
            *error = format_text(msg::RUNNER_MISSING_VALUE, "--report");
            return 0;
        }
        out->report = value;
    } else if (name == "--forecast") {
        // An empty forecast stands for each site's own, so an empty value would pass for the
        // option not being given.
        if (!*value) {
            *error = format_text(msg::RUNNER_MISSING_VALUE, "--forecast");
            return 0;
        }
        out->forecast = value;
    } else if (name == "--plan") {
        // Read once all options are, in the run's units.
        out->plan_texts.push_back(value);
    } else if (name == "--until") {
        // The field holds the year and the day of the year: 30 September 2024 is 24274.
        if (!parse_yyddd(value, &out->until)) {
            *error = format_text(msg::RUNNER_BAD_UNTIL, value);
            return 0;
        }
    } else if (name == "--chart-size") {
        if (!parse_size(value, &out->chart_width, &out->chart_height)) {
            *error = format_text(msg::RUNNER_BAD_CHART_SIZE, CHART_MIN_SIDE, CHART_MAX_SIDE, value);
            return 0;
        }
    }
    return 1;
}

// Options that go with --import-weather; every other one is about a run.
bool import_may_take(const std::string& name) {
    return name == "--data" || name == "--today" || name == "--import-weather" ||
           name == "--import-readings" || name == "--units" || import_option_name(name);
}

// The import options a readings import takes too; the others are the weather's.
bool readings_may_take(const std::string& name) {
    return name == "--dry-run" || name == "--date-order";
}

} // namespace

// Works in two stages: the loop takes the words one by one, then the checks below it judge the
// options together. A 0 can leave *out partly filled, so it is of use only after a 1.
int parse_options(int argc, const char* const* argv, RunOptions* out, std::string* error) {
    bool options_done = false;
    bool import_option = false; // one of IMPORT_OPTIONS given
    std::string run_option;     // the first option given that is about a run
    std::string weather_option; // the first given that only the weather import takes
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // A lone "-" counts as a file name, and after "--" so does every word, which lets a season
        // file's name begin with a dash.
        if (options_done || word[0] != '-' || !std::strcmp(word, "-")) {
            out->files.push_back(word);
            continue;
        }
        if (!std::strcmp(word, "--")) {
            options_done = true;
            continue;
        }
        // The name is cut at "=" before any option is handled, so flags and options with a value
        // are both noted below. Only the first of each kind is kept, for the message to name.
        const std::string option = std::string(word, std::strcspn(word, "="));
        if (run_option.empty() && !import_may_take(option)) run_option = option;
        // --units is added by hand because it is missing from IMPORT_OPTIONS, yet a readings
        // import does not take it.
        if (weather_option.empty() && (import_option_name(option) || option == "--units") &&
            !readings_may_take(option))
            weather_option = option;
        if (!std::strcmp(word, "--help") || !std::strcmp(word, "-h")) {
            // Reading goes on after --help, so a later unknown option still ends in an error.
            out->help = true;
            continue;
        }
        if (!std::strcmp(word, "--version")) {
            out->version = true;
            continue;
        }
        if (!std::strcmp(word, "--keep-existing")) {
            out->keep_existing = true;
            import_option = true;
            continue;
        }
        if (!std::strcmp(word, "--dry-run")) {
            out->dry_run = true;
            import_option = true;
            continue;
        }
        if (!std::strcmp(word, "--summary")) {
            out->summary = true;
            continue;
        }
        if (!std::strcmp(word, "--no-scenarios")) {
            out->scenarios = false;
            continue;
        }
        if (!std::strcmp(word, "--no-forecast")) {
            out->no_forecast = true;
            continue;
        }
        if (!std::strcmp(word, "--season-plan")) {
            out->season_plan = true;
            continue;
        }
        // Only the first "=" divides name from value: "--plan=2024-07-01=1.5" gives "--plan" and
        // "2024-07-01=1.5".
        const char* equals = std::strchr(word, '=');
        const std::string name = equals ? std::string(word, equals) : std::string(word);
        const char* value = nullptr;
        if (equals) {
            value = equals + 1;
        } else if (i + 1 < argc) {
            // The next word is taken whatever it looks like: in "--temp --summary" the value is
            // "--summary", which --temp then refuses.
            value = argv[++i];
        }
        if (!known_option(name)) {
            *error = format_text(msg::RUNNER_UNKNOWN_OPTION, name.c_str());
            return 0;
        }
        // Null only when the option is the last word and has no "=".
        if (!value) {
            *error = format_text(msg::RUNNER_MISSING_VALUE, word);
            return 0;
        }
        if (!apply_option(name, value, out, error)) return 0;
        import_option |= import_option_name(name);
    }
    // Comes before the checks below, so --help needs no season file and goes with any other
    // option.
    if (out->help || out->version) return 1;
    if (out->files.empty()) {
        *error = msg::RUNNER_NO_FILES;
        return 0;
    }
    // Waits for the end of the loop because --units may follow --plan, and the amounts are read in
    // those units.
    for (const std::string& text : out->plan_texts) {
        PlannedIrrigation planned{};
        if (!parse_plan(text, nullptr, out->units, &planned)) {
            *error = format_text(msg::RUNNER_BAD_PLAN, text.c_str());
            return 0;
        }
        out->plan.push_back(planned);
    }
    if (out->no_forecast && !out->forecast.empty()) {
        *error = msg::RUNNER_FORECAST_TWICE;
        return 0;
    }
    // An empty file name counts as no import, the same test main makes to choose between import
    // and run.
    const bool weather = !out->import_weather.empty(), readings = !out->import_readings.empty();
    if (weather && readings) {
        *error = msg::RUNNER_TWO_IMPORTS;
        return 0;
    }
    // --units does not set import_option, so a plain run may use it.
    if (!weather && !readings && import_option) {
        *error = msg::RUNNER_IMPORT_OPTION_ALONE;
        return 0;
    }
    // Used only in messages reached when one of the two imports was asked for.
    const char* command = weather ? "--import-weather" : "--import-readings";
    // A readings file goes into exactly one season, while a weather file may go into several.
    if (readings && out->files.size() != 1) {
        *error = format_text(msg::RUNNER_IMPORT_ONE_SEASON, command);
        return 0;
    }
    // With "--import-weather w.csv --summary", the message names --summary, so no run option is
    // silently ignored.
    if ((weather || readings) && !run_option.empty()) {
        *error = format_text(msg::RUNNER_IMPORT_RUN_OPTION, run_option.c_str(), command);
        return 0;
    }
    // weather_option is noted whatever the command, since the kind of import may come later on the
    // line; it matters only for readings. There --scale is refused, while --dry-run and
    // --date-order pass.
    if (readings && !weather_option.empty()) {
        *error = format_text(msg::RUNNER_READINGS_OPTION, weather_option.c_str());
        return 0;
    }
    return 1;
}
