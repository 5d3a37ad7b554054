#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/inotify.h>
#include <filesystem>
#include <memory>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/save_set.h"
#include "platform/save_set_internal.h"
#include "support/headless_test.h"
#include "support/journal_text.h"
#include "scratch_dir_fixture.h"

namespace fs = std::filesystem;

namespace {

class SaveSetDir : public ScratchDirTest {
protected:
    // How messages name the scratch folder.
    std::string folder() const { return "Folder " + dir_.filename().string(); }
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
    put("A.CBK", "old a");
    put("B.MBK", "old b");
    put("C.SBK", "old c");
    std::vector<std::string> done;
    {
        plat::SaveSet set;
        EXPECT_EQ(plat::SaveSet::current(), &set);
        EXPECT_TRUE(plat::write_file_safely("A.CBK", "new a", 5));
        plat::when_published([&] { done.push_back("a"); });
        plat::remove_when_published("c.dat");
        EXPECT_TRUE(plat::write_file_safely("B.MBK", "new b", 5));
        // Working files are not the set's: in place at once.
        EXPECT_TRUE(plat::write_file_safely("W.TMP", "w", 1, nullptr, plat::WriteSync::working_file));
        EXPECT_EQ(get("W.TMP"), "w");
        // Nor can a file of another directory join it.
        fs::create_directory("SUB");
        std::string error;
        EXPECT_FALSE(plat::write_file_safely("SUB/D.DAT", "d", 1, &error));
        EXPECT_EQ(error, "SUB/D.DAT: it is not in the directory of the files saved with it");
        EXPECT_EQ(get("A.CBK"), "old a");
        EXPECT_TRUE(done.empty());
    }  // not published
    fs::remove("SUB");
    EXPECT_EQ(plat::SaveSet::current(), nullptr);
    EXPECT_EQ(get("A.CBK"), "old a");
    EXPECT_EQ(get("B.MBK"), "old b");
    EXPECT_EQ(get("C.SBK"), "old c");
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(plat::dir_scan("*.*").size(), 4u);
    int hidden = 0;
    for (auto& e : fs::directory_iterator("."))
        hidden += e.path().filename().string()[0] == '.';
    EXPECT_EQ(hidden, 0);

    // Each rename (the removal's taking out of C.SBK last), and whether the
    // journal stood there at that moment.
    std::vector<std::pair<std::string, bool>> renamed;
    plat::set_write_step_hook([&](const std::string& file, plat::WriteStep step) {
        if (step == plat::WriteStep::rename)
            renamed.emplace_back(file, fs::exists(plat::SAVE_JOURNAL));
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("B.MBK", "new b", 5));
        EXPECT_TRUE(plat::write_file_safely("A.CBK", "new a", 5));
        plat::remove_when_published("C.SBK");
        plat::remove_when_published("NONE.DAT");  // nothing there: nothing to do
        plat::when_published([&] { done.push_back("after"); });
        EXPECT_TRUE(set.publish());
        EXPECT_FALSE(set.completes_later());
        EXPECT_EQ(plat::SaveSet::current(), nullptr);
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(renamed, (std::vector<std::pair<std::string, bool>>{
                           {plat::SAVE_JOURNAL, false}, {"B.MBK", true}, {"A.CBK", true}, {"C.SBK", true}}));
    EXPECT_EQ(get("A.CBK"), "new a");
    EXPECT_EQ(get("B.MBK"), "new b");
    EXPECT_FALSE(fs::exists("C.SBK"));
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    EXPECT_EQ(done, std::vector<std::string>{"after"});
    // Without a set the work is done at once.
    plat::when_published([&] { done.push_back("now"); });
    EXPECT_EQ(done.back(), "now");
    plat::remove_when_published("B.MBK");
    EXPECT_FALSE(fs::exists("B.MBK"));
    int entries = 0;
    for (auto& e : fs::directory_iterator(".")) (void)e, ++entries;
    EXPECT_EQ(entries, 2);  // A.CBK, W.TMP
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

const std::map<std::string, std::string> OLD_SET = {{"A.CBK", "old a"}, {"B.MBK", "old b"}, {"C.SBK", "old c"}};
const std::map<std::string, std::string> NEW_SET = {{"A.CBK", "new a"}, {"B.MBK", "new b"}};

void put_set(const std::map<std::string, std::string>& files)
{
    for (auto& e : fs::directory_iterator("."))
        fs::remove(e.path());
    for (const auto& [name, bytes] : files)
        std::ofstream(name, std::ios::binary) << bytes;
}

// A set that replaces A.CBK and B.MBK and removes C.SBK.
bool publish_set(plat::SaveSet& set)
{
    return plat::write_file_safely("A.CBK", "new a", 5) && plat::write_file_safely("B.MBK", "new b", 5) &&
           (plat::remove_when_published("C.SBK"), true) && set.publish();
}

// The set published above with its rename of `file` failing: the journal
// in place, the files before `file` new, `file` and those after it old.
// True when the set says it completes later.
bool stop_set_at_rename(const std::string& file)
{
    put_set(OLD_SET);
    plat::set_write_step_hook([file](const std::string& f, plat::WriteStep step) {
        return f == file && step == plat::WriteStep::rename ? EIO : 0;
    });
    bool later = false;
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
        later = set.completes_later();
    }
    plat::set_write_step_hook(nullptr);
    return later;
}

// A set stopped at B.MBK's rename with its journal in place: A.CBK new,
// B.MBK and C.SBK old, B.MBK's temporary waiting.
void stop_set_at_second_rename() { EXPECT_TRUE(stop_set_at_rename("B.MBK")); }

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
// On a file system with neither exchanging nor non-replacing renames (FAT
// before Linux 6.0), a set still replaces, makes and removes its files, by
// plain renames and unlinks.
TEST_F(SaveSetDir, WithoutFlaggedRenamesASetStillReplacesMakesAndRemoves)
{
    put("A.CBK", "old a");
    put("C.SBK", "old c");
    plat::saving::renames_unsupported = true;
    bool published = false;
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("A.CBK", "new a", 5));
        EXPECT_TRUE(plat::write_file_safely("B.MBK", "new b", 5));
        plat::remove_when_published("C.SBK");
        published = set.publish();
        EXPECT_EQ(set.error(), "");
    }
    plat::saving::renames_unsupported = false;
    EXPECT_TRUE(published);
    EXPECT_EQ(get("A.CBK"), "new a");
    EXPECT_EQ(get("B.MBK"), "new b");
    EXPECT_FALSE(fs::exists("C.SBK"));
    EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    int hidden = 0;
    for (auto& e : fs::directory_iterator("."))
        hidden += e.path().filename().string()[0] == '.';
    EXPECT_EQ(hidden, 0) << "no temporary or kept file left";
}

// On such a file system each file is checked again just before it goes,
// moved out, and its temporary put where nothing is: another program's
// write landing at any step of it (after the check of the whole set,
// after the file's own check, after it was moved out) stays, every file
// this save put in place before is put back, and the save gives up. A
// write to a file already put in place stays too, and the save goes on.
TEST_F(SaveSetDir, WithoutFlaggedRenamesAWriteAtAnyRenameStaysAndTheSaveGivesUp)
{
    using plat::WriteStep;
    const struct {
        const char* at;      // the file at whose step the other program writes
        const char* writes;  // what it writes ("": removes C.SBK)
        bool published;
        WriteStep step = WriteStep::rename;
        int nth = 1;         // at the nth such step of that file
    } cases[] = {{"A.CBK", "A.CBK", false},
                 {"B.MBK", "B.MBK", false},
                 {"D.CBK", "D.CBK", false},
                 {"C.SBK", "C.SBK", false},
                 {"C.SBK", "", true},
                 {"D.CBK", "A.CBK", true},
                 {"A.CBK", "A.CBK", false, WriteStep::move, 1},
                 {"A.CBK", "A.CBK", false, WriteStep::move, 2},
                 {"B.MBK", "B.MBK", false, WriteStep::move, 1},
                 {"B.MBK", "B.MBK", false, WriteStep::move, 2},
                 {"D.CBK", "D.CBK", false, WriteStep::move, 2},
                 {"C.SBK", "C.SBK", false, WriteStep::move, 1}};
    const std::map<std::string, std::string> before = {{"A.CBK", "old a"}, {"B.MBK", "old b"}, {"C.SBK", "old c"}};
    // With links, and without them (FAT: the old files kept as copies).
    for (const bool links : {true, false})
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " " + c.writes + " step " + std::to_string(static_cast<int>(c.step)) + " " +
                     std::to_string(c.nth) + (links ? "" : " without links"));
        for (auto& e : fs::directory_iterator(".")) fs::remove(e.path());
        for (const auto& [name, text] : before) put(name, text);
        plat::saving::renames_unsupported = true;
        bool written = false;
        int steps = 0;
        plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
            if (f == c.at && step == c.step && ++steps == c.nth && !written) {
                written = true;
                if (*c.writes == 0) fs::remove("C.SBK");
                else put(c.writes, "other program");
            }
            return !links && (step == plat::WriteStep::keep || step == plat::WriteStep::link) ? EPERM : 0;
        });
        bool published = false, changed = false;
        {
            plat::SaveSet set;
            EXPECT_TRUE(plat::write_file_safely("A.CBK", "new a", 5));
            EXPECT_TRUE(plat::write_file_safely("B.MBK", "new b", 5));
            EXPECT_TRUE(plat::write_file_safely("D.CBK", "new d", 5));
            plat::remove_when_published("C.SBK");
            published = set.publish();
            changed = set.changed_elsewhere();
            if (!published) {
                EXPECT_EQ(set.error(), std::string(c.writes) + ": changed by another program while this save put its "
                                                               "files in place");
            }
        }
        plat::set_write_step_hook(nullptr);
        plat::saving::renames_unsupported = false;
        ASSERT_TRUE(written);
        EXPECT_EQ(published, c.published);
        EXPECT_EQ(changed, !c.published);
        if (*c.writes != 0) {
            EXPECT_EQ(get(c.writes), "other program");
        }
        for (const char* name : {"A.CBK", "B.MBK", "C.SBK", "D.CBK"}) {
            if (name == std::string(c.writes) || (*c.writes == 0 && name == std::string("C.SBK"))) continue;
            if (published && name == std::string("C.SBK")) {
                EXPECT_FALSE(fs::exists(name));
            } else if (published) {
                EXPECT_EQ(get(name), std::string("new ") + static_cast<char>(std::tolower(name[0]))) << name;
            } else if (before.count(name) != 0) {
                EXPECT_EQ(get(name), before.at(name)) << name;
            } else {
                EXPECT_FALSE(fs::exists(name)) << name << ": the file the save made is taken back";
            }
        }
        int hidden = 0;
        for (auto& e : fs::directory_iterator(".")) hidden += e.path().filename().string()[0] == '.';
        EXPECT_EQ(hidden, 0) << "no journal, temporary or kept file left";
    }
}

// Which failures of the flagged renames mean the file system has none (the
// plain rename takes over) and which are the rename's own failure.
TEST(SaveRenames, OnlyTheErrorsOfAMissingRenameMeanThereIsNone)
{
    for (const int e : {EINVAL, ENOSYS, EOPNOTSUPP})
        EXPECT_TRUE(plat::saving::no_such_rename(e)) << std::strerror(e);
    for (const int e : {0, EEXIST, ENOENT, EXDEV, EACCES, EIO})
        EXPECT_FALSE(plat::saving::no_such_rename(e)) << std::strerror(e);
}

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
        {"A.CBK", plat::WriteStep::rename, true},             {"B.MBK", plat::WriteStep::rename, true},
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
            EXPECT_EQ(set.error(), (fault.file == plat::SAVE_JOURNAL ? folder() : fault.file) + ": " + std::strerror(EIO));
            EXPECT_EQ(set.completes_later(), fault.journal_in_place);
        }
        plat::set_write_step_hook(nullptr);
        if (!fault.journal_in_place) {
            EXPECT_EQ(listing(), OLD_SET);  // no temporary left either
            continue;
        }
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_EQ(get("B.MBK"), "old b");
        EXPECT_EQ(get("C.SBK"), "old c");
        // A finish that fails in turn leaves the journal for the next one.
        plat::set_write_step_hook([](const std::string& file, plat::WriteStep step) {
            return file == "B.MBK" && step == plat::WriteStep::rename ? EACCES : 0;
        });
        std::string error;
        EXPECT_FALSE(plat::finish_saved_set("", &error));
        EXPECT_EQ(error, std::string("B.MBK: ") + std::strerror(EACCES));
        EXPECT_FALSE(plat::write_file_safely("D.DAT", "d", 1, &error));
        EXPECT_EQ(error, std::string("D.DAT: the last save here is not finished (B.MBK: ") + std::strerror(EACCES) + ")");
        plat::set_write_step_hook(nullptr);
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_EQ(get("B.MBK"), "old b");
        EXPECT_TRUE(plat::finish_saved_set(".", &error));
        EXPECT_EQ(listing(), NEW_SET);
    }

    // Any other file written there finishes the set first.
    stop_set_at_rename("A.CBK");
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
    // Two files of 3 steps each, the 3 files kept, the folder's lock and
    // the journal's 5 before it is in place (made, written, committed,
    // renamed, linked); its directory sync, the reads of the 3 files it
    // checks, the 2 renames, the removal and the end after.
    EXPECT_EQ(old_sets, 15);
    EXPECT_EQ(new_sets, 8);
}

// Without exchanging renames as well: killed at any step, also between a
// file moved out and its temporary come in (the second step `move` of a
// file), the set's finish leaves the old set or the new one whole.
TEST_F(SaveSetDir, WithoutFlaggedRenamesASetKilledAtAnyStepIsFinishedWhole)
{
    int moved_out_kills = 0;
    for (int kill_at = 1;; ++kill_at) {
        put_set(OLD_SET);
        int pipe_fd[2];
        ASSERT_EQ(::pipe(pipe_fd), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe_fd[0]);
            plat::saving::renames_unsupported = true;
            int step = 0, moves = 0;
            plat::set_write_step_hook([&](const std::string&, plat::WriteStep s) {
                moves += s == plat::WriteStep::move;
                if (++step == kill_at) {
                    const char between = s == plat::WriteStep::move && moves % 2 == 0 ? 'm' : '-';
                    (void)!::write(pipe_fd[1], &between, 1);
                    ::raise(SIGKILL);
                }
                return 0;
            });
            plat::SaveSet set;
            ::_exit(publish_set(set) ? 0 : 1);
        }
        ::close(pipe_fd[1]);
        char between = 0;
        (void)!::read(pipe_fd[0], &between, 1);
        ::close(pipe_fd[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << kill_at;
        if (killed && between == 'm') {
            ++moved_out_kills;
            EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        }
        EXPECT_TRUE(plat::finish_saved_set(""));
        const auto now = listing();
        EXPECT_TRUE(now == OLD_SET || now == NEW_SET) << "killed at step " << kill_at;
        if (killed && between == 'm') {
            EXPECT_EQ(now, NEW_SET) << "killed at step " << kill_at;
        }
        if (!killed)
            break;
    }
    // A.CBK and B.MBK each killed once with nothing in their place.
    EXPECT_EQ(moved_out_kills, 2);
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

// The journal's names of a file: as it stands (size and modification time,
// "-" when nothing is there), and by its bytes (size and FNV-1a hash).
std::string id(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_size) + "." + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

using journal_text::fnv_hex;

std::string content_id(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return std::to_string(bytes.size()) + "." + fnv_hex(bytes);
}

// A journal as the save writes it, for entries given as lines.
std::string journal(const std::vector<std::string>& lines, const std::string& head = "VARNOK SAVE JOURNAL 3")
{
    std::string text = head + "\n";
    for (const std::string& l : lines)
        text += l + "\n";
    return text + "END/" + std::to_string(lines.size()) + "/" + fnv_hex(text) + "\n";
}

}  // namespace

// A journal is outside input: one that is damaged, or names anything but
// the program's own temporaries and the names of the files it saves as sets,
// renames or removes nothing. Beside a temporary of a process no longer
// running (a save stopped half way may have left it) it is told and stays
// with that temporary; otherwise it is discarded, and a running process's
// temporary stays.
TEST_F(SaveSetDir, ADamagedJournalTouchesNothing)
{
    fs::create_directory("CMPN");
    const std::string temp_a = ".A.CBK.varnok-" + std::to_string(dead_pid()) + "-a1B2c3";
    const std::string ids = "/5.3.4/5.0123456789abcdef";
    const std::string good = journal({"R/" + temp_a + "/A.CBK" + ids, "D/B.MBK/5.9.9"});
    const std::string outside = (dir_ / "OUT.DAT").string();
    static const char NOISE[] = "\x00\xff\x13R/\n\nEND/0/\n";
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"cut before its end", good.substr(0, good.find("END/"))},
        {"cut inside its end", good.substr(0, good.size() - 3)},
        {"a byte changed", [&] { std::string t = good; t[t.find("B.MBK")] = 'C'; return t; }()},
        {"one entry too many counted", [&] { std::string t = journal({"R/" + temp_a + "/A.CBK" + ids});
                                             return t.replace(t.find("END/1"), 5, "END/2"); }()},
        {"a file of the parent directory", journal({"D/../OUT.DAT/-"})},
        {"an absolute path", journal({"D/" + outside + "/-"})},
        {"a rename out of the directory", journal({"R/" + temp_a + "/../OUT.DAT" + ids})},
        {"a temporary of another file", journal({"R/" + temp_a + "/B.MBK" + ids})},
        {"a temporary to remove", journal({"D/" + temp_a + "/-"})},
        {"the parent directory itself", journal({"D/../-"})},
        {"the journal itself", journal({"D/" + std::string(plat::SAVE_JOURNAL) + "/5.3.4"})},
        {"no head", good.substr(good.find('\n') + 1)},
        {"too large", journal(std::vector<std::string>(5000, "D/NOTHING.CBK/-"))},
        {"binary noise", std::string(NOISE, sizeof NOISE - 1)},
        {"empty", ""},
        {"a version 1 entry", journal({"R/" + temp_a + "/A.CBK"})},
        {"a version 2 head over later identities", journal({"R/" + temp_a + "/A.CBK" + ids}, "VARNOK SAVE JOURNAL 2")},
        {"an identity that is no number", journal({"R/" + temp_a + "/A.CBK/5.3.4/5.0123456789abcdeX"})},
        {"a hash too short", journal({"R/" + temp_a + "/A.CBK/5.3.4/5.0123456789abcde"})},
        {"a temporary said to be absent", journal({"R/" + temp_a + "/A.CBK/5.3.4/-"})},
        {"an empty line", journal({"R/" + temp_a + "/A.CBK" + ids, ""})},
        {"a line of one byte", journal({"D"})},
        {"an empty line read as far as it goes", journal({""}, "VARNOK SAVE JOURNAL 4")},
        {"a line of one byte read as far as it goes", journal({"R"}, "VARNOK SAVE JOURNAL 4")},
    };
    const std::string temp_live = ".A.CBK.varnok-" + std::to_string(::getppid()) + "-a1B2c3";
    for (const auto& c : damaged)
        for (const bool stale : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (stale ? ", a stopped save's temporary beside" : ""));
            const std::string temp = stale ? temp_a : temp_live;
            put("OUT.DAT", "outside");
            put("CMPN/A.CBK", "old a");
            put("CMPN/B.MBK", "old b");
            put("CMPN/" + temp, "new a");
            put(std::string("CMPN/") + plat::SAVE_JOURNAL, c.text);
            std::map<std::string, std::string> left = {{"A.CBK", "old a"}, {"B.MBK", "old b"}, {temp, "new a"}};
            std::string error;
            plat::FinishFault fault = plat::FinishFault::none;
            EXPECT_EQ(plat::finish_saved_set("CMPN", &error, nullptr, &fault), !stale);
            if (stale) {
                EXPECT_EQ(fault, plat::FinishFault::damaged);
                EXPECT_EQ(error, "Folder CMPN: " + std::string(plat::DAMAGED_JOURNAL));
                left[plat::SAVE_JOURNAL] = c.text;
            }
            EXPECT_EQ(listing("CMPN"), left);
            EXPECT_EQ(get("OUT.DAT"), "outside");
            fs::remove_all("CMPN");
            fs::create_directory("CMPN");
        }

    // The count of entries has four digits at most: "0001" counts the one
    // entry, "00001" is damage.
    put("CMPN/B.MBK", "old b");
    for (const std::string count : {"0001", "00001"}) {
        SCOPED_TRACE(count);
        put("CMPN/A.CBK", "old a");
        put("CMPN/" + temp_a, "new a");
        std::string text = journal({"R/" + temp_a + "/A.CBK/" + id("CMPN/A.CBK") + "/" + content_id("CMPN/" + temp_a)});
        put(std::string("CMPN/") + plat::SAVE_JOURNAL, text.replace(text.find("END/1"), 5, "END/" + count));
        plat::FinishFault fault = plat::FinishFault::none;
        EXPECT_EQ(plat::finish_saved_set("CMPN", nullptr, nullptr, &fault), count.size() == 4);
        EXPECT_EQ(get("CMPN/A.CBK"), count.size() == 4 ? "new a" : "old a");
        EXPECT_EQ(fault, count.size() == 4 ? plat::FinishFault::none : plat::FinishFault::damaged);
    }
    fs::remove(fs::path("CMPN") / plat::SAVE_JOURNAL);
    fs::remove(fs::path("CMPN") / temp_a);
    put("CMPN/A.CBK", "old a");

    // A link in the journal's place, to a journal outside, is none: it
    // stays, untouched. A journal with another name elsewhere (a hard link)
    // is one all the same: it acts on the set's names of this folder only,
    // its name here goes, the file outside stays.
    put("CMPN/" + temp_a, "new a");
    const std::string whole = journal({"R/" + temp_a + "/A.CBK/" + id("CMPN/A.CBK") + "/" + content_id("CMPN/" + temp_a)});
    put("OUT.JNL", whole);
    fs::create_symlink(dir_ / "OUT.JNL", fs::path("CMPN") / plat::SAVE_JOURNAL);
    EXPECT_TRUE(plat::finish_saved_set("CMPN"));
    EXPECT_TRUE(fs::is_symlink(fs::path("CMPN") / plat::SAVE_JOURNAL));
    EXPECT_EQ(get("CMPN/A.CBK"), "old a");
    EXPECT_EQ(get("OUT.JNL"), whole);
    fs::remove(fs::path("CMPN") / plat::SAVE_JOURNAL);
    put("CMPN/" + temp_a, "new a");
    fs::create_hard_link("OUT.JNL", fs::path("CMPN") / plat::SAVE_JOURNAL);
    EXPECT_TRUE(plat::finish_saved_set("CMPN"));
    EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.CBK", "new a"}, {"B.MBK", "old b"}}));
    EXPECT_EQ(get("OUT.JNL"), whole);
    put("CMPN/A.CBK", "old a");

    // A temporary with a second name (a hard link to a file elsewhere) is
    // put in place as a copy of its own: the file elsewhere keeps its bytes
    // and shares them with no file of the set.
    put("OUT.DAT", "new a");
    fs::create_hard_link("OUT.DAT", fs::path("CMPN") / temp_a);
    put(std::string("CMPN/") + plat::SAVE_JOURNAL,
        journal({"R/" + temp_a + "/A.CBK/" + id("CMPN/A.CBK") + "/" + content_id("OUT.DAT")}));
    EXPECT_TRUE(plat::finish_saved_set("CMPN"));
    EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.CBK", "new a"}, {"B.MBK", "old b"}}));
    EXPECT_EQ(fs::hard_link_count("CMPN/A.CBK"), 1u);
    EXPECT_EQ(fs::hard_link_count("OUT.DAT"), 1u);
    put("CMPN/A.CBK", "new A");
    EXPECT_EQ(get("OUT.DAT"), "new a");
    put("CMPN/A.CBK", "old a");

    // A temporary that is a symbolic link, even to the bytes the journal
    // names, is never renamed into a file's place: with nothing of the set
    // in place the old set stays whole, and the file elsewhere untouched.
    fs::create_symlink(dir_ / "OUT.DAT", fs::path("CMPN") / temp_a);
    put(std::string("CMPN/") + plat::SAVE_JOURNAL,
        journal({"R/" + temp_a + "/A.CBK/" + id("CMPN/A.CBK") + "/" + content_id("OUT.DAT")}));
    EXPECT_TRUE(plat::finish_saved_set("CMPN"));
    EXPECT_FALSE(fs::is_symlink("CMPN/A.CBK"));
    EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.CBK", "old a"}, {"B.MBK", "old b"}}));
    EXPECT_EQ(get("OUT.DAT"), "new a");

    // A whole journal, of the files as they are, is completed.
    put("CMPN/" + temp_a, "new a");
    put(std::string("CMPN/") + plat::SAVE_JOURNAL,
        journal({"R/" + temp_a + "/A.CBK/" + id("CMPN/A.CBK") + "/" + content_id("CMPN/" + temp_a),
                 "D/B.MBK/" + id("CMPN/B.MBK")}));
    EXPECT_TRUE(plat::finish_saved_set("CMPN"));
    EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.CBK", "new a"}}));
}

// The journal's reader takes every line, however short or long, without a
// fault: a line that is no entry (empty, one byte, NULs, a line longer
// than a journal may be) makes a whole journal damaged, and ends what can
// be read of a damaged one after the entries before it.
TEST(SaveJournalReader, AnyLineIsReadAndOnlyEntriesAreTaken)
{
    using plat::saving::hash_hex;
    using plat::saving::HashKind;
    const std::string head = "VARNOK SAVE JOURNAL 4\n";
    const std::string entry = "R/.A.CBK.varnok-123-a1B2c3/A.CBK/-/5.0123456789abcdef/-";
    auto whole = [&](const std::vector<std::string>& lines) {
        std::string body = head;
        for (const std::string& l : lines) body += l + "\n";
        return body + "END/" + std::to_string(lines.size()) + "/" + hash_hex(HashKind::xxh3, body) + "\n";
    };
    ASSERT_TRUE(plat::saving::parse_journal(whole({entry})));
    const std::string not_entries[] = {"", "R", "D", "/", std::string(1, '\0'), std::string("R\0/", 3), "R/", "D/",
                                       "END", std::string(plat::saving::JOURNAL_MAX, 'R')};
    for (const std::string& line : not_entries) {
        SCOPED_TRACE("a line of " + std::to_string(line.size()) + " bytes");
        EXPECT_FALSE(plat::saving::parse_journal(whole({entry, line})));
        EXPECT_FALSE(plat::saving::parse_journal(whole({line})));
        // Cut short after it: what can be read is the entry before it.
        const std::vector<plat::saving::JournalEntry> read = plat::saving::readable_entries(head + entry + "\n" + line + "\n");
        ASSERT_EQ(read.size(), line.size() < plat::saving::JOURNAL_MAX ? 1u : 0u);
        if (!read.empty()) {
            EXPECT_EQ(read.front().target, "A.CBK");
        }
        EXPECT_TRUE(plat::saving::readable_entries(head + line + "\n").empty());
        EXPECT_TRUE(plat::saving::readable_entries(head + line).empty());
    }
    // Bytes that never end a line, and the head alone.
    EXPECT_FALSE(plat::saving::parse_journal(head + std::string(100, '\0')));
    EXPECT_TRUE(plat::saving::readable_entries(head + entry).empty());
    EXPECT_TRUE(plat::saving::readable_entries(head).empty());
}

// The journal obeys only the names of the files the program saves as sets
// (the campaign's six, the backups' by their endings, any case): a whole
// journal with right identities that names a user's file removes or
// replaces nothing. The count of entries is held at its bound.
TEST_F(SaveSetDir, AJournalActsOnlyOnTheNamesOfTheProgramsSets)
{
    const std::string dead = std::to_string(dead_pid());
    for (const char* name : {"NOTES.TXT", "KOVA.CFG", "TGTDAT.BIN", "VESKARO.BIN", "CBK", ".CBK", "MISSION.CFG.OLD"}) {
        SCOPED_TRACE(name);
        put_set({{name, "the user's"}});
        put(plat::SAVE_JOURNAL, journal({"D/" + std::string(name) + "/" + id(name)}));
        EXPECT_TRUE(plat::finish_saved_set(""));
        EXPECT_EQ(get(name), "the user's");
        const std::string temp = std::string(".") + name + ".varnok-" + dead + "-a1B2c3";
        put(temp, "replaced");
        put(plat::SAVE_JOURNAL, journal({"R/" + temp + "/" + name + "/" + id(name) + "/" + content_id(temp)}));
        EXPECT_TRUE(plat::finish_saved_set(""));
        EXPECT_EQ(listing(), (std::map<std::string, std::string>{{name, "the user's"}}));
    }
    // The names the sets write are obeyed, whatever their case.
    for (const char* name : {"MISSION.CFG", "campaign.cg", "Campaign.Sit", "RESULTS.DAT", "KOVANODE.DAT",
                             "DKOVAFLT.DAT", "S359A.CBK", "s359a.mbk", "X.SBK"}) {
        SCOPED_TRACE(name);
        put_set({{name, "old"}});
        put(plat::SAVE_JOURNAL, journal({"D/" + std::string(name) + "/" + id(name)}));
        EXPECT_TRUE(plat::finish_saved_set(""));
        EXPECT_FALSE(fs::exists(name));
    }

    // 1,024 entries are a journal, 1,025 are not: the last entry removes a
    // file that the finish removes only when it takes the journal.
    for (const size_t count : {size_t(1024), size_t(1025)}) {
        SCOPED_TRACE(count);
        put_set({{"Z.CBK", "old z"}});
        std::vector<std::string> lines(count - 1, "D/NOTHING.CBK/-");
        lines.push_back("D/Z.CBK/" + id("Z.CBK"));
        put(plat::SAVE_JOURNAL, journal(lines));
        EXPECT_TRUE(plat::finish_saved_set(""));
        EXPECT_EQ(fs::exists("Z.CBK"), count == 1025);
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
    }

    // A set with a file of any other name is refused before anything
    // changes.
    put_set({{"A.CBK", "old a"}, {"NOTES.TXT", "the user's"}});
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("A.CBK", "new a", 5));
        EXPECT_TRUE(plat::write_file_safely("NOTES.TXT", "backup", 6));
        EXPECT_FALSE(set.publish());
        EXPECT_FALSE(set.completes_later());
        EXPECT_EQ(set.error(), "NOTES.TXT: a backup's name must end in .CBK");
    }
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "old a"}, {"NOTES.TXT", "the user's"}}));
}

// A journal whose writer still runs (it holds the journal's lock) is left
// to it: a finish does not wait long, touches nothing and says why.
TEST_F(SaveSetDir, AJournalInUseIsLeftToItsWriter)
{
    const std::string temp_a = ".A.CBK.varnok-" + std::to_string(::getppid()) + "-a1B2c3";
    put("A.CBK", "old a");
    put(temp_a, "new a");
    put(plat::SAVE_JOURNAL, journal({"R/" + temp_a + "/A.CBK/" + id("A.CBK") + "/" + content_id(temp_a)}));
    const int fd = ::open(plat::SAVE_JOURNAL, O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::string error;
    EXPECT_FALSE(plat::finish_saved_set("", &error));
    EXPECT_EQ(error, folder() + ": " + std::string(plat::SAVING_ELSEWHERE));
    EXPECT_FALSE(plat::write_file_safely("D.DAT", "d", 1, &error));
    EXPECT_EQ(error, "D.DAT: another copy of the program is using " + folder());
    EXPECT_EQ(get("A.CBK"), "old a");
    EXPECT_FALSE(fs::exists("D.DAT"));
    ::close(fd);
    EXPECT_TRUE(plat::finish_saved_set("", &error));
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "new a"}}));
}

// Two saves of one directory at once: the journal is linked into place,
// never over another save's, and a save removes only its own. A finish
// while a save works through its journal (the save holds its lock) waits
// briefly and touches nothing. The journal gets the mode of a plain file.
TEST_F(SaveSetDir, ASaveNeverTakesTheJournalOfAnother)
{
    const mode_t mask = ::umask(027);
    put_set(OLD_SET);
    const std::string other = journal({"D/C.SBK/" + id("C.SBK")});
    std::string during, error;
    mode_t journal_mode = 0;
    bool inside = false;
    std::map<std::string, std::string> before, after;
    plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
        if (inside || step != plat::WriteStep::rename) return 0;
        inside = true;
        if (f == "A.CBK") {
            struct stat st;
            if (::stat(plat::SAVE_JOURNAL, &st) == 0) journal_mode = st.st_mode & 0777;
            before = listing();
            EXPECT_FALSE(plat::finish_saved_set("", &during));
            after = listing();
        }
        if (f == "B.MBK") {  // another save's journal takes the name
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
    EXPECT_EQ(during, folder() + ": " + std::string(plat::SAVING_ELSEWHERE));
    EXPECT_EQ(after, before);
    EXPECT_EQ(journal_mode, 0640u);
    EXPECT_EQ(get(plat::SAVE_JOURNAL), other);

    // Another save's journal, its writer at work, where this save would
    // link its own: this save fails, and its files and the other journal
    // stay.
    put_set(OLD_SET);
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("A.CBK", "new a", 5));
        put(plat::SAVE_JOURNAL, other);
        const int held = ::open(plat::SAVE_JOURNAL, O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        EXPECT_FALSE(set.publish());
        ::close(held);
        EXPECT_FALSE(set.completes_later());
        EXPECT_EQ(set.error(), folder() + ": " + std::string(plat::SAVING_ELSEWHERE));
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
    // The set stops at B.MBK's rename: A.CBK is new, B.MBK and C.SBK old.
    const char* rewritten[] = {"A.CBK", "B.MBK", "C.SBK"};
    for (const char* file : rewritten) {
        SCOPED_TRACE(file);
        stop_set_at_second_rename();
        put(file, "the sortie's");
        std::map<std::string, std::string> after = {{"A.CBK", "new a"}, {"B.MBK", "old b"}, {"C.SBK", "old c"}};
        after[file] = "the sortie's";
        const auto with_journal = listing();
        std::string error;
        EXPECT_FALSE(plat::finish_saved_set("", &error));
        EXPECT_EQ(error, std::string(file) + ": changed by another program since the last save");
        EXPECT_FALSE(plat::write_file_safely("D.CBK", "d", 1, &error));
        EXPECT_EQ(listing(), with_journal);
        // A file of no set, which the journal cannot touch, is written
        // past it.
        EXPECT_TRUE(plat::write_file_safely("D.DAT", "d", 1, &error)) << error;
        EXPECT_EQ(get("D.DAT"), "d");
        ::unlink("D.DAT");
        EXPECT_EQ(listing(), with_journal);
        std::string superseded = "stale";
        EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded));
        EXPECT_EQ(superseded, file);
        EXPECT_EQ(listing(), after);  // no journal, no temporary
        EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded));
        EXPECT_EQ(superseded, "");
    }

    // A journal whose removal a crash undid after the save was done: what
    // was written since (a new C.SBK, a rewritten A.CBK) stays.
    put_set(OLD_SET);
    std::string saved_journal;
    plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
        if (f == "B.MBK" && step == plat::WriteStep::rename) saved_journal = get(plat::SAVE_JOURNAL);
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(publish_set(set));
    }
    plat::set_write_step_hook(nullptr);
    ASSERT_FALSE(saved_journal.empty());
    put(plat::SAVE_JOURNAL, saved_journal);
    put("C.SBK", "the sortie's c");
    put("A.CBK", "the sortie's a");
    std::string superseded = "stale";
    EXPECT_TRUE(plat::finish_saved_set("", nullptr, &superseded));
    EXPECT_EQ(superseded, "");
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{
                             {"A.CBK", "the sortie's a"}, {"B.MBK", "new b"}, {"C.SBK", "the sortie's c"}}));
}

namespace {

// A file's temporary and its kept copy, as the journal names them ("" when
// it names none).
std::string journal_field(const std::string& file, bool kept)
{
    std::ifstream in(plat::SAVE_JOURNAL);
    for (std::string line; std::getline(in, line);) {
        const bool rename = line.rfind("R/." + file + ".varnok-", 0) == 0;
        if (!rename && line.rfind("D/" + file + "/", 0) != 0) continue;
        if (kept) return line.substr(line.rfind('/') + 1);
        return rename ? line.substr(2, line.find('/', 2) - 2) : "";
    }
    return "";
}

std::string temporary_of(const std::string& file) { return journal_field(file, false); }
std::string kept_of(const std::string& file) { return journal_field(file, true); }

// The set published above killed (SIGKILL) at the rename of `file`.
void kill_set_at_rename(const std::string& file)
{
    put_set(OLD_SET);
    const pid_t child = ::fork();
    if (child == 0) {
        plat::set_write_step_hook([file](const std::string& f, plat::WriteStep step) {
            if (f == file && step == plat::WriteStep::rename) ::raise(SIGKILL);
            return 0;
        });
        plat::SaveSet set;
        ::_exit(publish_set(set) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A set no finish can make whole: killed at the rename of B.MBK, then its
// new copy of B.MBK and the kept copy of A.CBK gone; with `damaged`, its
// journal cut by a byte too.
void tear_set(bool damaged = false)
{
    kill_set_at_rename("B.MBK");
    fs::remove(temporary_of("B.MBK"));
    fs::remove(kept_of("A.CBK"));
    if (damaged) fs::resize_file(plat::SAVE_JOURNAL, fs::file_size(plat::SAVE_JOURNAL) - 1);
}

// The set published on a disk without exchanging renames (and, without
// `links`, without links either) killed between moving `file` out under its
// keep-name and putting its new copy in: nothing is under its name.
void kill_set_at_put_in(const std::string& file, bool links)
{
    put_set(OLD_SET);
    const pid_t child = ::fork();
    if (child == 0) {
        plat::saving::renames_unsupported = true;
        int moves = 0;
        plat::set_write_step_hook([file, links, &moves](const std::string& f, plat::WriteStep step) {
            if (!links && (step == plat::WriteStep::keep || step == plat::WriteStep::link)) return EPERM;
            if (f == file && step == plat::WriteStep::move && ++moves == 2) ::raise(SIGKILL);
            return 0;
        });
        plat::SaveSet set;
        ::_exit(publish_set(set) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_FALSE(fs::exists(file));
}

}  // namespace

// A save killed between moving B.MBK out and putting its new copy in, then
// a finish whose read of a file it needs fails (the copy kept of B.MBK,
// B.MBK's new copy, the journal): no file is taken for changed or gone; the
// finish fails naming the file and the error, for a load and for a writer
// alike, and every file stays as the save left it. The next finish, whose
// reads work, puts the new set in place whole. With links and without.
TEST_F(SaveSetDir, AReadThatFailsAtTheFinishOfAFileMovedOutCostsNoFile)
{
    for (const bool links : {true, false})
        for (const char* failing : {"kept", "new", "journal"}) {
            SCOPED_TRACE(std::string(failing) + (links ? " with links" : " without links"));
            kill_set_at_put_in("B.MBK", links);
            const std::string kept = kept_of("B.MBK"), temp = temporary_of("B.MBK");
            ASSERT_EQ(get(kept), "old b");
            ASSERT_EQ(get(temp), "new b");
            EXPECT_EQ(fs::hard_link_count(kept), 1u);
            const std::string read = failing == std::string("kept")  ? kept
                                     : failing == std::string("new") ? temp
                                                                     : std::string(plat::SAVE_JOURNAL);
            const std::string told =
                failing == std::string("kept")
                    ? "B.MBK (the copy the last save kept of it, " + kept + "): " + std::strerror(EIO)
                : failing == std::string("new")
                    ? "B.MBK (the last save's new copy, " + temp + "): " + std::strerror(EIO)
                    : folder() + ": the record of the last save cannot be read (.varnok-save-journal): " +
                          std::strerror(EIO);
            const auto stopped = listing();
            int reads = 0;
            plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
                return f == read && step == plat::WriteStep::read ? (++reads, EIO) : 0;
            });
            for (const bool load : {true, false}) {
                std::string error, superseded;
                plat::FinishFault fault = plat::FinishFault::none;
                EXPECT_FALSE(plat::finish_saved_set("", &error, load ? &superseded : nullptr, &fault));
                EXPECT_EQ(fault, plat::FinishFault::failed);
                EXPECT_EQ(error, told);
                EXPECT_TRUE(superseded.empty());
                EXPECT_EQ(listing(), stopped);
            }
            plat::set_write_step_hook(nullptr);
            EXPECT_GE(reads, 2);
            std::string error, superseded;
            EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded)) << error;
            EXPECT_TRUE(superseded.empty());
            EXPECT_EQ(listing(), NEW_SET);
        }
}

// Without links or exchanging renames a file's new copy comes in by a
// rename over an empty file made under its name only where nothing is:
// another program that writes the file while the name holds that empty
// file, by a rename over it or in place (open, write, cut to length,
// close, as a DOS program writes), with more bytes than the save's or
// fewer, keeps its file whole, and the save gives up, putting back what it
// replaced; a save killed there leaves the empty file, which the next
// finish takes for the beginning of the new copy and puts in whole (or,
// when another program changed a file since, takes back out, B.MBK's old
// copy returning).
TEST_F(SaveSetDir, WithoutLinksANewCopyComesInOnlyWhereNothingIs)
{
    auto in_put_in = [](int* moves, const std::string& f, plat::WriteStep step) {
        if (step == plat::WriteStep::keep || step == plat::WriteStep::link) return false;
        if (f == "B.MBK" && step == plat::WriteStep::move) ++*moves;
        return f == "B.MBK" && step == plat::WriteStep::write && *moves == 2;
    };
    // The other program's two ways of writing B.MBK.
    auto by_rename = [](const std::string& text) {
        put(".sortie", text);
        return ::rename(".sortie", "B.MBK") == 0;
    };
    auto in_place = [](const std::string& text) {
        const int fd = ::open("B.MBK", O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return false;
        const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                        ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
        return ::close(fd) == 0 && ok;
    };
    for (const bool renamed : {true, false})
        for (const std::string sortie : {"the simulator's b", "b"}) {
            SCOPED_TRACE((renamed ? "by rename: " : "in place: ") + sortie);
            put_set(OLD_SET);
            plat::saving::renames_unsupported = true;
            int moves = 0;
            bool landed = false;
            plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
                if (step == plat::WriteStep::keep || step == plat::WriteStep::link) return EPERM;
                if (in_put_in(&moves, f, step) && !landed) {
                    landed = true;
                    EXPECT_EQ(get("B.MBK"), "");  // never a part of the new copy
                    EXPECT_TRUE(renamed ? by_rename(sortie) : in_place(sortie));
                }
                return 0;
            });
            {
                plat::SaveSet set;
                EXPECT_FALSE(publish_set(set));
                EXPECT_TRUE(set.changed_elsewhere());
                EXPECT_FALSE(set.completes_later());
                EXPECT_EQ(set.error(),
                          std::string("B.MBK: ") + plat::CHANGED_ELSEWHERE + " while this save put its files in place");
            }
            plat::set_write_step_hook(nullptr);
            plat::saving::renames_unsupported = false;
            EXPECT_TRUE(landed);
            EXPECT_EQ(moves, 2);
            EXPECT_EQ(listing(), (std::map<std::string, std::string>{
                                     {"A.CBK", "old a"}, {"B.MBK", sortie}, {"C.SBK", "old c"}}));
            EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        }

    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "C.SBK changed since" : "nothing changed since");
        put_set(OLD_SET);
        const pid_t child = ::fork();
        if (child == 0) {
            plat::saving::renames_unsupported = true;
            int child_moves = 0;
            plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
                if (step == plat::WriteStep::keep || step == plat::WriteStep::link) return EPERM;
                if (in_put_in(&child_moves, f, step)) ::raise(SIGKILL);
                return 0;
            });
            plat::SaveSet set;
            ::_exit(publish_set(set) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_TRUE(fs::exists("B.MBK"));
        EXPECT_EQ(get("B.MBK"), "");
        if (changed) put("C.SBK", "the simulator's c");
        // A read of the new copy that fails first: told, nothing changed.
        const std::string temp = temporary_of("B.MBK");
        const auto stopped = listing();
        plat::set_write_step_hook([&temp](const std::string& f, plat::WriteStep step) {
            return f == temp && step == plat::WriteStep::read ? EIO : 0;
        });
        std::string error, superseded;
        EXPECT_FALSE(plat::finish_saved_set("", &error, &superseded));
        plat::set_write_step_hook(nullptr);
        EXPECT_EQ(error, "B.MBK (the last save's new copy, " + temp + "): " + std::strerror(EIO));
        EXPECT_EQ(listing(), stopped);
        EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded)) << error;
        EXPECT_EQ(superseded, changed ? "C.SBK" : "");
        EXPECT_EQ(listing(), changed ? (std::map<std::string, std::string>{
                                           {"A.CBK", "new a"}, {"B.MBK", "old b"}, {"C.SBK", "the simulator's c"}})
                                     : NEW_SET);
    }
}

// Without exchanging renames, the save's own look at the file it moved out
// (is it the one checked?) failing to read is no other program's work: the
// new copy stays in place, the save says which file and why, and the next
// finish completes the set. With links and without.
TEST_F(SaveSetDir, AFailedReadOfAFileMovedOutLeavesTheRestToTheJournal)
{
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "with links" : "without links");
        put_set(OLD_SET);
        plat::saving::renames_unsupported = true;
        int moves = 0;
        plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
            if (!links && (step == plat::WriteStep::keep || step == plat::WriteStep::link)) return EPERM;
            if (f == "B.MBK" && step == plat::WriteStep::move) ++moves;
            return moves == 2 && step == plat::WriteStep::read && f.rfind(".B.MBK.varnok-", 0) == 0 ? EIO : 0;
        });
        {
            plat::SaveSet set;
            EXPECT_FALSE(publish_set(set));
            EXPECT_TRUE(set.completes_later());
            EXPECT_FALSE(set.changed_elsewhere());
            EXPECT_EQ(set.error(), std::string("B.MBK: ") + std::strerror(EIO));
        }
        plat::set_write_step_hook(nullptr);
        plat::saving::renames_unsupported = false;
        EXPECT_EQ(get("A.CBK"), "new a");
        EXPECT_EQ(get("B.MBK"), "new b");
        EXPECT_EQ(get(kept_of("B.MBK")), "old b");
        std::string error;
        EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
        EXPECT_EQ(listing(), NEW_SET);
    }
}

// A file still in its old state whose bytes begin the new ones is no copy
// stopped on the way: a set stopped at its rename, its new copy then gone,
// has not begun, and goes without a word.
TEST_F(SaveSetDir, AnOldFileThatBeginsTheNewBytesIsNoCopyStoppedOnTheWay)
{
    put_set({{"A.CBK", "new"}, {"B.MBK", "old b"}, {"C.SBK", "old c"}});
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        return f == "A.CBK" && step == plat::WriteStep::rename ? EIO : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
        EXPECT_TRUE(set.completes_later());
    }
    plat::set_write_step_hook(nullptr);
    fs::remove(temporary_of("A.CBK"));
    std::string error;
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_TRUE(plat::finish_saved_set("", &error, nullptr, &fault)) << error;
    EXPECT_EQ(fault, plat::FinishFault::none);
    EXPECT_EQ(listing(),
              (std::map<std::string, std::string>{{"A.CBK", "new"}, {"B.MBK", "old b"}, {"C.SBK", "old c"}}));
}

// The same stopped save, then another program's change to C.SBK, which the
// set removes: the load drops the rest of the save, and B.MBK, which had
// nothing in its place, comes back from its kept copy; it is never lost
// with the journal's files.
TEST_F(SaveSetDir, ASupersededSaveBringsBackAFileItHadMovedOut)
{
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "with links" : "without links");
        kill_set_at_put_in("B.MBK", links);
        put("C.SBK", "the simulator's c");
        std::string error, superseded;
        EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded)) << error;
        EXPECT_EQ(superseded, "C.SBK");
        EXPECT_EQ(listing(), (std::map<std::string, std::string>{
                                 {"A.CBK", "new a"}, {"B.MBK", "old b"}, {"C.SBK", "the simulator's c"}}));

        // A file another program put there that begins like the old one
        // (cut short) is its own, not a copy of the save's stopped on the
        // way: it stays.
        kill_set_at_put_in("B.MBK", links);
        put("B.MBK", "old");
        EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded)) << error;
        EXPECT_EQ(superseded, "B.MBK");
        EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "new a"}, {"B.MBK", "old"}, {"C.SBK", "old c"}}));
    }
}

// The journal knows a file by what a copy keeps: the folder copied with its
// times (another disk, a backup; new device and inode numbers) after a
// stopped set finishes like the original. The set's new file is known by its
// bytes, so a copy that changed the times of the files already in place
// still finds them new.
TEST_F(SaveSetDir, ACopiedFolderFinishesLikeTheOriginal)
{
    stop_set_at_second_rename();
    fs::create_directory("COPY");
    std::vector<std::string> cp = {"cp", "-a"};
    for (auto& e : fs::directory_iterator("."))
        if (e.path().filename() != "COPY") cp.push_back(e.path().filename().string());
    cp.push_back("COPY");
    const plat::RunResult copied = plat::run_program(cp);
    ASSERT_TRUE(copied.started && copied.exit_status == 0) << copied.error;
    std::string error, superseded;
    EXPECT_TRUE(plat::finish_saved_set("COPY", &error, &superseded)) << error;
    EXPECT_EQ(superseded, "");
    EXPECT_EQ(listing("COPY"), NEW_SET);

    // A.CBK, in place already, given a new time (a copy without -a).
    fs::remove_all("COPY");
    stop_set_at_second_rename();
    fs::last_write_time("A.CBK", fs::last_write_time("A.CBK") - std::chrono::hours(1));
    EXPECT_TRUE(plat::finish_saved_set("", &error, &superseded)) << error;
    EXPECT_EQ(superseded, "");
    EXPECT_EQ(listing(), NEW_SET);
}

// A file still in its old state whose new copy is gone (a user tidying
// hidden files), or changed, cannot be put in place. Stopped (a failure or
// a kill) at each rename with each waiting temporary removed, the next
// finish finds the old set whole, and says nothing, or puts it back from
// the files the save kept and says so: never a mix, nothing hidden left.
TEST_F(SaveSetDir, AFinishThatCannotGoForwardPutsTheOldSetBack)
{
    const struct {
        const char* stop;
        const char* gone;
    } cases[] = {{"A.CBK", "A.CBK"}, {"A.CBK", "B.MBK"}, {"B.MBK", "B.MBK"}};
    for (const auto& c : cases)
        for (const bool killed : {false, true})
            for (const bool load : {false, true}) {
                SCOPED_TRACE(std::string(killed ? "killed" : "stopped") + " at " + c.stop + ", " + c.gone +
                             "'s temporary gone, " + (load ? "a load" : "a writer"));
                if (killed)
                    kill_set_at_rename(c.stop);
                else
                    EXPECT_TRUE(stop_set_at_rename(c.stop));
                ASSERT_NE(temporary_of(c.gone), "");
                fs::remove(temporary_of(c.gone));
                // Only a file with new bytes in place shows the set begun.
                const bool begun = std::string(c.stop) == "B.MBK";
                std::string error, superseded;
                plat::FinishFault fault = plat::FinishFault::none;
                EXPECT_EQ(plat::finish_saved_set("", &error, load ? &superseded : nullptr, &fault), !begun);
                EXPECT_EQ(fault, begun ? plat::FinishFault::restored : plat::FinishFault::none);
                if (begun) {
                    EXPECT_EQ(error, std::string(c.gone) + ": " + plat::RESTORED_SET);
                    // Its mark stays until the user was told.
                    EXPECT_EQ(get(plat::PUT_BACK_MARK), std::string(c.gone) + "\n");
                    plat::put_back_told("");
                }
                EXPECT_EQ(listing(), OLD_SET);
            }

    // A writer of the set's files tells it once and writes nothing; then it
    // writes.
    stop_set_at_second_rename();
    fs::remove(temporary_of("B.MBK"));
    std::string error;
    EXPECT_FALSE(plat::write_file_safely("A.CBK", "old a", 5, &error));
    EXPECT_EQ(error, std::string("A.CBK: B.MBK: ") + plat::RESTORED_SET);
    EXPECT_EQ(listing(), OLD_SET);
    EXPECT_TRUE(plat::write_file_safely("A.CBK", "old a", 5, &error));

    // A lone file of none of the set's names (the preferences) is written
    // past the put-back and leaves its mark for the load to tell.
    stop_set_at_second_rename();
    fs::remove(temporary_of("B.MBK"));
    EXPECT_TRUE(plat::write_file_safely("KOVA.CFG", "d", 1, &error)) << error;
    std::map<std::string, std::string> with_mark = OLD_SET;
    with_mark["KOVA.CFG"] = "d";
    with_mark[plat::PUT_BACK_MARK] = "B.MBK\n";
    EXPECT_EQ(listing(), with_mark);
    EXPECT_FALSE(plat::finish_saved_set("", &error));
    EXPECT_EQ(error, std::string("B.MBK: ") + plat::RESTORED_SET);
    plat::put_back_told("");
    fs::remove("KOVA.CFG");

    // A temporary whose bytes are no longer those written is no new copy
    // (nor the save's to take away).
    stop_set_at_second_rename();
    const std::string changed = temporary_of("B.MBK");
    put(changed, "new B");
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    EXPECT_EQ(fault, plat::FinishFault::restored);
    plat::put_back_told("");
    std::map<std::string, std::string> expected = OLD_SET;
    expected[changed] = "new B";
    EXPECT_EQ(listing(), expected);

    // A file saved with the bytes it had (as most saves write one) shows
    // nothing begun: the old set is whole, nothing is said.
    put_set(OLD_SET);
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        return f == "B.MBK" && step == plat::WriteStep::rename ? EIO : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("A.CBK", "old a", 5));
        EXPECT_TRUE(plat::write_file_safely("B.MBK", "new b", 5));
        EXPECT_FALSE(set.publish());
        EXPECT_TRUE(set.completes_later());
    }
    plat::set_write_step_hook(nullptr);
    fs::remove(temporary_of("B.MBK"));
    EXPECT_TRUE(plat::finish_saved_set("", &error, nullptr, &fault)) << error;
    EXPECT_EQ(fault, plat::FinishFault::none);
    EXPECT_EQ(listing(), OLD_SET);

}

// The new copy gone and the kept copy of a file in place gone too: no set
// can be made whole. Every finish, a writer's and a load's, tells it and
// leaves the journal and every file, and so does every file of the sets
// written there; a file of no set is written. A replacement set (a
// restore) takes its place; then the stopped save's files go.
TEST_F(SaveSetDir, ATornSetIsToldUntilAReplacementTakesItsPlace)
{
    tear_set();
    const auto torn = listing();
    for (int finish = 0; finish < 2; ++finish)
        for (const bool load : {false, true}) {
            std::string error, superseded;
            plat::FinishFault fault = plat::FinishFault::none;
            EXPECT_FALSE(plat::finish_saved_set("", &error, load ? &superseded : nullptr, &fault));
            EXPECT_EQ(error, std::string("B.MBK: ") + plat::TORN_SET + " A.CBK");
            EXPECT_EQ(fault, plat::FinishFault::torn);
            EXPECT_EQ(listing(), torn);
        }
    std::string error;
    EXPECT_FALSE(plat::write_file_safely("C.SBK", "new c", 5, &error));
    EXPECT_EQ(error, std::string("C.SBK: the last save here is not finished (B.MBK: ") + plat::TORN_SET + " A.CBK)");
    {
        plat::SaveSet set;
        EXPECT_FALSE(plat::write_file_safely("A.CBK", "new A", 5));
    }
    EXPECT_EQ(listing(), torn);
    EXPECT_TRUE(plat::write_file_safely("NOTES.TXT", "notes", 5, &error)) << error;
    fs::remove("NOTES.TXT");
    EXPECT_EQ(listing(), torn);

    // A replacement that fails before its journal leaves the torn set
    // known; one that succeeds replaces it.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "a replacement that fails" : "a replacement");
        plat::set_write_step_hook([fails](const std::string& f, plat::WriteStep step) {
            return fails && f == "B.MBK" && step == plat::WriteStep::write ? ENOSPC : 0;
        });
        {
            plat::SaveSet set(plat::SetKind::replacement);
            EXPECT_EQ(plat::write_file_safely("A.CBK", "rest a", 6) && plat::write_file_safely("B.MBK", "rest b", 6) &&
                          set.publish(),
                      !fails)
                << set.error();
        }
        plat::set_write_step_hook(nullptr);
        if (fails) {
            EXPECT_EQ(listing(), torn);
            continue;
        }
        EXPECT_FALSE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
        EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "rest a"}, {"B.MBK", "rest b"}, {"C.SBK", "old c"}}));
    }
}

// A replacement that takes the place of a torn set's journal, or of a
// damaged one, and then gives up before its first rename (a file of its own
// changed by another program meanwhile) leaves the folder as it found it:
// that journal is back, byte for byte, and told as before.
TEST_F(SaveSetDir, AReplacementThatGivesUpLeavesTheStoppedSetKnown)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged journal" : "a torn set");
        tear_set(damaged);
        put("D.CBK", "old d");
        std::string error;
        plat::FinishFault fault = plat::FinishFault::none;
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
        const plat::FinishFault told = fault;
        EXPECT_EQ(told, damaged ? plat::FinishFault::damaged : plat::FinishFault::torn);
        std::map<std::string, std::string> expected = listing();
        expected["D.CBK"] = "another program's d";
        plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
            if (f == plat::SAVE_JOURNAL && step == plat::WriteStep::sync) put("D.CBK", "another program's d");
            return 0;
        });
        {
            plat::SaveSet set(plat::SetKind::replacement);
            EXPECT_TRUE(plat::write_file_safely("A.CBK", "rest a", 6));
            EXPECT_TRUE(plat::write_file_safely("D.CBK", "rest d", 6));
            EXPECT_FALSE(set.publish());
            EXPECT_EQ(set.error(), "D.CBK: changed by another program while this save was written");
        }
        plat::set_write_step_hook(nullptr);
        EXPECT_EQ(listing(), expected);
        const std::string first_error = error;
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
        EXPECT_EQ(fault, told);
        EXPECT_EQ(error, first_error);
    }
}

// A replacement whose journal cannot take the stopped one's place (its
// rename fails) leaves nothing of its own behind, the copy it made of the
// stopped journal included: the folder is as it found it, told as before.
TEST_F(SaveSetDir, AReplacementWhoseJournalCannotTakeThePlaceLeavesNoCopy)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "a damaged journal" : "a torn set");
        tear_set(damaged);
        std::string error;
        plat::FinishFault fault = plat::FinishFault::none;
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
        const plat::FinishFault told = fault;
        const std::string first_error = error;
        const auto stopped = listing();
        // The first rename is the journal's try to go in place beside the
        // stopped one; the second, its replacement of it.
        int journal_renames = 0;
        plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
            return f == plat::SAVE_JOURNAL && step == plat::WriteStep::rename && ++journal_renames == 2 ? EIO : 0;
        });
        {
            plat::SaveSet set(plat::SetKind::replacement);
            EXPECT_TRUE(plat::write_file_safely("A.CBK", "rest a", 6));
            EXPECT_FALSE(set.publish());
            EXPECT_EQ(set.error(), folder() + ": " + std::strerror(EIO));
        }
        plat::set_write_step_hook(nullptr);
        EXPECT_EQ(journal_renames, 2);
        EXPECT_EQ(listing(), stopped);
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
        EXPECT_EQ(fault, told);
        EXPECT_EQ(error, first_error);
    }
}

// A file the set made where there was none goes again when the old set is
// put back, whatever error an earlier call left behind.
TEST_F(SaveSetDir, PutBackTakesAwayAFileTheSetMade)
{
    put_set(OLD_SET);
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        return f == "B.MBK" && step == plat::WriteStep::rename ? EIO : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("D.CBK", "new d", 5));
        EXPECT_TRUE(plat::write_file_safely("B.MBK", "new b", 5));
        EXPECT_FALSE(set.publish());
        EXPECT_TRUE(set.completes_later());
    }
    ASSERT_TRUE(fs::exists("D.CBK"));
    fs::remove(temporary_of("B.MBK"));
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        if (f == "D.CBK" && step == plat::WriteStep::rename)
            errno = EIO;
        return 0;
    });
    std::string error;
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(fault, plat::FinishFault::restored) << error;
    plat::put_back_told("");
    EXPECT_EQ(listing(), OLD_SET);
}

// A put-back stopped on the way is told all the same. Killed after its
// renames, before its journal goes, the next finish (a writer's or a load's)
// finds the old set whole and tells the put-back once, by its mark. Stopped
// by a failure at its rename or at the directory's sync, the finish says
// that it was putting the old set back; the journal stays, and the next
// finish puts the rest back and tells it.
TEST_F(SaveSetDir, APutBackStoppedOnTheWayIsStillTold)
{
    const std::string restored = std::string("B.MBK: ") + plat::RESTORED_SET;
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "a load" : "a writer");
        stop_set_at_second_rename();
        fs::remove(temporary_of("B.MBK"));
        const pid_t child = ::fork();
        if (child == 0) {
            plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
                if (f == plat::PUT_BACK_MARK && step == plat::WriteStep::sync) ::raise(SIGKILL);
                return 0;
            });
            plat::finish_saved_set("");
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_EQ(get(plat::PUT_BACK_MARK), "B.MBK\n");
        EXPECT_EQ(get("A.CBK"), "old a");
        std::string error, superseded;
        plat::FinishFault fault = plat::FinishFault::none;
        if (load) {
            EXPECT_FALSE(plat::finish_saved_set("", &error, &superseded, &fault));
        } else {
            // A lone file goes past the mark, which stays; the set's own
            // file tells it.
            EXPECT_TRUE(plat::write_file_safely("KOVA.CFG", "d", 1, &error)) << error;
            EXPECT_EQ(get(plat::PUT_BACK_MARK), "B.MBK\n");
            fs::remove("KOVA.CFG");
            EXPECT_FALSE(plat::write_file_safely("A.CBK", "old a", 5, &error));
            EXPECT_EQ(error, "A.CBK: " + restored);
            EXPECT_EQ(listing(), OLD_SET);
            EXPECT_TRUE(plat::finish_saved_set("", &error, nullptr, &fault)) << error;
            continue;
        }
        EXPECT_EQ(fault, plat::FinishFault::restored);
        EXPECT_EQ(error, restored);
        // Told again by every finish until the user was told.
        EXPECT_FALSE(plat::finish_saved_set("", &error, &superseded, &fault));
        EXPECT_EQ(error, restored);
        plat::put_back_told("");
        EXPECT_EQ(listing(), OLD_SET);
        EXPECT_TRUE(plat::finish_saved_set("", &error, nullptr, &fault)) << error;
        EXPECT_EQ(fault, plat::FinishFault::none);
    }

    // A mark that names none of the set's files is told without a name.
    put(plat::PUT_BACK_MARK, "../ELSEWHERE\n");
    std::string error;
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    EXPECT_EQ(error, std::string("A file: ") + plat::RESTORED_SET);
    plat::put_back_told("");
    EXPECT_FALSE(fs::exists(plat::PUT_BACK_MARK));

    // The mark cannot be written (a full disk): the put-back still goes,
    // is told at once, and nothing of the mark is left.
    stop_set_at_second_rename();
    fs::remove(temporary_of("B.MBK"));
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        return f == plat::PUT_BACK_MARK && step == plat::WriteStep::write ? ENOSPC : 0;
    });
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(fault, plat::FinishFault::restored);
    EXPECT_EQ(error, restored);
    EXPECT_EQ(listing(), OLD_SET);

    for (const plat::WriteStep failing : {plat::WriteStep::rename, plat::WriteStep::sync}) {
        SCOPED_TRACE(failing == plat::WriteStep::rename ? "its rename fails" : "its sync fails");
        stop_set_at_second_rename();
        fs::remove(temporary_of("B.MBK"));
        plat::set_write_step_hook([failing](const std::string& f, plat::WriteStep step) {
            const std::string file = failing == plat::WriteStep::rename ? "A.CBK" : plat::PUT_BACK_MARK;
            return f == file && step == failing ? ENOSPC : 0;
        });
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
        plat::set_write_step_hook(nullptr);
        EXPECT_EQ(fault, plat::FinishFault::restoring);
        EXPECT_EQ(error, (failing == plat::WriteStep::rename ? std::string("A.CBK") : folder()) + ": " +
                             std::strerror(ENOSPC));
        EXPECT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_EQ(get("A.CBK"), failing == plat::WriteStep::rename ? "new a" : "old a");
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
        EXPECT_EQ(fault, plat::FinishFault::restored);
        EXPECT_EQ(error, restored);
        plat::put_back_told("");
        EXPECT_EQ(listing(), OLD_SET);
    }
}

// Where the folder's file system has no links, the save keeps each file it
// replaces as a synced copy with its time: put back, the old set is the
// same to the nanosecond. Another failure to keep a file stops the save
// before anything changed.
TEST_F(SaveSetDir, WithoutLinksTheFilesAreKeptAsCopies)
{
    put_set(OLD_SET);
    const auto old_a = fs::last_write_time("A.CBK");
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        if (step == plat::WriteStep::keep) {
            // The copy reads errno only after a call of its own failed: a
            // value left from before (a read retried after a signal leaves
            // EINTR) neither stops nor stalls it.
            errno = EINTR;
            return EPERM;
        }
        return f == "B.MBK" && step == plat::WriteStep::rename ? EIO : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
        EXPECT_TRUE(set.completes_later());
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(get(kept_of("A.CBK")), "old a");
    EXPECT_EQ(fs::hard_link_count(kept_of("A.CBK")), 1u);
    EXPECT_EQ(fs::hard_link_count("B.MBK"), 1u);
    fs::remove(temporary_of("B.MBK"));
    std::string error;
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    EXPECT_EQ(fault, plat::FinishFault::restored);
    plat::put_back_told("");
    EXPECT_EQ(listing(), OLD_SET);
    EXPECT_EQ(fs::last_write_time("A.CBK"), old_a);

    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        return f == "B.MBK" && step == plat::WriteStep::keep ? EIO : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
        EXPECT_FALSE(set.completes_later());
        EXPECT_EQ(set.error(), std::string("B.MBK: ") + std::strerror(EIO));
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(listing(), OLD_SET);

    // Without links, a copy that fails (the file went as it was to be
    // kept) stops the save too, with the copy's own reason.
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        if (step != plat::WriteStep::keep) return 0;
        if (f == "B.MBK") fs::remove("B.MBK");
        return EPERM;
    });
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
        EXPECT_FALSE(set.completes_later());
        EXPECT_EQ(set.error(), std::string("B.MBK: ") + std::strerror(ENOENT));
    }
    plat::set_write_step_hook(nullptr);
    std::map<std::string, std::string> expected = OLD_SET;
    expected.erase("B.MBK");
    EXPECT_EQ(listing(), expected);
}

// Where the folder's file system has no links, the journal is put in place
// whole by a rename that never replaces, or, where there is no such rename
// either, by a rename under the folder's lock once no journal is there: the
// set is published whole with nothing left, a set stopped at a rename is
// finished by the next finish (links failing too), and another save's
// journal there is never replaced.
TEST_F(SaveSetDir, WithoutLinksTheJournalIsRenamedIntoPlaceNeverOverAnother)
{
    const std::string other = journal({"D/C.SBK/-"});
    for (const int no_replace : {0, EINVAL}) {
        SCOPED_TRACE(no_replace == 0 ? "a rename that never replaces" : "no rename that never replaces");
        auto without_links = [no_replace](const std::string& stop) {
            plat::set_write_step_hook([no_replace, stop](const std::string& f, plat::WriteStep step) {
                if (step == plat::WriteStep::keep || step == plat::WriteStep::link) return EPERM;
                if (step == plat::WriteStep::no_replace) return no_replace;
                return f == stop && step == plat::WriteStep::rename ? EIO : 0;
            });
        };
        put_set(OLD_SET);
        without_links("");
        {
            plat::SaveSet set;
            EXPECT_TRUE(publish_set(set)) << set.error();
        }
        EXPECT_EQ(listing(), NEW_SET);

        put_set(OLD_SET);
        without_links("B.MBK");
        {
            plat::SaveSet set;
            EXPECT_FALSE(publish_set(set));
            EXPECT_TRUE(set.completes_later());
        }
        ASSERT_TRUE(fs::exists(plat::SAVE_JOURNAL));
        EXPECT_EQ(fs::hard_link_count(plat::SAVE_JOURNAL), 1u);
        EXPECT_EQ(get("A.CBK"), "new a");
        EXPECT_EQ(get("B.MBK"), "old b");
        EXPECT_EQ(get(kept_of("B.MBK")), "old b");
        without_links("");
        std::string error;
        EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
        EXPECT_EQ(listing(), NEW_SET);

        // Another save's journal, its writer at work, where this one would
        // put its own: this save fails, and its files and the other journal
        // stay.
        put_set(OLD_SET);
        {
            plat::SaveSet set;
            EXPECT_TRUE(plat::write_file_safely("A.CBK", "new a", 5));
            put(plat::SAVE_JOURNAL, other);
            const int held = ::open(plat::SAVE_JOURNAL, O_RDONLY);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
            EXPECT_FALSE(set.publish());
            ::close(held);
            EXPECT_FALSE(set.completes_later());
            EXPECT_EQ(set.error(), folder() + ": " + std::string(plat::SAVING_ELSEWHERE));
        }
        plat::set_write_step_hook(nullptr);
        std::map<std::string, std::string> expected = OLD_SET;
        expected[plat::SAVE_JOURNAL] = other;
        EXPECT_EQ(listing(), expected);
    }
}

// A folder snapshot made with hard links after a save was killed at a
// rename: the journal, its temporaries and kept files all have two names.
// Each folder is still the save's: the original finished beside its
// snapshot, and the snapshot alone, each holds the new set whole, and each
// file a finish put in place has a name of its own.
TEST_F(SaveSetDir, AHardLinkSnapshotOfAStoppedSaveFinishesLikeTheOriginal)
{
    const fs::path snap = dir_.string() + "_snap";
    for (const std::string stop : {"A.CBK", "B.MBK"})
        for (const bool original_first : {true, false}) {
            SCOPED_TRACE("killed at " + stop + (original_first ? ", the original first" : ", the snapshot alone"));
            kill_set_at_rename(stop);
            fs::remove_all(snap);
            fs::create_directory(snap);
            for (auto& e : fs::directory_iterator(".")) {
                ASSERT_EQ(::link(e.path().c_str(), (snap / e.path().filename()).c_str()), 0);
            }
            ASSERT_EQ(fs::hard_link_count(plat::SAVE_JOURNAL), 2u);
            std::string error;
            if (original_first) {
                EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
                EXPECT_EQ(listing(), NEW_SET);
            }
            EXPECT_TRUE(plat::finish_saved_set(snap.string(), &error)) << error;
            EXPECT_EQ(listing(snap), NEW_SET);
            if (!original_first) {
                EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
                EXPECT_EQ(listing(), NEW_SET);
            }
            // The files the finishes put in place (from the stopped rename
            // on) have one name each.
            for (const std::string file : {"A.CBK", "B.MBK"}) {
                if (file < stop) continue;
                EXPECT_EQ(fs::hard_link_count(file), 1u) << file;
                EXPECT_EQ(fs::hard_link_count(snap / file), 1u) << file;
            }
        }
    fs::remove_all(snap);
}

// Once its journal is linked, a save checks each of its files again under
// the journal's lock: one that another program wrote (or removed) since the
// save staged its replacement makes it give up before its first rename,
// with the journal taken away and every file as that program left it.
TEST_F(SaveSetDir, ASaveGivesUpWhenAFileChangedSinceItStaged)
{
    const struct {
        const char* file;
        const char* bytes;  // nullptr: removed
    } changes[] = {{"A.CBK", "the sortie's"}, {"B.MBK", nullptr}, {"C.SBK", "the sortie's c"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.file);
        put_set(OLD_SET);
        std::vector<std::string> renamed;
        plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
            if (f == plat::SAVE_JOURNAL && step == plat::WriteStep::sync) {
                if (change.bytes)
                    put(change.file, change.bytes);
                else
                    fs::remove(change.file);
            }
            if (step == plat::WriteStep::rename && f != plat::SAVE_JOURNAL) renamed.push_back(f);
            return 0;
        });
        std::map<std::string, std::string> expected = OLD_SET;
        if (change.bytes)
            expected[change.file] = change.bytes;
        else
            expected.erase(change.file);
        {
            plat::SaveSet set;
            EXPECT_FALSE(publish_set(set));
            EXPECT_FALSE(set.completes_later());
            EXPECT_EQ(set.error(), std::string(change.file) + ": changed by another program while this save was written");
        }
        plat::set_write_step_hook(nullptr);
        EXPECT_TRUE(renamed.empty());
        EXPECT_EQ(listing(), expected);  // no journal, no temporary
    }
}

// Something else under the journal's name (a folder, a named pipe, a link)
// is no journal: a finish passes it by, and a save says what stands there
// instead of taking it for another program at work.
TEST_F(SaveSetDir, SomethingElseUnderTheJournalsNameIsToldAsWhatItIs)
{
    for (const std::string kind : {"a folder", "a named pipe", "a link"}) {
        SCOPED_TRACE(kind);
        put_set(OLD_SET);
        if (kind == "a named pipe")
            ASSERT_EQ(::mkfifo(plat::SAVE_JOURNAL, 0644), 0);
        else if (kind == "a link")
            fs::create_symlink("C.SBK", plat::SAVE_JOURNAL);
        else
            fs::create_directory(plat::SAVE_JOURNAL);
        std::string error;
        EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
        {
            plat::SaveSet set;
            EXPECT_FALSE(publish_set(set));
            EXPECT_FALSE(set.completes_later());
            EXPECT_EQ(set.error(), folder() + ": " + kind + " named " + plat::SAVE_JOURNAL +
                                       " is where the save keeps its journal");
        }
        EXPECT_TRUE(kind != "a link" || fs::is_symlink(plat::SAVE_JOURNAL));
        fs::remove(plat::SAVE_JOURNAL);
        EXPECT_EQ(listing(), OLD_SET);
    }
}

// The temporaries' form: the target, the mark, a process number of any
// length (one digit where the program runs as a container's first process)
// and six letters or digits; nothing shorter or longer.
TEST(SaveTemporaries, ANameIsATemporaryOnlyInItsExactForm)
{
    using plat::saving::is_temporary_of;
    EXPECT_TRUE(is_temporary_of(".A.CBK.varnok-1-a1B2c3", "A.CBK"));
    EXPECT_TRUE(is_temporary_of(".A.CBK.varnok-4194304-a1B2c3", "A.CBK"));
    EXPECT_FALSE(is_temporary_of(".A.CBK.varnok-1-a1B2c", "A.CBK"));
    EXPECT_FALSE(is_temporary_of(".A.CBK.varnok-1-a1B2c3d", "A.CBK"));
    EXPECT_FALSE(is_temporary_of(".A.CBK.varnok--a1B2c3", "A.CBK"));
    EXPECT_FALSE(is_temporary_of(".B.MBK.varnok-1-a1B2c3", "A.CBK"));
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

// A new file may have the old one's size and modification time (two saves
// within a second on a disk with whole-second times): its bytes tell it new,
// so a finish whose temporary for it is already renamed completes the set
// instead of taking the file for one still waiting.
TEST_F(SaveSetDir, ANewFileWithTheOldOnesSizeAndTimeIsKnownAsNew)
{
    stop_set_at_second_rename();
    struct stat old_b;
    ASSERT_EQ(::stat("B.MBK", &old_b), 0);
    const std::string temp_b = temporary_of("B.MBK");
    ASSERT_NE(temp_b, "");
    fs::rename(temp_b, "B.MBK");
    const struct timespec times[2] = {old_b.st_atim, old_b.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, "B.MBK", times, 0), 0);
    std::string error;
    EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
    EXPECT_EQ(listing(), NEW_SET);
}

// A file a save put in place, rewritten in place by another program with
// its size within the same second, is named by the bytes it holds: a save
// of it stopped after its journal then finishes by those bytes once only
// the file's time changed.
TEST_F(SaveSetDir, AFileRewrittenInPlaceWithinTheSecondIsHashedAfresh)
{
    struct stat placed {}, rewritten {};
    for (int tries = 0; tries < 20; ++tries) {
        {
            plat::SaveSet set;
            ASSERT_TRUE(plat::write_file_safely("A.CBK", "new a", 5) && set.publish());
        }
        ASSERT_EQ(::stat("A.CBK", &placed), 0);
        const int fd = ::open("A.CBK", O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "odd a", 5), 5);
        ::close(fd);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {placed.st_mtim.tv_sec, placed.st_mtim.tv_nsec ^ 1}};
        ASSERT_EQ(::utimensat(AT_FDCWD, "A.CBK", times, 0), 0);
        ASSERT_EQ(::stat("A.CBK", &rewritten), 0);
        if (rewritten.st_ctim.tv_sec == placed.st_ctim.tv_sec) break;   // else a second passed: again
    }
    ASSERT_EQ(rewritten.st_ctim.tv_sec, placed.st_ctim.tv_sec);
    ASSERT_EQ(rewritten.st_ino, placed.st_ino);

    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        return f == "A.CBK" && step == plat::WriteStep::rename ? EIO : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_FALSE(plat::write_file_safely("A.CBK", "newer a", 7) && set.publish());
        EXPECT_TRUE(set.completes_later());
    }
    plat::set_write_step_hook(nullptr);
    ASSERT_EQ(get("A.CBK"), "odd a");
    fs::last_write_time("A.CBK", fs::last_write_time("A.CBK") + std::chrono::hours(1));
    std::string error;
    EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "newer a"}}));
}

namespace {

// Another program's rewrite of a file that leaves its size and time as they
// were, as a disk that keeps times in steps (FAT: 2 s) shows a rewrite within
// one: bytes of the same size, the modification time put back.
void rewrite_keeping_size_and_time(const std::string& path, const std::string& bytes)
{
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_EQ(static_cast<size_t>(before.st_size), bytes.size());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ASSERT_EQ(plat::saving::file_identity(path), std::to_string(before.st_size) + "." +
                                                     std::to_string(before.st_mtim.tv_sec) + "." +
                                                     std::to_string(before.st_mtim.tv_nsec));
}

}  // namespace

// A file rewritten with its size and time kept is known as changed by its
// bytes wherever its identity decides: by a finish, which then leaves it
// (and the rest of the stopped set) alone; by a set that finds it so
// between its staging and its renames; and by a save that compares the
// campaign with what this program read.
TEST_F(SaveSetDir, AFileRewrittenWithItsSizeAndTimeIsKnownAsChanged)
{
    for (const char* file : {"B.MBK", "C.SBK"}) {
        SCOPED_TRACE(std::string("a finish, ") + file);
        stop_set_at_second_rename();
        rewrite_keeping_size_and_time(file, "odd x");
        const auto stopped = listing();
        std::string error;
        EXPECT_FALSE(plat::finish_saved_set("", &error));
        EXPECT_EQ(error, std::string(file) + ": changed by another program since the last save");
        EXPECT_EQ(listing(), stopped);
    }

    SCOPED_TRACE("a set");
    put_set(OLD_SET);
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        if (f == plat::SAVE_JOURNAL && step == plat::WriteStep::sync) rewrite_keeping_size_and_time("B.MBK", "odd b");
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
        EXPECT_EQ(set.error(), "B.MBK: changed by another program while this save was written");
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "old a"}, {"B.MBK", "odd b"}, {"C.SBK", "old c"}}));

    SCOPED_TRACE("a save after a load");
    put_set({{"MISSION.CFG", "m"}, {"CAMPAIGN.CG", "c"}, {"CAMPAIGN.SIT", "s"}});
    {
        plat::FolderHold hold;
        ASSERT_TRUE(plat::finish_saved_set("", nullptr, nullptr, nullptr, &hold));
        hold.note_read();
    }
    rewrite_keeping_size_and_time("CAMPAIGN.SIT", "S");
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("MISSION.CFG", "M", 1));
        EXPECT_FALSE(set.publish());
        EXPECT_EQ(set.error(), "CAMPAIGN.SIT: changed by another program since this program read it");
    }
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"MISSION.CFG", "m"}, {"CAMPAIGN.CG", "c"}, {"CAMPAIGN.SIT", "S"}}));
}

// A copy that loses the times (a plain cp, a disk with coarser times)
// leaves the files not yet replaced known by their bytes: the copy finishes
// the whole new set. Only a file whose bytes changed is told as changed.
TEST_F(SaveSetDir, AFolderCopiedWithoutItsTimesFinishesLikeTheOriginal)
{
    stop_set_at_second_rename();
    fs::create_directory("COPY");
    std::vector<std::string> cp = {"cp"};
    for (auto& e : fs::directory_iterator("."))
        if (e.path().filename() != "COPY") cp.push_back(e.path().filename().string());
    cp.push_back("COPY");
    const plat::RunResult copied = plat::run_program(cp);
    ASSERT_TRUE(copied.started && copied.exit_status == 0) << copied.error;
    struct stat orig, copy;
    ASSERT_EQ(::stat("C.SBK", &orig), 0);
    ASSERT_EQ(::stat("COPY/C.SBK", &copy), 0);
    ASSERT_NE(orig.st_mtim.tv_nsec + orig.st_mtim.tv_sec * 1000000000LL,
              copy.st_mtim.tv_nsec + copy.st_mtim.tv_sec * 1000000000LL);
    std::string error, superseded;
    EXPECT_TRUE(plat::finish_saved_set("COPY", &error, &superseded)) << error;
    EXPECT_EQ(superseded, "");
    EXPECT_EQ(listing("COPY"), NEW_SET);

    // The same size, another time and other bytes: changed, nothing mixed.
    fs::remove_all("COPY");
    stop_set_at_second_rename();
    put("C.SBK", "OLD C");
    fs::last_write_time("C.SBK", fs::last_write_time("C.SBK") + std::chrono::hours(1));
    const auto with_journal = listing();
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    EXPECT_EQ(error, "C.SBK: changed by another program since the last save");
    EXPECT_EQ(fault, plat::FinishFault::changed);
    EXPECT_EQ(listing(), with_journal);
}

namespace {

// A file as a journal of the previous version names it:
// "DEV.INO.SIZE.SEC.NSEC".
std::string inode_id(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_dev) + "." + std::to_string(st.st_ino) + "." + std::to_string(st.st_size) + "." +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

// A save stopped under the previous release left a journal that knows files
// by device and inode: it is finished by those, through the same decisions.
TEST_F(SaveSetDir, AJournalOfThePreviousVersionIsFinishedByItsOwnIdentities)
{
    const std::string d = std::to_string(dead_pid());
    const std::string temp_a = ".A.CBK.varnok-" + d + "-a1B2c3", temp_b = ".B.MBK.varnok-" + d + "-a1B2c3";
    // Stopped after A.CBK's rename: A.CBK new, B.MBK waiting, C.SBK to go.
    // The old files are older than the new ones.
    auto stopped = [&] {
        put_set({{"A.CBK", "new a"}, {"B.MBK", "old b"}, {"C.SBK", "old c"}, {temp_b, "new b"}});
        for (const char* old_file : {"B.MBK", "C.SBK"})
            fs::last_write_time(old_file, fs::last_write_time(old_file) - std::chrono::hours(1));
        return journal({"R/" + temp_a + "/A.CBK/1.2.5.3.4/" + inode_id("A.CBK"),
                        "R/" + temp_b + "/B.MBK/" + inode_id("B.MBK") + "/" + inode_id(temp_b),
                        "D/C.SBK/" + inode_id("C.SBK")},
                       "VARNOK SAVE JOURNAL 2");
    };
    put(plat::SAVE_JOURNAL, stopped());
    std::string error;
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
    EXPECT_EQ(listing(), NEW_SET);

    // The folder copied with its times (new inodes): the copy is finished
    // by the sizes and times, which the copy kept.
    put(plat::SAVE_JOURNAL, stopped());
    fs::create_directory("COPY");
    std::vector<std::string> cp = {"cp", "-a"};
    for (auto& e : fs::directory_iterator("."))
        if (e.path().filename() != "COPY") cp.push_back(e.path().filename().string());
    cp.push_back("COPY");
    const plat::RunResult copied = plat::run_program(cp);
    ASSERT_TRUE(copied.started && copied.exit_status == 0) << copied.error;
    EXPECT_TRUE(plat::finish_saved_set("COPY", &error, nullptr, &fault)) << error;
    EXPECT_EQ(listing("COPY"), NEW_SET);
    fs::remove_all("COPY");

    // B.MBK rewritten since: told, nothing touched.
    put(plat::SAVE_JOURNAL, stopped());
    put("B.MBK", "the sortie's");
    auto before = listing();
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    EXPECT_EQ(error, "B.MBK: changed by another program since the last save");
    EXPECT_EQ(fault, plat::FinishFault::changed);
    EXPECT_EQ(listing(), before);

    // B.MBK's temporary gone with A.CBK in place: a set of two saves, told.
    put(plat::SAVE_JOURNAL, stopped());
    fs::remove(temp_b);
    before = listing();
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    EXPECT_EQ(error, std::string("B.MBK: ") + plat::TORN_SET + " A.CBK");
    EXPECT_EQ(fault, plat::FinishFault::torn);
    EXPECT_EQ(listing(), before);
}

// Whole journals that differ from one the finish would complete by one
// fault each: none renames or removes a file. One of a version this program
// cannot finish stays and is told.
TEST_F(SaveSetDir, ADamagedJournalThatWouldBeCompletedIsNot)
{
    const std::string temp_a = ".A.CBK.varnok-" + std::to_string(dead_pid()) + "-a1B2c3";
    auto sealed = [](const std::string& body, size_t count) {
        return body + "END/" + std::to_string(count) + "/" + fnv_hex(body) + "\n";
    };
    const std::string long_name = std::string(251, 'N') + ".CBK";
    using Text = std::function<std::string(const std::string&, const std::string&)>;
    const struct {
        const char* what;
        Text text;
        bool told;
    } damaged[] = {
        {"cut inside its end", [&](auto& r, auto& d) { const std::string t = journal({r, d}); return t.substr(0, t.size() - 2) + "\n"; }, false},
        {"a byte changed", [&](auto& r, auto& d) { std::string t = journal({r, d}); t[t.find("D/B.MBK")] = 'X'; return t; }, false},
        {"its check not of its bytes", [&](auto& r, auto& d) { std::string t = journal({r, d}); t[t.size() - 2] = t[t.size() - 2] == '0' ? '1' : '0'; return t; }, false},
        {"one entry too many counted", [&](auto& r, auto& d) { return sealed("VARNOK SAVE JOURNAL 3\n" + r + "\n" + d + "\n", 3); }, false},
        {"a head of another kind", [&](auto& r, auto& d) { return sealed("VARNOK SAVE LOG 3\n" + r + "\n" + d + "\n", 2); }, false},
        {"another version", [&](auto& r, auto& d) { return sealed("VARNOK SAVE JOURNAL 5\n" + r + "\n" + d + "\n", 2); }, true},
        {"an entry naming the journal", [&](auto& r, auto& d) { return journal({r, d, "D/" + std::string(plat::SAVE_JOURNAL) + "/-"}); }, false},
        {"a temporary of another file", [&](auto&, auto&) { return journal({"R/" + temp_a + "/B.MBK/" + id("B.MBK") + "/" + content_id(temp_a)}); }, false},
        {"larger than its bound", [&](auto& r, auto& d) { std::vector<std::string> l(254, "D/" + long_name + "/-"); l.push_back(r); l.push_back(d); return journal(l); }, false},
    };
    // Beside the save's temporary, of a process gone, each is told and
    // stays with every file as it was.
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        put_set({{"A.CBK", "old a"}, {"B.MBK", "old b"}, {temp_a, "new a"}});
        const std::string text = c.text("R/" + temp_a + "/A.CBK/" + id("A.CBK") + "/" + content_id(temp_a), "D/B.MBK/" + id("B.MBK"));
        put(plat::SAVE_JOURNAL, text);
        std::string error;
        plat::FinishFault fault = plat::FinishFault::none;
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
        EXPECT_EQ(error, folder() + ": " + (c.told ? plat::OTHER_JOURNAL : plat::DAMAGED_JOURNAL));
        EXPECT_EQ(fault, c.told ? plat::FinishFault::failed : plat::FinishFault::damaged);
        EXPECT_EQ(listing(), (std::map<std::string, std::string>{
                                 {"A.CBK", "old a"}, {"B.MBK", "old b"}, {temp_a, "new a"}, {plat::SAVE_JOURNAL, text}}));
    }
    put_set({{"A.CBK", "old a"}, {"B.MBK", "old b"}, {temp_a, "new a"}});
    put(plat::SAVE_JOURNAL, journal({"R/" + temp_a + "/A.CBK/" + id("A.CBK") + "/" + content_id(temp_a), "D/B.MBK/" + id("B.MBK")}));
    EXPECT_TRUE(plat::finish_saved_set(""));
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "new a"}}));
}

// A journal's new identity is "SIZE.HASH" with SIZE in digits: one whose
// size is anything else is damaged, and touches nothing (beside the save's
// temporary it is told), though the same journal with a size in digits is
// whole (here it cannot be finished: the temporary's bytes differ, and the
// removal is done).
TEST_F(SaveSetDir, ANewIdentityWhoseSizeIsNoNumberIsDamaged)
{
    const std::string temp_a = ".A.CBK.varnok-" + std::to_string(dead_pid()) + "-a1B2c3";
    for (const std::string size : {"5", "x", "5x", "+5", ""}) {
        SCOPED_TRACE("size '" + size + "'");
        put_set({{"A.CBK", "old a"}, {temp_a, "new a"}});
        put(plat::SAVE_JOURNAL, journal({"R/" + temp_a + "/A.CBK/" + id("A.CBK") + "/" + size + ".0123456789abcdef",
                                         "D/B.MBK/5.1.2"}));
        const bool whole = size == "5";
        plat::FinishFault fault = plat::FinishFault::none;
        EXPECT_FALSE(plat::finish_saved_set("", nullptr, nullptr, &fault));
        EXPECT_EQ(fault, whole ? plat::FinishFault::torn : plat::FinishFault::damaged);
        EXPECT_EQ(get("A.CBK"), "old a");
    }
}

// A file saved through a DOS path with a folder ("cmpn\\a.cbk") has its
// temporary in that folder, beside the file it replaces, under the file's
// name as it is found there.
TEST_F(SaveSetDir, TheTemporaryOfAFileInAFolderIsBesideIt)
{
    fs::create_directory("CMPN");
    put("CMPN/A.CBK", "old a");
    plat::SafeWriter w("cmpn\\a.cbk");
    ASSERT_TRUE(w.ok()) << w.error();
    EXPECT_TRUE(w.write("new a", 5));
    std::vector<std::string> here, there;
    for (auto& e : fs::directory_iterator(".")) here.push_back(e.path().filename().string());
    for (auto& e : fs::directory_iterator("CMPN")) there.push_back(e.path().filename().string());
    EXPECT_EQ(here, std::vector<std::string>{"CMPN"});
    ASSERT_EQ(there.size(), 2u);
    const std::string temp = there[0] == "A.CBK" ? there[1] : there[0];
    EXPECT_EQ(temp.rfind(".A.CBK.varnok-" + std::to_string(::getpid()) + "-", 0), 0u) << temp;
    EXPECT_TRUE(w.commit());
    EXPECT_EQ(listing("CMPN"), (std::map<std::string, std::string>{{"A.CBK", "new a"}}));
}

// A journal damaged after its save was killed: when its first entries can
// still be read and show that no file was replaced (the first file in its
// old state, its temporary ready), the files are the last whole save: the
// finish drops the journal and its files without a word. When they cannot
// show it, it is told as a set that may be of two saves, and stays.
TEST_F(SaveSetDir, ADamagedJournalOfASetThatNeverBeganLeavesTheLastWholeSave)
{
    const struct {
        const char* what;
        const char* killed_at;
        std::function<void()> damage;
        bool whole;
    } cases[] = {
        {"cut by a byte before the first rename", "A.CBK",
         [] { fs::resize_file(plat::SAVE_JOURNAL, fs::file_size(plat::SAVE_JOURNAL) - 1); }, true},
        {"cut inside its first entry", "A.CBK",
         [] { put(plat::SAVE_JOURNAL, get(plat::SAVE_JOURNAL).substr(0, 40)); }, false},
        {"cut, the first file's temporary gone", "A.CBK",
         [] {
             fs::remove(temporary_of("A.CBK"));
             fs::resize_file(plat::SAVE_JOURNAL, fs::file_size(plat::SAVE_JOURNAL) - 1);
         },
         false},
        {"cut beside a put-back's mark", "A.CBK",
         [] {
             put(plat::PUT_BACK_MARK, "B.MBK\n");
             fs::resize_file(plat::SAVE_JOURNAL, fs::file_size(plat::SAVE_JOURNAL) - 1);
         },
         false},
        {"cut after the first rename", "B.MBK",
         [] { fs::resize_file(plat::SAVE_JOURNAL, fs::file_size(plat::SAVE_JOURNAL) - 1); }, false},
        {"cut, a later entry's file no longer as the save found it", "A.CBK",
         [] {
             put("B.MBK", "changed b");
             fs::resize_file(plat::SAVE_JOURNAL, fs::file_size(plat::SAVE_JOURNAL) - 1);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kill_set_at_rename(c.killed_at);
        c.damage();
        const auto left = listing();
        std::string error;
        plat::FinishFault fault = plat::FinishFault::none;
        EXPECT_EQ(plat::finish_saved_set("", &error, nullptr, &fault), c.whole) << error;
        if (c.whole) {
            EXPECT_EQ(listing(), OLD_SET);
        } else {
            EXPECT_EQ(fault, plat::FinishFault::damaged);
            EXPECT_EQ(error, folder() + ": " + plat::DAMAGED_JOURNAL);
            EXPECT_EQ(listing(), left);
        }
    }
}

// A put-back killed after it brought some files back: the next finish
// names the file whose new copy was gone, as the put-back's mark keeps it,
// never a file the put-back already brought back (whose new copy is gone
// now too).
TEST_F(SaveSetDir, APutBackKilledHalfWayNamesOnlyTheFileItCouldNotBringBack)
{
    put_set({{"A.CBK", "old a"}, {"B.MBK", "old b"}, {"E.CBK", "old e"}});
    plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
        return f == "E.CBK" && step == plat::WriteStep::rename ? EIO : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("A.CBK", "new a", 5) && plat::write_file_safely("B.MBK", "new b", 5) &&
                    plat::write_file_safely("E.CBK", "new e", 5));
        EXPECT_FALSE(set.publish());
    }
    plat::set_write_step_hook(nullptr);
    ASSERT_NE(temporary_of("E.CBK"), "");
    fs::remove(temporary_of("E.CBK"));
    const pid_t child = ::fork();
    if (child == 0) {
        plat::set_write_step_hook([](const std::string& f, plat::WriteStep step) {
            if (f == "B.MBK" && step == plat::WriteStep::rename) ::raise(SIGKILL);
            return 0;
        });
        plat::finish_saved_set("");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(get("A.CBK"), "old a");
    ASSERT_EQ(get("B.MBK"), "new b");
    std::string error;
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    EXPECT_EQ(fault, plat::FinishFault::restored);
    EXPECT_EQ(error, std::string("E.CBK: ") + plat::RESTORED_SET);
    plat::put_back_told("");
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "old a"}, {"B.MBK", "old b"}, {"E.CBK", "old e"}}));
}

namespace {

// Whether another open of the current folder could take its lock now.
bool folder_free()
{
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

// A set holds its folder's lock from before its journal until it is whole,
// so that no load reads between its renames. A set that finds the folder
// held by another program waits for it; one whose wait is over (too long)
// changes nothing and says why; a load's hold of the folder is refused the
// same way. One process never waits for itself: a set published while its
// own load holds the folder goes at once. Where the folder takes no locks,
// nothing is waited for.
TEST_F(SaveSetDir, ASetHoldsItsFolderAndWaitsForAnother)
{
    put_set(OLD_SET);
    std::vector<std::pair<std::string, bool>> seen;
    plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
        if (step == plat::WriteStep::keep || step == plat::WriteStep::rename) seen.emplace_back(f, folder_free());
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(publish_set(set)) << set.error();
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"A.CBK", true},
                                                                {"B.MBK", true},
                                                                {"C.SBK", true},
                                                                {plat::SAVE_JOURNAL, false},
                                                                {"A.CBK", false},
                                                                {"B.MBK", false},
                                                                {"C.SBK", false}}));
    EXPECT_TRUE(folder_free());

    // Another program holds the folder: the wait ends (as past its time)
    // with nothing changed, for a set and for a load.
    put_set(OLD_SET);
    const int other = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    int waits = 0;
    plat::set_write_step_hook([&](const std::string&, plat::WriteStep step) {
        return step == plat::WriteStep::wait && ++waits > 0 ? ETIMEDOUT : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
        EXPECT_FALSE(set.completes_later());
        EXPECT_EQ(set.error(), folder() + ": " + plat::SAVING_ELSEWHERE);
    }
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(listing(), OLD_SET);
    {
        plat::FolderHold hold;
        std::string error;
        plat::FinishFault fault = plat::FinishFault::none;
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault, &hold));
        EXPECT_EQ(fault, plat::FinishFault::busy);
        EXPECT_EQ(error, folder() + ": " + plat::SAVING_ELSEWHERE);
        EXPECT_FALSE(hold.held());
    }
    // A stopped save's journal met while the folder is held, by a finish
    // that holds nothing yet: told busy too, the journal left as it is.
    put(plat::SAVE_JOURNAL, "stopped");
    {
        std::string error;
        plat::FinishFault fault = plat::FinishFault::none;
        EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
        EXPECT_EQ(fault, plat::FinishFault::busy);
        EXPECT_EQ(error, folder() + ": " + plat::SAVING_ELSEWHERE);
    }
    EXPECT_EQ(get(plat::SAVE_JOURNAL), "stopped");
    fs::remove(plat::SAVE_JOURNAL);
    // Released while the set waits: it goes on.
    waits = 0;
    plat::set_write_step_hook([&](const std::string&, plat::WriteStep step) {
        if (step == plat::WriteStep::wait && ++waits == 1) ::close(other);
        return 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(publish_set(set)) << set.error();
    }
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(listing(), NEW_SET);

    // A load's hold, and a set of the same process within it.
    put_set(OLD_SET);
    waits = 0;
    {
        plat::FolderHold hold;
        EXPECT_TRUE(plat::finish_saved_set("", nullptr, nullptr, nullptr, &hold));
        EXPECT_TRUE(hold.held());
        EXPECT_FALSE(folder_free());
        {
            plat::SaveSet set;
            EXPECT_TRUE(publish_set(set)) << set.error();
        }
        EXPECT_FALSE(folder_free());
        hold.release();
        EXPECT_TRUE(folder_free());
    }
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(listing(), NEW_SET);

    // A folder whose lock is refused: tried once, nothing waited for.
    put_set(OLD_SET);
    int tries = 0;
    plat::set_write_step_hook([&](const std::string&, plat::WriteStep step) {
        if (step == plat::WriteStep::wait) ++waits;
        return step == plat::WriteStep::lock && ++tries == 1 ? ENOLCK : 0;
    });
    {
        plat::SaveSet set;
        EXPECT_TRUE(publish_set(set)) << set.error();
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(listing(), NEW_SET);
}

// A try of the folder's lock that is interrupted (EINTR) is tried again
// within the same wait as one refused while another program holds it: a
// few interruptions and the folder is taken; a lock call interrupted at
// every try ends its wait (here at its third, the hook as past its time)
// and the load or the set is told the folder busy with nothing changed.
TEST_F(SaveSetDir, AnInterruptedFolderLockIsTriedAgainOnlyWithinTheWait)
{
    put_set(OLD_SET);
    int tries = 0, waits = 0, interrupted = 0;
    plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
        if (f != folder()) return 0;
        if (step == plat::WriteStep::wait) return ++waits >= 3 ? ETIMEDOUT : 0;
        // Answered at last after many tries: a lock whose wait ignores
        // its deadline takes the folder.
        return step == plat::WriteStep::lock && ++tries <= interrupted ? EINTR : 0;
    });
    for (const int times : {2, 1000}) {
        SCOPED_TRACE(std::to_string(times) + " interruptions");
        tries = waits = 0;
        interrupted = times;
        const bool taken = times < 3;
        {
            plat::FolderHold hold;
            std::string error;
            plat::FinishFault fault = plat::FinishFault::none;
            EXPECT_EQ(plat::finish_saved_set("", &error, nullptr, &fault, &hold), taken);
            EXPECT_EQ(hold.held(), taken);
            EXPECT_EQ(fault, taken ? plat::FinishFault::none : plat::FinishFault::busy);
            EXPECT_EQ(error, taken ? "" : folder() + ": " + plat::SAVING_ELSEWHERE);
        }
        EXPECT_EQ(tries, 3);
        EXPECT_EQ(waits, taken ? 2 : 3);
    }
    tries = waits = 0;
    {
        plat::SaveSet set;
        EXPECT_FALSE(publish_set(set));
        EXPECT_EQ(set.error(), folder() + ": " + plat::SAVING_ELSEWHERE);
    }
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(listing(), OLD_SET);
    EXPECT_TRUE(folder_free());
}

// A journal replaced under each look of a finish (by a writer that does not
// hold the folder) is at work: after three looks the finish says so, and
// nothing is touched nor written past it.
TEST_F(SaveSetDir, AFinishLooksThreeTimesAtAJournalReplacedUnderIt)
{
    stop_set_at_second_rename();
    const auto stopped = listing();
    int looks = 0;
    plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
        if (f == plat::SAVE_JOURNAL && step == plat::WriteStep::lock) {
            ++looks;
            fs::copy_file(plat::SAVE_JOURNAL, "J.TMP");
            fs::rename("J.TMP", plat::SAVE_JOURNAL);
        }
        return 0;
    });
    std::string error;
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_FALSE(plat::finish_saved_set("", &error, nullptr, &fault));
    plat::set_write_step_hook(nullptr);
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(fault, plat::FinishFault::busy);
    EXPECT_EQ(error, folder() + ": " + plat::SAVING_ELSEWHERE);
    EXPECT_EQ(listing(), stopped);
    EXPECT_TRUE(plat::finish_saved_set("", &error)) << error;
    EXPECT_EQ(listing(), NEW_SET);
}

// A journal of version 3 whose file was saved with the bytes it had, and
// whose other file lost its new copy before its rename: nothing of the set
// began, so the old set is whole and the journal goes without a word.
TEST_F(SaveSetDir, AVersionThreeJournalsUnchangedFileShowsNothingBegun)
{
    const std::string d = std::to_string(dead_pid());
    const std::string temp_a = ".A.CBK.varnok-" + d + "-a1B2c3", temp_b = ".B.MBK.varnok-" + d + "-a1B2c3";
    put_set({{"A.CBK", "old a"}, {"B.MBK", "old b"}});
    put(plat::SAVE_JOURNAL, journal({"R/" + temp_a + "/A.CBK/" + id("A.CBK") + "." + fnv_hex("old a") + "/" +
                                         content_id("A.CBK"),
                                     "R/" + temp_b + "/B.MBK/" + id("B.MBK") + "." + fnv_hex("old b") + "/5." +
                                         fnv_hex("new b")}));
    std::string error;
    plat::FinishFault fault = plat::FinishFault::none;
    EXPECT_TRUE(plat::finish_saved_set("", &error, nullptr, &fault)) << error;
    EXPECT_EQ(fault, plat::FinishFault::none);
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"A.CBK", "old a"}, {"B.MBK", "old b"}}));
}

// A folder's name for messages when the working folder is gone (its
// path cannot be had): "the current folder", for "" and for ".".
TEST_F(SaveSetDir, TheWorkingFolderGoneIsNamedTheCurrentFolder)
{
    fs::create_directory("GONE");
    fs::current_path("GONE");
    fs::remove(dir_ / "GONE");
    EXPECT_EQ(plat::saving::folder_label(""), "Folder (the current folder)");
    EXPECT_EQ(plat::saving::folder_label("."), "Folder (the current folder)");
    fs::current_path(dir_);
    EXPECT_EQ(plat::saving::folder_label(""), folder());
}

// A load notes the campaign's files as it read them. When another program
// changed one since, whichever of the six, the look before a save names it,
// and a set that would replace it or leave it beside its own gives up with
// nothing changed; once the user chose to save over it (the files taken as
// read), the set goes in place, and gives up again only when a file
// changes once more. A set's own files are what the program has there
// next; a set of none of the campaign's files (a backup) is no save of
// them.
TEST_F(SaveSetDir, ASaveComparesTheCampaignWithWhatThisProgramRead)
{
    const std::map<std::string, std::string> read = {
        {"MISSION.CFG", "m"}, {"CAMPAIGN.CG", "c"}, {"campaign.sit", "s"}};
    put_set(read);
    {
        plat::FolderHold hold;
        ASSERT_TRUE(plat::finish_saved_set("", nullptr, nullptr, nullptr, &hold));
        hold.note_read();
    }
    auto save = [](const std::vector<std::string>& files, const std::string& bytes) {
        plat::SaveSet set;
        for (const std::string& f : files)
            EXPECT_TRUE(plat::write_file_safely(f, bytes.data(), bytes.size()));
        const bool saved = set.publish();
        EXPECT_EQ(set.changed_elsewhere(), !saved);
        return saved ? std::string() : set.error();
    };
    auto changed = [] {
        std::string busy = "?";
        const std::string first = plat::changed_before_save("", &busy);
        EXPECT_EQ(busy, "");
        return first;
    };
    EXPECT_EQ(changed(), "");
    EXPECT_EQ(save({"MISSION.CFG", "CAMPAIGN.CG"}, "1"), "");
    EXPECT_EQ(changed(), "");

    // Another program's save: RESULTS.DAT made, the situation rewritten.
    put("RESULTS.DAT", "r");
    put("campaign.sit", "s2");
    auto expected = listing();
    EXPECT_EQ(save({"MISSION.CFG", "CAMPAIGN.CG"}, "2"),
              "campaign.sit: changed by another program since this program read it");
    EXPECT_EQ(save({"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "RESULTS.DAT"}, "2"),
              "campaign.sit: changed by another program since this program read it");
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(save({"A.CBK"}, "a"), "");
    EXPECT_EQ(changed(), "campaign.sit");
    plat::take_changes_as_read("");
    EXPECT_EQ(changed(), "");
    EXPECT_EQ(save({"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT", "RESULTS.DAT"}, "3"), "");
    expected = {{"MISSION.CFG", "3"}, {"CAMPAIGN.CG", "3"}, {"campaign.sit", "3"}, {"RESULTS.DAT", "3"}, {"A.CBK", "a"}};
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(save({"CAMPAIGN.CG"}, "4"), "");

    // The last of the six, alone, is looked at as well; taken as read only
    // what the look found: changed again, the set gives up.
    put("DKOVAFLT.DAT", "d");
    EXPECT_EQ(changed(), "DKOVAFLT.DAT");
    EXPECT_EQ(save({"CAMPAIGN.CG"}, "5"), "DKOVAFLT.DAT: changed by another program since this program read it");
    plat::take_changes_as_read("");
    put("DKOVAFLT.DAT", "dd");
    EXPECT_EQ(save({"CAMPAIGN.CG", "DKOVAFLT.DAT"}, "5"),
              "DKOVAFLT.DAT: changed by another program since this program read it");
    EXPECT_EQ(get("CAMPAIGN.CG"), "4");
    // Without a look, nothing is taken as read.
    plat::take_changes_as_read("");
    EXPECT_EQ(changed(), "DKOVAFLT.DAT");
}

namespace {

// The files of the current folder opened since the last call, by name, as
// the kernel tells of them (inotify): every read counts, the program's own
// hooks or not.
class Opens {
public:
    Opens() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(fd_, 0);
        // The closes keep two opens of one file from being merged into
        // one event.
        EXPECT_GE(::inotify_add_watch(fd_, ".", IN_OPEN | IN_CLOSE), 0);
    }
    ~Opens() { ::close(fd_); }
    std::map<std::string, int> since()
    {
        std::map<std::string, int> counts;
        alignas(struct inotify_event) char buf[4096];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                const auto* ev = reinterpret_cast<const struct inotify_event*>(p);
                if (ev->len > 0 && (ev->mask & IN_OPEN) != 0) ++counts[ev->name];
                p += sizeof(struct inotify_event) + ev->len;
            }
        return counts;
    }

private:
    int fd_;
};

}  // namespace

// The look before a save reads each of the campaign's files once, whether
// it finds one changed or not: what a user who saves over that work takes
// as read is what the look compared, and another program's write after the
// look is still met by the save.
TEST_F(SaveSetDir, TheLookBeforeASaveReadsEachFileOnce)
{
    const std::map<std::string, std::string> campaign = {{"MISSION.CFG", "m"},  {"CAMPAIGN.CG", "c"},
                                                         {"CAMPAIGN.SIT", "s"}, {"RESULTS.DAT", "r"},
                                                         {"KOVANODE.DAT", "k"}, {"DKOVAFLT.DAT", "d"}};
    const struct {
        const char* changed;  // "" none; else written by another program after the load
        const char* bytes;    // its bytes then, nullptr: removed
    } cases[] = {{"", nullptr}, {"CAMPAIGN.CG", "cc"}, {"DKOVAFLT.DAT", "dd"}, {"RESULTS.DAT", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("changed: ") + c.changed);
        put_set(campaign);
        {
            plat::FolderHold hold;
            ASSERT_TRUE(plat::finish_saved_set("", nullptr, nullptr, nullptr, &hold));
            hold.note_read();
        }
        std::map<std::string, std::string> now = campaign;
        if (*c.changed != 0) {
            if (c.bytes != nullptr) {
                put(c.changed, c.bytes);
                now[c.changed] = c.bytes;
            } else {
                fs::remove(c.changed);
                now.erase(c.changed);
            }
        }
        Opens opens;
        std::string busy;
        EXPECT_EQ(plat::changed_before_save("", &busy), c.changed);
        std::map<std::string, int> once;
        for (const auto& [name, bytes] : now)
            once[name] = 1;
        EXPECT_EQ(opens.since(), once);
        // Taken as read, the files the look read save over without a
        // question; a write after the look is met.
        plat::take_changes_as_read("");
        EXPECT_EQ(plat::changed_before_save("", &busy), "");
        put("MISSION.CFG", "mm");
        plat::SaveSet set;
        EXPECT_TRUE(plat::write_file_safely("CAMPAIGN.CG", "new", 3));
        EXPECT_FALSE(set.publish());
        EXPECT_EQ(set.error(), "MISSION.CFG: changed by another program since this program read it");
    }
}

// A load reads each of the campaign's files once when the file was last
// changed a time step (2 s) before the read: its look at the end for a
// write since compares the file's inode, size and times, which any later
// write changes, even one that puts the modification time back. A file
// changed within a time step of its read may be rewritten keeping every
// time the disk shows: the look reads its bytes again.
TEST_F(SaveSetDir, ALoadReadsASettledFileOnceAndStillSeesAWriteAfterIt)
{
    put_set({{"MISSION.CFG", "m"}, {"CAMPAIGN.CG", "campaign"}});
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const struct {
        const char* when;
        bool rewrite;     // rewritten after the read, its size and time kept
        bool changed;     // what the look at the end finds
        bool read_again;  // CAMPAIGN.CG's bytes read by the look at the end
    } cases[] = {{"settled", false, false, false}, {"settled", true, true, true}, {"just written", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.when) + (c.rewrite ? ", rewritten" : ""));
        plat::FolderHold hold;
        ASSERT_TRUE(hold.take(""));
        hold.watch_reads();
        Opens opens;
        FILE* f = plat::open_existing("CAMPAIGN.CG", "rb");
        ASSERT_NE(f, nullptr);
        char buf[16] = {};
        const std::string read(buf, std::fread(buf, 1, sizeof buf, f));
        std::fclose(f);
        EXPECT_EQ(read, "campaign");
        EXPECT_EQ(opens.since()["CAMPAIGN.CG"], 1);
        if (c.rewrite) rewrite_keeping_size_and_time("CAMPAIGN.CG", "campaigN");
        opens.since();
        EXPECT_EQ(hold.changed_while_read(), c.changed);
        EXPECT_EQ(hold.read_failure(), "");
        EXPECT_EQ(opens.since()["CAMPAIGN.CG"] > 0, c.read_again);
        if (c.rewrite) put("CAMPAIGN.CG", "campaign");
    }
}

namespace {

// Whether another open of the folder could take its lock now.
bool folder_free_at(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
}

}  // namespace

// A hold, and the look before a save, are of the folder they name: another
// program that holds a sub-folder makes its hold busy and leaves the current
// folder's free; taken, the sub-folder is held and the current folder not.
// "." is the current folder as "" is, and is named as it is.
TEST_F(SaveSetDir, AHoldIsOfTheFolderItNames)
{
    fs::create_directory("sub");
    const int other = ::open("sub", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    std::vector<std::string> waited;
    struct HookGone {
        ~HookGone() { plat::set_write_step_hook(nullptr); }
    } hook_gone;
    plat::set_write_step_hook([&](const std::string& f, plat::WriteStep step) {
        if (step != plat::WriteStep::wait) return 0;
        waited.push_back(f);
        return ETIMEDOUT;  // the wait as past its time
    });
    {
        plat::FolderHold sub;
        EXPECT_FALSE(sub.take("sub"));
        EXPECT_FALSE(sub.held());
        std::string busy;
        EXPECT_EQ(plat::changed_before_save("sub", &busy), "");
        EXPECT_EQ(busy, std::string("Folder sub: ") + plat::SAVING_ELSEWHERE);
        for (const char* here : {"", "."}) {
            SCOPED_TRACE(std::string("the current folder as \"") + here + "\"");
            plat::FolderHold current;
            EXPECT_TRUE(current.take(here));
            EXPECT_EQ(plat::changed_before_save(here, &busy), "");
            EXPECT_EQ(busy, "");
        }
    }
    EXPECT_EQ(waited, (std::vector<std::string>{"Folder sub", "Folder sub"}));
    ::close(other);

    waited.clear();
    {
        plat::FolderHold sub;
        EXPECT_TRUE(sub.take("sub"));
        EXPECT_FALSE(folder_free_at("sub"));
        EXPECT_TRUE(folder_free_at("."));
    }
    EXPECT_TRUE(folder_free_at("sub"));

    // The current folder held by another program: "." is told busy, and
    // named, as "" is.
    const int here = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(here, LOCK_EX | LOCK_NB), 0);
    for (const char* name : {"", "."}) {
        SCOPED_TRACE(std::string("the current folder as \"") + name + "\"");
        std::string busy;
        EXPECT_EQ(plat::changed_before_save(name, &busy), "");
        EXPECT_EQ(busy, folder() + ": " + plat::SAVING_ELSEWHERE);
        plat::FolderHold hold;
        EXPECT_FALSE(hold.take(name));
    }
    ::close(here);
    EXPECT_EQ(waited, (std::vector<std::string>(4, folder())));
}
