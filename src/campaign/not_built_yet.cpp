// Services of campaign/ that are not built yet.
#include "campaign/ai_supply.h"
#include "kit/not_built_yet.h"

int gen_AI_sply_mssns(int)
{
    not_built_yet("gen_AI_sply_mssns (the computer's supply missions)");
    return 1;
}

int gen_AI_splyintc_mssns(int)
{
    not_built_yet("gen_AI_splyintc_mssns (the computer's interceptions of supply)");
    return 1;
}
