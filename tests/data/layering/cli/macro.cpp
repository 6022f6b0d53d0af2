// An include that is not a file name: refused.
#include CLI_HEADER
