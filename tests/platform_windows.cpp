// Main windows, their menu bar, closing and the session, the message loop,
// and the responders that answer message boxes and file dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win.h"

namespace {

// Drives the platform layer through one window class and checks what its window procedure hears
// and what the calls return. The procedure logs messages and menu commands in the global `state`
// and reads its answers from there, so a test steers it by changing `state` and then acting on the
// window. The fixture resets `state`, the recorded calls and the responders around each test,
// while the application and the registered class last for the whole process. Message boxes and
// file dialogs are answered by responders that the tests install, and the recorded calls are then
// compared with what was asked.
enum : UINT { CMD_NEW = 2, CMD_SAVE = 4, CMD_EXIT = 13 };

// The entry with null text and id 0 counts towards the four items given to the popup below.
const MenuItemTemplate file_items[] = {
    {"&New", CMD_NEW}, {"&Save", CMD_SAVE}, {nullptr, 0}, {"E&xit", CMD_EXIT}};
const PopupTemplate popups[] = {{"&File", file_items, 4}};
const MenuTemplate TEST_MENU = {"TestMenu", popups, 1};
const MenuTemplate* const menus[] = {&TEST_MENU};
const ResourceTable test_resources = {nullptr, 0, menus, 1, nullptr, 0, nullptr, 0};

// Called many times, by the fixture, by window creation and inside comparisons. The arguments are
// static so that they outlive each call, and the tests rely on repeated calls returning the same
// instance.
HINSTANCE start() {
    static int argc = 1;
    static char name[] = "platform_windows";
    static char* argv[] = {name, nullptr};
    return InitApplication(&argc, argv, &test_resources);
}

// What the window procedure heard, and how it answers.
struct Window {
    // Filled from the first message on, including those sent while the window is being created.
    std::vector<UINT> messages;
    std::vector<UINT> commands;
    bool document_open = false; // Save is enabled only while one is
    bool may_close = true;
    // Returned for WM_QUERYENDSESSION: 0 refuses the end of the session, nonzero agrees.
    LRESULT end_answer = 1;
};
Window state;

LRESULT test_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before the switch, so messages passed on to DefWindowProc are counted too.
    state.messages.push_back(message);
    switch (message) {
    // Save and New are set in opposite ways from `document_open`, so exactly one of them is
    // enabled after each opening.
    case WM_INITMENU: {
        const HMENU menu = reinterpret_cast<HMENU>(wParam);
        EXPECT_EQ(menu, GetMenu(window));
        EnableMenuItem(menu, CMD_SAVE, state.document_open ? MF_ENABLED : MF_GRAYED);
        EnableMenuItem(menu, CMD_NEW, state.document_open ? MF_GRAYED : MF_ENABLED);
        return 0;
    }
    case WM_COMMAND:
        // The command id is in the low word of wParam.
        state.commands.push_back(LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        // When closing is refused, the message still counts as handled: returning 0 without
        // calling DefWindowProc leaves the window in place.
        if (state.may_close) DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION:
        return state.end_answer;
    case WM_DESTROY:
        // The exit code 3 is an arbitrary nonzero value that the close test looks for in the quit
        // message.
        PostQuitMessage(3);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Registers the class on the first call only, since a second registration of the same name fails,
// then creates and shows a new window each time. The result may be null, so callers check it
// before use.
HWND make_window() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS window_class{};
        window_class.style = CS_HREDRAW | CS_VREDRAW;
        window_class.lpfnWndProc = test_window_proc;
        // Room for exactly one pointer per window, read and written at offset 0.
        window_class.cbWndExtra = sizeof(void*);
        window_class.hInstance = start();
        window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
        window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
        window_class.lpszMenuName = "testmenu"; // resource names ignore case
        window_class.lpszClassName = "TestClass";
        EXPECT_TRUE(RegisterClass(&window_class));
        EXPECT_FALSE(RegisterClass(&window_class)); // once per class name
        registered = true;
    }
    HWND window =
        CreateWindow("TestClass", "Title", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, start(), nullptr);
    if (window) ShowWindow(window, SW_SHOWDEFAULT);
    return window;
}

class PlatformWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        start();
        // Must come before the test creates its window, or the creation messages would be lost
        // from the log.
        state = Window{};
        clear_recorded_message_boxes();
        clear_recorded_file_dialogs();
    }
    void TearDown() override {
        // Responders may capture a test's local variables by reference, so they must not stay
        // installed once that test is over.
        set_message_box_responder(nullptr);
        set_file_dialog_responder(nullptr);
    }
};

TEST_F(PlatformWindows, CreatedWithItsClassMenuStorageAndInstance) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, start(), nullptr),
              nullptr);
    HWND window = make_window();
    ASSERT_NE(window, nullptr);
    // Holds only because the log was emptied before the window was made.
    EXPECT_EQ(state.messages.front(), static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(GetWindowInstance(window), start());
    EXPECT_EQ(window_caption(window), "Title");
    SetWindowText(window, "Orvantis - [/tmp/a.MGT]");
    EXPECT_EQ(GetWindowText(window), "Orvantis - [/tmp/a.MGT]");
    int width = 0, height = 0;
    client_size(window, &width, &height);
    EXPECT_GT(width, 200);
    EXPECT_GT(height, 100);

    // The storage starts at zero and holds a pointer; nothing is written past it.
    EXPECT_EQ(GetWindowLongPtr(window, 0), 0);
    int record = 0;
    SetWindowLongPtr(window, 0, reinterpret_cast<std::intptr_t>(&record));
    EXPECT_EQ(GetWindowLongPtr(window, 0), reinterpret_cast<std::intptr_t>(&record));
    // A pointer-sized value at offset 4 would run past the end of the storage, so the call is
    // refused with 0 and the pointer stored at offset 0 is unchanged.
    EXPECT_EQ(SetWindowLongPtr(window, 4, 1), 0);
    EXPECT_EQ(GetWindowLongPtr(window, 0), reinterpret_cast<std::intptr_t>(&record));

    EXPECT_EQ(menu_item_text(window, CMD_EXIT), "E&xit");
    // No item has id 99: the text comes back empty and enabling it reports -1.
    EXPECT_EQ(menu_item_text(window, 99), "");
    EXPECT_EQ(EnableMenuItem(GetMenu(window), 99, MF_GRAYED), -1);
    state.may_close = true;
    DestroyWindow(window);
}

TEST_F(PlatformWindows, MenuStateIsSetWhenTheMenuOpens) {
    HWND window = make_window();
    ASSERT_NE(window, nullptr);
    // Each reading opens the menu, so it follows the state of that moment.
    EXPECT_FALSE(menu_item_enabled(window, CMD_SAVE));
    EXPECT_TRUE(menu_item_enabled(window, CMD_NEW));
    state.document_open = true;
    EXPECT_TRUE(menu_item_enabled(window, CMD_SAVE));
    EXPECT_FALSE(menu_item_enabled(window, CMD_NEW));
    EXPECT_TRUE(menu_item_enabled(window, CMD_EXIT));

    // A greyed item cannot be chosen; an enabled one sends its command.
    choose_menu_item(window, CMD_NEW);
    // With a document open, New is greyed and sends nothing, so Save is the only command logged.
    choose_menu_item(window, CMD_SAVE);
    EXPECT_EQ(state.commands, std::vector<UINT>{CMD_SAVE});
    // Five readings of an item's state plus two choices, the refused one included, each open the
    // menu once: 5 + 2 = 7.
    EXPECT_EQ(std::count(state.messages.begin(), state.messages.end(), WM_INITMENU), 7);
    DestroyWindow(window);
}

TEST_F(PlatformWindows, CloseBoxAsksTheProcedure) {
    HWND window = make_window();
    ASSERT_NE(window, nullptr);
    state.may_close = false;
    close_window(window);
    // Runs pending events so that the close request has been dealt with before the window is
    // checked.
    process_events();
    EXPECT_TRUE(window_exists(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(std::count(state.messages.begin(), state.messages.end(), WM_CLOSE), 1);

    state.may_close = true;
    close_window(window);
    process_events();
    EXPECT_FALSE(window_exists(window));
    EXPECT_NE(std::find(state.messages.begin(), state.messages.end(), WM_DESTROY),
              state.messages.end());

    // WM_DESTROY posted the quit message: the loop ends with its code.
    MSG msg;
    // GetMessage returns false for WM_QUIT but still fills in the message, so the exit code can be
    // read from wParam.
    EXPECT_FALSE(GetMessage(&msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(PlatformWindows, SessionEndsOnlyWhenEveryWindowAgrees) {
    HWND window = make_window();
    ASSERT_NE(window, nullptr);
    state.end_answer = 0;
    EXPECT_FALSE(end_session(window));
    state.end_answer = 1;
    EXPECT_TRUE(end_session(window));
    // One query for each call to end_session, whether it was refused or agreed.
    EXPECT_EQ(std::count(state.messages.begin(), state.messages.end(), WM_QUERYENDSESSION), 2);
    DestroyWindow(window);
}

TEST_F(PlatformWindows, MessageBoxResponderRecordsAndAnswers) {
    std::vector<int> answers = {IDYES, IDCANCEL};
    // Answers are used up in order, one per box. The list must not run out, because front() on an
    // empty vector is undefined.
    set_message_box_responder([&](const MessageBoxCall&) {
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    HWND window = make_window();
    EXPECT_EQ(MessageBox(window, "Save Changes?", "Save Changes", MB_YESNOCANCEL), IDYES);
    // The responder's answer comes back as given, even IDCANCEL for a box that has only an OK
    // button. The null owner is what makes `owned` false in the record.
    EXPECT_EQ(MessageBox(nullptr, "Error in soil file!", "", MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL),
              IDCANCEL);
    const auto& calls = recorded_message_boxes();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Save Changes?");
    EXPECT_EQ(calls[0].caption, "Save Changes");
    EXPECT_EQ(calls[0].flags, MB_YESNOCANCEL);
    EXPECT_TRUE(calls[0].owned);
    EXPECT_EQ(calls[1].caption, "");
    EXPECT_EQ(calls[1].flags, MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
    EXPECT_FALSE(calls[1].owned);
    clear_recorded_message_boxes();
    EXPECT_TRUE(recorded_message_boxes().empty());
    DestroyWindow(window);
}

TEST_F(PlatformWindows, FileDialogResponderCompletesTheName) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"season", "/data/fields/season.MGT"},      // no extension: the default is added
        {"season.mgt", "/data/fields/season.mgt"},  // kept as typed
        {"/tmp/north.txt", "/tmp/north.txt"},       // a full path stays
        {"/tmp/v1.2/north", "/tmp/v1.2/north.MGT"}, // a dot in a folder is no extension
    };
    for (const Case& c : cases) {
        // Returns the name as if typed by the user; completing it is left to GetSaveFileName. For
        // "season", the initial folder goes in front and "." with the default extension behind,
        // giving "/data/fields/season.MGT".
        set_file_dialog_responder([&](const FileDialogCall&, std::string* path) {
            *path = c.typed;
            return true;
        });
        OPENFILENAME ofn{};
        ofn.lpstrFilterName = "Management File (*.MGT)";
        ofn.lpstrFilterPattern = "*.MGT";
        ofn.lpstrInitialDir = "/data/fields";
        ofn.lpstrTitle = "Save As";
        ofn.Flags = OFN_HIDEREADONLY;
        ofn.lpstrDefExt = "MGT";
        EXPECT_TRUE(GetSaveFileName(&ofn));
        EXPECT_EQ(ofn.file, c.expected) << c.typed;
    }
    // The last of the four dialogs; all of them were opened with the same settings.
    const FileDialogCall& call = recorded_file_dialogs().back();
    EXPECT_FALSE(call.open);
    EXPECT_EQ(call.title, "Save As");
    EXPECT_EQ(call.initial_dir, "/data/fields");
    EXPECT_EQ(call.filter_name, "Management File (*.MGT)");
    EXPECT_EQ(call.filter_pattern, "*.MGT");
    EXPECT_EQ(call.default_ext, "MGT");
    EXPECT_EQ(call.flags, OFN_HIDEREADONLY);

    // Returning false stands for a cancelled dialog: the call fails and the file name stays empty,
    // but the dialog is still recorded, this time as an open one.
    set_file_dialog_responder([](const FileDialogCall&, std::string*) { return false; });
    OPENFILENAME cancelled{};
    cancelled.lpstrTitle = "Open";
    EXPECT_FALSE(GetOpenFileName(&cancelled));
    EXPECT_EQ(cancelled.file, "");
    EXPECT_TRUE(recorded_file_dialogs().back().open);
}

} // namespace
