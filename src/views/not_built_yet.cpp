// Services of views/ that are not built yet.
#include "shell/ui/not_built_yet.h"
#include "views/view_options.h"

void set_views()
{
    not_built_yet("set_views");
}
