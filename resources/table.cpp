/*
 * Gathers the dialogs, menus, icons and bitmaps into the one table that is handed over at
 * start-up. Templates are listed by address, images by a name and a path.
 */
#include "resources/resources.h"

#include <iterator>

namespace {

// A new dialog needs an entry here as well as its declaration in resources.h. Only addresses are
// stored, so the order in which the files initialise their templates does not matter.
const DialogTemplate* const dialogs[] = {&ABOUTBOX,   &MODELDIALOG, &MANSETDLG, &EDITDAYDLG, &WATBALDLG,
                                         &IMPORTDLG,  &OUTLOOKDLG,  &FARMDLG,   &FIELDDLG};
const MenuTemplate* const menus[] = {&EDITMENU};

// Images are drawn by resources/draw_images and embedded from resources/images/.
const ImageResource icons[] = {
    {"GenericIcon", ":/images/generic_icon.png"},
    // Cover icons of the water balance rows: picture in the top 16 rows.
    {"SUN_I", ":/images/sun_i.png"},
    {"PSUN_I", ":/images/psun_i.png"},
    {"MCDY_I", ":/images/mcdy_i.png"},
    {"CDY_I", ":/images/cdy_i.png"},
    {"VCDY_I", ":/images/vcdy_i.png"},
    {"UNDF_I", ":/images/undf_i.png"},
    // Icons beside the radio buttons.
    {"SUNNY_ICON", ":/images/sunny_icon.png"},
    {"PSUNNY_ICON", ":/images/psunny_icon.png"},
    {"MCLOUDY_ICON", ":/images/mcloudy_icon.png"},
    {"CLOUDY_ICON", ":/images/cloudy_icon.png"},
    {"VCLOUDY_ICON", ":/images/vcloudy_icon.png"},
    {"HOT_ICON", ":/images/hot_icon.png"},
    {"MILD_ICON", ":/images/mild_icon.png"},
    {"COLD_ICON", ":/images/cold_icon.png"},
};
const ImageResource bitmaps[] = {
    {"BITMAP_1", ":/images/bitmap_1.png"},
};

} // namespace

// Each array is followed by its own count; keep the pairs together.
const ResourceTable dewlet_resources = {
    dialogs, static_cast<int>(std::size(dialogs)), menus,   static_cast<int>(std::size(menus)),
    icons,   static_cast<int>(std::size(icons)),   bitmaps, static_cast<int>(std::size(bitmaps)),
};
