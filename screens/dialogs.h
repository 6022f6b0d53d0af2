// The dialog procedures of the screens, run from their templates in resources/
// with DialogBox (names as the templates have them).
#pragma once

#include <string>

#include "platform/win.h"

struct SoilProfile;

// "ManSetDlg": Management Settings; 1 when confirmed and stored, 0 when cancelled.
BOOL MANSETDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// New's default soil, just read from the soil library, while New shows
// "ManSetDlg" (null otherwise): an Ok with that soil still chosen takes its
// layers from it instead of reading the library a second time.
void set_soil_just_read(const SoilProfile* soil);
// "WatbalDlg": Water Balance; works on the working arrays, 1 on close.
BOOL WATBALDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "OutlookDlg": Irrigation Outlook of the season's committed days; 1 on close.
BOOL OUTLOOKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "FieldDlg": Field and Readings of the main window's season; 1 when Ok stored
// them (the season marked changed), 0 when cancelled.
BOOL FIELDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "EditDayDlg": Edit Daily Weather on edit_day; 1 for OK, 0 for Cancel.
BOOL EDITDAYDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "AboutBox": the About box; 1 on OK.
BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "ModelDialog": the "Model Running ..." notice.
BOOL MODELDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// "ImportDlg": Import Weather, over the main window `owner`, for the CSV file
// at `path` and the window's season; 1 when Ok imported the days into the
// committed days (the season marked changed), 0 when cancelled.
std::intptr_t import_weather_dialog(HWND owner, const char* path);

// Opens the season file at `path` as Open does, unsaved changes settled
// first; 1 when it was opened.
using OpenFieldHook = int (*)(const char* path);
// "FarmDlg": the Fields of a folder, every season file in it in urgency
// order, read afresh each time it is shown (and on Refresh). *folder in: the
// folder to list; out: the one listed last (Folder... chooses another). A
// double click, Enter or Open hands the row's file to `open`; 1 when a season
// was opened that way (the dialog then closes), 0 when closed without.
std::intptr_t farm_dialog(HWND owner, std::string* folder, OpenFieldHook open);
