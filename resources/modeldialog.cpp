/*
 * Defines the small notice shown while the model runs; it has no button, so the code that opens it
 * must also close it.
 */
#include <iterator>

#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// Vertically centred: 23 + 8 / 2 = 27, half the height of 54.
const ControlTemplate controls[] = {
    {ControlKind::Static, IDC_STATIC, "Model Running ...", 36, 23, 65, 8, 0},
};

} // namespace

// Captionless and visible, so CreateDialog puts it on screen at once.
const DialogTemplate MODELDIALOG = {"ModelDialog",
                                    "",
                                    WS_POPUP | WS_VISIBLE | WS_BORDER | DS_MODALFRAME,
                                    71,
                                    70,
                                    142,
                                    54,
                                    controls,
                                    static_cast<int>(std::size(controls))};
