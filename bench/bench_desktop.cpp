// The desktop program's Management Settings and New against a soil library of
// 10,000 soils and a weather file of 10,000 sites (the bundled soils and sites
// last, so the default soil and site are found at the ends), and against the
// bundled files. Offscreen, through the main window's menu as a user chooses
// it; the dialog is answered as soon as it is shown:
//   BM_SettingsOpen: Management Settings opened on an open season, cancelled;
//   BM_NewAndOk: New in a window without a season, then Ok;
//   BM_OutlookOpen: the Irrigation Outlook of the bundled SUMMER.MGT on 8 July
//   2026 (60 observed days, the nine settings, the chart), closed at once.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/common.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "shell/errorbox.h"
#include "shell/mainwin.h"

namespace fs = std::filesystem;

namespace {

constexpr int LARGE = 10000;

fs::path folders[2]; // bundled files, large files
HWND window = nullptr;
int settings_button = ID_CANCEL;
int outlooks_shown = 0;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text before the first line that starts with `mark`, and the text from
// each such line to the next.
std::vector<std::string> split_at(const std::string& text, char mark) {
    std::vector<std::string> parts(1);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text[at] == mark) parts.emplace_back();
        parts.back() += text.substr(at, end - at);
        at = end;
    }
    return parts;
}

// SOIL.SOL: the title, 9,990 copies of the bundled soils under identifiers of
// their own, then the bundled soils. WEATHER.WTH: the bundled header, 9,992
// sites of their own names, then the bundled sites.
bool make_large_files(const fs::path& data, const fs::path& to) {
    const std::vector<std::string> soils = split_at(read_text(data / "SOIL.SOL"), '*');
    if (soils.size() < 3) return false;
    std::ofstream soil(to / "SOIL.SOL", std::ios::binary);
    soil << soils[0] << soils[1];
    const int bundled = static_cast<int>(soils.size()) - 2;
    for (int k = 0; k < LARGE - bundled; ++k) {
        std::string copy = soils[2 + k % bundled];
        char iden[16];
        std::snprintf(iden, sizeof iden, "GN%08d", k);
        copy.replace(1, 10, iden);
        soil << copy;
    }
    for (std::size_t s = 2; s < soils.size(); ++s) soil << soils[s];

    std::vector<std::string> header, sites;
    std::string text = read_text(data / "WEATHER.WTH");
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        (line[0] == '!' || line[0] == '@' ? header : sites).push_back(line);
        at = end;
    }
    if (sites.empty()) return false;
    std::ofstream weather(to / "WEATHER.WTH", std::ios::binary);
    for (const std::string& line : header) weather << line;
    const int given = static_cast<int>(sites.size());
    for (int k = 0; k < LARGE - given; ++k) {
        std::string copy = sites[static_cast<std::size_t>(k % given)].substr(0, 47);
        char name[40];
        std::snprintf(name, sizeof name, "Generated site %05d\r\n", k);
        weather << copy << name;
    }
    for (const std::string& line : sites) weather << line;
    return soil.good() && weather.good();
}

void enter(int large) {
    fs::current_path(folders[large]);
    set_startup_dir(folders[large].c_str());
}

void choose(UINT command) {
    choose_menu_item(window, command);
}

void BM_SettingsOpen(benchmark::State& state) {
    enter(static_cast<int>(state.range(0)));
    settings_button = ID_OK;
    choose(CMD_CLOSE);
    choose(CMD_NEW); // a season open
    settings_button = ID_CANCEL;
    for (auto _ : state) choose(CMD_SETTINGS);
}

void BM_NewAndOk(benchmark::State& state) {
    enter(static_cast<int>(state.range(0)));
    settings_button = ID_OK;
    for (auto _ : state) {
        state.PauseTiming();
        choose(CMD_CLOSE); // New is for a window without a season
        state.ResumeTiming();
        choose(CMD_NEW);
    }
}

void BM_OutlookOpen(benchmark::State& state) {
    enter(0);
    choose(CMD_CLOSE);
    choose(CMD_OPEN); // SUMMER.MGT, by the file dialog's responder
    outlooks_shown = 0;
    for (auto _ : state) choose(CMD_OUTLOOK);
    if (outlooks_shown != static_cast<int>(state.iterations()))
        state.SkipWithError("the Irrigation Outlook did not open");
}

BENCHMARK(BM_SettingsOpen)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewAndOk)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlookOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/bench-desktop-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const fs::path root = pattern;
    folders[0] = root / "bundled";
    folders[1] = root / "large";
    for (const fs::path& folder : folders) fs::create_directory(folder);
    const fs::path data = DEWLET_DATA_DIR;
    for (const char* name : {"SOIL.SOL", "WEATHER.WTH", "SUMMER.MGT"})
        fs::copy_file(data / name, folders[0] / name);
    if (!make_large_files(data, folders[1])) {
        std::fprintf(stderr, "bench_desktop: cannot make the large files\n");
        return 1;
    }

    HINSTANCE instance = InitApplication(&argc, argv, &dewlet_resources);
    set_message_hook(show_message_box);
    // Unsaved changes are dropped; every other box is acknowledged.
    set_message_box_responder([](const MessageBoxCall& box) {
        return box.caption == msg::SAVE_CHANGES_CAPTION ? IDNO : IDOK;
    });
    set_file_dialog_responder([](const FileDialogCall&, std::string* path) {
        *path = (folders[0] / "SUMMER.MGT").string();
        return true;
    });
    set_dialog_hook([](HWND dialog, const char* name) {
        if (std::string(name) == "ManSetDlg") click_button(dialog, settings_button);
        if (std::string(name) == "OutlookDlg") {
            ++outlooks_shown;
            click_button(dialog, ID_OK);
        }
    });
    std::tm fixed{};
    fixed.tm_year = 126; // 2026-07-08, in SUMMER.MGT's season
    fixed.tm_mon = 6;
    fixed.tm_mday = 8;
    fix_clock(&fixed);
    fs::current_path(folders[0]);
    if (!register_main_class(instance) || !create_main_window(instance, SW_SHOWNORMAL, &window))
        return 1;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindow(window);
    fs::current_path("/");
    fs::remove_all(root);
    return 0;
}
