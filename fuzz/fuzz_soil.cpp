// The soil library readers on arbitrary input as SOIL.SOL.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "io/common.h"
#include "season/soilfile.h"

namespace {

// Bounds the work per input: one that lists hundreds of soils still gets at most eight listed
// loads.
constexpr std::size_t kLoadsPerInput = 8;
SoilProfile soil;

void clean_up() {
    set_default_soil(&soil);
    const char* const names[] = {"SOIL.SOL", nullptr};
    fuzz::remove_scratch(names);
}

// iden need not end in a NUL: strnlen stops at length or 10 bytes, whichever is less. Clearing
// IDEN first keeps the tail of a longer, earlier identifier from surviving behind a shorter one.
void load(const char* iden, std::size_t length) {
    std::memset(soil.IDEN, 0, sizeof soil.IDEN);
    std::memcpy(soil.IDEN, iden, strnlen(iden, length < 10 ? length : 10));
    soil.SWF = 0.85f;
    if (read_soil_data(&soil)) {
        if (soil.NLAYR < 0 || soil.NLAYR > MAX_SOIL_LAYERS) std::abort();
        // volatile keeps the compiler from dropping the sum, and with it the array reads that a
        // sanitizer is to check.
        volatile float sum = 0;
        for (int i = 0; i <= soil.NLAYR; ++i) sum = sum + soil.SLB[i] + soil.InitSW[i];
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    set_message_hook(fuzz::quiet);
    set_startup_dir(fuzz::scratch_dir().c_str());
    set_default_soil(&soil);
    std::atexit(clean_up);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_input(fuzz::scratch_file("SOIL.SOL"), data, size);
    std::vector<SoilListEntry> soils;
    list_soils(&soils);
    for (std::size_t i = 0; i < soils.size() && i < kLoadsPerInput; ++i)
        load(soils[i].IDEN, sizeof soils[i].IDEN);
    // An identifier taken from the input itself, after its leading "*" if any.
    const std::size_t skip = size > 0 && data[0] == '*' ? 1 : 0;
    // "*ABC" is looked up as "ABC"; an empty input gives length 0 and so an empty identifier.
    load(reinterpret_cast<const char*>(data + skip), size - skip);
    return 0;
}
