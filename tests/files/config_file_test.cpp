/*
 * Tests for the KOVA.CFG settings block. read_config fills File_Config and the globals it drives
 * (start mode, reserve policy, editor, campaign directory, map options) from the file, or from
 * defaults when there is none. save_config packs them back into FILE_CONFIG_SIZE bytes at fixed
 * offsets. save_config_last_files rewrites only the two last-file names. Each test runs in the
 * working directory of a fresh temporary folder, so the bare name KOVA.CFG refers to that test's
 * own file.
 */
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "files/config_file.h"
#include "support/temp_dir.h"
#include "windows/map_settings.h"
#include "support/fake_shell.h"
#include "support/headless_test.h"
#include "model/lists.h"

namespace {

class ConfigFile : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // An Enter for each confirmation box that a save shows. A box empties
        // the keyboard when it opens, so a few polls pass before each key.
        for (int i = 0; i < 3; ++i)
            hb.polls(6).press(plat::hk::Enter);
        // The block and mapo are cleared so that values read by one test do not carry into the
        // next.
        fake_shell_reset();
        File_Config = FILE_CONFIG_TYPE{};
        mapo = 0;
    }
    // Entering the folder makes it the working directory, which the relative "KOVA.CFG" paths
    // below depend on.
    TempDir cwd{"files", TempDir::Enter};
};

std::vector<unsigned char> valid_block()
{
    // Layout used throughout: flag bytes 0-2; editor at 3; last mission file at 15 and last brief
    // at 27, 12 bytes each; directory at 39, up to byte 298; then bytes 299-301. In byte 0 the low
    // two bits are the reserve policy and bits 2-3 the start mode, so 0xC9 gives policy 1 and mode
    // 2.
    std::vector<unsigned char> b(FILE_CONFIG_SIZE, 0);
    b[0] = 0x80 | 0x40 | (2 << 2) | 1;  // save desktop, UK, simulator, freely
    b[1] = 0x20 | 0x02;                 // restore desktop, no supply adjust
    b[2] = 0x40 | 0x05;
    std::memcpy(&b[3], "vi", 2);
    std::memcpy(&b[15], "MYMISS.CFG", 10);
    std::memcpy(&b[27], "MYMISS.BRF", 10);
    std::memcpy(&b[39], "D:\\GAMES\\KORVAN", 15);
    b[299] = 0x0B;
    b[300] = 0x05;
    b[301] = 0x3F;
    return b;
}

TEST_F(ConfigFile, DefaultsWithoutFileAndNothingCreated)
{
    EXPECT_EQ(read_config(0), 1);
    EXPECT_EQ(Global_Mode, 1);
    EXPECT_EQ(Global_Reserved_Sanctity, 0);
    // 52 is 0b110100: reserve bits 0 and mode bits 01, which matches the Global_Mode 1 and policy
    // 0 checked above.
    EXPECT_EQ(File_Config.flags0, 52);
    EXPECT_EQ(File_Config.flags1, 200);
    EXPECT_EQ(File_Config.flags2, 2);  // the computer plays side 1 only
    EXPECT_STREQ(path_2_kova, "C:\\KORVAN");
    EXPECT_STREQ(Global_Sim_Editor, "EDIT");
    EXPECT_EQ(mapo & (MAPO_AUTO_FOLLOW | MAPO_ICON_PROPS), MAPO_AUTO_FOLLOW | MAPO_ICON_PROPS);
    EXPECT_FALSE(std::filesystem::exists("KOVA.CFG"));
}

TEST_F(ConfigFile, CommandLineModeWins)
{
    Global_Mode = 2;
    command_ovrd = 1;
    read_config(0);
    EXPECT_EQ(Global_Mode, 2);
}

TEST_F(ConfigFile, DefaultsWrittenAtTheirOffsets)
{
    read_config(0);
    ASSERT_EQ(save_config(), 1);
    EXPECT_TRUE(fake_ok_boxes.empty());  // no failure to report
    auto b = read_bytes("KOVA.CFG");
    ASSERT_EQ(b.size(), FILE_CONFIG_SIZE);
    EXPECT_EQ(b[0], 52);
    EXPECT_EQ(b[1], 200 | 0x10);  // sound is always off
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[3])), "EDIT");
    EXPECT_EQ(b[15], 0);
    EXPECT_EQ(b[27], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[39])), "C:\\KORVAN");
    EXPECT_EQ(b[299], 12);
    EXPECT_EQ(b[300], 7);
    EXPECT_EQ(b[301], 63);
}

TEST_F(ConfigFile, ReadWriteReadWriteIsByteIdentical)
{
    auto b = valid_block();
    // save_config always sets 0x10 in byte 1. The input carries it already so that the first save
    // can match the input byte for byte.
    b[1] |= 0x10;
    write_bytes("KOVA.CFG", b);
    read_config(0);
    EXPECT_EQ(Global_Mode, 2);
    EXPECT_EQ(Global_Reserved_Sanctity, 1);
    EXPECT_STREQ(path_2_kova, "D:\\GAMES\\KORVAN");
    EXPECT_STREQ(Global_Sim_Editor, "vi");
    EXPECT_EQ(mapo & (MAPO_AUTO_FOLLOW | MAPO_ICON_PROPS), 0);
    ASSERT_EQ(save_config(), 1);
    auto first = read_bytes("KOVA.CFG");
    EXPECT_EQ(first, b);
    // A cleared block makes the second read start from nothing, so the second save must rebuild
    // the same bytes from the file alone.
    File_Config = FILE_CONFIG_TYPE{};
    read_config(0);
    ASSERT_EQ(save_config(), 1);
    EXPECT_EQ(read_bytes("KOVA.CFG"), first);
}

TEST_F(ConfigFile, SavedReservePolicyLeavesTheOtherBits)
{
    write_bytes("KOVA.CFG", valid_block());
    read_config(0);
    Global_Reserved_Sanctity = 2;
    ASSERT_EQ(save_config(), 1);
    auto b = read_bytes("KOVA.CFG");
    EXPECT_EQ(b[0] & 0x03, 2);
    // 0xC9 & 0xFC is 0xC8: only the two policy bits change.
    EXPECT_EQ(b[0] & 0xFC, valid_block()[0] & 0xFC);
}

TEST_F(ConfigFile, ShortFileLeavesTheRestZero)
{
    // Byte 0 is 0x04, which is mode 1. The editor ends at the file's end, and the zero fill beyond
    // it terminates "ED" and leaves the directory empty.
    std::vector<unsigned char> b = {0x04, 0x00, 0x01, 'E', 'D'};
    write_bytes("KOVA.CFG", b);
    read_config(0);
    EXPECT_EQ(Global_Mode, 1);
    EXPECT_STREQ(Global_Sim_Editor, "ED");
    EXPECT_STREQ(path_2_kova, "");
    EXPECT_EQ(File_Config.spare, 0);
}

TEST_F(ConfigFile, DamagedFieldsAreHeldToTheirRanges)
{
    auto b = valid_block();
    b[0] = 0x0F;                              // start mode 3, reserve policy 3
    std::memcpy(&b[3], "ABCDEFGHIJKL", 12);   // no terminating zero
    std::memset(&b[39], 'X', 260);            // directory without a zero
    write_bytes("KOVA.CFG", b);
    read_config(0);
    // Mode 3 falls back to 1 and policy 3 falls back to 0. A 12-byte editor without a zero keeps
    // 11 characters plus a terminator, and 260 'X's keep 259.
    EXPECT_EQ(Global_Mode, 1);
    EXPECT_EQ(Global_Reserved_Sanctity, 0);
    EXPECT_STREQ(Global_Sim_Editor, "ABCDEFGHIJK");
    EXPECT_EQ(std::strlen(path_2_kova), 259u);
    EXPECT_EQ(File_Config.last_sim[0], 'M');  // the next field is intact
}

TEST_F(ConfigFile, LongerFileReadsItsFirstBlock)
{
    auto b = valid_block();
    b.resize(400, 0xEE);
    write_bytes("KOVA.CFG", b);
    read_config(0);
    EXPECT_EQ(Global_Mode, 2);
    // Byte 301 is read from the first FILE_CONFIG_SIZE bytes, and the 0xEE bytes after the block
    // are ignored.
    EXPECT_EQ(File_Config.spare, 0x3F);
}

TEST_F(ConfigFile, FailedSaveKeepsTheOldStateAndSaysSo)
{
    std::filesystem::create_directory("KOVA.CFG");  // cannot be replaced by a file
    read_config(0);
    Global_Reserved_Sanctity = 2;
    EXPECT_EQ(save_config(), 0);
    ASSERT_EQ(fake_ok_boxes.size(), 1u);
    EXPECT_EQ(fake_ok_boxes[0][0], "Can't open file!");
    EXPECT_EQ(fake_ok_boxes[0][1], "Can't open the file KOVA.CFG.");
    EXPECT_EQ(fake_ok_boxes[0].size(), 3u);  // and why
    EXPECT_EQ(File_Config.flags0 & 0x03, 2);  // the block keeps the new values
    EXPECT_TRUE(std::filesystem::is_directory("KOVA.CFG"));
}

TEST_F(ConfigFile, LastFilesUpdateOnlyTheNamesOnDisk)
{
    auto b = valid_block();
    write_bytes("KOVA.CFG", b);
    read_config(0);
    File_Config.flags0 = 0;  // a change in memory that must not be written
    // The second name has 12 characters, which leaves no room for a terminator in its 12-byte
    // field. The check below finds that field emptied rather than keeping "MYMISS.BRF".
    ASSERT_EQ(save_config_last_files("NEWONE.CFG", "TWELVECHARS1"), 1);
    auto after = read_bytes("KOVA.CFG");
    ASSERT_EQ(after.size(), FILE_CONFIG_SIZE);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&after[15])), "NEWONE.CFG");
    // With no file on disk, the whole block in memory is written. The expected bytes come from
    // pack() of File_Config after the names were set, so the comparison covers every offset.
    EXPECT_EQ(after[27], 0);  // 12 characters do not fit: not recorded
    // Only bytes 15 to 38, the two name fields, may differ. The flags0 change made in memory must
    // not reach the file.
    for (size_t i = 0; i < FILE_CONFIG_SIZE; ++i) {
        if (i < 15 || i >= 39) {
            ASSERT_EQ(after[i], b[i]) << "byte " << i;
        }
    }
}

TEST_F(ConfigFile, LastFilesWithoutFileWriteTheBlockInMemory)
{
    read_config(0);
    ASSERT_EQ(save_config_last_files("A.CFG", "A.BRF"), 1);
    uint8_t expect[FILE_CONFIG_SIZE];
    pack(File_Config, expect);
    EXPECT_EQ(read_bytes("KOVA.CFG"), std::vector<unsigned char>(expect, expect + FILE_CONFIG_SIZE));
}

}  // namespace
