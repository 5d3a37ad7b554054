// Services of files/ that are not built yet. The writers answer "not
// written", so that no save reports a file it did not write.
#include "files/campaign_file.h"
#include "shell/ui/not_built_yet.h"

int Read_Cmpn_Data()
{
    not_built_yet("Read_Cmpn_Data");
    return 0;
}

int save_campaign_file(const char*)
{
    not_built_yet("save_campaign_file (the campaign file)");
    return 0;
}

int save_vctry_data()
{
    not_built_yet("save_vctry_data (the victory file)");
    return 0;
}

int save_player_flight()
{
    not_built_yet("save_player_flight (the player-flight file)");
    return 0;
}
