// What the files of the safe writer and the save set share, internal to the
// platform floor. Callers use save_set.h.
//   save_temporaries.cpp  the temporaries' names and their sweep, the
//                         test hook, a directory's sync, a file's copy
//   safe_writer.cpp       the safe writer
//   save_identity.cpp     a file's identities and hashes, and how a finish
//                         knows a journal's files by them
//   save_journal.cpp      the journal's format, its lock and its publishing
//   save_set.cpp          the set: keeping the old files and publishing
//   save_finish.cpp       the finish of a journal left behind, and the
//                         put-back of the old set
//   save_put_back.cpp     the mark a put-back leaves until it is told
//   save_folder.cpp       the folder's lock, and the campaign's files as
//                         this program last read or saved them
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/save_set.h"

namespace plat::saving {

// ---- Temporaries (save_temporaries.cpp) ----
// The safe writer's temporaries, and the files a set keeps, are named
// ".NAME.varnok-PID-XXXXXX".
inline constexpr const char* TEMP_MARK = ".varnok-";

// The process number in a temporary's name "<prefix>PID-XXXXXX", or 0 when
// the name is not of this form.
long temporary_pid(const std::string& name, size_t prefix_size);
// Whether the temporary of that process may be removed: its process no
// longer runs.
bool stale_pid(long pid);
// Whether name is a temporary of the safe writer for the file target.
bool is_temporary_of(const std::string& name, const std::string& target);
// The file a temporary's name is for, or "" when the name is no temporary.
std::string temporary_target(const std::string& name);
// Whether name is a temporary whose process no longer runs.
bool stale_temporary(const std::string& name);
// Removes the temporaries "<prefix>PID-XXXXXX" in dir whose process no
// longer runs.
void remove_stale_temporaries(const std::string& dir, const std::string& prefix);
// Removes every temporary of the safe writer in dir whose process no longer
// runs.
void remove_all_stale_temporaries(const std::string& dir);
// Copies the file at from_path, its bytes, mode and modification time, to a
// new temporary of the file name in dir, synced and closed. 0 and *made
// (its path), or an errno with nothing left.
int copy_to_temporary(const std::string& from_path, const std::string& dir, const std::string& name,
                      std::string* made);

// Puts the file at from_path (a temporary of the same folder, whole and
// synced) at to_path only where nothing is, where the file system has no
// links and no non-replacing rename: the name is taken by an empty file
// created exclusively (which replaces nothing), and the file is renamed
// over it once that one is seen still there, empty and untouched, so that
// the name never holds part of the file's bytes. 0; EEXIST when something
// was there, or another program's file took the name before the rename
// (put there by a rename, or written into the empty file in place): it
// stays; or the errno of the failure, with the empty file taken away. A
// save stopped on the way leaves the empty file under to_path. The test
// hook's step WriteStep::write (file: to_path's name) comes after the
// create, before the look.
int rename_where_nothing_is(const std::string& from_path, const std::string& to_path);

// Makes a rename in dir durable: 0, or the errno of the failure.
int sync_directory(const std::string& dir);
bool same_directory(const std::string& a, const std::string& b);
// The two names swapped at once (renameat2 RENAME_EXCHANGE): 0, or the
// errno (EINVAL where the file system cannot).
int exchange(const std::string& a, const std::string& b);
// from renamed to `to` only when nothing is there (renameat2
// RENAME_NOREPLACE): 0, or the errno (EEXIST when something is there).
int rename_no_replace(const std::string& from, const std::string& to);
// Whether an errno of those renames means the file system has no such
// rename (and not that it failed).
bool no_such_rename(int e);
// For tests: while set, the two renames above fail with EINVAL as on a file
// system that has neither.
extern bool renames_unsupported;
std::string base_name(const std::string& path);
std::string dir_name(const std::string& path);
// "Folder NAME", NAME the last part of dir's absolute path.
std::string folder_label(const std::string& dir);

// 0, or the errno a test's hook makes this step fail with.
int step_fault(const std::string& file, WriteStep step);

// ---- Identities (save_identity.cpp) ----
// The hash a journal's identities are made with: FNV-1a in versions 2 and
// 3, XXH3 (64 bits) from version 4 on.
enum class HashKind { fnv, xxh3 };
HashKind hash_of(int version);
std::string hash_hex(HashKind kind, const std::string& bytes);

// "SIZE.SEC.NSEC", "-" when nothing is there, "?" for what is no plain file.
std::string file_identity(const std::string& path);
// A file's content as the journal names it: "SIZE.HASH".
std::string content_identity(uint64_t size, uint64_t hash);
// "SIZE.SEC.NSEC.HASH" (file_identity with the hash of the bytes).
std::string old_identity(const std::string& path);
// old_identity of a file read for the look before a save: the test hook's
// step WriteStep::read comes before its read, and a failure there is a
// read that failed.
std::string looked_identity(const std::string& path);
// An old identity made of a file's stat (its size, time) and the XXH3 hash
// of its bytes; of the bytes in hand, their own size.
std::string identity_of(const struct stat& st, uint64_t hash);
std::string identity_of_bytes(const struct stat& st, const std::string& bytes);
// The bytes part "SIZE.HASH" of an old identity, empty when it has none.
std::string old_content(const std::string& old_id);
// Whether the plain file at path holds exactly the bytes new_id names.
// *error (when given): the errno of an open or read of a file there that
// failed, else 0; *seen (when given): the file as it was read.
bool holds_content(const std::string& path, const std::string& new_id, HashKind kind, int* error = nullptr,
                   struct stat* seen = nullptr);
// Whether the file at path is still in the state old_id records. With
// error given, a file there that cannot be read is not in it, and *error
// is the errno of the failed open or read (else 0); without it, one that
// cannot be opened whose size and time are as noted counts as in it.
// *seen (when given): the file as it was compared.
bool in_old_state(const std::string& path, const std::string& old_id, HashKind kind, int* error = nullptr,
                  struct stat* seen = nullptr);

// Whether a file whose identity is now (old_identity, in hand) is in the
// state old_id records, as in_old_state tells it of a file that cannot be
// read: one whose size and time are as noted counts as in it.
bool in_state(const std::string& now, const std::string& old_id);

// ---- The journal (save_journal.cpp) ----
inline constexpr int JOURNAL_VERSION = 4;
inline constexpr size_t JOURNAL_MAX = 65536;

struct JournalEntry {
    std::string temp;  // empty: the file is removed
    std::string target;
    std::string old_id;  // old_identity of the target when the set staged it
    std::string new_id;  // content_identity of the temporary (empty for a removal)
    std::string keep;    // the old file's keep-name; empty when none
};

struct Journal {
    int version = JOURNAL_VERSION;
    std::vector<JournalEntry> entries;
    bool other_version = false;  // whole, of a version this program cannot finish
};

// The campaign's six files.
inline constexpr size_t CAMPAIGN_FILE_COUNT = 6;
extern const char* const CAMPAIGN_FILES[CAMPAIGN_FILE_COUNT];
// The names of the files the program saves as sets, any case.
bool set_file_name(const std::string& name);
// A name the journal may hold as a file of its directory.
bool plain_name(const std::string& name);
std::string journal_text(const std::vector<JournalEntry>& entries);
// The entries of a journal's bytes; nullopt when it is damaged.
std::optional<Journal> parse_journal(const std::string& text);
// Of a damaged journal of this version: the entries of its whole lines
// from the first on, up to the first line that is no entry (empty when
// its head is not this version's). Entries that a damage changed into
// other valid ones are possible: a caller acts on them only where a wrong
// one can do no harm.
std::vector<JournalEntry> readable_entries(const std::string& text);

// How a finish knows the files of a journal of its version
// (save_identity.cpp).
// *error (when given): the errno of a failed read of the target, else 0.
bool target_is_old(int version, const std::string& target, const JournalEntry& e, int* error = nullptr);
bool target_is_new(int version, const std::string& target, const JournalEntry& e, int* error = nullptr);
bool temporary_is_ready(int version, const std::string& temp, const JournalEntry& e);
// Whether an entry's new bytes are the ones its file had.
bool same_bytes(const JournalEntry& e, int version);

// Takes the journal's lock; false when another running process holds it
// after a short wait.
bool lock_journal(int fd);
// Removes the journal of dir when it is still the one open as fd.
void remove_own_journal(const std::string& dir, int fd);
// Writes the journal of a set's entries in dir and puts it in place; on
// success *lock_fd holds it open and locked, on failure nothing is left. A
// replacement set's journal takes the place of one of a set left torn or
// of a damaged one: *replaced is then the path of a copy of that one,
// which the set puts back when it gives up before its first rename, and
// removes once it is past it ("" when it replaced none).
bool commit_journal(const std::string& dir, const std::vector<JournalEntry>& entries, bool replacement,
                    int* lock_fd, std::string* why, std::string* replaced);

// ---- The put-back's mark (save_put_back.cpp) ----
// A put-back of the old set is told once, also when the process doing it
// is killed after its renames: before its first rename it leaves the mark
// PUT_BACK_MARK, naming the file whose new copy was gone; every finish that
// finds the mark with no journal left to act on tells the put-back, until
// the caller that told the user takes the mark away (put_back_told).
// Writes the mark in dir, whole and synced (an earlier one stays): 0, or
// the errno of the failure, with nothing left.
int mark_put_back(const std::string& dir, const std::string& missing);
// Whether a mark is in dir: then *missing is the file it names ("" when it
// names none of the set's files). The mark stays.
bool read_put_back_mark(const std::string& dir, std::string* missing);
// The mark removed, durably: the put-back was told.
void remove_put_back_mark(const std::string& dir);
// Both: whether a mark was in dir, which is now gone.
bool take_put_back_mark(const std::string& dir, std::string* missing);

// ---- The folder's lock (save_folder.cpp) ----
// Held while it lives, when held() (see FolderHold): counted within the
// process, so that the one who holds it already takes it at once.
class FolderLock {
public:
    explicit FolderLock(const std::string& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return held_; }

private:
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    bool counted_ = false;
    bool held_ = false;
};
// When the set of entries replaces or removes any of the campaign's files:
// the first of them (any case) that is not as this program last read or
// saved it in dir, or "" when none is (or this program read none there).
// Called with the folder held.
std::string changed_since_read(const std::string& dir, const std::vector<JournalEntry>& entries);
// The set of entries is in place in dir: what it wrote or removed of the
// campaign's files is what this program has there now.
// placed[i]: entry i's file as it was put in place (an old identity of the
// bytes the set wrote), "-" for a removal. Nothing is read again.
void note_saved(const std::string& dir, const std::vector<JournalEntry>& entries,
                const std::vector<std::string>& placed);
// The identity this program last noted for the campaign's file at path (a
// read, or a save of its own), when it has one with the hash of its bytes
// and no save of its own is pending there; else "". A save takes it for
// the file's old state, so that it need not read the file to stage it:
// the check under the folder's lock compares the file with it.
std::string noted_identity(const std::string& path);

// ---- What a load read (save_folder.cpp) ----
// While a load watches its reads (FolderHold::watch_reads), the campaign's
// files of the held folder are read whole at their open: open_existing
// serves the reader the bytes in hand, and their identity is noted;
// a file the process then writes or removes there is noted as written.
// True when the file at host_path is watched; *file is then the stream of
// its bytes, or nullptr when the read failed (errno set, and the failure
// noted).
bool watched_open(const std::string& host_path, const char* mode, FILE** file);
void watched_write(const std::string& host_path, const std::string& id);
void watched_remove(const std::string& host_path);
// The set of entries has its journal in place in dir, but not all of its
// files: until this program saves them again, each of the campaign's files
// it names may hold what it read or what the set wrote there.
void note_pending(const std::string& dir, const std::vector<JournalEntry>& entries);

// ---- The finish (save_finish.cpp) ----
// Set by a finish that put a file of a stopped save in place; cleared by
// finish_saved_set before it looks.
extern bool finish_placed;
// With leave_mark (a lone file of none of the set's names), a put-back's
// mark is not told: it stays for the campaign's load or the set's own
// save. A put-back told (FinishFault::restored) leaves its mark too, for
// the caller to take away once the user was told.
bool finish_in(const std::string& dir, bool sweep, std::string* why, std::string* superseded = nullptr,
               FinishFault* fault = nullptr, bool leave_mark = false);

}  // namespace plat::saving
