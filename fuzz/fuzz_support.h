// What the fuzz targets share: a quiet message box and a scratch folder.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "io/common.h"

namespace fuzz {

// Messages would flood the output; the readers' answers are what count.
inline void quiet(const char*, const char*, bool) {}

// A scratch folder for the whole run, removed with its files at exit. Kept
// on the heap so that it outlives the static objects the exit handlers follow.
inline const std::string& scratch_dir() {
    static const std::string* dir = [] {
        auto* made = new std::string(std::filesystem::temp_directory_path() / "dewlet-fuzz-XXXXXX");
        if (!::mkdtemp(made->data())) ::abort();
        return made;
    }();
    return *dir;
}

inline std::string scratch_file(const char* name) {
    return scratch_dir() + "/" + name;
}

inline void remove_scratch(const char* const* names) {
    for (; *names; ++names) ::unlink(scratch_file(*names).c_str());
    ::rmdir(scratch_dir().c_str());
}

inline void write_input(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) ::abort();
    if (size && std::fwrite(data, 1, size, file) != size) ::abort();
    if (std::fclose(file) != 0) ::abort();
}

} // namespace fuzz
