#include <iterator>

#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// The OK button lies over the bottom-right corner of the picture. It is not the
// default button, so Enter reaches the box as command 1 all the same.
const ControlTemplate controls[] = {
    {ControlKind::PushButton, ID_OK, "OK", 218, 141, 32, 14, WS_GROUP},
};

} // namespace

// Placed from the screen's corner; no system menu, so no close box.
const DialogTemplate ABOUTBOX = {"AboutBox",
                                 "About Tavrick Water Balance",
                                 WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN,
                                 22,
                                 17,
                                 275,
                                 165,
                                 controls,
                                 static_cast<int>(std::size(controls))};
