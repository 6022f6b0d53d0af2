// dewlet: the desktop program. Everything but the entry lives in the shell library.
#include "platform/win.h"
#include "resources/resources.h"
#include "season/common.h"
#include "shell/errorbox.h"
#include "shell/mainwin.h"

int main(int argc, char** argv) {
    HINSTANCE instance = InitApplication(&argc, argv, &dewlet_resources);
    set_message_hook(show_message_box);
    // Every process is an instance of its own: there is never a previous one.
    return run_program(instance, nullptr, SW_SHOWDEFAULT);
}
