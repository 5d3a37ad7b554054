#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/headless_test.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory of its own for each test, entered as the current one.
class Dos : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        tmp_ = std::make_unique<TempDir>("dos", TempDir::Enter);
        dir_ = tmp_->path();
    }
    void TearDown() override
    {
        tmp_.reset();
        HeadlessTest::TearDown();
    }
    static void put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<TempDir> tmp_;
    fs::path dir_;
};

}  // namespace

TEST_F(Dos, HostPathDropsTheDriveAndTurnsBackslashes)
{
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

    EXPECT_EQ(plat::resolve_existing("CAMPAIGN.SIT"), "campaign.sit");
    EXPECT_EQ(plat::resolve_existing("game\\CFG\\ADDON1.BRF"), "Game/cfg/AddOn1.brf");
    EXPECT_EQ(plat::resolve_existing("C:GAME\\CFG\\ADDON1.BRF"), "Game/cfg/AddOn1.brf");
    EXPECT_EQ(plat::resolve_existing((dir_ / "GAME/Cfg/addon1.BRF").string()),
              (dir_ / "Game/cfg/AddOn1.brf").string());
    // The exact name wins; otherwise the first match in byte order.
    EXPECT_EQ(plat::resolve_existing("Exact.TXT"), "Exact.TXT");
    EXPECT_EQ(plat::resolve_existing("exact.txt"), "EXACT.txt");
    EXPECT_FALSE(plat::resolve_existing("missing.sit").has_value());
    EXPECT_FALSE(plat::resolve_existing("nodir\\campaign.sit").has_value());
    EXPECT_FALSE(plat::resolve_existing("").has_value());

    FILE* f = plat::open_existing("CAMPAIGN.SIT");
    ASSERT_NE(f, nullptr);
    char buf[4] = {};
    EXPECT_EQ(std::fread(buf, 1, 3, f), 3u);
    EXPECT_STREQ(buf, "sit");
    std::fclose(f);
    EXPECT_EQ(plat::open_existing("CAMPAIGN.SIT", "wb"), nullptr);   // never creates
    EXPECT_EQ(plat::open_existing("GAME"), nullptr);                  // not a file
    EXPECT_TRUE(plat::file_exists_any_case("Campaign.Sit"));
    EXPECT_FALSE(plat::file_exists_any_case("game"));
}

TEST_F(Dos, WritesMeetTheExistingFileOrKeepTheGivenSpelling)
{
    fs::create_directories("Data");
    put("campaign.sit", "old");
    EXPECT_EQ(plat::resolve_for_write("CAMPAIGN.SIT"), "campaign.sit");
    EXPECT_EQ(plat::resolve_for_write("data\\NEW.CFG"), "Data/NEW.CFG");
    EXPECT_FALSE(plat::resolve_for_write("nodir\\NEW.CFG").has_value());

    ASSERT_TRUE(plat::write_file_safely("CAMPAIGN.SIT", "new", 3));
    EXPECT_EQ(get("campaign.sit"), "new");
    EXPECT_FALSE(fs::exists("CAMPAIGN.SIT"));
    EXPECT_TRUE(plat::remove_existing("Campaign.sit"));
    EXPECT_FALSE(fs::exists("campaign.sit"));
    EXPECT_FALSE(plat::remove_existing("Campaign.sit"));
}

TEST_F(Dos, DirectoryScansMatchDosWildcardsInByteOrder)
{
    fs::create_directories("sub.cfg");
    fs::create_directories("Saves");
    for (const char* n : {"b.CFG", "A.cfg", "kova.CFG", "a.cfgx", ".hidden.cfg", "KOVA1.PCX",
                          "kova12.pcx", "kovamap.pcx", "README", "Saves/s359a.CBK"})
        put(n, "x");

    EXPECT_EQ(plat::dir_scan("*.CFG"), (std::vector<std::string>{"A.cfg", "b.CFG", "kova.CFG"}));
    EXPECT_EQ(plat::dir_scan("kova*.pcx"),
              (std::vector<std::string>{"KOVA1.PCX", "kova12.pcx", "kovamap.pcx"}));
    EXPECT_EQ(plat::dir_scan("KOVA?.PCX"), (std::vector<std::string>{"KOVA1.PCX"}));
    EXPECT_EQ(plat::dir_scan("*.*").size(), 8u);   // README too, no directories or dot files
    EXPECT_EQ(plat::dir_scan("SAVES\\*.cbk"), (std::vector<std::string>{"s359a.CBK"}));
    EXPECT_TRUE(plat::dir_scan("nowhere\\*.*").empty());

    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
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

TEST_F(Dos, SafeWriterReplacesTheFileOnlyWhenEverythingWasWritten)
{
    put("CAMPAIGN.CG", "old contents");
    {
        plat::SafeWriter w("CAMPAIGN.CG");
        ASSERT_TRUE(w.ok());
        EXPECT_TRUE(w.write("new ", 4));
        EXPECT_EQ(get("CAMPAIGN.CG"), "old contents");   // not yet
        EXPECT_TRUE(w.write(std::string("contents")));
        EXPECT_TRUE(w.commit());
    }
    EXPECT_EQ(get("CAMPAIGN.CG"), "new contents");
    {
        plat::SafeWriter w("campaign.cg");
        w.write("abandoned", 9);
    }   // no commit: nothing changes
    EXPECT_EQ(get("CAMPAIGN.CG"), "new contents");
    EXPECT_EQ(plat::dir_scan("*.*").size(), 1u);        // no temporary left behind
    int entries = 0;
    for (auto& e : fs::directory_iterator(".")) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(Dos, SafeWriterKeepsTheOldFileWhenAWriteFails)
{
    put("MISSION.CFG", "precious");
    // A file-size limit makes the write itself fail, even for root.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string big(100000, 'x');
    std::string error;
    bool written = plat::write_file_safely("mission.cfg", big.data(), big.size(), &error);

    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(get("MISSION.CFG"), "precious");
    EXPECT_NE(error.find("mission.cfg"), std::string::npos) << error;
    EXPECT_NE(error.find("large"), std::string::npos) << error;   // "File too large"
    int entries = 0;
    for (auto& e : fs::directory_iterator(".")) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(Dos, SafeWriterReportsAMissingDirectoryAndAFailedRename)
{
    plat::SafeWriter w("NODIR\\FILE.CFG");
    EXPECT_FALSE(w.ok());
    EXPECT_FALSE(w.write("x", 1));
    EXPECT_FALSE(w.commit());
    EXPECT_EQ(w.error(), "NODIR\\FILE.CFG: the directory does not exist");

    fs::create_directories("TARGET.CFG/inside");   // a directory where the file should go
    std::string error;
    EXPECT_FALSE(plat::write_file_safely("TARGET.CFG", "x", 1, &error));
    EXPECT_EQ(error.rfind("TARGET.CFG: ", 0), 0u) << error;
    EXPECT_TRUE(fs::is_directory("TARGET.CFG/inside"));
    EXPECT_EQ(plat::dir_scan("*.*").size(), 0u);
}

// Files of a set are renamed only at publish, in the order committed; the
// work that waits for them runs then and only then.
TEST_F(Dos, ASaveSetReplacesItsFilesTogetherOrNotAtAll)
{
    put("A.DAT", "old a");
    put("B.DAT", "old b");
    std::vector<std::string> done;
    {
        plat::SaveSet set;
        EXPECT_EQ(plat::SaveSet::current(), &set);
        EXPECT_TRUE(plat::write_file_safely("A.DAT", "new a", 5));
        plat::when_published([&] { done.push_back("a"); });
        EXPECT_TRUE(plat::write_file_safely("B.DAT", "new b", 5));
        // Working files are not the set's: in place at once.
        EXPECT_TRUE(plat::write_file_safely("W.TMP", "w", 1, nullptr, plat::WriteSync::working_file));
        EXPECT_EQ(get("W.TMP"), "w");
        EXPECT_EQ(get("A.DAT"), "old a");
        EXPECT_TRUE(done.empty());
    }  // not published
    EXPECT_EQ(plat::SaveSet::current(), nullptr);
    EXPECT_EQ(get("A.DAT"), "old a");
    EXPECT_EQ(get("B.DAT"), "old b");
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(plat::dir_scan("*.*").size(), 3u);
    int hidden = 0;
    for (auto& e : fs::directory_iterator("."))
        hidden += e.path().filename().string()[0] == '.';
    EXPECT_EQ(hidden, 0);

    std::vector<std::string> renamed;
    plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
        if (step == plat::WriteStep::rename)
            renamed.push_back(file);
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("B.DAT", "new b", 5));
        EXPECT_TRUE(plat::write_file_safely("A.DAT", "new a", 5));
        plat::when_published([&] { done.push_back("after"); });
        EXPECT_TRUE(set.publish());
        EXPECT_EQ(plat::SaveSet::current(), nullptr);
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(renamed, (std::vector<std::string>{"B.DAT", "A.DAT"}));
    EXPECT_EQ(get("A.DAT"), "new a");
    EXPECT_EQ(get("B.DAT"), "new b");
    EXPECT_EQ(done, std::vector<std::string>{"after"});
    // Without a set the work is done at once.
    plat::when_published([&] { done.push_back("now"); });
    EXPECT_EQ(done.back(), "now");
}

// A save killed on the way leaves its temporary behind; the next save of the
// same file removes it once its process is gone, and nothing else.
TEST_F(Dos, SafeWriterRemovesTheStaleTemporariesOfItsTarget)
{
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string d = std::to_string(dead), live = std::to_string(::getppid());
    const std::vector<std::string> stale = {".CAMPAIGN.CG.varnok-" + d + "-a1B2c3"};
    const std::vector<std::string> kept = {
        ".CAMPAIGN.CG.varnok-" + live + "-a1B2c3",   // another instance still saving
        ".MISSION.CFG.varnok-" + d + "-a1B2c3",      // another file's
        ".CAMPAIGN.CG.varnok-x-a1B2c3", ".CAMPAIGN.CG.a1B2c3", "CAMPAIGN.CG.varnok-" + d + "-a"};
    for (const auto& names : {stale, kept})
        for (const std::string& n : names) put(n, "left");

    plat::SafeWriter w("CAMPAIGN.CG");
    ASSERT_TRUE(w.ok());
    for (const std::string& n : stale) EXPECT_FALSE(fs::exists(n)) << n;
    for (const std::string& n : kept) EXPECT_TRUE(fs::exists(n)) << n;
    // Its own temporary carries the same mark.
    int own = 0;
    for (auto& e : fs::directory_iterator("."))
        own += e.path().filename().string().rfind(".CAMPAIGN.CG.varnok-" + std::to_string(::getpid()) + "-", 0) == 0;
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(w.write("x", 1) && w.commit());
    EXPECT_EQ(get("CAMPAIGN.CG"), "x");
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
    EXPECT_NE(plat::work_dir(), dir);   // a fresh one on next use
    plat::work_dir_remove();
}

TEST_F(Dos, FreeMemoryDateAndHeap)
{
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
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_status, 7);
    r = plat::run_program({"true"});                       // found on the PATH
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_status, 0);
    r = plat::run_program({"/nonexistent/editor", "BRIEF.TXT"});
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find("/nonexistent/editor"), std::string::npos);
    r = plat::run_program({});
    EXPECT_FALSE(r.started);
}

TEST_F(Dos, ProgramExitThrowsUnderTest)
{
    try {
        plat::program_exit(3);
        FAIL() << "program_exit returned";
    } catch (const plat::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
}
