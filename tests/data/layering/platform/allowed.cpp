// Qt in the windowing layer: allowed.
#include <QWidget>
#include <vector>

#include "platform/win.h"
