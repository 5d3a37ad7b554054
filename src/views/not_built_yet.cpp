// Services of views/ that are not built yet.
#include "shell/ui/not_built_yet.h"
#include "views/dialogs/mission_details.h"

int miss_dtl_dlg(int)
{
    not_built_yet("miss_dtl_dlg (the mission details dialog)");
    return 0;
}
