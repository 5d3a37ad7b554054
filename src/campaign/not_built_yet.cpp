// Services of campaign/ that are not built yet.
#include "campaign/turn.h"
#include "kit/not_built_yet.h"

int analyze_situation(int)
{
    not_built_yet("analyze_situation (the campaign turn on load)");
    return 0;
}
