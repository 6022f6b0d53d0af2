/*
 * Builds the main window's menu from nested constant tables: EDITMENU points to the popups, and
 * each popup points to its items, which pair a text with the MenuCommand sent when it is chosen.
 */
#include <iterator>

#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// A null text is a separator.
const MenuItemTemplate file_items[] = {
    {"&New", CMD_NEW},
    {"&Open ...", CMD_OPEN},
    {"Open &Farm...", CMD_OPEN_FARM},
    {"&Save", CMD_SAVE},
    {"Save &As ...", CMD_SAVE_AS},
    {"&Close", CMD_CLOSE},
    {"&Import Weather...", CMD_IMPORT_WEATHER},
    {nullptr, 0},
    {"E&xit", CMD_EXIT},
    {nullptr, 0},
    {"A&bout ...", CMD_ABOUT},
};
const MenuItemTemplate management_items[] = {
    {"&Settings ...", CMD_SETTINGS},
};
// The letter after & must be unique within its popup, so Outlook takes O because Water Balance has
// W.
const MenuItemTemplate actions_items[] = {
    {"&Water Balance", CMD_WATER_BALANCE},
    {"Irrigation &Outlook...", CMD_OUTLOOK},
    {"&Field and Readings...", CMD_FIELD},
};

const MenuItemTemplate view_items[] = {
    {"&Metric Units", CMD_METRIC_UNITS},
};

// Array order is the order on the menu bar.
const PopupTemplate popups[] = {
    {"&File", file_items, static_cast<int>(std::size(file_items))},
    {"&Management", management_items, static_cast<int>(std::size(management_items))},
    {"&Actions", actions_items, static_cast<int>(std::size(actions_items))},
    {"&View", view_items, static_cast<int>(std::size(view_items))},
};

} // namespace

const MenuTemplate EDITMENU = {"EditMenu", popups, static_cast<int>(std::size(popups))};
