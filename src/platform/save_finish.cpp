// The finish of a save stopped on the way: a journal left in a folder is
// read, its files surveyed, and the set is completed, or, when it cannot go
// forward, the old set is put back from the files the save kept; then the
// journal, its temporaries and kept files go. Every user's file written in
// a folder runs this first.
#include "platform/save_set_internal.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos_paths.h"

namespace plat {

using paths::is_directory;
using paths::join;

namespace saving {

// Set when the finish under way put a file of a stopped save in place.
bool finish_placed = false;

namespace {

// Removes the temporaries of a journal's entries that still hold the bytes
// the save wrote, and its keep-names that still hold the file the save
// replaced or whose process is gone (or is this one); what is no longer the
// save's stays.
void remove_journal_temporaries(const std::string& dir, const Journal& journal)
{
    for (const JournalEntry& e : journal.entries) {
        if (!e.temp.empty() && temporary_is_ready(journal.version, join(dir, e.temp), e))
            ::unlink(join(dir, e.temp).c_str());
        if (!e.keep.empty()) {
            const long pid = temporary_pid(e.keep, e.target.size() + 1 + std::strlen(TEMP_MARK));
            if (pid == ::getpid() || stale_pid(pid) || in_old_state(join(dir, e.keep), e.old_id, hash_of(journal.version)))
                ::unlink(join(dir, e.keep).c_str());
        }
    }
}

// Removes the journal at path and its temporaries and keep-names, and makes
// that durable. The temporaries no journal names are the caller's to sweep.
void drop_journal(const std::string& dir, const std::string& path, const Journal& journal, int fd)
{
    remove_journal_temporaries(dir, journal);
    ::unlink(path.c_str());
    ::close(fd);
    sync_directory(dir);  // a journal back after a crash finds the same
}

// Puts the file from (a temporary or a kept file of the set) under the
// name to, both in dir. A file with one name is renamed; one with other
// names too (a folder snapshot made with hard links) is copied, with its
// mode and time, to a temporary of to's that is synced and renamed, so that
// the set's file shares its bytes with no name elsewhere. 0 or an errno.
int put_in_place(const std::string& dir, const std::string& from, const std::string& to)
{
    const std::string from_path = join(dir, from), to_path = join(dir, to);
    struct stat st;
    if (::lstat(from_path.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (st.st_nlink == 1) return ::rename(from_path.c_str(), to_path.c_str()) == 0 ? 0 : errno;
    std::string copy;
    if (const int e = copy_to_temporary(from_path, dir, to, &copy); e != 0) return e;
    if (::rename(copy.c_str(), to_path.c_str()) != 0) {
        const int e = errno;
        ::unlink(copy.c_str());
        return e;
    }
    ::unlink(from_path.c_str());  // the other names keep the bytes
    return 0;
}

// The first n bytes of the plain file at path into *bytes: 0 or the errno
// of the failed open or read (ENOENT: none there).
int read_start(const std::string& path, size_t n, std::string* bytes)
{
    if (const int e = step_fault(base_name(path), WriteStep::read); e != 0) return e;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    bytes->assign(n, '\0');
    size_t got = 0;
    int e = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, bytes->data() + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) e = errno;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    bytes->resize(got);
    return e;
}

// Whether the plain file at part holds the beginning of the bytes of the
// one at whole, and fewer of them: a put-in where nothing was (on a disk
// without links) stopped on the way. The empty file that takes the name
// before the new copy is renamed over it, or what a power cut leaves of a
// copy written there (by this program's earlier releases), is the
// beginning of the new copy at any length. The beginning of the copy kept
// of the old file is taken for one only at 0 or whole pages of the disk's
// cache (a copy's writes start on page bounds): a file another program
// wrote that begins like the old one (the old one cut short) is its own.
// Only a shorter file is read.
// *error: the errno of a failed read, else 0; *whole_failed: whether it
// was the read of whole.
bool begins(const std::string& whole, const std::string& part, bool any_length, int* error, bool* whole_failed)
{
    constexpr off_t PAGE = 4096;
    *error = 0;
    *whole_failed = false;
    struct stat w, p;
    if (::lstat(whole.c_str(), &w) != 0 || ::lstat(part.c_str(), &p) != 0 || !S_ISREG(w.st_mode) ||
        !S_ISREG(p.st_mode) || p.st_size >= w.st_size || (!any_length && p.st_size % PAGE != 0))
        return false;
    std::string head, start;
    const size_t n = static_cast<size_t>(p.st_size);
    if (const int e = read_start(part, n + 1, &head); e != 0) return *error = e == ENOENT ? 0 : e, false;
    if (const int e = read_start(whole, head.size(), &start); e != 0) {
        *whole_failed = true;
        return *error = e == ENOENT ? 0 : e, false;
    }
    return head.size() < static_cast<size_t>(w.st_size) && head == start;
}

// Whether none of the file's own bytes is whole under its name: nothing is
// there, or only the beginning of its new copy or of the copy kept of it
// (a put-in stopped on the way, which a finish puts in again).
// *error: the errno of a failed read, else 0; *unread (when given): the
// copy whose read failed (its name in the journal), or "" for the file.
bool nothing_whole_in_place(const std::string& dir, const JournalEntry& e, int* error,
                            std::string* unread = nullptr)
{
    *error = 0;
    const std::string target = join(dir, e.target);
    if (file_identity(target) == "-") return true;
    for (const std::string* copy : {&e.temp, &e.keep}) {
        if (copy->empty()) continue;
        bool copy_failed = false;
        if (begins(join(dir, *copy), target, copy == &e.temp, error, &copy_failed)) return true;
        if (*error != 0) {
            if (unread) *unread = copy_failed ? *copy : std::string();
            return false;
        }
    }
    return false;
}

// What a journal's files show. Each entry's file is already the new one,
// in its old state (still the one the save staged), or neither: another
// program changed it since (the simulator writes the campaign's files
// between a save and the next load). The new bytes in place decide first:
// a new file may have the old one's size and time (two saves within the
// same second on a disk with whole-second times). The set has begun once a
// file holds new bytes that differ from its old ones, or a removal is done.
enum class State { is_new, is_old, other };
struct Survey {
    std::vector<State> states;
    std::vector<bool> begun_at;
    std::string changed;  // the first file changed by another program
    std::string missing;  // the first file in its old state whose new copy is gone
    std::string unread;   // "FILE: why" of the first file that could not be read
    bool pending = false; // some file is still to be put in place
    bool begun = false;
};

// A read of an entry's file, or of one of the save's own copies of it
// (copy: its temporary or its keep-name), that failed with err: the
// file's name, the copy named beside it, and why.
std::string read_failure(const JournalEntry& e, const std::string& copy, int err)
{
    std::string named = e.target;
    if (!copy.empty())
        named += std::string(" (") + (copy == e.temp ? "the last save's new copy" : "the copy the last save kept of it") +
                 ", " + copy + ")";
    return named + ": " + std::strerror(err);
}

Survey survey(const std::string& dir, const Journal& journal)
{
    Survey s;
    const int version = journal.version;
    for (const JournalEntry& e : journal.entries) {
        const std::string target = join(dir, e.target);
        bool began = false;
        // A file that cannot be read is neither new nor old nor another
        // program's: nothing is known of it, and the finish waits for a
        // read that works.
        int e_new = 0, e_old = 0;
        // A copy of the save's own (its kept old file, its new one) is
        // named beside the file it is a copy of.
        auto unreadable = [&](int err, const std::string& copy = {}) {
            if (err != 0 && s.unread.empty()) s.unread = read_failure(e, copy, err);
            return err != 0;
        };
        if (e.temp.empty()) {
            const bool old_state = target_is_old(version, target, e, &e_old);
            if (unreadable(e_old)) {
                s.states.push_back(State::other);
                s.begun_at.push_back(false);
                continue;
            }
            const bool gone = file_identity(target) == "-";
            s.states.push_back(old_state ? State::is_old : State::other);
            if (old_state && e.old_id != "-")
                s.pending = true;
            else if (gone)
                began = e.old_id != "-";
            else if (!old_state && s.changed.empty())
                s.changed = e.target;
        } else if (target_is_new(version, target, e, &e_new)) {
            s.states.push_back(State::is_new);
            began = !same_bytes(e, version);
        } else if (unreadable(e_new)) {
            s.states.push_back(State::other);
        } else {
            // Still to be put in place from its temporary, which must hold
            // the new bytes; a read of it that fails tells nothing.
            auto to_put_in = [&](bool begun) {
                s.states.push_back(State::is_old);
                s.pending = true;
                began = begun;
                int e_temp = 0;
                if (s.missing.empty() && !target_is_new(version, join(dir, e.temp), e, &e_temp) &&
                    !unreadable(e_temp, e.temp))
                    s.missing = e.target;
            };
            int e_half = 0, e_keep = 0;
            std::string half_unread;
            const bool old_state = target_is_old(version, target, e, &e_old);
            const bool half = !old_state && e_old == 0 && nothing_whole_in_place(dir, e, &e_half, &half_unread);
            if (unreadable(e_old) || unreadable(e_half, half_unread)) {
                s.states.push_back(State::other);
            } else if (old_state) {
                to_put_in(false);
            } else if (half && e.old_id == "-" && file_identity(target) != "-") {
                // A file the set makes where there was none, whose copy
                // put in where nothing was stopped on the way.
                to_put_in(true);
            } else if (half && !e.keep.empty() && e.old_id != "-" &&
                       (in_old_state(join(dir, e.keep), e.old_id, hash_of(version), &e_keep) || e_keep != 0)) {
                // A save on a disk without exchanging renames moves a file
                // out under its keep-name just before its temporary comes
                // in: stopped between the two (or, without links, with the
                // empty file that takes its name, or a cut copy, under it),
                // the file is still in its old state,
                // and has begun to go: a put-back brings it back. Its kept
                // copy and its new one are then its only copies: a read of
                // either that fails tells nothing of what they hold.
                if (unreadable(e_keep, e.keep))
                    s.states.push_back(State::other);
                else
                    to_put_in(true);
            } else {
                s.states.push_back(State::other);
                if (s.changed.empty()) s.changed = e.target;
            }
        }
        s.begun_at.push_back(began);
        s.begun = s.begun || began;
    }
    return s;
}

// What one look at the journal came to: the folder is done with (the
// journal finished, discarded or none there), the journal changed under
// the look (look again), or the finish failed (*why says why).
enum class Outcome { done, again, failed };

// One finish of the journal of a folder, step by step.
class Finish {
public:
    Finish(const std::string& dir, std::string* why, std::string* superseded, FinishFault* fault, bool leave_mark)
        : dir_(dir), path_(join(dir, SAVE_JOURNAL)), why_(why), superseded_(superseded), fault_(fault),
          leave_mark_(leave_mark)
    {
    }

    // Opens, locks, reads and acts on the journal; *sweep is set once a
    // journal of the folder was in hand.
    Outcome look(bool* sweep)
    {
        if (const Outcome o = open_locked(); o != Outcome::done || fd_ < 0) return o;
        *sweep = true;
        std::string text;
        if (!read_journal(&text)) return Outcome::failed;
        const std::optional<Journal> journal = parse_journal(text);
        if (!journal) return discard_damaged(text);
        if (journal->other_version) return leave_other_version();
        const Survey s = survey(dir_, *journal);
        // A file that could not be read is told with its error, and
        // nothing changes: the journal and the kept files stay for the
        // next try.
        if (!s.unread.empty()) {
            *why_ = s.unread;
            return tell(FinishFault::failed);
        }
        if (s.pending && !s.changed.empty()) return give_way_to_changed(*journal, s.changed);
        if (!s.missing.empty()) {
            if (!s.begun) return drop(*journal);  // nothing of the new set is in place: the old one is whole
            return put_back(*journal, s);
        }
        return complete(*journal, s);
    }

private:
    Outcome fail(const std::string& file, int e)
    {
        *why_ = file + ": " + std::strerror(e);
        return tell(FinishFault::failed);
    }

    // The journal is there but cannot be opened or read: it is named as
    // what it is to the user, the record of the last save.
    Outcome unreadable_journal(int e)
    {
        *why_ = folder_label(dir_) + ": " + UNREADABLE_JOURNAL + " (" + SAVE_JOURNAL + "): " + std::strerror(e);
        return tell(FinishFault::failed);
    }

    // Closes the journal and fails with the fault given; *why_ is set.
    Outcome tell(FinishFault kind)
    {
        if (fault_) *fault_ = kind;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return Outcome::failed;
    }

    // The journal removed with its temporaries and kept files.
    Outcome drop(const Journal& journal)
    {
        drop_journal(dir_, path_, journal, fd_);
        fd_ = -1;
        return Outcome::done;
    }

    // An entry's file put in place from `from` (its temporary, or the copy
    // kept of it), or, with from empty, taken away; 0 or the errno.
    int place(const JournalEntry& e, const std::string& from)
    {
        if (!from.empty()) return put_in_place(dir_, from, e.target);
        return ::unlink(join(dir_, e.target).c_str()) == 0 || errno == ENOENT ? 0 : errno;
    }

    // The journal open and locked as fd_ (done); fd_ stays -1 when there is
    // none, or none of the program's.
    Outcome open_locked()
    {
        const int fault = ::access(path_.c_str(), F_OK) == 0 ? step_fault(SAVE_JOURNAL, WriteStep::read) : 0;
        const int fd = fault != 0 ? -1 : ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int e = fault != 0 ? fault : errno;
            if (e == ENOENT) return Outcome::done;
            if (e != ELOOP) return unreadable_journal(e);
            // A link under the journal's name is no journal of the program's,
            // nor the program's to take away: it stays, and a save tells it.
            return Outcome::done;
        }
        struct stat st, now;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Outcome::done;  // a folder or a pipe: nothing the program wrote; a save tells it
        }
        if (!lock_journal(fd)) {
            ::close(fd);
            *why_ = folder_label(dir_) + ": " + SAVING_ELSEWHERE;
            return tell(FinishFault::busy);
        }
        // Its writer may have finished and removed it meanwhile.
        if (::stat(path_.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
            ::close(fd);
            return Outcome::again;
        }
        fd_ = fd;
        return Outcome::done;
    }

    // A journal with other names too (the folder snapshot with hard links,
    // or one linked here by hand) is read like any other: what it may act on
    // is only the set's names in this folder, each file checked by its bytes.
    bool read_journal(std::string* text)
    {
        char buf[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            const int e = errno;
            if (n < 0 && e == EINTR) continue;
            if (n < 0) {
                unreadable_journal(e);
                return false;
            }
            if (n == 0 || text->size() > JOURNAL_MAX) return true;
            text->append(buf, static_cast<size_t>(n));
        }
    }

    // A journal is put in place whole, so one that cannot be read was
    // damaged after (a disk, a copy that cut it) or never committed. Beside
    // kept files or temporaries of a save no longer running, it may be of a
    // save stopped half way, whose files may be of two saves: that is told,
    // and the journal and those files stay, which may yet put the old set
    // back by hand; unless what can still be read of it shows that its set
    // never began (never_begun). Alone, its set never began to replace a
    // file: it goes, and its temporaries with the sweep.
    Outcome discard_damaged(const std::string& text)
    {
        for (const std::string& entry : paths::list_dir(dir_))
            if (stale_temporary(entry) && set_file_name(temporary_target(entry))) {
                if (Journal readable{JOURNAL_VERSION, readable_entries(text), false}; never_begun(readable))
                    return drop(readable);
                *why_ = folder_label(dir_) + ": " + DAMAGED_JOURNAL;
                return tell(FinishFault::damaged);
            }
        ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
        return Outcome::done;
    }

    // Whether the first entries of a damaged journal show that its set never
    // began: a set, its finish and a put-back each go through the entries
    // in order, so while the first file is still in its old state with its
    // temporary ready beside it, no file was replaced, and the files are
    // the last whole save. Every entry read must show its file in its old
    // state too, and no put-back may have left its mark; a damage that
    // turned a line into another entry shows a file that is not, and is
    // told like any other damage.
    bool never_begun(const Journal& readable) const
    {
        const std::vector<JournalEntry>& entries = readable.entries;
        if (entries.empty() || entries.front().temp.empty() ||
            !temporary_is_ready(readable.version, join(dir_, entries.front().temp), entries.front()))
            return false;
        for (const JournalEntry& e : entries)
            if (!target_is_old(readable.version, join(dir_, e.target), e)) return false;
        struct stat st;
        return ::lstat(join(dir_, PUT_BACK_MARK).c_str(), &st) != 0 && errno == ENOENT;
    }

    // A whole journal this program cannot read may be a set half in place:
    // it stays, for the program that wrote it, and is told.
    Outcome leave_other_version()
    {
        *why_ = folder_label(dir_) + ": " + OTHER_JOURNAL;
        return tell(FinishFault::failed);
    }

    // Finishing would put the save's files over (or take away) what was
    // written since, and mix the two. Nothing is touched: a writer's finish
    // fails, a load's drops the journal and names the file.
    Outcome give_way_to_changed(const Journal& journal, const std::string& changed)
    {
        if (superseded_ == nullptr) {
            *why_ = changed + ": changed by another program since the last save";
            return tell(FinishFault::changed);
        }
        // A file moved out under its keep-name with nothing yet in its
        // place has no copy but the kept one: it comes back before the
        // journal goes with its kept files. (A file the set removes is as
        // the set leaves it once it is gone.)
        for (const JournalEntry& e : journal.entries) {
            if (e.temp.empty() || target_is_old(journal.version, join(dir_, e.target), e)) continue;
            int err = 0;
            std::string unread;
            const bool half = nothing_whole_in_place(dir_, e, &err, &unread);
            if (err != 0) {
                *why_ = read_failure(e, unread, err);
                return tell(FinishFault::failed);
            }
            if (!half) continue;
            if (e.old_id == "-") {
                // The beginning of a file the set made where there was
                // none goes: it is the save's, and no file of the folder.
                if (file_identity(join(dir_, e.target)) != "-" && (err = place(e, std::string())) != 0)
                    return fail(e.target, err);
                continue;
            }
            if (e.keep.empty()) continue;
            if (!in_old_state(join(dir_, e.keep), e.old_id, hash_of(journal.version), &err)) {
                if (err == 0) continue;
                *why_ = read_failure(e, e.keep, err);
                return tell(FinishFault::failed);
            }
            err = step_fault(e.target, WriteStep::rename);
            if (err == 0) err = place(e, e.keep);
            if (err != 0) return fail(e.target, err);
        }
        drop(journal);
        *superseded_ = changed;
        return Outcome::done;
    }

    // The old set goes back from the kept files, when each file that the set
    // has changed still has its kept copy as it was; otherwise the set is
    // torn: the journal stays with every file the save left, so that the
    // next finish knows it again, until a replacement set takes its place.
    // The reason names the file whose new copy is gone and the first whose
    // kept copy is gone.
    Outcome put_back(const Journal& journal, const Survey& s)
    {
        const std::vector<JournalEntry>& entries = journal.entries;
        std::string unkept;
        for (size_t i = 0; i < entries.size() && unkept.empty(); ++i) {
            const JournalEntry& e = entries[i];
            if (!s.begun_at[i] || e.old_id == "-") continue;
            int err = 0;
            if (e.keep.empty() || !in_old_state(join(dir_, e.keep), e.old_id, hash_of(journal.version), &err)) {
                // A kept copy that cannot be read is not gone: nothing is
                // put back, and every copy stays for the next try.
                if (err != 0) {
                    *why_ = read_failure(e, e.keep, err);
                    return tell(FinishFault::failed);
                }
                unkept = e.target;
            }
        }
        if (!unkept.empty()) {
            *why_ = s.missing + ": " + TORN_SET + " " + unkept;
            return tell(FinishFault::torn);
        }
        // Marked first, so that a put-back killed after its renames is still
        // told; without the mark (a full disk) it is told when it ends. A
        // mark of an earlier try stopped on the way names the file whose
        // new copy was gone: the files that try brought back now look
        // gone too, and are no file to tell.
        std::string missing = s.missing;
        if (std::string marked; read_put_back_mark(dir_, &marked) && !marked.empty()) missing = marked;
        const bool marked_first = mark_put_back(dir_, missing) == 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const JournalEntry& e = entries[i];
            if (!s.begun_at[i]) continue;
            // A file the set made where there was none goes again; one
            // moved out comes back.
            int err = step_fault(e.target, WriteStep::rename);
            if (err == 0) err = place(e, e.old_id == "-" ? std::string() : e.keep);
            if (err != 0) return fail_put_back(e.target, err);
        }
        int err = step_fault(PUT_BACK_MARK, WriteStep::sync);
        if (err == 0) err = sync_directory(dir_);
        if (err != 0) return fail_put_back(folder_label(dir_), err);
        drop(journal);
        remove_all_stale_temporaries(dir_);
        // A lone file of no set goes on past it: the mark stays for the
        // campaign's load or the set's own save to tell. Told, it stays
        // until the caller has told the user.
        if (leave_mark_ && marked_first) return Outcome::done;
        *why_ = missing + ": " + RESTORED_SET;
        return tell(FinishFault::restored);
    }

    // A put-back stopped by a failure: the journal and the mark stay, and
    // the next finish goes on putting the old set back.
    Outcome fail_put_back(const std::string& file, int e)
    {
        *why_ = file + ": " + std::strerror(e);
        return tell(FinishFault::restoring);
    }

    // Every file still in its old state is put in place from its own
    // temporary, whole, or removed; the journal goes only once its renames
    // are on the disk, the kept files first, so that none is left that no
    // journal names.
    Outcome complete(const Journal& journal, const Survey& s)
    {
        const std::vector<JournalEntry>& entries = journal.entries;
        for (size_t i = 0; i < entries.size(); ++i) {
            const JournalEntry& e = entries[i];
            if (s.states[i] != State::is_old) continue;  // in place already, or gone
            if (int err = e.temp.empty() ? 0 : step_fault(e.target, WriteStep::rename); err != 0)
                return fail(e.target, err);
            if (const int err = place(e, e.temp); err != 0) return fail(e.target, err);
            finish_placed = true;
        }
        if (const int err = sync_directory(dir_); err != 0) return fail(folder_label(dir_), err);
        // A failure here leaves at worst the journal back after a crash,
        // which then finds every file in place and goes.
        return drop(journal);
    }

    const std::string& dir_;
    const std::string path_;
    std::string* why_;
    std::string* superseded_;
    FinishFault* fault_;
    bool leave_mark_;
    int fd_ = -1;
};

}  // namespace

// A journal one of whose files another program changed since the save is
// left in place with a failure when superseded is null; otherwise it is
// discarded with the temporaries it names, nothing else touched, and
// *superseded names the file. A journal that cannot go forward because a
// file still in its old state has lost its new copy: when nothing of the
// set has begun, the old set is whole and the journal simply goes;
// otherwise the old set is put back from the kept files (FinishFault::
// restored), or, when that cannot be done either, the call fails
// (FinishFault::torn) and the journal stays.
bool finish_in(const std::string& dir, bool sweep, std::string* why, std::string* superseded, FinishFault* fault,
               bool leave_mark)
{
    // A journal is acted on holding the folder: no load reads it meanwhile,
    // and no other set is put in place.
    std::optional<FolderLock> folder;
    if (struct stat st; ::lstat(join(dir, SAVE_JOURNAL).c_str(), &st) == 0) {
        folder.emplace(dir);
        if (!folder->held()) {
            *why = folder_label(dir) + ": " + SAVING_ELSEWHERE;
            if (fault) *fault = FinishFault::busy;
            return false;
        }
    }
    Finish finish(dir, why, superseded, fault, leave_mark);
    for (int attempt = 0;; ++attempt) {
        const Outcome o = finish.look(&sweep);
        if (o == Outcome::failed) return false;
        if (o == Outcome::done) break;
        // A journal that another writer keeps replacing under each look
        // (one that does not take the folder's lock) is at work: what it
        // left is not finished, and nothing is written past it.
        if (attempt == 2) {
            *why = folder_label(dir) + ": " + SAVING_ELSEWHERE;
            if (fault) *fault = FinishFault::busy;
            return false;
        }
    }
    if (sweep) remove_all_stale_temporaries(dir);
    // A put-back whose journal went before it was told (its process was
    // killed after the renames, or before the user saw its box) is told
    // now.
    if (std::string missing; !leave_mark && read_put_back_mark(dir, &missing)) {
        *why = (missing.empty() ? std::string("A file") : missing) + ": " + RESTORED_SET;
        if (fault) *fault = FinishFault::restored;
        return false;
    }
    return true;
}

}  // namespace saving

void put_back_told(const std::string& dos_dir)
{
    std::string dir;
    if (!dos_dir.empty() && dos_dir != ".") {
        auto d = resolve_existing(dos_dir);
        if (!d || !is_directory(*d)) return;
        dir = *d;
    }
    saving::remove_put_back_mark(dir);
}

bool finish_saved_set(const std::string& dos_dir, std::string* error, std::string* superseded, FinishFault* fault,
                      FolderHold* hold)
{
    saving::finish_placed = false;
    if (superseded) superseded->clear();
    if (fault) *fault = FinishFault::none;
    std::string dir;
    if (!dos_dir.empty() && dos_dir != ".") {
        auto d = resolve_existing(dos_dir);
        if (!d || !is_directory(*d)) return true;  // no directory: nothing was saved there
        dir = *d;
    }
    std::string why;
    if (hold != nullptr && !hold->take(dir)) {
        if (error) *error = saving::folder_label(dir) + ": " + SAVING_ELSEWHERE;
        if (fault) *fault = FinishFault::busy;
        return false;
    }
    if (saving::finish_in(dir, true, &why, superseded, fault)) return true;
    if (error) *error = why;
    return false;
}

bool last_finish_placed_files()
{
    return saving::finish_placed;
}

}  // namespace plat
