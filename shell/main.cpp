// dewlet: the desktop program. Everything but the entry lives in the shell library.
#include <cstdio>
#include <cstring>
#include <string>

#include "io/common.h"
#include "io/datafolder.h"
#include "io/safesave.h"
#include "io/version.h"
#include "platform/win.h"
#include "resources/resources.h"
#include "season/messages.h"
#include "shell/errorbox.h"
#include "shell/mainwin.h"

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so they work without a display.
    // Every other argument is the toolkit's (-platform, -style, ...).
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(msg::PROGRAM_USAGE, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf(msg::PROGRAM_VERSION, DEWLET_VERSION);
            return 0;
        }
    }
    // A save beyond the file size limit fails with its reason; the season stays open.
    ignore_file_size_signal();
    HINSTANCE instance = InitApplication(&argc, argv, &dewlet_resources);
    // The icons are installed beside the bundled data (share/icons).
    const std::string data = installed_data_folder();
    const std::string icons = data.empty() ? "" : data + "/../icons";
    SetDesktopIdentity(DEWLET_DESKTOP_ID, DEWLET_ICON_NAME, icons.c_str());
    set_message_hook(show_message_box);
    // Every process is an instance of its own: there is never a previous one.
    return run_program(instance, nullptr, SW_SHOWDEFAULT);
}
