// The management file reader on arbitrary input, with the bundled weather file.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "io/common.h"
#include "season/field.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"

namespace {

SeasonRecord season;

void clean_up() {
    set_default_soil(&season.soil);
    release_field(&season);
    release(season.daily);
    const char* const names[] = {"season.MGT", nullptr};
    fuzz::remove_scratch(names);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_message_hook(fuzz::quiet);
    set_startup_dir(DEWLET_DATA_DIR);
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    std::atexit(clean_up);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratch_file("season.MGT");
    fuzz::write_input(path, data, size);
    if (read_management_file(&season, path.c_str())) {
        // A season read whole holds as many layers as its arrays (the sanitizer
        // checks every element read here).
        const SoilProfile& soil = season.soil;
        if (soil.NLAYR < 0 || soil.NLAYR > MAX_SOIL_LAYERS) std::abort();
        volatile float sum = 0;
        for (int i = 0; i <= soil.NLAYR; ++i) sum = sum + soil.SLB[i] + soil.InitSW[i];
    }
    return 0;
}
