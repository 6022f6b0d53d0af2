// Shared fixtures of the season tests: a temporary folder, a record of the
// messages shown, and a season record that owns its memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/common.h"
#include "season/field.h"
#include "season/record.h"
#include "season/soilfile.h"

namespace season_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "dewlet-season-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects every message shown while it lives.
class MessageLog {
  public:
    struct Message {
        std::string text, caption;
        bool stop_icon;
    };
    MessageLog() {
        messages().clear();
        set_message_hook(&record);
    }
    ~MessageLog() { set_message_hook(nullptr); }

    const std::vector<Message>& all() const { return messages(); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Message& m : messages()) out.push_back(m.text);
        return out;
    }
    void clear() { messages().clear(); }

  private:
    static std::vector<Message>& messages() {
        static std::vector<Message> shown;
        return shown;
    }
    static void record(const char* text, const char* caption, bool stop_icon) {
        messages().push_back({text, caption, stop_icon});
    }
};

// A season record as a main window holds it: all zero, with its daily block.
struct OwnedSeason {
    SeasonRecord record{};
    OwnedSeason() { record.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock))); }
    ~OwnedSeason() {
        set_default_soil(&record.soil);
        release_field(&record);
        release(record.daily);
    }
    OwnedSeason(const OwnedSeason&) = delete;
    OwnedSeason& operator=(const OwnedSeason&) = delete;
};

// Points the start-up directory at a folder for one test.
struct StartupDir {
    explicit StartupDir(const std::string& dir) { set_startup_dir(dir.c_str()); }
    ~StartupDir() { set_startup_dir(""); }
};

constexpr float kTolerance = 1e-5f; // float32 values derived from the same decimal

} // namespace season_test
