/*
 * Tests the DOS-style file layer against a scratch directory from ScratchDirTest, where the tests
 * create files by relative path. DOS paths become host paths, and existing files are found
 * whatever the case of each name. Writes are aimed at an existing spelling, and wildcard scans
 * return sorted names. The file also covers the private working directory, fixed headless system
 * figures, running programs without a shell, and program exit.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/headless_test.h"
#include "scratch_dir_fixture.h"

namespace fs = std::filesystem;

namespace {

// Adds nothing to ScratchDirTest; it only names the test group.
class Dos : public ScratchDirTest {
};

}  // namespace

TEST_F(Dos, HostPathDropsTheDriveAndTurnsBackslashes)
{
    // A drive letter followed by a backslash gives a rooted path, while "D:" without one leaves
    // the rest relative.
    EXPECT_EQ(plat::host_path("c:\\sdd53a\\UNIVBE"), "/sdd53a/UNIVBE");
    EXPECT_EQ(plat::host_path("D:GAME\\CFG\\ADDON1.BRF"), "GAME/CFG/ADDON1.BRF");
    EXPECT_EQ(plat::host_path("CFG\\ADDON1.BRF"), "CFG/ADDON1.BRF");
    EXPECT_EQ(plat::host_path("plain.txt"), "plain.txt");
}

TEST_F(Dos, ExistingFilesAreFoundWhateverTheCase)
{
    fs::create_directories("Game/cfg");
    put("campaign.sit", "sit");
    put("Game/cfg/AddOn1.brf", "brf");
    put("Exact.TXT", "exact");
    put("EXACT.txt", "other");

    // Each path component is matched to the disk without regard to case, and the on-disk spelling
    // is returned; a drive prefix or an absolute host path is handled too.
    EXPECT_EQ(plat::resolve_existing("CAMPAIGN.SIT"), "campaign.sit");
    EXPECT_EQ(plat::resolve_existing("game\\CFG\\ADDON1.BRF"), "Game/cfg/AddOn1.brf");
    EXPECT_EQ(plat::resolve_existing("C:GAME\\CFG\\ADDON1.BRF"), "Game/cfg/AddOn1.brf");
    EXPECT_EQ(plat::resolve_existing((dir_ / "GAME/Cfg/addon1.BRF").string()),
              (dir_ / "Game/cfg/AddOn1.brf").string());
    // The exact name wins; otherwise the first match in byte order.
    EXPECT_EQ(plat::resolve_existing("Exact.TXT"), "Exact.TXT");
    // Neither name matches exactly, so byte order decides: "EXACT.txt" sorts first because 'X'
    // (0x58) is below 'x' (0x78).
    EXPECT_EQ(plat::resolve_existing("exact.txt"), "EXACT.txt");
    EXPECT_FALSE(plat::resolve_existing("missing.sit").has_value());
    // A missing directory component fails the whole lookup, as does an empty name.
    EXPECT_FALSE(plat::resolve_existing("nodir\\campaign.sit").has_value());
    EXPECT_FALSE(plat::resolve_existing("").has_value());

    FILE* f = plat::open_existing("CAMPAIGN.SIT");
    ASSERT_NE(f, nullptr);
    char buf[4] = {};
    EXPECT_EQ(std::fread(buf, 1, 3, f), 3u);
    EXPECT_STREQ(buf, "sit");
    std::fclose(f);
    // Even with the file present, a "wb" mode gets null here, and so does a directory name.
    EXPECT_EQ(plat::open_existing("CAMPAIGN.SIT", "wb"), nullptr);   // never creates
    EXPECT_EQ(plat::open_existing("GAME"), nullptr);                  // not a file
    EXPECT_TRUE(plat::file_exists_any_case("Campaign.Sit"));
    EXPECT_FALSE(plat::file_exists_any_case("game"));
}

TEST_F(Dos, WritesMeetTheExistingFileOrKeepTheGivenSpelling)
{
    fs::create_directories("Data");
    put("campaign.sit", "old");
    // An existing file keeps its disk spelling; otherwise only the directory is resolved and the
    // given file name is kept, and a missing directory gives no path.
    EXPECT_EQ(plat::resolve_for_write("CAMPAIGN.SIT"), "campaign.sit");
    EXPECT_EQ(plat::resolve_for_write("data\\NEW.CFG"), "Data/NEW.CFG");
    EXPECT_FALSE(plat::resolve_for_write("nodir\\NEW.CFG").has_value());

    ASSERT_TRUE(plat::write_file_safely("CAMPAIGN.SIT", "new", 3));
    EXPECT_EQ(get("campaign.sit"), "new");
    // The write lands on the lower-case file, so no second file with the given spelling appears.
    EXPECT_FALSE(fs::exists("CAMPAIGN.SIT"));
    EXPECT_TRUE(plat::remove_existing("Campaign.sit"));
    EXPECT_FALSE(fs::exists("campaign.sit"));
    // A second removal returns false because no spelling matches any more.
    EXPECT_FALSE(plat::remove_existing("Campaign.sit"));
}

TEST_F(Dos, DirectoryScansMatchDosWildcardsInByteOrder)
{
    fs::create_directories("sub.cfg");
    fs::create_directories("Saves");
    for (const char* n : {"b.CFG", "A.cfg", "kova.CFG", "a.cfgx", ".hidden.cfg", "KOVA1.PCX",
                          "kova12.pcx", "kovamap.pcx", "README", "Saves/s359a.CBK"})
        put(n, "x");

    // Case is ignored and results sort by bytes; "a.cfgx" fails because the extension must match
    // whole, and the directory "sub.cfg" and the dot file are left out.
    EXPECT_EQ(plat::dir_scan("*.CFG"), (std::vector<std::string>{"A.cfg", "b.CFG", "kova.CFG"}));
    EXPECT_EQ(plat::dir_scan("kova*.pcx"),
              (std::vector<std::string>{"KOVA1.PCX", "kova12.pcx", "kovamap.pcx"}));
    EXPECT_EQ(plat::dir_scan("KOVA?.PCX"), (std::vector<std::string>{"KOVA1.PCX"}));
    // Of the ten names put, the one under Saves and the dot file drop out, leaving eight.
    EXPECT_EQ(plat::dir_scan("*.*").size(), 8u);   // README too, no directories or dot files
    EXPECT_EQ(plat::dir_scan("SAVES\\*.cbk"), (std::vector<std::string>{"s359a.CBK"}));
    EXPECT_TRUE(plat::dir_scan("nowhere\\*.*").empty());

    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "?" takes exactly one character and "*" any run; "KOVA.*" matches "kova" because an empty
    // extension needs no dot; an empty pattern matches nothing.
    const Case cases[] = {
        {"*.CFG", "mission.cfg", true}, {"*.CFG", "mission.cfg.bak", false},
        {"*", "anything", true},        {"?.x", "ab.x", false},
        {"a*b*c", "aXbYbZc", true},     {"a*b*c", "aXbYbZ", false},
        {"KOVA.*", "kova", true},       {"*.*", "noext", true},
        {"", "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(Dos, WorkingDirectoryIsPrivateAndRemovable)
{
    const std::string dir = plat::work_dir();
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_NE(dir, fs::current_path().string());
    put(plat::work_path("a.tmp"), "\x01");
    EXPECT_TRUE(plat::file_exists_any_case(plat::work_path("A.TMP")));
    plat::work_dir_remove();
    EXPECT_FALSE(fs::exists(dir));
    // Each call to work_dir after a removal makes a new directory under a different name.
    EXPECT_NE(plat::work_dir(), dir);   // a fresh one on next use
    plat::work_dir_remove();
}

TEST_F(Dos, FreeMemoryDateAndHeap)
{
    // The fixed free-memory figure and date hold until the uninstall call; after it the test only
    // bounds the system's own figures.
    EXPECT_EQ(plat::free_memory(), 16000000L);
    hb.set_free_memory(900000);
    EXPECT_EQ(plat::free_memory(), 900000L);
    auto d = plat::current_date();
    EXPECT_EQ(d.year, 2009);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 5);
    EXPECT_GE(plat::free_stack(), 1000000L);
    EXPECT_TRUE(plat::heap_ok());
    EXPECT_EQ(plat::heap_walk().size(), 1u);
    hb.uninstall();
    EXPECT_GT(plat::free_memory(), 0L);        // the system's figure
    EXPECT_GE(plat::current_date().year, 2024);
}

TEST_F(Dos, RunProgramWithoutAShell)
{
    // Words reach the program as they are: no shell splits or expands them.
    auto r = plat::run_program({"/bin/sh", "-c", "test \"$1\" = 'a b;$x' && exit 7", "sh",
                                "a b;$x"});
    // The script exits 7 only when its argument is exactly "a b;$x", so the status proves the
    // space, semicolon and dollar sign arrived unsplit and unexpanded.
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_status, 7);
    r = plat::run_program({"true"});                       // found on the PATH
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_status, 0);
    // A program that cannot start reports started as false with its path in the error.
    r = plat::run_program({"/nonexistent/editor", "BRIEF.TXT"});
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("/nonexistent/editor"), std::string::npos);
    r = plat::run_program({});
    EXPECT_FALSE(r.started);
}

TEST_F(Dos, ProgramExitThrowsUnderTest)
{
    // program_exit throws ProgramExit with the code rather than ending the process; reaching FAIL
    // would mean it returned.
    try {
        plat::program_exit(3);
        FAIL() << "program_exit returned";
    } catch (const plat::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
}
