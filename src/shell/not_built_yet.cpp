// Services of shell/ that are not built yet.
#include "shell/preferences.h"
#include "shell/ui/not_built_yet.h"

void set_views()
{
    not_built_yet("set_views");
}
