// The set: files of one folder saved together. Its publish keeps every
// file it replaces or removes under a name of its own, puts the journal in
// place, checks the files again, renames the temporaries over them and then
// takes the journal and the kept files away; the work that waited for the
// set runs once it is in place.
#include "platform/save_set_internal.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos_paths.h"

namespace plat {

using paths::is_regular;
using paths::join;
using saving::base_name;
using saving::dir_name;
using saving::folder_label;
using saving::JournalEntry;
using saving::same_directory;
using saving::step_fault;
using saving::sync_directory;

namespace {

SaveSet* open_set = nullptr;

// Keeps the file at path (in dir) under a keep-name of its own until the
// set is whole: a second link, or, where the file system has no links, a
// copy of its bytes and time synced. 0 and *keep (the name), or an errno.
int keep_old_file(const std::string& dir, const std::string& path, const std::string& display_name,
                  std::string* keep)
{
    const std::string name = base_name(path);
    int e = step_fault(display_name, WriteStep::keep);
    static unsigned long long serial = 0;
    for (int tries = 0; e == 0 && tries < 100; ++tries) {
        static const char ALNUM[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        unsigned long long mix = (++serial * 0x9E3779B97F4A7C15ull) ^
                                 static_cast<unsigned long long>(
                                     std::chrono::steady_clock::now().time_since_epoch().count());
        std::string suffix;
        for (int i = 0; i < 6; ++i, mix /= 62) suffix += ALNUM[mix % 62];
        const std::string candidate = "." + name + saving::TEMP_MARK + std::to_string(::getpid()) + "-" + suffix;
        if (::link(path.c_str(), join(dir, candidate).c_str()) == 0) {
            *keep = candidate;
            return 0;
        }
        e = errno == EEXIST ? 0 : errno;
    }
    if (e == 0) return EEXIST;
    // A file system without links (FAT, some network shares) or with too
    // many: the old file is copied to its keep-name instead.
    if (e != EPERM && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS && e != EXDEV) return e;
    std::string made;
    if (const int c = saving::copy_to_temporary(path, dir, name, &made); c != 0) return c;
    *keep = base_name(made);
    return 0;
}

// Whether this process may read the file at path (a refusal is what
// EACCES from keeping it means, not the folder's rights).
bool readable(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != EACCES;
    ::close(fd);
    return true;
}

}  // namespace

SaveSet::SaveSet(SetKind kind) : outer_(open_set), kind_(kind)
{
    open_set = this;
}

SaveSet::~SaveSet()
{
    open_set = outer_;
    for (const Staged& s : staged_)
        ::unlink(s.temp.c_str());
}

SaveSet* SaveSet::current()
{
    return open_set;
}

bool SaveSet::publish()
{
    if (published_) return error_.empty();
    published_ = true;
    if (open_set == this) open_set = outer_;
    if (!staged_.empty() || !removed_.empty()) {
        const std::string dir =
            has_dir_ ? dir_ : dir_name((staged_.empty() ? removed_ : staged_).front().target);
        std::vector<JournalEntry> entries;
        std::vector<const Staged*> files;
        std::vector<std::string> placed;
        for (const std::vector<Staged>* list : {&staged_, &removed_})
            for (const Staged& s : *list) {
                const std::string name = base_name(s.target);
                if (!same_directory(dir_name(s.target), dir) || !saving::plain_name(name)) {
                    error_ = s.display_name + ": " +
                             (saving::set_file_name(name) ? "it cannot be saved with the files of " + folder_label(dir)
                                                  : std::string("a backup's name must end in .CBK"));
                    return false;
                }
                entries.push_back(
                    {s.temp.empty() ? std::string() : base_name(s.temp), name, s.old_id, s.new_id, std::string()});
                files.push_back(&s);
                placed.push_back(s.placed_id);
            }
        // Every file the set replaces or removes is kept until the set is
        // whole, so that a finish that cannot go forward puts it back.
        auto remove_keeps = [&] {
            for (const JournalEntry& e : entries)
                if (!e.keep.empty()) ::unlink(join(dir, e.keep).c_str());
        };
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].old_id == "-") continue;
            if (int e = keep_old_file(dir, files[i]->target, files[i]->display_name, &entries[i].keep); e != 0) {
                error_ = files[i]->display_name + ": " + std::strerror(e);
                if (e == EACCES && !readable(files[i]->target)) unreadable_ = files[i]->display_name;
                remove_keeps();
                return false;  // the destructor removes the temporaries
            }
        }
        // Held to the end: no load reads the folder while the set is put
        // in place, and no other set is put in place meanwhile.
        const saving::FolderLock folder(dir);
        if (!folder.held()) {
            error_ = folder_label(dir) + ": " + SAVING_ELSEWHERE;
            remove_keeps();
            return false;  // the destructor removes the temporaries
        }
        int journal_fd = -1;
        std::string replaced_journal;
        if (std::string why;
            !saving::commit_journal(dir, entries, replaces_files(), &journal_fd, &why, &replaced_journal)) {
            error_ = why;
            remove_keeps();
            return false;  // the destructor removes the temporaries
        }
        // Under the journal's lock, each file is still as it was when its
        // replacement was staged: otherwise another program wrote it
        // meanwhile, and the set would put older work over it. The save
        // gives up before its first rename.
        // A replacement that gives up leaves the folder as it found it: the
        // journal of a set left torn, or a damaged one, that it took the
        // place of goes back, and is told again.
        auto give_up = [&](const std::string& why) {
            error_ = why;
            if (replaced_journal.empty() ||
                ::rename(replaced_journal.c_str(), join(dir, SAVE_JOURNAL).c_str()) != 0)
                saving::remove_own_journal(dir, journal_fd);
            if (!replaced_journal.empty()) ::unlink(replaced_journal.c_str());
            ::close(journal_fd);
            remove_keeps();
            sync_directory(dir);
            return false;  // the destructor removes the temporaries
        };
        // Each file as the check saw it, so that the rename can show that
        // what it took out is the file checked.
        std::vector<struct stat> seen(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            int read_error = 0;
            if (!saving::in_old_state(join(dir, entries[i].target), entries[i].old_id, saving::HashKind::xxh3,
                                      &read_error, &seen[i])) {
                // A file that cannot be read is no sign of another
                // program's work: the save says which and why.
                if (read_error != 0)
                    return give_up(files[i]->display_name + ": " + std::strerror(read_error));
                changed_elsewhere_ = true;
                // A file known by what this program read or saved of it
                // changed since then, or only since it was staged.
                if (!replaces_files() && entries[i].old_id == saving::noted_identity(files[i]->target))
                    return give_up(entries[i].target + ": changed by another program since this program read it");
                return give_up(files[i]->display_name + ": changed by another program while this save was written");
            }
        }
        // A save from a plan read before another program saved here would
        // put older work over that program's, or leave a file of that save
        // beside its own. A replacement (a restore, a new campaign) puts
        // its files in place whatever was there.
        if (!replaces_files())
            if (const std::string changed = saving::changed_since_read(dir, entries); !changed.empty()) {
                changed_elsewhere_ = true;
                return give_up(changed + ": changed by another program since this program read it");
            }
        // From here on the new set holds: the temporaries are the journal's.
        if (!replaced_journal.empty()) ::unlink(replaced_journal.c_str());
        // Each temporary takes its file's place by an exchange where the
        // file system has one (Linux: renameat2 RENAME_EXCHANGE): the file
        // taken out then lies under the temporary's name, and is checked to
        // be the one the check above saw (its inode, size and time): a file
        // another program put in place since, or wrote into, is put back,
        // and so is every file this save replaced before it, and the save
        // gives up as above. Where there is no exchange (FAT), a plain
        // rename replaces the file: a write by another program between the
        // check and the rename, a few system calls, is not seen.
        const std::string taken_out = [&]() -> std::string {
            std::vector<size_t> exchanged;  // staged files whose old file lies under the temporary's name
            std::vector<struct stat> ours(staged_.size());
            auto same_file = [](const struct stat& a, const struct stat& b) {
                return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
                       a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
            };
            // Every exchange undone, last first: a file of this save's still
            // in place goes back out; whatever another program put there
            // since stays.
            auto undo = [&] {
                for (auto k = exchanged.rbegin(); k != exchanged.rend(); ++k) {
                    const Staged& s = staged_[*k];
                    struct stat now {};
                    if (::lstat(s.target.c_str(), &now) != 0 || !same_file(now, ours[*k])) continue;
                    if (saving::exchange(s.temp, s.target) != 0) continue;
                    if (::lstat(s.temp.c_str(), &now) != 0 || !same_file(now, ours[*k]))
                        saving::exchange(s.temp, s.target);
                }
                sync_directory(dir);
            };
            for (size_t j = 0; j < staged_.size(); ++j) {
                const Staged& s = staged_[j];
                if (int e = step_fault(s.display_name, WriteStep::rename); e != 0) {
                    error_ = s.display_name + ": " + std::strerror(e);
                    break;
                }
                ::lstat(s.temp.c_str(), &ours[j]);
                const bool had_file = entries[j].old_id != "-";
                const int x = had_file ? saving::exchange(s.temp, s.target) : ENOENT;
                if (x == 0) {
                    struct stat out {};
                    if (::lstat(s.temp.c_str(), &out) != 0 || !same_file(out, seen[j])) {
                        saving::exchange(s.temp, s.target);
                        undo();
                        return s.display_name;
                    }
                    exchanged.push_back(j);
                    continue;
                }
                if (::rename(s.temp.c_str(), s.target.c_str()) != 0) {
                    const int e = errno;
                    error_ = s.display_name + ": " + std::strerror(e);
                    break;
                }
            }
            // The old files taken out go; their kept copies stay until the
            // set is whole.
            for (const size_t k : exchanged)
                ::unlink(staged_[k].temp.c_str());
            return "";
        }();
        if (!taken_out.empty()) {
            changed_elsewhere_ = true;
            return give_up(taken_out + ": changed by another program while this save put its files in place");
        }
        for (size_t i = 0; i < removed_.size() && error_.empty(); ++i)
            if (::unlink(removed_[i].target.c_str()) != 0 && errno != ENOENT) {
                const int e = errno;
                error_ = removed_[i].display_name + ": " + std::strerror(e);
            }
        staged_.clear();
        removed_.clear();
        if (error_.empty())
            if (const int e = sync_directory(dir); e != 0)
                error_ = folder_label(dir) + ": " + std::strerror(e);
        if (!error_.empty()) {
            // Not retried at once: what makes a rename in one directory
            // fail (rights, a read-only or failing disk) lasts. The journal
            // stays, and the next finish puts the rest in place.
            completes_later_ = true;
            saving::note_pending(dir, entries);
            ::close(journal_fd);
            return false;
        }
        saving::note_saved(dir, entries, placed);
        // The kept files go first, then only this save's journal: one
        // another save put there since stays.
        remove_keeps();
        saving::remove_own_journal(dir, journal_fd);
        ::close(journal_fd);
        sync_directory(dir);  // as in finish_in: a journal back finds all in place
    }
    std::vector<std::function<void()>> after;
    after.swap(after_);
    for (auto& work : after)
        work();
    return true;
}

void when_published(std::function<void()> work)
{
    if (SaveSet* set = open_set)
        set->after_.push_back(std::move(work));
    else
        work();
}

void remove_when_published(const std::string& dos_path)
{
    SaveSet* set = open_set;
    if (set == nullptr) {
        remove_existing(dos_path);
        return;
    }
    if (auto p = resolve_existing(dos_path); p && is_regular(*p)) {
        std::string old_id = set->replaces_files() ? std::string() : saving::noted_identity(*p);
        if (old_id.empty()) old_id = saving::old_identity(*p);
        set->removed_.push_back({"", *p, dos_path, old_id, "", "-"});
    }
}

}  // namespace plat
