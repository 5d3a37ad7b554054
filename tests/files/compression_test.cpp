// Whole-file compression: streams, failures and the bound on expansion.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <string>

#include "files/compression.h"
#include "platform/dos.h"
#include "platform/save_set.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(Compression, RoundTripsOfSeveralSizes)
{
    TempDir dir("zlib");
    for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{4097}, size_t{300000}}) {
        std::string text;
        for (size_t i = 0; i < size; ++i)
            text += static_cast<char>('A' + (i * 7 + i / 13) % 26);
        write_text_file(dir.file("in.txt"), text);
        ASSERT_EQ(manip_files(dir.file("in.txt").c_str(), dir.file("in.cbk").c_str(), 1), 1) << size;
        const std::string packed = read_text_file(dir.file("in.cbk"));
        // One plain zlib stream at level 6: zlib itself expands it.
        std::string direct(size + 1, '\0');
        uLongf len = static_cast<uLongf>(direct.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(direct.data()), &len,
                             reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
                  Z_OK);
        EXPECT_EQ(direct.substr(0, len), text);
        ASSERT_EQ(manip_files(dir.file("in.cbk").c_str(), dir.file("out.txt").c_str(), 0, 0), 1);
        EXPECT_EQ(read_text_file(dir.file("out.txt")), text);
    }
}

TEST(Compression, FailuresLeaveTheTargetAlone)
{
    TempDir dir("zlib");
    write_text_file(dir.file("target.cfg"), "OLD CONTENTS");
    write_text_file(dir.file("garbage.mbk"), "this is not a zlib stream at all");
    EXPECT_EQ(manip_files(dir.file("garbage.mbk").c_str(), dir.file("target.cfg").c_str(), 0), 0);
    EXPECT_EQ(read_text_file(dir.file("target.cfg")), "OLD CONTENTS");

    // A truncated stream.
    write_text_file(dir.file("big.txt"), std::string(100000, 'x') + "tail");
    ASSERT_EQ(manip_files(dir.file("big.txt").c_str(), dir.file("big.mbk").c_str(), 1), 1);
    std::string packed = read_text_file(dir.file("big.mbk"));
    write_text_file(dir.file("cut.mbk"), packed.substr(0, packed.size() / 2));
    EXPECT_EQ(manip_files(dir.file("cut.mbk").c_str(), dir.file("target.cfg").c_str(), 0), 0);
    EXPECT_EQ(read_text_file(dir.file("target.cfg")), "OLD CONTENTS");

    // An empty file is no stream.
    write_text_file(dir.file("empty.mbk"), "");
    EXPECT_EQ(manip_files(dir.file("empty.mbk").c_str(), dir.file("target.cfg").c_str(), 0), 0);
    EXPECT_EQ(read_text_file(dir.file("target.cfg")), "OLD CONTENTS");

    // A missing input touches nothing; a missing output directory fails.
    EXPECT_EQ(manip_files(dir.file("missing.mbk").c_str(), dir.file("target.cfg").c_str(), 0), 0);
    EXPECT_EQ(read_text_file(dir.file("target.cfg")), "OLD CONTENTS");
    EXPECT_EQ(manip_files(dir.file("big.txt").c_str(), dir.file("no/such/dir.mbk").c_str(), 1), 0);
    EXPECT_FALSE(fs::exists(dir.file("missing.mbk")));
}

TEST(Compression, ExpansionStopsAtItsBound)
{
    TempDir dir("zlib");
    write_text_file(dir.file("bomb.txt"), std::string(2000000, '\0'));
    ASSERT_EQ(manip_files(dir.file("bomb.txt").c_str(), dir.file("bomb.z").c_str(), 1), 1);
    write_text_file(dir.file("target.cfg"), "OLD");
    ZlibEngine engine;
    engine.max_output = 100000;
    EXPECT_NE(engine.decompress(dir.file("bomb.z").c_str(), dir.file("target.cfg").c_str(), 0), 0);
    EXPECT_EQ(read_text_file(dir.file("target.cfg")), "OLD");
    ZlibEngine roomy;
    EXPECT_EQ(roomy.decompress(dir.file("bomb.z").c_str(), dir.file("target.cfg").c_str(), 0), 0);
    EXPECT_EQ(read_text_file(dir.file("target.cfg")).size(), 2000000u);
}

TEST(Compression, Percent)
{
    ZlibEngine e;
    e.length = 0;
    EXPECT_EQ(e.percent(), 100);
    e.length = 4096;
    e.total_in = 1024;
    EXPECT_EQ(e.percent(), 25);
    e.length = 20000000;
    e.total_in = 10000000;
    EXPECT_EQ(e.percent(), 50);  // total_in / (length / 100)
}

// Bytes after the end of the stream (junk, or a second stream run on) do not
// change what is expanded; they are told on the console with the name.
TEST(Compression, WhatFollowsTheStreamIsToldByName)
{
    TempDir dir("zlib");
    const std::string text(20000, 'K');
    write_text_file(dir.file("in.txt"), text);
    ASSERT_EQ(manip_files(dir.file("in.txt").c_str(), dir.file("in.cbk").c_str(), 1), 1);
    const std::string packed = read_text_file(dir.file("in.cbk"));
    for (const std::string& tail : {std::string("JUNK"), packed, std::string(70000, 'x')}) {
        write_text_file(dir.file("two.cbk"), packed + tail);
        testing::internal::CaptureStderr();
        EXPECT_EQ(manip_files(dir.file("two.cbk").c_str(), dir.file("out.txt").c_str(), 0, 0), 1);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read_text_file(dir.file("out.txt")), text);
        EXPECT_EQ(told, dir.file("two.cbk") + ": " + std::to_string(tail.size()) +
                            " bytes after the end of the compressed data were not read.\n");
    }
    // A whole stream alone tells nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(manip_files(dir.file("in.cbk").c_str(), dir.file("out.txt").c_str(), 0, 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Files expanded together are put in place as one set: a rename that fails
// after the first leaves the journal, and the next finish completes the
// set, the removed files with it; an expansion that fails changes nothing.
TEST(Compression, FilesExpandedTogetherArePutInPlaceAsOneSet)
{
    TempDir dir("zlib");
    for (const char* f : {"CAMPAIGN.CG", "MISSION.CFG", "RESULTS.DAT"})
        write_text_file(dir.file(f), "old");
    write_text_file(dir.file("a.txt"), "new a");
    write_text_file(dir.file("b.txt"), "new b");
    ASSERT_EQ(manip_files(dir.file("a.txt").c_str(), dir.file("a.z").c_str(), 1), 1);
    ASSERT_EQ(manip_files(dir.file("b.txt").c_str(), dir.file("b.z").c_str(), 1), 1);
    const std::vector<std::pair<std::string, std::string>> pairs = {{dir.file("a.z"), dir.file("CAMPAIGN.CG")},
                                                                     {dir.file("b.z"), dir.file("MISSION.CFG")}};
    std::string why;
    bool later = true;
    write_text_file(dir.file("bad.z"), "no stream");
    EXPECT_EQ(expand_files_together({pairs[0], {dir.file("bad.z"), dir.file("MISSION.CFG")}}, &why,
                                    {dir.file("RESULTS.DAT")}, &later),
              0);
    EXPECT_FALSE(later);
    EXPECT_EQ(read_text_file(dir.file("CAMPAIGN.CG")), "old");
    EXPECT_TRUE(fs::exists(dir.file("RESULTS.DAT")));

    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file.find("MISSION.CFG") != std::string::npos && step == plat::WriteStep::rename ? EIO : 0;
    });
    EXPECT_EQ(expand_files_together(pairs, &why, {dir.file("RESULTS.DAT")}, &later), 0);
    plat::set_write_step_hook(nullptr);
    EXPECT_TRUE(later);  // CAMPAIGN.CG is new already
    EXPECT_EQ(why, dir.file("MISSION.CFG") + ": " + std::strerror(EIO));
    EXPECT_EQ(read_text_file(dir.file("MISSION.CFG")), "old");
    EXPECT_TRUE(fs::exists(dir.file(plat::SAVE_JOURNAL)));
    EXPECT_TRUE(plat::finish_saved_set(dir.path().string()));
    EXPECT_EQ(read_text_file(dir.file("CAMPAIGN.CG")), "new a");
    EXPECT_EQ(read_text_file(dir.file("MISSION.CFG")), "new b");
    EXPECT_FALSE(fs::exists(dir.file("RESULTS.DAT")));
    EXPECT_FALSE(fs::exists(dir.file(plat::SAVE_JOURNAL)));
}

// The box of a set that was not put in place says why in the user's terms:
// another copy holding the folder, another program's change met, a
// read-only disk, or the file's own error.
TEST(Compression, TheNotWrittenBoxSaysWhyInTheUsersTerms)
{
    const std::string unchanged = "No campaign file changed.";
    const struct {
        std::string why, title, first, last;
    } cases[] = {
        {std::string(". : ") + plat::SAVING_ELSEWHERE, "Folder In Use!", "Another copy of the program is using",
         "finish, then try again."},
        {std::string("CAMPAIGN.CG: ") + plat::CHANGED_ELSEWHERE + " while this save put its files in place",
         "Problem!", "Another program changed a file here", "Look at the folder, then try again."},
        {std::string("CAMPAIGN.CG: ") + std::strerror(EROFS), "Problem!", "This folder is on a read-only disk:",
         "be written, and work there."},
        {std::string("CAMPAIGN.CG: ") + std::strerror(ENOSPC), "Problem!", "The files could not be written here:",
         unchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<std::string> box = not_written_box("Problem!", c.why, unchanged);
        ASSERT_GE(box.size(), 3u);
        EXPECT_EQ(box[0], c.title);
        EXPECT_EQ(box[1], c.first);
        EXPECT_EQ(box.back(), c.last);
        for (const std::string& line : box)
            EXPECT_LE(line.size(), 36u) << line;
    }
}
