#include "season/soilfile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/common.h"
#include "io/textfile.h"
#include "season/messages.h"

namespace {

constexpr char kSoilFile[] = "SOIL.SOL";
constexpr int kIdenColumn = 1; // columns 2-11 of a section line (0-based index)
constexpr int kIdenLength = 10;
constexpr int kDescColumn = 37; // column 38 on
constexpr int kDescLength = 50;
constexpr int kSalbColumn = 6; // column 7 on, second line after the section line
// First column (0-based) of each layer field: SLB, SLLL, SDUL, SSAT, root factor, SSKS, SBDM.
constexpr int kLayerColumns[7] = {0, 12, 18, 24, 30, 36, 42};
constexpr float kRootFactorToUptake = 0.25f; // root factor -> greatest uptake, cm/day
// Matrix conductivity as a share of SSKS; a season file rebuilds it as a
// quarter instead (mgtfile.cpp), on purpose.
constexpr double kMatrixShare = 1.0 / 3.0;

bool open_soil_file(TextFile* file) {
    const std::string path = startup_path(kSoilFile);
    std::string reason;
    if (file->open(path.c_str(), &reason)) return true;
    show_errorf(msg::CANNOT_OPEN_SOIL_FILE, path.c_str(), reason.c_str());
    return false;
}

// Copies at most `limit` characters of `from`, stopping at its line feed.
void copy_field(char* to, const char* from, int limit) {
    int n = 0;
    while (n < limit && from[n] != '\0' && from[n] != '\n') {
        to[n] = from[n];
        ++n;
    }
    to[n] = '\0';
}

// The key "*IDEN" against the first eleven characters of a section line, the
// line taken without its line feed: a short key must meet the line's end.
bool section_matches(const char* line, const char* key) {
    for (int i = 0; i < 1 + kIdenLength; ++i) {
        const char have = line[i] == '\n' ? '\0' : line[i];
        if (have != key[i]) return false;
        if (key[i] == '\0') return true;
    }
    return true;
}

// Finds the section of the key and reads its two leading lines, the second
// being the albedo line. False when the section is missing or ends before
// them: such a section holds no soil, and reading on would take the next
// soil's lines for its own.
bool find_soil(TextFile* file, const char* key, char line[LINE_BUFFER]) {
    int kind;
    while ((kind = read_significant_line(file, line)) != LINE_END)
        if (kind == LINE_SECTION && section_matches(line, key)) break;
    if (kind == LINE_END) return false;
    return read_significant_line(file, line) == LINE_DATA &&
           read_significant_line(file, line) == LINE_DATA;
}

// A decimal number from column `column` on; 0 when none is found there.
float field_at(const char* line, int column) {
    float value = 0.0f;
    if (std::strlen(line) > static_cast<std::size_t>(column))
        std::sscanf(line + column, "%f", &value);
    return value;
}

// The nine layer arrays of a profile, const or not.
template <typename Profile>
auto layer_arrays(Profile* soil) {
    return std::array{&soil->SLB,  &soil->SLLL, &soil->SDUL, &soil->SSAT,  &soil->RWUCN,
                      &soil->SSKS, &soil->SWCX, &soil->SBDM, &soil->InitSW};
}

void release_layers(SoilProfile* soil) {
    for (float** array : layer_arrays(soil)) {
        release(*array);
        *array = nullptr;
    }
}

} // namespace

void allocate_soil_layers(SoilProfile* soil, int layers) {
    release_layers(soil);
    for (float** array : layer_arrays(soil))
        *array = static_cast<float*>(alloc_or_exit((layers + 1) * sizeof(float)));
    soil->NLAYR = static_cast<int16_t>(layers);
}

int list_soils(std::vector<SoilListEntry>* soils) {
    soils->clear();
    TextFile file;
    if (!open_soil_file(&file)) return 0;
    char line[LINE_BUFFER];
    bool title = true;
    int kind;
    while ((kind = read_significant_line(&file, line)) != LINE_END) {
        if (kind != LINE_SECTION) continue;
        if (title) {
            title = false;
            continue;
        }
        SoilListEntry entry;
        copy_field(entry.IDEN, line + kIdenColumn, kIdenLength);
        entry.DESC[0] = '\0';
        if (std::strlen(line) > static_cast<std::size_t>(kDescColumn))
            copy_field(entry.DESC, line + kDescColumn, kDescLength);
        soils->push_back(entry);
    }
    if (!file.failed()) return 1;
    soils->clear();
    return 0;
}

int read_soil_data(SoilProfile* soil) {
    if (!soil) {
        show_error(msg::NULL_SOIL_ID);
        return 0;
    }
    TextFile file;
    if (!open_soil_file(&file)) return 0;

    char key[2 + kIdenLength] = "*";
    std::memcpy(key + 1, soil->IDEN, strnlen(soil->IDEN, kIdenLength));
    char line[LINE_BUFFER];
    if (!find_soil(&file, key, line)) return 0;
    float salb = soil->SALB;
    if (std::strlen(line) > static_cast<std::size_t>(kSalbColumn))
        std::sscanf(line + kSalbColumn, "%f", &salb);

    // The layer lines, one more than the model takes at most, to tell a soil
    // with too many.
    char lines[MAX_SOIL_LAYERS + 1][LINE_BUFFER];
    int layers = 0;
    while (layers <= MAX_SOIL_LAYERS && read_significant_line(&file, lines[layers]) == LINE_DATA)
        ++layers;
    if (layers > MAX_SOIL_LAYERS) {
        show_errorf(msg::TOO_MANY_SOIL_LAYERS, key + 1, MAX_SOIL_LAYERS);
        return 0;
    }
    // A value that is not a finite number makes a soil no model can run, and a
    // season that would not read back once saved.
    if (!std::isfinite(salb)) {
        show_errorf(msg::SOIL_NOT_A_NUMBER, key + 1, "the albedo line");
        return 0;
    }
    for (int i = 0; i < layers; ++i) {
        for (int column : kLayerColumns) {
            if (!std::isfinite(field_at(lines[i], column))) {
                const std::string where = format_text("layer %d", i + 1);
                show_errorf(msg::SOIL_NOT_A_NUMBER, key + 1, where.c_str());
                return 0;
            }
        }
    }

    allocate_soil_layers(soil, layers);
    soil->SALB = salb;
    for (int i = 1; i <= layers; ++i) {
        const char* layer = lines[i - 1];
        soil->SLB[i] = field_at(layer, kLayerColumns[0]);
        soil->SLLL[i] = field_at(layer, kLayerColumns[1]);
        soil->SDUL[i] = field_at(layer, kLayerColumns[2]);
        soil->SSAT[i] = field_at(layer, kLayerColumns[3]);
        soil->RWUCN[i] = field_at(layer, kLayerColumns[4]) * kRootFactorToUptake;
        const float ssks = field_at(layer, kLayerColumns[5]);
        soil->SSKS[i] = ssks < 0.0f ? 0.0f : ssks;
        soil->SBDM[i] = field_at(layer, kLayerColumns[6]);
        soil->SWCX[i] = static_cast<float>(soil->SSKS[i] * kMatrixShare);
    }
    set_initial_water(soil);
    return file.failed() ? 0 : 1;
}

void set_initial_water(SoilProfile* soil) {
    for (int i = 1; i <= soil->NLAYR; ++i)
        soil->InitSW[i] = soil->SLLL[i] + (soil->SDUL[i] - soil->SLLL[i]) * soil->SWF;
}

void copy_soil_layers(const SoilProfile& from, SoilProfile* to) {
    allocate_soil_layers(to, from.NLAYR);
    to->SALB = from.SALB;
    const auto source = layer_arrays(&from);
    const auto target = layer_arrays(to);
    for (std::size_t a = 0; a < source.size(); ++a)
        std::memcpy(*target[a], *source[a],
                    (static_cast<std::size_t>(from.NLAYR) + 1) * sizeof(float));
}

void set_default_soil(SoilProfile* soil) {
    std::memset(soil->IDEN, 0, sizeof soil->IDEN);
    std::memcpy(soil->IDEN, DEFAULT_SOIL_ID, sizeof DEFAULT_SOIL_ID);
    std::memset(soil->DESC, 0, sizeof soil->DESC);
    std::memcpy(soil->DESC, "DEFAULT", sizeof "DEFAULT");
    soil->SALB = MISSING;
    release_layers(soil);
    soil->NLAYR = MISSING_LAYERS;
    soil->SWF = 0.85f;
}
