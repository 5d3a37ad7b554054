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

// A name of this process's own for the file name, as its temporaries have:
// ".NAME.varnok-PID-XXXXXX", a new one at each call.
std::string own_name(const std::string& name)
{
    static unsigned long long serial = 0;
    static const char ALNUM[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    unsigned long long mix =
        (++serial * 0x9E3779B97F4A7C15ull) ^
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string suffix;
    for (int i = 0; i < 6; ++i, mix /= 62) suffix += ALNUM[mix % 62];
    return "." + name + saving::TEMP_MARK + std::to_string(::getpid()) + "-" + suffix;
}

// Keeps the file at path (in dir) under a keep-name of its own until the
// set is whole: a second link, or, where the file system has no links, a
// copy of its bytes and time synced. 0 and *keep (the name), or an errno.
int keep_old_file(const std::string& dir, const std::string& path, const std::string& display_name,
                  std::string* keep, bool* copied)
{
    const std::string name = base_name(path);
    int e = step_fault(display_name, WriteStep::keep);
    for (int tries = 0; e == 0 && tries < 100; ++tries) {
        const std::string candidate = own_name(name);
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
    *copied = true;
    return 0;
}

// The file at from put at `to` only where nothing is there: by a link,
// which never replaces, and the name from then taken away; where the file
// system has no links (or no_links: it is known to have none), by a rename
// over an empty file made under the name by an exclusive create (a plain
// rename would replace what another program put there in the instant after
// a look), so that the name never holds part of the file. 0, EEXIST when
// something is there (or another program took the name before the rename),
// or the errno of the failure.
int put_where_nothing_is(const std::string& from, const std::string& to, bool no_links)
{
    if (!no_links) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return 0;
        }
        const int e = errno;
        if (e != EPERM && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS && e != EXDEV) return e;
    }
    return saving::rename_where_nothing_is(from, to);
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
        bool no_links = false;  // a file was kept as a copy: the folder takes no links
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].old_id == "-") continue;
            if (int e = keep_old_file(dir, files[i]->target, files[i]->display_name, &entries[i].keep, &no_links);
                e != 0) {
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
                return give_up(files[i]->display_name + ": " + CHANGED_ELSEWHERE + " while this save was written");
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
        // The set's files go in place with no file another program wrote
        // since the check lost unseen. Each temporary takes its file's
        // place by an exchange where the file system has one (renameat2
        // RENAME_EXCHANGE), which leaves the file taken out under the
        // temporary's name; a file the set makes where there was none goes
        // in place only where nothing is yet (RENAME_NOREPLACE); a file the
        // set removes is taken out under a name of this process's own
        // where nothing is, before it goes. A file taken out that is not
        // the one the check saw (its inode, size and time), or one found
        // where the set makes a file, is another program's: it is put
        // back, and so is every file this save took out or put in place
        // before, and the save gives up as above. Where the file system
        // has neither rename (FAT, many FUSE file systems), each file is
        // checked again (its bytes, or that nothing is there) just before
        // it goes, then moved out under its keep-name (a rename to a name
        // nothing else uses, which replaces nothing), and the temporary
        // comes in where nothing is: by a link, which never replaces, or,
        // without links, by a rename over an empty file made under the name
        // by an exclusive create, once that file is seen still empty and
        // the same (so that the name never holds part of the new bytes, and
        // a program that writes the file in place writes into that empty
        // file, where it is seen). A file another program wrote since the
        // check is then seen at every step but the instant of that last
        // look and its rename (the file moved out is not the one checked,
        // or a file is found where the temporary goes, or the empty file
        // was replaced or written into). A file the set removes is
        // moved out in the same way. A file met changed is another
        // program's: every file this save put in place that is still its
        // own goes back out, the file moved out comes back where nothing
        // took its place, and the save gives up as above. Only when that
        // fails is the rest left to the journal, as for a save stopped on
        // the way (whose finish knows a file moved out with nothing, or
        // only an empty file or the beginning of its new copy, in its place
        // yet).
        const std::string taken_out = [&]() -> std::string {
            const size_t n = staged_.size();
            std::vector<size_t> exchanged;  // staged files whose old file lies under the temporary's name
            std::vector<size_t> made;       // staged files put where there was none
            std::vector<std::string> held(removed_.size());  // where a removed file lies meanwhile
            std::vector<struct stat> ours(n);
            std::vector<size_t> plain;      // staged files in place, the old file moved out first
            std::vector<size_t> plain_made; // staged files put where there was none that way
            std::vector<size_t> moved_out;  // removed files moved out under their keep-names
            auto same_file = [](const struct stat& a, const struct stat& b) {
                return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
                       a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
            };
            auto is_ours = [&](const std::string& path, size_t j) {
                struct stat now {};
                return ::lstat(path.c_str(), &now) == 0 && same_file(now, ours[j]);
            };
            // The old files taken out go; their kept copies stay until the
            // set is whole.
            auto done = [&] {
                for (const size_t k : exchanged)
                    ::unlink(staged_[k].temp.c_str());
                for (const std::string& h : held)
                    if (!h.empty()) ::unlink(h.c_str());
                return std::string();
            };
            auto failed = [&](const Staged& s, int e) {
                error_ = s.display_name + ": " + std::strerror(e);
                return done();
            };
            // Another program's file met: every step undone, last first (a
            // file of this save's still in place goes back out, a removed
            // one comes back where nothing took its place; whatever another
            // program put there since stays), and the save gives up. Where
            // a file moved out cannot come back, the steps stay and the
            // journal is left to finish the set.
            auto met = [&](const Staged& s) {
                // A file of this save's taken out under its temporary's
                // name, which nothing else uses: what another program put
                // there meanwhile goes back where it was.
                auto take_ours_out = [&](size_t k) {
                    const Staged& x = staged_[k];
                    if (!saving::in_old_state(x.target, x.placed_id, saving::HashKind::xxh3) ||
                        ::rename(x.target.c_str(), x.temp.c_str()) != 0)
                        return false;
                    if (saving::in_old_state(x.temp, x.placed_id, saving::HashKind::xxh3)) return true;
                    put_where_nothing_is(x.temp, x.target, no_links);
                    return false;
                };
                for (auto k = plain.rbegin(); k != plain.rend(); ++k) {
                    JournalEntry& e = entries[*k];
                    if (!take_ours_out(*k)) continue;
                    // Where another program's file came in meanwhile, it stays.
                    if (const int r = put_where_nothing_is(join(dir, e.keep), staged_[*k].target, no_links);
                        r != 0 && r != EEXIST) {
                        error_ = s.display_name + ": " + CHANGED_ELSEWHERE + " while this save put its files in place";
                        return done();
                    }
                }
                for (auto k = plain_made.rbegin(); k != plain_made.rend(); ++k)
                    take_ours_out(*k);
                for (auto i = moved_out.rbegin(); i != moved_out.rend(); ++i)
                    put_where_nothing_is(join(dir, entries[n + *i].keep), removed_[*i].target, no_links);
                for (auto k = exchanged.rbegin(); k != exchanged.rend(); ++k) {
                    const Staged& x = staged_[*k];
                    if (!is_ours(x.target, *k) || saving::exchange(x.temp, x.target) != 0) continue;
                    if (!is_ours(x.temp, *k)) saving::exchange(x.temp, x.target);
                }
                for (auto k = made.rbegin(); k != made.rend(); ++k) {
                    const Staged& x = staged_[*k];
                    if (!is_ours(x.target, *k) || saving::rename_no_replace(x.target, x.temp) != 0) continue;
                    if (!is_ours(x.temp, *k)) saving::rename_no_replace(x.temp, x.target);
                }
                for (size_t i = held.size(); i-- > 0;)
                    if (!held[i].empty()) saving::rename_no_replace(held[i], removed_[i].target);
                sync_directory(dir);
                return s.display_name + ": " + CHANGED_ELSEWHERE + " while this save put its files in place";
            };
            for (size_t j = 0; j < n; ++j) {
                const Staged& s = staged_[j];
                if (int e = step_fault(s.display_name, WriteStep::rename); e != 0) return failed(s, e);
                ::lstat(s.temp.c_str(), &ours[j]);
                // A file checked that is gone since: the temporary goes
                // where nothing is, as a new file does.
                int e = entries[j].old_id != "-" ? saving::exchange(s.temp, s.target) : ENOENT;
                if (e == 0) {
                    struct stat out {};
                    if (::lstat(s.temp.c_str(), &out) != 0 || !same_file(out, seen[j])) {
                        saving::exchange(s.temp, s.target);
                        return met(s);
                    }
                    exchanged.push_back(j);
                    continue;
                }
                if (e == ENOENT) {
                    e = saving::rename_no_replace(s.temp, s.target);
                    if (e == EEXIST) return met(s);
                    if (e == 0) made.push_back(j);
                }
                if (saving::no_such_rename(e)) {
                    // Checked again just before it is replaced: the file as
                    // the check saw it, or (as above) nothing there.
                    int read_error = 0;
                    bool over = entries[j].old_id != "-" && !entries[j].keep.empty() &&
                                saving::in_old_state(s.target, entries[j].old_id, saving::HashKind::xxh3,
                                                     &read_error);
                    if (!over && saving::file_identity(s.target) != "-") {
                        if (read_error != 0) return failed(s, read_error);
                        return met(s);
                    }
                    // The file goes out under its keep-name first (a rename
                    // to a name nothing else uses replaces nothing), and
                    // the temporary comes in where nothing is: so whatever
                    // another program writes meanwhile is never replaced,
                    // and is seen, where links are, at any instant.
                    const std::string kept = over ? join(dir, entries[j].keep) : std::string();
                    if (int f = step_fault(s.display_name, WriteStep::move); f != 0) return failed(s, f);
                    if (over) {
                        ::unlink(kept.c_str());  // its second name, or its copy
                        if (::rename(s.target.c_str(), kept.c_str()) != 0) {
                            if (errno != ENOENT) return failed(s, errno);
                            over = false;  // gone meanwhile: as above
                        }
                    }
                    e = step_fault(s.display_name, WriteStep::move);
                    if (e == 0) e = put_where_nothing_is(s.temp, s.target, no_links);
                    if (e == EEXIST) return met(s);  // another program's file came in meanwhile: it stays
                    if (e != 0) {
                        if (over) put_where_nothing_is(kept, s.target, no_links);
                        return failed(s, e);
                    }
                    (over ? plain : plain_made).push_back(j);
                    // What went out is the file checked: else another
                    // program wrote it just before, and it goes back.
                    // A read of it that fails shows no other program's
                    // work: the rest is left to the journal, which tells
                    // the failure until the read works.
                    int kept_error = 0;
                    if (over && !saving::in_old_state(kept, entries[j].old_id, saving::HashKind::xxh3, &kept_error))
                        return kept_error != 0 ? failed(s, kept_error) : met(s);
                }
                if (e != 0) return failed(s, e);
            }
            for (size_t i = 0; i < removed_.size(); ++i) {
                const Staged& r = removed_[i];
                if (int e = step_fault(r.display_name, WriteStep::rename); e != 0) return failed(r, e);
                int e = EEXIST;
                for (int tries = 0; e == EEXIST && tries < 100; ++tries) {
                    held[i] = join(dir, own_name(base_name(r.target)));
                    e = saving::rename_no_replace(r.target, held[i]);
                }
                if (e != 0) held[i].clear();
                if (e == ENOENT) continue;  // gone already
                if (saving::no_such_rename(e)) {
                    // Checked again just before it goes, as a file replaced
                    // is, and moved out under its keep-name rather than
                    // unlinked: a file another program put there meanwhile
                    // is seen, and goes back.
                    int read_error = 0;
                    if (!saving::in_old_state(r.target, entries[n + i].old_id, saving::HashKind::xxh3, &read_error)) {
                        if (saving::file_identity(r.target) == "-") continue;  // gone already
                        if (read_error != 0) return failed(r, read_error);
                        return met(r);
                    }
                    if (entries[n + i].keep.empty()) {
                        e = ::unlink(r.target.c_str()) == 0 || errno == ENOENT ? 0 : errno;
                    } else {
                        const std::string kept = join(dir, entries[n + i].keep);
                        if (int f = step_fault(r.display_name, WriteStep::move); f != 0) return failed(r, f);
                        ::unlink(kept.c_str());
                        e = ::rename(r.target.c_str(), kept.c_str()) == 0 ? 0 : errno;
                        if (e == ENOENT) continue;  // gone already
                        if (e == 0) {
                            moved_out.push_back(i);
                            if (!saving::in_old_state(kept, entries[n + i].old_id, saving::HashKind::xxh3))
                                return met(r);
                        }
                    }
                }
                if (e != 0) return failed(r, e);
                struct stat out {};
                if (!held[i].empty() && (::lstat(held[i].c_str(), &out) != 0 || !same_file(out, seen[n + i]))) {
                    // Another program's file goes back at once, and is
                    // never removed: where a file took its place meanwhile
                    // it stays under the name it was taken out to.
                    saving::rename_no_replace(held[i], r.target);
                    held[i].clear();
                    return met(r);
                }
            }
            return done();
        }();
        if (!taken_out.empty()) {
            changed_elsewhere_ = true;
            return give_up(taken_out);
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
