// Services of files/ that are not built yet.
#include "files/briefing_file.h"
#include "files/campaign_file.h"
#include "files/save_files.h"
#include "shell/ui/not_built_yet.h"

int save_files(int backup)
{
    if (save_files_test_stand_in != nullptr)
        return save_files_test_stand_in(backup);
    not_built_yet("save_files (the save sequence)");
    return -2;
}

int cnvrt_cmpn_mis_2_sim()
{
    not_built_yet("cnvrt_cmpn_mis_2_sim");
    return 0;
}

// No zone is checked or trimmed and the save goes on.
int certify_zone_capacities()
{
    not_built_yet("certify_zone_capacities");
    return 1;
}

int Read_Cmpn_Data()
{
    not_built_yet("Read_Cmpn_Data");
    return 0;
}

int match_sites_2_alleg()
{
    not_built_yet("match_sites_2_alleg");
    return 0;
}
