// Services of model/ that are not built yet.
#include "model/site.h"
#include "shell/ui/not_built_yet.h"

void set_airbase_rwys()
{
    not_built_yet("set_airbase_rwys");
}
