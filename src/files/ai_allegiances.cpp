/*
 * Copies the configuration's side flags into AI_allegiances, one per side.
 */
#include "files/ai_allegiances.h"

#include "files/config_file.h"

int8_t AI_allegiances[6] = {};

int get_AI_alls()
{
    for (int i = 0; i < 6; ++i)
        AI_allegiances[i] = (File_Config.flags2 >> i) & 1;
    return 1;
}
