// PLACEHOLDER for the help viewer's set_help_context: the help context is
// not kept until the viewer is built. Delete this file when it lands.
#include "shell/not_built_yet.h"

int set_help_context()
{
    return 1;
}
