// The weather file readers on arbitrary input as WEATHER.WTH.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "io/common.h"
#include "season/weatherfile.h"

namespace {

constexpr int kListedAtMost = 64;
constexpr std::size_t kLoadsPerInput = 8;
DailyBlock* daily;

void clean_up() {
    release(daily);
    const char* const names[] = {"WEATHER.WTH", nullptr};
    fuzz::remove_scratch(names);
}

void load(const std::string& name) {
    reset_daily_block(daily);
    if (read_weather_data(daily, name.c_str()) && std::strlen(daily->SITE) > 40) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_message_hook(fuzz::quiet);
    set_startup_dir(fuzz::scratch_dir().c_str());
    daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    std::atexit(clean_up);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_input(fuzz::scratch_file("WEATHER.WTH"), data, size);
    std::vector<std::string> names;
    list_weather_sites(kListedAtMost, &names);
    for (std::size_t i = 0; i < names.size() && i < kLoadsPerInput; ++i) load(names[i]);
    // A name taken from the input itself, up to its first line end.
    const char* text = reinterpret_cast<const char*>(data);
    const std::string first(text, strnlen(text, size));
    load(first.substr(0, first.find('\n')));
    // The radiation estimate for any day and latitude the input spells.
    if (size >= 6) {
        int16_t day;
        float latitude;
        std::memcpy(&day, data, sizeof day);
        std::memcpy(&latitude, data + 2, sizeof latitude);
        volatile float radiation = clear_sky_radiation(day, latitude);
        (void)radiation;
    }
    return 0;
}
