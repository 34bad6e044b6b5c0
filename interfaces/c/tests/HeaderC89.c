/* The header as a C89 compiler with every warning sees it. */
#include "varnel-help.h"

int varnel_help_header_compiles(void) { return VARNEL_HELP_OK; }
