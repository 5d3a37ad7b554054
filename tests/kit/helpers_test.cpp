#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "kit/helpers.h"
#include "kit/kit_globals.h"
#include "platform/input.h"
#include "shell/shell_fixture.h"
#include "windows/minimised_slots.h"

using HelpersTest = ShellTest;

TEST_F(HelpersTest, FileExistsOnDiskThenInLibraryBySubstring)
{
    dir->write("plain.cfg", {1, 2, 3});
    plat::write_library("dkova.dat", {{"BIGMAP1.PCX", {10, 0}}, {"WINDOW.FGF", {1}}});
    EXPECT_EQ(file_exists("plain.cfg"), 1);
    EXPECT_EQ(file_exists("PLAIN.CFG"), 1);  // names meet in any case on disk
    EXPECT_EQ(file_exists("MAP1.PCX"), 2);   // the library test is a substring test
    EXPECT_EQ(file_exists("map1.pcx"), 0);   // ... and case-sensitive
    EXPECT_EQ(file_exists("nothing.dat"), 0);
    EXPECT_EQ(file_exists(""), 0);
}

TEST_F(HelpersTest, LibraryWalkFollowsChainedBlocksAndSurvivesDamage)
{
    std::vector<plat::LibraryMember> members;
    for (int i = 0; i < 40; ++i)
        members.push_back({"M" + std::to_string(i) + ".PCX", {10}});
    plat::write_library("lib.dat", members);
    EXPECT_EQ(fgi_fileexists("M5.PCX", "lib.dat"), 1);
    EXPECT_EQ(fgi_fileexists("M39.PCX", "lib.dat"), 1);  // in the second block
    EXPECT_EQ(fgi_fileexists("M40.PCX", "lib.dat"), 0);
    EXPECT_EQ(fgi_fileexists("M5.PCX", "missing.dat"), 0);

    // A link that points back at the first block must not loop.
    std::vector<uint8_t> bytes = dir->read("lib.dat");
    bytes[32 * 24 + 12] = 0;
    bytes[32 * 24 + 13] = 0;
    bytes[32 * 24 + 14] = 0;
    bytes[32 * 24 + 15] = 0;
    bytes[32 * 24 + 12] = 1;  // offset 1: backwards-ish garbage, not 0
    dir->write("bad.dat", bytes);
    EXPECT_EQ(fgi_fileexists("M39.PCX", "bad.dat"), 0);
    // A name filling its whole entry without a terminator is still bounded.
    std::vector<uint8_t> full(33 * 24, 'A');
    full[32 * 24 + 12] = full[32 * 24 + 13] = full[32 * 24 + 14] = full[32 * 24 + 15] = 0;
    dir->write("full.dat", full);
    EXPECT_EQ(fgi_fileexists("AAAA", "full.dat"), 1);
    EXPECT_EQ(fgi_fileexists("B", "full.dat"), 0);
}

TEST_F(HelpersTest, FreeSpotsTakeTheLowestAndRunOut)
{
    for (int& s : free_spot)
        s = 0;
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(get_free_spot(), i);
    EXPECT_EQ(get_free_spot(), -1);
    set_free_spot(5);
    EXPECT_EQ(get_free_spot(), 5);
    set_free_spot(3);
    reclaim_free_spot(3);
    EXPECT_EQ(get_free_spot(), -1);
    set_free_spot(99);  // out of range: ignored
    for (int& s : free_spot)
        s = 0;
}

// The sound is off from the start and nothing turns it on: the warning is
// silent. Were it on, the warning is four tones of a tick, 400 and 410 Hz
// in turn.
const int sound_off_at_start = SoundOff;

TEST_F(HelpersTest, TheWarningIsSilentWhileTheSoundIsOff)
{
    EXPECT_EQ(sound_off_at_start, 1);
    const plat::SoundRecord before = plat::sound_record();
    SoundOff = 1;
    beep();
    EXPECT_EQ(plat::sound_record().count, before.count);
    SoundOff = 0;
    beep();
    SoundOff = 1;
    const plat::SoundRecord on = plat::sound_record();
    EXPECT_EQ(on.count, before.count + 4);
    EXPECT_EQ(on.last_frequency, 410);
    EXPECT_EQ(on.last_duration, 1);
}

TEST_F(HelpersTest, PrintflatDrawsNothingForEmptyOrOverlongText)
{
    shell_test::write_startup_files();
    const int font = fgf_load("TINY.FGF");
    ASSERT_GT(font, 0);
    fgf_select(font);
    fgf_justify(-1, 1);
    std::string longtext(300, 'W');
    printflat(10, 10, longtext.c_str());
    printflat(10, 10, "");
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(px(0, x, 12), 0);
    printflat(10, 10, "W", 33);
    EXPECT_EQ(px(0, 10, 10), 33);
}


TEST_F(HelpersTest, PrintTimeStylesAndWidth)
{
    shell_test::write_startup_files();
    const int font = fgf_load("TINY.FGF");
    ASSERT_GT(font, 0);
    fgf_select(font);
    struct Drawn {
        std::set<int> colours;
        int x1 = 640, x2 = -1;
    };
    auto draw = [&](auto&& print) {
        fg_erase();
        print();
        Drawn d;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                if (int c = px(0, x, y); c != 0) {
                    d.colours.insert(c);
                    d.x1 = std::min(d.x1, x);
                    d.x2 = std::max(d.x2, x);
                }
        return d;
    };
    Drawn flat = draw([] { print_time(3725, 100, 50); });
    EXPECT_EQ(flat.colours, std::set<int>{15});
    EXPECT_EQ(draw([] { print_time(3725, 100, 50, 4); }).colours, std::set<int>{25});
    // Any other style is raised text, drawn one pixel up and left.
    Drawn raised = draw([] { print_time(3725, 100, 50, 2); });
    EXPECT_EQ(raised.x1, flat.x1 - 1);
    // With seconds the text is longer ("01:02:05" against "01:02").
    Drawn secs = draw([] { print_time(3725, 100, 50, 0, -1, 0, 1); });
    EXPECT_EQ(secs.x1, flat.x1);
    EXPECT_GT(secs.x2, flat.x2);
}
