// The Fields dialog ("FarmDlg"): every season file of a folder in urgency
// order (outlook/farm_folder.h), read afresh each time it is shown or
// refreshed; opening a row hands its file to the caller, which opens it as
// Open does.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "io/common.h"
#include "io/utf8.h"
#include "outlook/farm_folder.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "season/calendar.h"
#include "season/units.h"

namespace {

// The list's columns, pixels from its left edge, and how many characters each
// shows (the system font is 8 pixels wide at most); over the headings of
// the template.
struct Column {
    int x;
    std::size_t chars;
};
constexpr Column COLUMNS[] = {{4, 26}, {224, 12}, {324, 11}, {424, 9}, {504, 28}};
constexpr int ROW_HEIGHT = 18;
constexpr char SEPARATOR = '\t'; // between the columns of a row's text
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF NAVY = RGB(0, 0, 128);
constexpr COLORREF RED = RGB(176, 0, 32);

constexpr char FOLDER_TITLE[] = "Folder of the Fields";
constexpr char FOLDER_LABEL[] = "Folder: %s";
constexpr char COUNT_ONE[] = "1 season file";
constexpr char COUNT_MANY[] = "%zu season files";
constexpr char COUNT_NONE[] = "No season file (*.MGT) in this folder";
constexpr char REFILL[] = "%.*f %s"; // decimals, amount, unit

std::string folder;            // listed
std::vector<FarmField> listed; // the rows, in order
OpenFieldHook open_field = nullptr;

// The text cut to `chars` characters, "..." ending one that was longer.
std::string fitted(const std::string& text, std::size_t chars) {
    std::size_t count = 0, at = 0;
    for (; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && ++count > chars) break;
    if (at >= text.size()) return text;
    // Back to the start of the last few characters, for the dots.
    std::size_t cut = at;
    for (int dots = 0; dots < 3 && cut > 0;) {
        --cut;
        if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) ++dots;
    }
    return text.substr(0, cut) + "...";
}

std::string row_text(const FarmField& f) {
    const Outlook& o = f.outlook;
    // What needs saying first: why it cannot run, what the reader warned of.
    std::string flags = weather_flag(f.outlook);
    for (const std::string& first :
         {f.warning, o.status == OutlookStatus::CANNOT_RUN ? o.reason : std::string()})
        if (!first.empty()) flags = first + (flags.empty() ? "" : "; " + flags);
    const std::string columns[] = {
        as_utf8(field_label(f.field, f.path)),
        status_name(o.status),
        o.refill_day ? iso_date(o.refill_day) : "-",
        o.refill_day ? format_text(REFILL, shown_decimals(Quantity::WATER), shown_water_cm(o.refill_cm),
                            unit_symbol(Quantity::WATER))
              : "-",
        as_utf8(flags.empty() ? "-" : flags),
    };
    std::string text;
    for (const std::string& c : columns) {
        if (!text.empty()) text += SEPARATOR;
        text += c;
    }
    return text;
}

void list_folder(HWND dialog) {
    get_today(&today.year, &today.month, &today.day, &today.date);
    listed = farm_fields(folder, today.date, {COVER_MOSTLY_CLOUDY, 0.0f});
    SetDlgItemText(dialog, IDC_FARM_FOLDER,
                   format_text(FOLDER_LABEL, as_utf8(folder).c_str()).c_str());
    SendDlgItemMessage(dialog, IDC_FARM_LIST, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> rows;
    rows.reserve(listed.size());
    for (const FarmField& f : listed) rows.push_back(row_text(f));
    AddDlgItemStrings(dialog, IDC_FARM_LIST, rows);
    if (!listed.empty()) SendDlgItemMessage(dialog, IDC_FARM_LIST, LB_SETCURSEL, 0, 0);
    const std::string count = listed.empty()       ? COUNT_NONE
                              : listed.size() == 1 ? COUNT_ONE
                                                   : format_text(COUNT_MANY, listed.size());
    SetDlgItemText(dialog, IDC_FARM_COUNT, count.c_str());
}

void draw_row(HWND dialog, const DRAWITEMSTRUCT* item) {
    if (!(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    if (item->itemID >= listed.size()) return;
    const LRESULT length =
        SendDlgItemMessage(dialog, IDC_FARM_LIST, LB_GETTEXTLEN, item->itemID, 0);
    if (length == LB_ERR) return;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessage(dialog, IDC_FARM_LIST, LB_GETTEXT, item->itemID,
                       reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));

    const bool selected = item->itemState & ODS_SELECTED;
    const OutlookStatus status = listed[item->itemID].outlook.status;
    const bool urgent = status == OutlookStatus::CANNOT_RUN || status == OutlookStatus::OVERDUE;
    SetBkColor(item->hDC, selected ? NAVY : WHITE);
    std::size_t start = 0;
    for (std::size_t k = 0; k < std::size(COLUMNS); ++k) {
        const std::size_t end = std::min(text.find(SEPARATOR, start), text.size());
        // Padded to the next column so the band covers the whole row.
        const std::size_t room = k + 1 < std::size(COLUMNS)
                                     ? static_cast<std::size_t>(COLUMNS[k + 1].x - COLUMNS[k].x) / 4
                                     : 40;
        std::string cell = fitted(text.substr(start, end - start), COLUMNS[k].chars);
        cell.append(room, ' ');
        SetTextColor(item->hDC, selected ? WHITE : (urgent && k == 1) ? RED : BLACK);
        TextOut(item->hDC, item->rcItem.left + COLUMNS[k].x, item->rcItem.top, cell.c_str(),
                static_cast<int>(cell.size()));
        start = end + 1;
        if (end >= text.size()) break;
    }
}

// Opens the chosen row's season through the caller; the dialog closes when it
// was opened.
void open_selected(HWND dialog) {
    const LRESULT row = SendDlgItemMessage(dialog, IDC_FARM_LIST, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR || static_cast<std::size_t>(row) >= listed.size()) return;
    if (open_field(listed[static_cast<std::size_t>(row)].path.c_str())) EndDialog(dialog, 1);
}

void choose_folder(HWND dialog) {
    OPENFILENAME ofn = {};
    ofn.hwndOwner = dialog;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = FOLDER_TITLE;
    ofn.Flags = OFN_PICKFOLDERS;
    ofn.file = folder;
    if (!GetOpenFileName(&ofn) || ofn.file.empty()) return;
    folder = ofn.file;
    list_folder(dialog);
}

BOOL FARMDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = ROW_HEIGHT;
        return TRUE;
    case WM_INITDIALOG:
        list_folder(dialog);
        return TRUE;
    case WM_DRAWITEM:
        draw_row(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_OK:
            open_selected(dialog);
            return TRUE;
        case IDC_FARM_LIST:
            if (HIWORD(wParam) == LBN_DBLCLK) open_selected(dialog);
            return TRUE;
        case IDC_FARM_REFRESH:
            list_folder(dialog);
            return TRUE;
        case IDC_FARM_CHOOSE:
            choose_folder(dialog);
            return TRUE;
        case ID_CANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

std::intptr_t farm_dialog(HWND owner, std::string* shown_folder, OpenFieldHook open) {
    folder = *shown_folder;
    open_field = open;
    const std::intptr_t result = DialogBox(GetWindowInstance(owner), "FarmDlg", owner, FARMDLGPROC);
    *shown_folder = folder;
    listed.clear();
    return result;
}
