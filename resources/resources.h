// The program's resources: dialog templates, the menu, icons and bitmaps.
#pragma once

#include "platform/win.h"

extern const DialogTemplate ABOUTBOX;
extern const DialogTemplate MODELDIALOG;
extern const DialogTemplate MANSETDLG;
extern const DialogTemplate EDITDAYDLG;
extern const DialogTemplate WATBALDLG;
extern const DialogTemplate IMPORTDLG;
extern const DialogTemplate OUTLOOKDLG;
extern const DialogTemplate FARMDLG;
extern const DialogTemplate FIELDDLG;
extern const MenuTemplate EDITMENU;

// Everything above with the icons and the About bitmap, for InitApplication.
extern const ResourceTable dewlet_resources;
