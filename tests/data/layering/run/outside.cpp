// Reaches up into outlook/, in angle brackets: refused.
#include <outlook/outlook.h>
