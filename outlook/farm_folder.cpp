/*
 * Finds the season files directly inside a folder, runs each for the chosen setting alone and
 * returns the results sorted by urgency. Each file gets its own season record, filled, run and
 * released before the next is opened, so one that fails to read costs only its own row. Reader
 * messages reach the row through a file-level pointer, so two reads must not overlap.
 */
#include "outlook/farm_folder.h"

#include <strings.h>

#include <filesystem>

#include "io/common.h"
#include "run/trace_folder.h"
#include "season/field.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"
#include "season/weatherfile.h"

namespace fs = std::filesystem;

namespace {

// The reader's messages while the folder is read, one line each.
std::string* captured = nullptr;

// Dereferences `captured`, so the hook may be installed only while that pointer is set; read_field
// sets it first and clears it last.
void capture_message(const char* text, const char*, bool) {
    if (!captured->empty()) *captured += "; ";
    *captured += text;
}

bool is_season_file(const fs::directory_entry& entry) {
    std::error_code error;
    const std::string name = entry.path().filename().string();
    // The size test keeps the suffix pointer inside the name and turns away a file called just
    // ".MGT".
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".MGT") == 0 &&
           entry.is_regular_file(error);
}

FarmField read_field(const std::string& path, int32_t today, PredictionSetting chosen,
                     const char* trace_folder) {
    FarmField field{path, "", Outlook{}, ""};
    SeasonRecord season{};
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    std::string messages;
    captured = &messages;
    const MessageHook previous = set_message_hook(capture_message);
    const int read = read_season_file(&season, path.c_str());
    set_message_hook(previous);
    captured = nullptr;
    if (read) {
        InFolder trace(trace_folder);
        field.field = field_name(&season);
        // False leaves out the other eight settings, and with nullptr season_outlook releases the
        // daily fractions itself.
        field.outlook = season_outlook(&season, today, chosen, false, nullptr);
        field.warning = messages;
    } else {
        field.outlook.status = OutlookStatus::CANNOT_RUN;
        field.outlook.today = today;
        field.outlook.days_without_data = -1; // not known
        field.outlook.reason = messages; // read_season_file always says why
    }
    set_default_soil(&season.soil); // releases the layer arrays
    release_field(&season);
    release(season.daily);
    return field;
}

} // namespace

std::vector<FarmField> farm_fields(const std::string& folder, int32_t today,
                                   PredictionSetting chosen) {
    std::vector<std::string> paths;
    std::error_code error;
    // An error ends the loop without throwing: a folder that cannot be opened gives an empty list.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error))
        if (is_season_file(*it)) paths.push_back(it->path().string());

    TemporaryFolder trace;
    const char* trace_folder = trace.make() ? trace.path() : ".";
    // Every season takes its site from one read of the weather file.
    keep_weather_file(true);
    std::vector<FarmField> unordered;
    unordered.reserve(paths.size());
    for (const std::string& path : paths)
        unordered.push_back(read_field(path, today, chosen, trace_folder));
    keep_weather_file(false);

    std::vector<FieldRank> ranks;
    ranks.reserve(unordered.size());
    for (const FarmField& f : unordered)
        ranks.push_back({f.outlook.status, f.outlook.since, f.outlook.refill_day, f.field, f.path});
    std::vector<FarmField> fields;
    fields.reserve(unordered.size());
    // Ranks were built in the order of `unordered`, so an index fits both; they hold copies of the
    // strings, which moving the fields leaves intact.
    for (std::size_t i : urgency_order(ranks)) fields.push_back(std::move(unordered[i]));
    return fields;
}
