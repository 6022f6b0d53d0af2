// The windowing layer driven as the screens use it: dialogs built from small
// templates of our own, their controls, keys and modal loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing.h"
#include "platform/win.h"
#include "tests/png_image.h"

namespace {

// ---------------------------------------------------------------- test templates

enum : int {
    ID_LIST = 101,
    ID_FIXED = 102,  // edit without horizontal scrolling
    ID_SCROLL = 103, // edit that scrolls
    ID_HIDDEN = 104,
    ID_COMBO = 105,
    ID_FRAME = 106,
    ID_A1 = 201,
    ID_A2 = 202,
    ID_A3 = 203,
    ID_B1 = 211,
    ID_B2 = 212,
    ID_C1 = 221,
    ID_CHECK1 = 231,
    ID_CHECK2 = 232,
    ID_OTHER = 301,
    ID_DEFAULT = 302,
    ID_ROWS = 401,
    ID_PICTURE = 501,
    ID_WRAPPED = 502,
};

const ControlTemplate form_controls[] = {
    {ControlKind::Edit, ID_FIXED, "", 100, 10, 40, 12, ES_RIGHT | WS_BORDER | WS_TABSTOP},
    {ControlKind::Edit, ID_SCROLL, "", 100, 30, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlKind::ListBox, ID_LIST, "", 10, 10, 80, 40,
     LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlKind::Static, ID_HIDDEN, "Hidden", 10, 55, 60, 8, SS_RIGHT | WS_HIDDEN},
    {ControlKind::ComboBox, ID_COMBO, "", 10, 70, 50, 60, WS_VSCROLL | WS_TABSTOP},
    {ControlKind::RadioButton, ID_A1, "", 100, 50, 8, 12, WS_GROUP | WS_TABSTOP},
    {ControlKind::RadioButton, ID_A2, "", 110, 50, 8, 12, 0},
    {ControlKind::Static, -1, "between", 120, 50, 30, 8, 0},
    {ControlKind::RadioButton, ID_A3, "", 150, 50, 8, 12, 0},
    {ControlKind::RadioButton, ID_B1, "", 100, 70, 8, 12, WS_GROUP | WS_TABSTOP},
    {ControlKind::RadioButton, ID_B2, "", 110, 70, 8, 12, 0},
    {ControlKind::Static, -1, "ends B", 120, 70, 30, 8, WS_GROUP},
    {ControlKind::RadioButton, ID_C1, "", 150, 70, 8, 12, 0},
    {ControlKind::CheckBox, ID_CHECK1, "One", 10, 95, 40, 12, WS_TABSTOP},
    {ControlKind::CheckBox, ID_CHECK2, "Two", 60, 95, 40, 12, WS_TABSTOP},
    {ControlKind::GroupBox, ID_FRAME, "Frame", 95, 45, 70, 40, 0},
    {ControlKind::PushButton, ID_OTHER, "Other", 10, 120, 40, 14, WS_TABSTOP},
    {ControlKind::DefPushButton, ID_DEFAULT, "Default", 60, 120, 40, 14, WS_TABSTOP},
};
const DialogTemplate FORM = {
    "FormDlg", "Form",        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 200,
    150,       form_controls, static_cast<int>(std::size(form_controls))};

const ControlTemplate plain_controls[] = {
    {ControlKind::PushButton, 1, "OK", 10, 10, 40, 14, WS_GROUP},
};
const DialogTemplate PLAIN = {"PLAINDLG",
                              "",
                              WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN,
                              20,
                              15,
                              100,
                              50,
                              plain_controls,
                              static_cast<int>(std::size(plain_controls))};

const ControlTemplate rows_controls[] = {
    {ControlKind::ListBox, ID_ROWS, "", 10, 10, 150, 60,
     LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlKind::DefPushButton, ID_DEFAULT, "Edit", 10, 80, 40, 14, WS_TABSTOP},
};
const DialogTemplate ROWS = {"RowsDlg", "Rows",        WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             -300,      -300,          170,
                             100,       rows_controls, static_cast<int>(std::size(rows_controls))};

const ControlTemplate notice_controls[] = {
    {ControlKind::Static, -1, "Working ...", 10, 10, 60, 8, 0},
};
const DialogTemplate NOTICE = {"NoticeDlg",
                               "",
                               WS_POPUP | WS_VISIBLE | WS_BORDER,
                               20,
                               20,
                               80,
                               30,
                               notice_controls,
                               static_cast<int>(std::size(notice_controls))};

const ControlTemplate picture_controls[] = {
    {ControlKind::Picture, ID_PICTURE, "", 10, 10, 200, 100, 0},
    {ControlKind::Static, ID_WRAPPED, "", 10, 115, 80, 30, SS_WRAP},
};
const DialogTemplate PICTURE = {"PictureDlg",    "Picture", WS_POPUP | WS_CAPTION, 10, 10, 220,
                                150,             picture_controls,
                                static_cast<int>(std::size(picture_controls))};

const DialogTemplate* const test_dialogs[] = {&FORM, &PLAIN, &ROWS, &NOTICE, &PICTURE};
const ResourceTable test_resources = {
    test_dialogs, static_cast<int>(std::size(test_dialogs)), nullptr, 0, nullptr, 0, nullptr, 0};

HINSTANCE start() {
    static int argc = 1;
    static char name[] = "platform_dialogs";
    static char* argv[] = {name, nullptr};
    return InitApplication(&argc, argv, &test_resources);
}

// ---------------------------------------------------------------- a recording dialog procedure

struct Heard {
    std::vector<UINT> messages;                // every message, in order
    std::vector<std::pair<int, int>> commands; // WM_COMMAND: id, notification
    std::vector<UINT>
        checked_when_clicked; // BM_GETCHECK of a radio or check box as BN_CLICKED arrives
    std::vector<DRAWITEMSTRUCT> draws;
    int row_height = 16;
    std::function<void(HWND)> on_init;
};
Heard heard;

BOOL record_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    heard.messages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        if (heard.on_init) heard.on_init(dialog);
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = heard.row_height;
        return TRUE;
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        heard.draws.push_back(*draw);
        const bool selected = draw->itemState & ODS_SELECTED;
        SetBkColor(draw->hDC, selected ? RGB(0, 0, 128) : RGB(255, 255, 255));
        SetTextColor(draw->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        const std::string text = "row " + std::to_string(draw->itemID) + "   ";
        TextOut(draw->hDC, draw->rcItem.left, draw->rcItem.top, text.c_str(),
                static_cast<int>(text.size()));
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        heard.commands.emplace_back(id, HIWORD(wParam));
        if (HIWORD(wParam) == BN_CLICKED && id >= ID_A1 && id <= ID_CHECK2)
            heard.checked_when_clicked.push_back(IsDlgButtonChecked(dialog, id));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Runs the dialog modally; `inside` acts on it from within the modal loop
// and the dialog then ends with 1 unless `inside` ended it (which hides it).
std::intptr_t run_dialog(const char* name, HWND owner, std::function<void(HWND)> inside) {
    set_dialog_hook([inside, name](HWND dialog, const char* template_name) {
        if (std::strcmp(template_name, name) != 0) return;
        inside(dialog);
        if (IsWindowVisible(dialog)) EndDialog(dialog, 1);
    });
    const std::intptr_t result = DialogBox(start(), name, owner, record_proc);
    set_dialog_hook(nullptr);
    return result;
}

class PlatformDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        start();
        heard = Heard{};
    }
    void TearDown() override {
        set_dialog_hook(nullptr);
        set_message_box_responder(nullptr);
    }
};

std::uint32_t pixel(const png_test::Image& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * image.width + x] & 0xFFFFFF;
}

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// ---------------------------------------------------------------- tests

TEST_F(PlatformDialogs, TemplateBecomesWidgetsAtTwoPixelsPerUnit) {
    run_dialog("formdlg", nullptr, [](HWND dialog) { // names match without regard to case
        int width = 0, height = 0;
        client_size(dialog, &width, &height);
        EXPECT_EQ(width, 400);
        EXPECT_EQ(height, 300);
        EXPECT_EQ(window_caption(dialog), "Form");
        EXPECT_TRUE(same_rect(control_rect(dialog, ID_FIXED), RECT{200, 20, 280, 44}));
        EXPECT_TRUE(same_rect(control_rect(dialog, ID_LIST), RECT{20, 20, 180, 100}));
        EXPECT_TRUE(same_rect(control_rect(dialog, ID_DEFAULT), RECT{120, 240, 200, 268}));
        // A drop-down list is one line high; its template height is the dropped list.
        const RECT combo = control_rect(dialog, ID_COMBO);
        EXPECT_EQ(combo.left, 20);
        EXPECT_EQ(combo.top, 140);
        EXPECT_LT(combo.bottom - combo.top, 40);

        // A hidden control still exists and can be written and read.
        EXPECT_FALSE(control_visible(dialog, ID_HIDDEN));
        EXPECT_TRUE(control_visible(dialog, ID_LIST));
        EXPECT_TRUE(SetDlgItemText(dialog, ID_HIDDEN, "Date: May 4, 1995"));
        EXPECT_EQ(control_text(dialog, ID_HIDDEN), "Date: May 4, 1995");
        EXPECT_EQ(control_text(dialog, ID_FRAME), "Frame");
        EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
    });
}

// A group box's frame lies on its template rectangle (95, 45 units: y 90 px)
// with the caption on the top edge, not a caption's height lower.
TEST_F(PlatformDialogs, GroupFrameLiesOnTheTemplateRectangle) {
    run_dialog("FormDlg", nullptr, [](HWND dialog) {
        ASSERT_TRUE(grab_png(dialog, "frame.png"));
        png_test::Image image;
        ASSERT_TRUE(png_test::read_png("frame.png", &image));
        const int top = 90, right = 330, x = right - 8;
        const std::uint32_t window = pixel(image, x, top - 12);
        EXPECT_NE(pixel(image, x, top), window);           // the top edge
        EXPECT_EQ(pixel(image, x, top + 18), window);      // nothing lower down
        EXPECT_NE(pixel(image, right - 1, top + 40), window); // the right edge
        // Some of the caption's ink is above the edge, some below.
        auto ink_in_rows = [&](int from, int to) {
            for (int y = from; y < to; ++y)
                for (int cx = 200; cx < 240; ++cx)
                    if ((pixel(image, cx, y) & 0xFF) < 0x60) return true;
            return false;
        };
        EXPECT_TRUE(ink_in_rows(top - 8, top));
        EXPECT_TRUE(ink_in_rows(top + 1, top + 8));
    });
}

TEST_F(PlatformDialogs, MeasureComesBeforeInitAndInitBeforeTheHook) {
    std::vector<UINT> before_hook;
    run_dialog("RowsDlg", nullptr, [&](HWND) { before_hook = heard.messages; });
    const auto measure = std::find(before_hook.begin(), before_hook.end(), WM_MEASUREITEM);
    const auto init = std::find(before_hook.begin(), before_hook.end(), WM_INITDIALOG);
    ASSERT_NE(measure, before_hook.end());
    ASSERT_NE(init, before_hook.end());
    EXPECT_LT(measure, init);
    EXPECT_EQ(std::count(before_hook.begin(), before_hook.end(), WM_MEASUREITEM), 1);
}

TEST_F(PlatformDialogs, RadioGroupsFollowTemplateOrder) {
    run_dialog("FormDlg", nullptr, [](HWND dialog) {
        click_button(dialog, ID_A2);
        click_button(dialog, ID_B1);
        // The static between A2 and A3 does not end group A.
        click_button(dialog, ID_A3);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_A2), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_A3), BST_CHECKED);
        // WS_GROUP on B1 started another group: it kept its check.
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_B1), BST_CHECKED);
        // A label with WS_GROUP ended group B: C1 is a group of its own.
        click_button(dialog, ID_C1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_B1), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_C1), BST_CHECKED);

        // The program can leave a whole group unchecked.
        CheckRadioButton(dialog, ID_A1, ID_A3, 0);
        for (int id : {ID_A1, ID_A2, ID_A3})
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_UNCHECKED);
        CheckDlgButton(dialog, ID_B1, BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_B1), BST_UNCHECKED);
        CheckRadioButton(dialog, ID_B1, ID_B2, ID_B2);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_B2), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_B2, BM_GETCHECK, 0, 0), BST_CHECKED);
    });
    // Each click was heard after the button had been checked.
    const std::vector<std::pair<int, int>> clicks = {
        {ID_A2, BN_CLICKED}, {ID_B1, BN_CLICKED}, {ID_A3, BN_CLICKED}, {ID_C1, BN_CLICKED}};
    EXPECT_EQ(heard.commands, clicks);
    EXPECT_EQ(heard.checked_when_clicked, std::vector<UINT>(4, BST_CHECKED));
}

TEST_F(PlatformDialogs, CheckBoxesToggleEachOnItsOwn) {
    run_dialog("FormDlg", nullptr, [](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_CHECK1), BST_UNCHECKED);
        click_button(dialog, ID_CHECK1);
        click_button(dialog, ID_CHECK2);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_CHECK1), BST_CHECKED) << "no group between them";
        click_button(dialog, ID_CHECK1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_CHECK1), BST_UNCHECKED);
        click_button(dialog, ID_A1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_CHECK2), BST_CHECKED) << "radio groups leave it";
        CheckDlgButton(dialog, ID_CHECK1, BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_CHECK1, BM_GETCHECK, 0, 0), BST_CHECKED);
        CheckDlgButton(dialog, ID_CHECK2, BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ID_CHECK2), BST_UNCHECKED);
    });
    // Each click was heard after the box had changed; the program's own checks are not clicks.
    const std::vector<std::pair<int, int>> clicks = {{ID_CHECK1, BN_CLICKED},
                                                     {ID_CHECK2, BN_CLICKED},
                                                     {ID_CHECK1, BN_CLICKED},
                                                     {ID_A1, BN_CLICKED}};
    EXPECT_EQ(heard.commands, clicks);
    EXPECT_EQ(heard.checked_when_clicked,
              (std::vector<UINT>{BST_CHECKED, BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
}

TEST_F(PlatformDialogs, SortedListInsertsInPlaceWithoutRegardToCase) {
    run_dialog("FormDlg", nullptr, [](HWND dialog) {
        struct Add {
            const char* text;
            LRESULT index; // where it lands among the entries before it
        };
        const Add adds[] = {
            {"pear", 0}, {"Apple", 0}, {"banana", 1}, {"apple pie", 1}, {"zucchini", 4}};
        for (const Add& add : adds)
            EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_ADDSTRING, 0,
                                         reinterpret_cast<LPARAM>(add.text)),
                      add.index)
                << add.text;
        const char* order[] = {"Apple", "apple pie", "banana", "pear", "zucchini"};
        ASSERT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_GETCOUNT, 0, 0), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(item_text(dialog, ID_LIST, i), order[i]);

        // Texts come back whole, with their length.
        ASSERT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_GETTEXTLEN, 1, 0), 9);
        char text[10] = {};
        EXPECT_EQ(
            SendDlgItemMessage(dialog, ID_LIST, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 9);
        EXPECT_STREQ(text, "apple pie");
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_GETTEXTLEN, 5, 0), LB_ERR);

        // An insertion at a given place is not sorted; a deletion returns the count left.
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_INSERTSTRING, 0,
                                     reinterpret_cast<LPARAM>("zz top")),
                  0);
        EXPECT_EQ(item_text(dialog, ID_LIST, 0), "zz top");
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_DELETESTRING, 0, 0), 5);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_DELETESTRING, 9, 0), LB_ERR);
        SendDlgItemMessage(dialog, ID_LIST, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_GETCOUNT, 0, 0), 0);
    });
}

// Texts added in one step land as LB_ADDSTRING one at a time puts them: on a
// sorted list a run in order, texts out of order, equal texts in either case
// (first come first), and texts after a list that has entries already.
TEST_F(PlatformDialogs, TextsAddedAtOnceLandAsAddedOneByOne) {
    const std::vector<std::vector<std::string>> batches = {
        {"alpha", "beta", "delta", "gamma", "Apple", "BETA", "beta", "Zed", "aardvark", "delta"},
        {"b", "B", "a", "A", "c"},
        {},
        {"pear", "Pear"},
    };
    std::vector<std::string> one_by_one, at_once;
    const auto contents = [](HWND dialog) {
        std::vector<std::string> texts;
        const auto count = SendDlgItemMessage(dialog, ID_LIST, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) texts.push_back(item_text(dialog, ID_LIST, i));
        return texts;
    };
    run_dialog("FormDlg", nullptr, [&](HWND dialog) {
        for (const auto& batch : batches)
            for (const std::string& text : batch)
                SendDlgItemMessage(dialog, ID_LIST, LB_ADDSTRING, 0,
                                   reinterpret_cast<LPARAM>(text.c_str()));
        one_by_one = contents(dialog);
    });
    run_dialog("FormDlg", nullptr, [&](HWND dialog) {
        for (const auto& batch : batches) AddDlgItemStrings(dialog, ID_LIST, batch);
        at_once = contents(dialog);
    });
    EXPECT_EQ(at_once, one_by_one);
    ASSERT_EQ(at_once.size(), 17u);
    EXPECT_EQ(at_once.front(), "a");
    EXPECT_TRUE(heard.commands.empty());
}

TEST_F(PlatformDialogs, ListTellsTheDialogOnlyOfTheUsersChoices) {
    run_dialog("FormDlg", nullptr, [](HWND dialog) {
        for (const char* text : {"one", "three", "two"})
            SendDlgItemMessage(dialog, ID_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_SETCURSEL, 2, 0), 2);
        EXPECT_TRUE(heard.commands.empty()); // the program's own choice is not reported

        click_list_item(dialog, ID_LIST, 1);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(control_text(dialog, ID_LIST), "three");
        double_click_list_item(dialog, ID_LIST, 0);

        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0),
                  LB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_LIST, LB_GETCURSEL, 0, 0), LB_ERR);
    });
    const std::vector<std::pair<int, int>> expected = {
        {ID_LIST, LBN_SELCHANGE}, {ID_LIST, LBN_SELCHANGE}, {ID_LIST, LBN_DBLCLK}};
    EXPECT_EQ(heard.commands, expected);
}

// The row the list really shows at its top, from a paint of the dialog.
int painted_top_row(HWND dialog) {
    heard.draws.clear();
    if (!grab_png(dialog, "top.png")) return -1;
    for (const DRAWITEMSTRUCT& draw : heard.draws)
        if (draw.rcItem.top == 0) return static_cast<int>(draw.itemID);
    return -1;
}

TEST_F(PlatformDialogs, TopRowSetBeforeShowingHolds) {
    // As the water balance does at opening: select a row, then put another on top.
    heard.on_init = [](HWND dialog) {
        for (int i = 0; i < 40; ++i) SendDlgItemMessage(dialog, ID_ROWS, LB_ADDSTRING, 0, 1000 + i);
        SendDlgItemMessage(dialog, ID_ROWS, LB_SETCURSEL, 30, 0);
        SendDlgItemMessage(dialog, ID_ROWS, LB_SETTOPINDEX, 19, 0);
    };
    run_dialog("RowsDlg", nullptr, [](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_ROWS, LB_GETTOPINDEX, 0, 0), 19);
        process_events(); // the toolkit's delayed layout changes nothing
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_ROWS, LB_GETTOPINDEX, 0, 0), 19);
        EXPECT_EQ(painted_top_row(dialog), 19);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_ROWS, LB_GETCURSEL, 0, 0), 30);

        // Near the end the list stops with its last row at the bottom: the
        // viewport is 120 - 2 border pixels high, 7 whole rows of 16.
        SendDlgItemMessage(dialog, ID_ROWS, LB_SETTOPINDEX, 39, 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_ROWS, LB_GETTOPINDEX, 0, 0), 40 - 7);
        EXPECT_EQ(painted_top_row(dialog), 40 - 7);

        // Selecting a row out of view brings it into view.
        SendDlgItemMessage(dialog, ID_ROWS, LB_SETCURSEL, 2, 0);
        const LRESULT top = SendDlgItemMessage(dialog, ID_ROWS, LB_GETTOPINDEX, 0, 0);
        EXPECT_LE(top, 2);
        EXPECT_GT(top + 7, 2);
    });
}

TEST_F(PlatformDialogs, OwnerDrawnRowsAreDrawnByTheProcedure) {
    heard.row_height = 16;
    heard.on_init = [](HWND dialog) {
        for (int i = 0; i < 20; ++i) SendDlgItemMessage(dialog, ID_ROWS, LB_ADDSTRING, 0, 500 + i);
        SendDlgItemMessage(dialog, ID_ROWS, LB_SETCURSEL, 3, 0);
    };
    run_dialog("RowsDlg", nullptr, [](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_ROWS, LB_GETCOUNT, 0, 0), 20);
        const RECT list = control_rect(dialog, ID_ROWS);

        heard.draws.clear();
        const std::vector<DrawOp> selected = draw_list_item(dialog, ID_ROWS, 3);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0].kind, DrawOp::Text);
        EXPECT_EQ(selected[0].text, "row 3   ");
        EXPECT_EQ(selected[0].back_color, RGB(0, 0, 128));
        EXPECT_EQ(selected[0].text_color, RGB(255, 255, 255));
        ASSERT_EQ(heard.draws.size(), 1u);
        const DRAWITEMSTRUCT draw = heard.draws[0];
        EXPECT_EQ(draw.CtlID, static_cast<UINT>(ID_ROWS));
        EXPECT_EQ(draw.itemID, 3u);
        EXPECT_EQ(draw.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(draw.itemState, ODS_SELECTED);
        EXPECT_EQ(draw.itemData, 503);
        EXPECT_EQ(draw.rcItem.top, 3 * 16);
        EXPECT_EQ(draw.rcItem.bottom - draw.rcItem.top, 16);
        // As wide as the viewport: the list less its border and scroll bar.
        EXPECT_LT(draw.rcItem.right, list.right - list.left - 2);
        EXPECT_GT(draw.rcItem.right, list.right - list.left - 40);

        const std::vector<DrawOp> plain = draw_list_item(dialog, ID_ROWS, 4);
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain[0].back_color, RGB(255, 255, 255));
        EXPECT_EQ(heard.draws.back().itemState, 0u);

        // A real paint asks for the visible rows, each the full width...
        heard.draws.clear();
        ASSERT_TRUE(grab_png(dialog, "rows.png"));
        ASSERT_FALSE(heard.draws.empty());
        for (const DRAWITEMSTRUCT& row : heard.draws) {
            EXPECT_LT(row.itemID, 8u);
            EXPECT_EQ(row.rcItem.right, draw.rcItem.right);
            EXPECT_EQ(row.rcItem.top, static_cast<int>(row.itemID) * 16);
        }
        // ...and shows what the procedure drew: the selected row's text on a
        // navy band as long as the text, nothing of the toolkit's selection beyond it.
        png_test::Image image;
        ASSERT_TRUE(png_test::read_png("rows.png", &image));
        const int left = list.left + 1, row3 = list.top + 1 + 3 * 16;
        EXPECT_EQ(pixel(image, left + 1, row3 + 1), 0x000080u);
        // The band fills the row's height, though the font is shorter.
        EXPECT_EQ(pixel(image, left + 1, row3 + 15), 0x000080u);
        EXPECT_EQ(pixel(image, left + draw.rcItem.right - 5, row3 + 8), 0xFFFFFFu);
        EXPECT_EQ(pixel(image, left + 1, row3 + 16 + 1), 0xFFFFFFu);
    });
}

TEST_F(PlatformDialogs, EnterAndEscapeAreCommandsNotClosings) {
    run_dialog("FormDlg", nullptr, [](HWND dialog) {
        press_enter(dialog); // the focus is in the first edit field
        press_escape(dialog);
        close_window(dialog); // the close box is a Cancel too
        EXPECT_TRUE(IsWindowVisible(dialog));
    });
    run_dialog("PLAINDLG", nullptr, [](HWND dialog) {
        press_enter(dialog);
        press_escape(dialog);
        EXPECT_TRUE(IsWindowVisible(dialog));
    });
    const std::vector<std::pair<int, int>> expected = {{ID_DEFAULT, BN_CLICKED},
                                                       {IDCANCEL, BN_CLICKED},
                                                       {IDCANCEL, BN_CLICKED},
                                                       {IDOK, BN_CLICKED},
                                                       {IDCANCEL, BN_CLICKED}};
    EXPECT_EQ(heard.commands, expected);
}

TEST_F(PlatformDialogs, NestedModalDialogsReturnTheirOwnResults) {
    std::intptr_t inner = 0;
    HWND inner_owner = nullptr;
    const std::intptr_t outer = run_dialog("FormDlg", nullptr, [&](HWND form) {
        set_dialog_hook([&](HWND plain, const char* name) {
            EXPECT_STREQ(name, "PLAINDLG");
            inner_owner = GetParent(plain);
            // A box shown over the inner dialog is owned by it.
            set_message_box_responder([](const MessageBoxCall&) { return IDNO; });
            EXPECT_EQ(MessageBox(plain, "Sure?", "Ask", MB_YESNOCANCEL), IDNO);
            EndDialog(plain, 7);
        });
        inner = DialogBox(start(), "PLAINDLG", form, record_proc);
        EXPECT_TRUE(IsWindowVisible(form));
        EndDialog(form, 9);
    });
    EXPECT_EQ(inner, 7);
    EXPECT_EQ(outer, 9);
    EXPECT_NE(inner_owner, nullptr);
    ASSERT_EQ(recorded_message_boxes().size(), 1u);
    EXPECT_TRUE(recorded_message_boxes()[0].owned);
    EXPECT_EQ(DialogBox(start(), "NoSuchDlg", nullptr, record_proc), -1);
}

TEST_F(PlatformDialogs, EndDialogDuringInitNeverShows) {
    bool hook_called = false;
    heard.on_init = [](HWND dialog) { EndDialog(dialog, 5); };
    set_dialog_hook([&](HWND, const char*) { hook_called = true; });
    EXPECT_EQ(DialogBox(start(), "PlainDlg", nullptr, record_proc), 5);
    EXPECT_FALSE(hook_called);
}

TEST_F(PlatformDialogs, FixedEditHoldsWhatFitsAndTextCopiesAreBounded) {
    run_dialog("FormDlg", nullptr, [](HWND dialog) {
        const std::string long_text(60, '8');
        type_text(dialog, ID_FIXED, long_text.c_str());
        type_text(dialog, ID_SCROLL, long_text.c_str());
        const std::string fixed = control_text(dialog, ID_FIXED);
        EXPECT_GT(fixed.size(), 3u);
        EXPECT_LT(fixed.size(), long_text.size());
        EXPECT_EQ(control_text(dialog, ID_SCROLL), long_text);
        type_text(dialog, ID_FIXED, "12.5");
        EXPECT_EQ(control_text(dialog, ID_FIXED), "12.5");

        char buffer[4];
        EXPECT_EQ(GetDlgItemText(dialog, ID_FIXED, buffer, sizeof buffer), 3u);
        EXPECT_STREQ(buffer, "12.");
        // A character is never cut in half: "é" takes two bytes.
        SetDlgItemText(dialog, ID_SCROLL, "a\xC3\xA9");
        char small[3];
        EXPECT_EQ(GetDlgItemText(dialog, ID_SCROLL, small, sizeof small), 1u);
        EXPECT_STREQ(small, "a");
        EXPECT_EQ(GetDlgItemText(dialog, 999, small, sizeof small), 0u);
        EXPECT_STREQ(small, "");
    });
}

// A picture larger than its control is shrunk to fit, keeping its
// proportions; a smaller one is shown as it is; no pixels, or no size, leave
// the control empty; other controls take no picture.
TEST_F(PlatformDialogs, PictureControlShowsPixels) {
    const auto image = [](int width, int height) { // a gradient, every pixel opaque
        std::vector<uint32_t> pixels(std::size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(y) * width + x] =
                    0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8;
        return pixels;
    };
    const std::vector<uint32_t> large = image(960, 600), small = image(30, 20);
    run_dialog("PictureDlg", nullptr, [&](HWND dialog) {
        int w = 0, h = 0;
        EXPECT_FALSE(picture_size(dialog, ID_PICTURE, &w, &h));
        EXPECT_TRUE(SetDlgItemPicture(dialog, ID_PICTURE, large.data(), 960, 600));
        ASSERT_TRUE(picture_size(dialog, ID_PICTURE, &w, &h));
        EXPECT_EQ(w, 320); // 400 x 200 pixels of control
        EXPECT_EQ(h, 200);
        EXPECT_TRUE(SetDlgItemPicture(dialog, ID_PICTURE, small.data(), 30, 20));
        ASSERT_TRUE(picture_size(dialog, ID_PICTURE, &w, &h));
        EXPECT_EQ(w, 30);
        EXPECT_EQ(h, 20);
        EXPECT_FALSE(SetDlgItemPicture(dialog, ID_PICTURE, nullptr, 30, 20));
        EXPECT_FALSE(picture_size(dialog, ID_PICTURE, &w, &h));
        EXPECT_TRUE(SetDlgItemPicture(dialog, ID_PICTURE, small.data(), 30, 20));
        EXPECT_FALSE(SetDlgItemPicture(dialog, ID_PICTURE, small.data(), 0, 20));
        EXPECT_FALSE(picture_size(dialog, ID_PICTURE, &w, &h));
        EXPECT_FALSE(SetDlgItemPicture(dialog, ID_WRAPPED, small.data(), 30, 20));
    });
}

TEST_F(PlatformDialogs, DropDownListMessages) {
    run_dialog("FormDlg", nullptr, [](HWND dialog) {
        for (const char* month : {"January", "Febuary", "March"})
            SendDlgItemMessage(dialog, ID_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(month));
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_COMBO, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_COMBO, CB_SETCURSEL, 1, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_COMBO, CB_GETCURSEL, 0, 0), 1);
        choose_combo_item(dialog, ID_COMBO, 2);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_COMBO, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(item_text(dialog, ID_COMBO, 1), "Febuary");
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_COMBO, CB_SETCURSEL, 5, 0), CB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, ID_COMBO, CB_GETCURSEL, 0, 0), CB_ERR);
    });
}

TEST_F(PlatformDialogs, ModelessNoticeIsOnScreenUntilDestroyed) {
    HWND notice = CreateDialog(start(), "NoticeDlg", nullptr, record_proc);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(IsWindowVisible(notice)); // at once, before any event runs
    EXPECT_EQ(window_caption(notice), "");
    // Without a caption it has a thin border of its own.
    ASSERT_TRUE(grab_png(notice, "notice.png"));
    png_test::Image image;
    ASSERT_TRUE(png_test::read_png("notice.png", &image));
    EXPECT_EQ(image.width, 160);
    EXPECT_EQ(image.height, 60);
    EXPECT_EQ(pixel(image, 0, 30), 0u);
    EXPECT_EQ(pixel(image, 159, 59), 0u);
    EXPECT_NE(pixel(image, 3, 30), 0u);
    EXPECT_TRUE(DestroyWindow(notice));
    EXPECT_FALSE(window_exists(notice));
    EXPECT_FALSE(IsWindowVisible(notice));
    process_events();
    EXPECT_NE(std::find(heard.messages.begin(), heard.messages.end(), WM_DESTROY),
              heard.messages.end());
}

TEST_F(PlatformDialogs, DialogIsPlacedFromItsOwnerAndKeptOnScreen) {
    // FORM opens at (10, 10) units from the client corner of its owner, PLAIN
    // at (20, 15) from the screen's corner whatever its owner.
    run_dialog("FormDlg", nullptr, [](HWND form) {
        const RECT outer = window_rect(form);
        EXPECT_EQ(outer.right - outer.left, 400);
        run_dialog("RowsDlg", form, [&](HWND rows) {
            const RECT inner = window_rect(rows);
            // (-300, -300) units from its owner would be off the screen: it is kept on it.
            EXPECT_GE(inner.left, 0);
            EXPECT_GE(inner.top, 0);
            EXPECT_LT(inner.left, outer.left);
        });
        run_dialog("PLAINDLG", form, [](HWND plain) {
            const RECT box = window_rect(plain);
            EXPECT_EQ(box.left, 40);
            EXPECT_EQ(box.top, 30);
        });
    });
}

} // namespace
