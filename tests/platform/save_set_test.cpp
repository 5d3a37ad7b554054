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

#include "platform/save_set.h"
#include "support/headless_test.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory of its own for each test, entered as the current one.
class SaveSetDir : public HeadlessTest {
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
TEST_F(SaveSetDir, SafeWriterReplacesTheFileOnlyWhenEverythingWasWritten)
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

TEST_F(SaveSetDir, SafeWriterKeepsTheOldFileWhenAWriteFails)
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

TEST_F(SaveSetDir, SafeWriterReportsAMissingDirectoryAndAFailedRename)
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

// Files of a set are renamed only at publish, in the order committed, after
// the set's journal is in place; the work that waits for them runs then and
// only then.
TEST_F(SaveSetDir, ASaveSetReplacesItsFilesTogetherOrNotAtAll)
{
    put("A.DAT", "old a");
    put("B.DAT", "old b");
    put("C.DAT", "old c");
    std::vector<std::string> done;
    {
        plat::SaveSet set;
        EXPECT_EQ(plat::SaveSet::current(), &set);
        EXPECT_TRUE(plat::write_file_safely("A.DAT", "new a", 5));
        plat::when_published([&] { done.push_back("a"); });
        plat::remove_when_published("c.dat");
        EXPECT_TRUE(plat::write_file_safely("B.DAT", "new b", 5));
        // Working files are not the set's: in place at once.
        EXPECT_TRUE(plat::write_file_safely("W.TMP", "w", 1, nullptr, plat::WriteSync::working_file));
        EXPECT_EQ(get("W.TMP"), "w");
        // Nor can a file of another directory join it.
        fs::create_directory("SUB");
        std::string error;
        EXPECT_FALSE(plat::write_file_safely("SUB/D.DAT", "d", 1, &error));
        EXPECT_EQ(error, "SUB/D.DAT: it is not in the directory of the files saved with it");
        EXPECT_EQ(get("A.DAT"), "old a");
        EXPECT_TRUE(done.empty());
    }  // not published
    fs::remove("SUB");
    EXPECT_EQ(plat::SaveSet::current(), nullptr);
    EXPECT_EQ(get("A.DAT"), "old a");
    EXPECT_EQ(get("B.DAT"), "old b");
    EXPECT_EQ(get("C.DAT"), "old c");
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(plat::dir_scan("*.*").size(), 4u);
    int hidden = 0;
    for (auto& e : fs::directory_iterator("."))
        hidden += e.path().filename().string()[0] == '.';
    EXPECT_EQ(hidden, 0);

    // Each rename, and whether the journal stood there at that moment.
    std::vector<std::pair<std::string, bool>> renamed;
    plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
        if (step == plat::WriteStep::rename)
            renamed.emplace_back(file, fs::exists(plat::SAVE_JOURNAL));
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("B.DAT", "new b", 5));
        EXPECT_TRUE(plat::write_file_safely("A.DAT", "new a", 5));
        plat::remove_when_published("C.DAT");
        plat::remove_when_published("NONE.DAT");  // nothing there: nothing to do
        plat::when_published([&] { done.push_back("after"); });
        EXPECT_TRUE(set.publish());
        EXPECT_FALSE(set.completes_later());
        EXPECT_EQ(plat::SaveSet::current(), nullptr);
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(renamed, (std::vector<std::pair<std::string, bool>>{
                           {plat::SAVE_JOURNAL, false}, {"B.DAT", true}, {"A.DAT", true}}));
    EXPECT_EQ(get("A.DAT"), "new a");
    EXPECT_EQ(get("B.DAT"), "new b");
    EXPECT_FALSE(fs::exists("C.DAT"));
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_EQ(done, std::vector<std::string>{"after"});
    // Without a set the work is done at once.
    plat::when_published([&] { done.push_back("now"); });
    EXPECT_EQ(done.back(), "now");
    plat::remove_when_published("B.DAT");
    EXPECT_FALSE(fs::exists("B.DAT"));
    int entries = 0;
    for (auto& e : fs::directory_iterator(".")) (void)e, ++entries;
    EXPECT_EQ(entries, 2);  // A.DAT, W.TMP
}

namespace {

// The directory's entries with their contents, hidden ones included.
std::map<std::string, std::string> listing(const fs::path& dir = ".")
{
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

const std::map<std::string, std::string> OLD_SET = {{"A.DAT", "old a"}, {"B.DAT", "old b"}, {"C.DAT", "old c"}};
const std::map<std::string, std::string> NEW_SET = {{"A.DAT", "new a"}, {"B.DAT", "new b"}};

void put_set(const std::map<std::string, std::string>& files)
{
    for (auto& e : fs::directory_iterator("."))
        fs::remove(e.path());
    for (const auto& [name, bytes] : files)
        std::ofstream(name, std::ios::binary) << bytes;
}

// A set that replaces A.DAT and B.DAT and removes C.DAT.
bool publish_set(plat::SaveSet& set)
{
    return plat::write_file_safely("A.DAT", "new a", 5) && plat::write_file_safely("B.DAT", "new b", 5) &&
           (plat::remove_when_published("C.DAT"), true) && set.publish();
}

pid_t dead_pid()
{
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    return dead;
}

}  // namespace

// A set stopped at any step of its publishing, by a failure or a kill: the
// old files stay whole until the journal is in place, and from then on the
// next finish (a load, or the next file written there) puts the new set in
// place whole. The journal is never left once that finish is done.
TEST_F(SaveSetDir, ASetStoppedAtAnyStepIsFinishedWholeByTheNextFinish)
{
    const struct {
        std::string file;
        plat::WriteStep step;
        bool journal_in_place;
    } faults[] = {
        {plat::SAVE_JOURNAL, plat::WriteStep::open, false},   {plat::SAVE_JOURNAL, plat::WriteStep::write, false},
        {plat::SAVE_JOURNAL, plat::WriteStep::commit, false}, {plat::SAVE_JOURNAL, plat::WriteStep::rename, false},
        {plat::SAVE_JOURNAL, plat::WriteStep::sync, false},
        {"A.DAT", plat::WriteStep::rename, true},             {"B.DAT", plat::WriteStep::rename, true},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.file + " step " + std::to_string(static_cast<int>(fault.step)));
        put_set(OLD_SET);
        plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
            return file == fault.file && step == fault.step ? EIO : 0;
        });
        {
            plat::SaveSet set;
            EXPECT_FALSE(publish_set(set));
            EXPECT_EQ(set.error(), fault.file + ": " + std::strerror(EIO));
            EXPECT_EQ(set.completes_later(), fault.journal_in_place);
        }
        plat::set_write_step_hook(nullptr);
        if (!fault.journal_in_place) {
            EXPECT_EQ(listing(), OLD_SET);  // no temporary left either
            continue;
        }
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_EQ(get("B.DAT"), "old b");
        EXPECT_EQ(get("C.DAT"), "old c");
        // A finish that fails in turn leaves the journal for the next one.
        plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
            return file == "B.DAT" && step == plat::WriteStep::rename ? EACCES : 0;
        });
        std::string error;
        EXPECT_FALSE(plat::finish_saved_set("", &error));
        EXPECT_EQ(error, std::string("B.DAT: ") + std::strerror(EACCES));
        EXPECT_FALSE(plat::write_file_safely("D.DAT", "d", 1, &error));
        EXPECT_EQ(error, std::string("D.DAT: the last save here is not finished (B.DAT: ") + std::strerror(EACCES) + ")");
        plat::set_write_step_hook(nullptr);
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_EQ(get("B.DAT"), "old b");
        EXPECT_TRUE(plat::finish_saved_set(".", &error));
        EXPECT_EQ(listing(), NEW_SET);
    }

    // Any other file written there finishes the set first.
    put_set(OLD_SET);
    plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
        return file == "A.DAT" && step == plat::WriteStep::rename ? EIO : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_TRUE(plat::write_file_safely("D.DAT", "d", 1));
    std::map<std::string, std::string> with_d = NEW_SET;
    with_d["D.DAT"] = "d";
    EXPECT_EQ(listing(), with_d);

    // Killed at each step in a child process: the finish that follows finds
    // the old set or the new one, never a mix.
    int old_sets = 0, new_sets = 0;
    for (int kill_at = 1;; ++kill_at) {
        put_set(OLD_SET);
        const pid_t child = ::fork();
        if (child == 0) {
            int step = 0;
            plat::set_write_step_hook([&](const std::string&, plat::WriteStep) {
                if (++step == kill_at)
                    ::raise(SIGKILL);
                return 0;
            });
            plat::SaveSet set;
            ::_exit(publish_set(set) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << kill_at;
        EXPECT_TRUE(plat::finish_saved_set(""));
        const auto now = listing();
        old_sets += now == OLD_SET;
        new_sets += now == NEW_SET;
        EXPECT_TRUE(now == OLD_SET || now == NEW_SET) << "killed at step " << kill_at;
        if (!killed)
            break;
    }
    // Two files of 3 steps each and the journal's 4 before it is in place;
    // its directory sync, the 2 renames and the end after.
    EXPECT_EQ(old_sets, 10);
    EXPECT_EQ(new_sets, 4);
}

// Temporaries that no journal names go at a finish once their process is
// gone; a running process's and names of another form stay.
TEST_F(SaveSetDir, AFinishRemovesTheTemporariesNoJournalNames)
{
    const std::string d = std::to_string(dead_pid()), live = std::to_string(::getppid());
    const std::vector<std::string> stale = {
        ".CAMPAIGN.CG.varnok-" + d + "-a1B2c3", ".MISSION.CFG.varnok-" + d + "-zz99ZZ",
        std::string(".") + plat::SAVE_JOURNAL + ".varnok-" + d + "-Qw3rty"};
    const std::vector<std::string> kept = {
        ".CAMPAIGN.CG.varnok-" + live + "-a1B2c3",  // another instance still saving
        ".CAMPAIGN.CG.varnok-" + d + "-a1B2c",      // not as mkstemp names them
        ".CAMPAIGN.CG.varnok-x-a1B2c3", "CAMPAIGN.CG.varnok-" + d + "-a1B2c3", ".varnok-" + d + "-a1B2c3",
        ".profile", "CAMPAIGN.CG"};
    for (const auto& names : {stale, kept})
        for (const std::string& n : names) put(n, "left");
    fs::create_directory("SUB");
    put("SUB/.CAMPAIGN.CG.varnok-" + d + "-a1B2c3", "left");

    EXPECT_TRUE(plat::finish_saved_set(""));
    for (const std::string& n : stale) EXPECT_FALSE(fs::exists(n)) << n;
    for (const std::string& n : kept) EXPECT_TRUE(fs::exists(n)) << n;
    EXPECT_TRUE(fs::exists("SUB/.CAMPAIGN.CG.varnok-" + d + "-a1B2c3"));
    EXPECT_TRUE(plat::finish_saved_set("sub"));
    EXPECT_FALSE(fs::exists("SUB/.CAMPAIGN.CG.varnok-" + d + "-a1B2c3"));
    EXPECT_TRUE(plat::finish_saved_set("NO/SUCH/DIR"));
}

namespace {

// The identity the journal records of a file: "-" when nothing is there.
std::string id(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_dev) + "." + std::to_string(st.st_ino) + "." + std::to_string(st.st_size) + "." +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// A journal as the save writes it, for entries given as lines.
std::string journal(const std::vector<std::string>& lines)
{
    std::string text = "VARNOK SAVE JOURNAL 2\n";
    for (const std::string& l : lines)
        text += l + "\n";
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(h));
    return text + "END/" + std::to_string(lines.size()) + "/" + check + "\n";
}

}  // namespace

// A journal is outside input: one that is damaged, or names anything but
// the program's own temporaries and the plain names of its directory, is
// discarded with its temporaries and renames or removes nothing.
TEST_F(SaveSetDir, ADamagedJournalIsDiscardedAndTouchesNothing)
{
    fs::create_directory("CMPN");
    const std::string temp_a = ".A.DAT.varnok-" + std::to_string(dead_pid()) + "-a1B2c3";
    const std::string ids = "/1.2.5.3.4/5.6.5.7.8";
    const std::string good = journal({"R/" + temp_a + "/A.DAT" + ids, "D/B.DAT/9.9.5.9.9"});
    const std::string outside = (dir_ / "OUT.DAT").string();
    static const char NOISE[] = "\x00\xff\x13R/\n\nEND/0/\n";
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"cut before its end", good.substr(0, good.find("END/"))},
        {"cut inside its end", good.substr(0, good.size() - 3)},
        {"a byte changed", [&] { std::string t = good; t[t.find("B.DAT")] = 'C'; return t; }()},
        {"one entry too many counted", [&] { std::string t = journal({"R/" + temp_a + "/A.DAT" + ids});
                                             return t.replace(t.find("END/1"), 5, "END/2"); }()},
        {"a file of the parent directory", journal({"D/../OUT.DAT/-"})},
        {"an absolute path", journal({"D/" + outside + "/-"})},
        {"a rename out of the directory", journal({"R/" + temp_a + "/../OUT.DAT" + ids})},
        {"a temporary of another file", journal({"R/" + temp_a + "/B.DAT" + ids})},
        {"a temporary to remove", journal({"D/" + temp_a + "/-"})},
        {"the parent directory itself", journal({"D/../-"})},
        {"no head", good.substr(good.find('\n') + 1)},
        {"too large", journal(std::vector<std::string>(5000, "D/NOTHING.DAT/-"))},
        {"binary noise", std::string(NOISE, sizeof NOISE - 1)},
        {"empty", ""},
        {"a version 1 entry", journal({"R/" + temp_a + "/A.DAT"})},
        {"an identity that is no number", journal({"R/" + temp_a + "/A.DAT/1.2.5.3.4/5.6.x.7.8"})},
        {"a temporary said to be absent", journal({"R/" + temp_a + "/A.DAT/1.2.5.3.4/-"})},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        put("OUT.DAT", "outside");
        put("CMPN/A.DAT", "old a");
        put("CMPN/B.DAT", "old b");
        put("CMPN/" + temp_a, "new a");
        put(std::string("CMPN/") + plat::SAVE_JOURNAL, c.text);
        EXPECT_TRUE(plat::finish_saved_set("CMPN"));
        EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.DAT", "old a"}, {"B.DAT", "old b"}}));
        EXPECT_EQ(get("OUT.DAT"), "outside");
    }

    // A link in the journal's place, to a journal outside, is none.
    put("OUT.JNL", good);
    fs::create_symlink(dir_ / "OUT.JNL", fs::path("CMPN") / plat::SAVE_JOURNAL);
    EXPECT_TRUE(plat::finish_saved_set("CMPN"));
    EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.DAT", "old a"}, {"B.DAT", "old b"}}));
    EXPECT_EQ(get("OUT.JNL"), good);

    // A temporary that is a link, even one named with its own identity, is
    // never renamed into a file's place: nothing is touched.
    fs::create_symlink(dir_ / "OUT.DAT", fs::path("CMPN") / temp_a);
    put(std::string("CMPN/") + plat::SAVE_JOURNAL,
        journal({"R/" + temp_a + "/A.DAT/" + id("CMPN/A.DAT") + "/" + id("CMPN/" + temp_a)}));
    std::string error, superseded;
    EXPECT_FALSE(plat::finish_saved_set("CMPN", &error));
    EXPECT_EQ(error, "A.DAT: changed by another program since the last save");
    EXPECT_TRUE(plat::finish_saved_set("CMPN", &error, &superseded));
    EXPECT_EQ(superseded, "A.DAT");
    EXPECT_FALSE(fs::is_symlink("CMPN/A.DAT"));
    EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.DAT", "old a"}, {"B.DAT", "old b"}}));
    EXPECT_EQ(get("OUT.DAT"), "outside");

    // A whole journal, of the files as they are, is completed.
    put("CMPN/" + temp_a, "new a");
    put(std::string("CMPN/") + plat::SAVE_JOURNAL,
        journal({"R/" + temp_a + "/A.DAT/" + id("CMPN/A.DAT") + "/" + id("CMPN/" + temp_a),
                 "D/B.DAT/" + id("CMPN/B.DAT")}));
    EXPECT_TRUE(plat::finish_saved_set("CMPN"));
    EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.DAT", "new a"}}));
}

// A journal whose writer still runs (it holds the journal's lock) is left
// to it: a finish does not wait long, touches nothing and says why.
TEST_F(SaveSetDir, AJournalInUseIsLeftToItsWriter)
{
    const std::string temp_a = ".A.DAT.varnok-" + std::to_string(::getppid()) + "-a1B2c3";
    put("A.DAT", "old a");
    put(temp_a, "new a");
    put(plat::SAVE_JOURNAL, journal({"R/" + temp_a + "/A.DAT/" + id("A.DAT") + "/" + id(temp_a)}));
    const int fd = ::open(plat::SAVE_JOURNAL, O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::string error;
    EXPECT_FALSE(plat::finish_saved_set("", &error));
    EXPECT_EQ(error, std::string(plat::SAVE_JOURNAL) + ": another program is saving files here");
    EXPECT_EQ(get("A.DAT"), "old a");
    ::close(fd);
    EXPECT_TRUE(plat::finish_saved_set("", &error));
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.DAT", "new a"}}));
}

// Two saves of one directory at once: the journal is linked into place,
// never over another save's, and a save removes only its own. A finish
// while a save works through its journal (the save holds its lock) waits
// briefly and touches nothing. The journal gets the mode of a plain file.
TEST_F(SaveSetDir, ASaveNeverTakesTheJournalOfAnother)
{
    const mode_t mask = ::umask(027);
    put_set(OLD_SET);
    const std::string other = journal({"D/C.DAT/" + id("C.DAT")});
    std::string during, error;
    mode_t journal_mode = 0;
    bool inside = false;
    std::map<std::string, std::string> before, after;
    plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
        if (inside || step != plat::WriteStep::rename) return 0;
        inside = true;
        if (f == "A.DAT") {
            struct stat st;
            if (::stat(plat::SAVE_JOURNAL, &st) == 0) journal_mode = st.st_mode & 0777;
            before = listing();
            EXPECT_FALSE(plat::finish_saved_set("", &during));
            after = listing();
        }
        if (f == "B.DAT") {  // another save's journal takes the name
            put("OTHER.JNL", other);
            fs::rename("OTHER.JNL", plat::SAVE_JOURNAL);
        }
        inside = false;
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(publish_set(set));
    }
    plat::set_write_step_hook(nullptr);
    ::umask(mask);
    EXPECT_EQ(during, std::string(plat::SAVE_JOURNAL) + ": another program is saving files here");
    EXPECT_EQ(after, before);
    EXPECT_EQ(journal_mode, 0640u);
    EXPECT_EQ(get(plat::SAVE_JOURNAL), other);

    // Another save's journal, its writer at work, where this save would
    // link its own: this save fails, and its files and the other journal
    // stay.
    put_set(OLD_SET);
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("A.DAT", "new a", 5));
        put(plat::SAVE_JOURNAL, other);
        const int held = ::open(plat::SAVE_JOURNAL, O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        EXPECT_FALSE(set.publish());
        ::close(held);
        EXPECT_FALSE(set.completes_later());
        EXPECT_EQ(set.error(), std::string(plat::SAVE_JOURNAL) + ": another program is saving files here");
    }
    std::map<std::string, std::string> expected = OLD_SET;
    expected[plat::SAVE_JOURNAL] = other;
    EXPECT_EQ(listing(), expected);
}

// Another program (the simulator) may write the files between a stopped
// save and the next finish. The finish acts on a file only while it is still
// the one the save replaced or already the new one: when one was changed and
// some of the set is not in place yet, a writer's finish fails and touches
// nothing, and a load's finish drops the rest of the save, naming the file.
TEST_F(SaveSetDir, AFinishNeverPutsASaveOverWhatAnotherProgramWroteSince)
{
    // The set stops at B.DAT's rename: A.DAT is new, B.DAT and C.DAT old.
    const char* rewritten[] = {"A.DAT", "B.DAT", "C.DAT"};
    for (const char* file : rewritten) {
        SCOPED_TRACE(file);
        put_set(OLD_SET);
        plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
            return f == "B.DAT" && step == plat::WriteStep::rename ? EIO : 0;
        });
        {
            plat::SaveSet set;
            EXPECT_FALSE(publish_set(set));
            EXPECT_TRUE(set.completes_later());
        }
        plat::set_write_step_hook(nullptr);
        put(file, "the sortie's");
        std::map<std::string, std::string> after = {{"A.DAT", "new a"}, {"B.DAT", "old b"}, {"C.DAT", "old c"}};
        after[file] = "the sortie's";
        const auto with_journal = listing();
        std::string error;
        EXPECT_FALSE(plat::finish_saved_set("", &error));
        EXPECT_EQ(error, std::string(file) + ": changed by another program since the last save");
        EXPECT_FALSE(plat::write_file_safely("D.DAT", "d", 1, &error));
        EXPECT_EQ(listing(), with_journal);
        std::string superseded = "stale";
        EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded));
        EXPECT_EQ(superseded, file);
        EXPECT_EQ(listing(), after);  // no journal, no temporary
        EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded));
        EXPECT_EQ(superseded, "");
    }

    // A journal whose removal a crash undid after the save was done: what
    // was written since (a new C.DAT, a rewritten A.DAT) stays.
    put_set(OLD_SET);
    std::string saved_journal;
    plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
        if (f == "B.DAT" && step == plat::WriteStep::rename) saved_journal = get(plat::SAVE_JOURNAL);
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(publish_set(set));
    }
    plat::set_write_step_hook(nullptr);
    ASSERT_FALSE(saved_journal.empty());
    put(plat::SAVE_JOURNAL, saved_journal);
    put("C.DAT", "the sortie's c");
    put("A.DAT", "the sortie's a");
    std::string superseded = "stale";
    EXPECT_TRUE(plat::finish_saved_set("", nullptr, &superseded));
    EXPECT_EQ(superseded, "");
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{
                             {"A.DAT", "the sortie's a"}, {"B.DAT", "new b"}, {"C.DAT", "the sortie's c"}}));
}

// A save killed on the way leaves its temporary behind; the next save of the
// same file removes it once its process is gone, and nothing else.
TEST_F(SaveSetDir, SafeWriterRemovesTheStaleTemporariesOfItsTarget)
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
