// Services of model/ that are not built yet.
#include "model/site.h"
#include "shell/ui/not_built_yet.h"

void set_airbase_rwys()
{
    not_built_yet("set_airbase_rwys");
}

Target_Site* get_tsite_ptr(const char*)
{
    not_built_yet("get_tsite_ptr (site look-up by name)");
    return nullptr;
}
