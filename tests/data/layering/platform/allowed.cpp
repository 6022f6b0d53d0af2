// Qt in the windowing layer, and a header of another folder: allowed.
#include <QWidget>

#include "season/record.h"
