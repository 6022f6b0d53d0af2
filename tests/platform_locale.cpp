// Numbers read and write with "." whatever the user's locale, once the
// application has started (the toolkit sets every category from the user's):
// a season saved under a German user is byte for byte the one saved under "C".
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "io/common.h"
#include "platform/win.h"
#include "season/mgtfile.h"
#include "season/record.h"
#include "season/soilfile.h"

namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the season at `from` into a fresh record and saves it at `to`.
void read_and_save(const fs::path& from, const fs::path& to) {
    SeasonRecord season{};
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    EXPECT_EQ(read_management_file(&season, from.c_str()), 1) << from;
    EXPECT_EQ(write_management_file(&season, to.c_str()), 1) << to;
    set_default_soil(&season.soil);
    release(season.daily);
}

TEST(PlatformLocale, NumbersAndSeasonsUseAPointUnderAGermanUser) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh makes it)";
    std::setlocale(LC_ALL, "C");

    std::string folder = (fs::temp_directory_path() / "dewlet-locale-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    set_startup_dir(DEWLET_DATA_DIR);
    const fs::path season = fs::path(DEWLET_DATA_DIR) / "SUMMER.MGT";
    read_and_save(season, fs::path(folder) / "c.MGT");

    setenv("LC_ALL", "de_DE.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    static int argc = 1;
    static char name[] = "platform_locale";
    static char* argv[] = {name, nullptr};
    ASSERT_NE(InitApplication(&argc, argv, nullptr), nullptr);

    // The user's locale is in force for the rest (the toolkit set it)...
    EXPECT_NE(std::strstr(std::setlocale(LC_CTYPE, nullptr), "de_DE"), nullptr);
    // ...but not for numbers.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%4.2f", 2.5);
    EXPECT_STREQ(text, "2.50");
    float value = 0;
    EXPECT_EQ(std::sscanf("0.75", "%f", &value), 1);
    EXPECT_FLOAT_EQ(value, 0.75f);

    read_and_save(fs::path(folder) / "c.MGT", fs::path(folder) / "de.MGT");
    const std::string saved_c = file_bytes(fs::path(folder) / "c.MGT");
    EXPECT_FALSE(saved_c.empty());
    EXPECT_EQ(file_bytes(fs::path(folder) / "de.MGT"), saved_c);
    fs::remove_all(folder);
}

} // namespace
