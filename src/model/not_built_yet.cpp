// Services of model/ that are not built yet.
#include "model/site.h"
#include "shell/ui/not_built_yet.h"

void set_airbase_rwys()
{
    not_built_yet("set_airbase_rwys");
}

// Until it is built the count is 0, the answer for "none to remove".
int base::get_cptls_at_base()
{
    not_built_yet("base::get_cptls_at_base");
    return 0;
}

Target_Site* get_tsite_ptr(const char*)
{
    not_built_yet("get_tsite_ptr (site look-up by name)");
    return nullptr;
}
