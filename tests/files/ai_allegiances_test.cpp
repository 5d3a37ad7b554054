// The computer's sides from the configuration's third byte.
#include "files/ai_allegiances.h"

#include <gtest/gtest.h>

#include "files/config_file.h"

TEST(AiAllegiances, OneFlagPerBitOfTheThirdByte)
{
    const FILE_CONFIG_TYPE saved = File_Config;
    File_Config.flags2 = 0x09 | CFG2_EXTERNAL_EDITOR;  // bits 0 and 3, and the editor bit
    EXPECT_EQ(get_AI_alls(), 1);
    const int8_t expected[6] = {1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(AI_allegiances[i], expected[i]) << i;
    File_Config.flags2 = 0;
    get_AI_alls();
    for (int8_t v : AI_allegiances)
        EXPECT_EQ(v, 0);
    File_Config = saved;
}
