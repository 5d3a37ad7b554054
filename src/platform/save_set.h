// Writing the user's files safely: the safe writer, which replaces a file
// only once every byte of the new one is written and on the disk, and the
// save set, which replaces several files of one directory together through
// a journal, so that a save stopped at any instant leaves the old files or
// the new ones whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct XXH3_state_s;

namespace plat {

// ---- Safe writer -----------------------------------------------------------------
// Writes a file through a temporary file in the same directory: every write is
// checked, the data flushed to disk and the temporary renamed over the old file.
// On any failure the old file stays as it was, the temporary is removed and
// error() says which file failed and why. Before a user's file is written, a
// save of its directory stopped on the way is finished (finish_saved_set):
// when it cannot be, nothing is written.
//
// How far the data is pushed before the rename: the user's files are synced
// to the disk, so that a crash or a power cut leaves the old file or the new
// one whole. Working files of the private working directory are not the
// user's data and go with the directory at exit: for them the sync (the
// costly part of a small write) is skipped; every write and the close are
// still checked and the rename still replaces the file whole.
enum class WriteSync {
    to_disk,       // fsync before the rename (the default)
    working_file,  // no fsync: only for files in the private working directory
};

class SafeWriter {
public:
    explicit SafeWriter(const std::string& dos_path, WriteSync sync = WriteSync::to_disk);
    ~SafeWriter();
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    bool ok() const { return error_.empty(); }
    bool write(const void* data, size_t n);
    bool write(const std::string& text) { return write(text.data(), text.size()); }

    // Flush, sync, close and rename. True when the file now holds every byte
    // written. Without a commit the old file stays (the destructor discards).
    bool commit();

    // "CAMPAIGN.CG: No space left on device" and the two halves of it.
    std::string error() const;
    const std::string& file() const { return display_name_; }
    const std::string& reason() const { return error_; }
    // The host path written (or to be written).
    const std::string& path() const { return target_; }

private:
    void fail(const std::string& why);
    void discard();

    std::string display_name_;
    std::string target_;
    std::string temp_;
    FILE* fp_ = nullptr;
    WriteSync sync_ = WriteSync::to_disk;
    unsigned long long written_ = 0;    // bytes written, and their hash
    XXH3_state_s* hash_ = nullptr;      // (XXH3), which the set's journal names the file by
    bool committed_ = false;
    std::string error_;
};

// ---- Files saved as a set -------------------------------------------------------------
// Files that are read together (a campaign's files) are replaced together.
// While a SaveSet is open, a commit of the user's files writes, checks, syncs
// and closes the temporary but does not rename it: the set holds it. The
// files of a set lie in one directory. A set destroyed unpublished (a later
// file failed) removes its temporaries: every file stays as it was. Working
// files never join a set. Only the files the program saves together may be
// in a set: the campaign's six files and the backups' (".CBK", ".MBK",
// ".SBK", ".PBK", ".VBK"); a set with any other is refused at publish, nothing
// changed.
//
// publish() puts the set in place so that a process killed at any instant
// (or a power cut, or a rename that fails) leaves the old files or the new
// ones whole once the directory's next reader or writer has looked:
//   1. every temporary is already written, checked and synced (the commits);
//   2. every file the set replaces or removes is kept under a name of its
//      own (".NAME.varnok-PID-XXXXXX", the form of the temporaries, which
//      the sweep of stale temporaries also knows): a second link to it,
//      which copies nothing; where the folder's file system has no links,
//      a copy of its bytes and time written and synced in its place;
//   3. from here to the end the set holds the folder's lock (FolderHold);
//      the journal SAVE_JOURNAL, naming each temporary with the file it
//      replaces and that file's keep-name, and each file the set removes
//      with its keep-name, is written to a temporary of its own, synced,
//      linked into place (where the file system has no links, renamed by
//      a rename that never replaces, or under the folder's lock; never
//      over another save's journal, which is finished or waited for
//      first) and the directory synced: from here on
//      the new set holds; a failure of any of these takes the journal and
//      the keep-names away again and leaves every file as it was;
//   4. every file is checked again under the journal's lock: when one is no
//      longer as it was when its replacement was staged (another program
//      wrote it), the save gives up, takes its journal away and leaves
//      every file as it is; so it does when any file of the campaign is no
//      longer as this program read or last saved it (FolderHold::note_read),
//      which the set would put older work over, or leave beside its own;
//   5. the temporaries are renamed over their files in the order committed,
//      the removed files removed, the directory synced; where the file
//      system has no exchanging rename, each file is checked again just
//      before it goes, moved out under its keep-name, and its temporary
//      put where nothing is (without links, renamed over an empty file
//      created there only where nothing was, once that is seen untouched:
//      the name never holds part of the file); a file another program
//      wrote meanwhile makes the save put back what it replaced and give
//      up as in step 4;
//   6. the keep-names go, then the journal, when it is still this save's,
//      and the directory is synced.
// A journal left behind is completed by finish_saved_set, or, when that
// cannot go forward, the old set is put back from the keep-names;
// temporaries with no journal are discarded.
inline constexpr const char* SAVE_JOURNAL = ".varnok-save-journal";
// The mark a put-back of the old set leaves in the folder from before its
// first rename until it is told (finish_saved_set).
inline constexpr const char* PUT_BACK_MARK = ".varnok-save-put-back";

// The reasons a finish gives when another process holds the journal, when
// a file of the set still in its old state has lost its new copy, and when
// the journal is of a version this program cannot finish.
// Every program that takes the folder's lock is a copy of this one (the
// simulator takes none): it holds the folder while it reads or saves the
// campaign's files.
inline constexpr const char* SAVING_ELSEWHERE = "another copy of the program is using this folder";
// How a save that met another program's change tells it (after the file's name).
inline constexpr const char* CHANGED_ELSEWHERE = "changed by another program";
// The torn set's reason ends in the name of the file whose kept copy is
// gone: "NEW: TORN_SET KEPT".
inline constexpr const char* TORN_SET = "its new copy is gone, and so is the copy kept of the old";
inline constexpr const char* OTHER_JOURNAL =
    "the last save here was made by another version of the program, which must finish it";
// The reason a finish gives when it put the old set back.
inline constexpr const char* RESTORED_SET =
    "its new copy is gone, so the last save was not finished: the files are as they were before it";
// How a finish names the journal when it cannot be opened or read (after
// the folder's name; then the journal's own name and why).
inline constexpr const char* UNREADABLE_JOURNAL = "the record of the last save cannot be read";
// The reason a finish gives when the journal cannot be read beside files a
// stopped save left (after the folder's name).
inline constexpr const char* DAMAGED_JOURNAL =
    "the journal of the last save is damaged, so the files may be of two saves";

// What a set does: a save of files the program holds, or a replacement of
// the campaign's files by ones made anew from elsewhere (a restore, a new
// campaign). A replacement is not stopped by a set left torn or a damaged
// journal (FinishFault::torn, FinishFault::damaged): it puts its own
// journal in their place, and once it is whole the folder holds one set.
enum class SetKind { save, replacement };

// Whether a file of that name (any case, no folder) is one the program
// saves in sets: the campaign's six files and the backups' files. A file of
// any other name (the simulator's mission file, the preferences) is never
// named by a set's journal, and is written past a stopped set it cannot
// touch.
bool saved_in_sets(const std::string& name);

// The file at dos_path (any case) as it is now: its size, time and a hash
// of its bytes; "-" when nothing is there, "?" when it is no plain file.
// Two looks that differ saw it change between them, also within a coarse
// time step of the disk.
std::string file_state(const std::string& dos_path);

class SaveSet {
public:
    explicit SaveSet(SetKind kind = SetKind::save);
    ~SaveSet();
    SaveSet(const SaveSet&) = delete;
    SaveSet& operator=(const SaveSet&) = delete;

    // Puts every file of the set in place, then runs the work that waited
    // for them (when_published). False, with error() set, when a step
    // failed: before the journal was in place every file stays as it was;
    // after it, completes_later() is true and the rest of the set is put in
    // place by the directory's next finish_saved_set.
    bool publish();
    std::string error() const { return error_; }
    bool completes_later() const { return completes_later_; }
    // The file publish() could not keep because it cannot be read (the user
    // has no right to read it), or "": the set keeps a copy of each file it
    // replaces until the new set is whole, where links are refused or not
    // allowed for it.
    const std::string& unreadable() const { return unreadable_; }

    // The set that commits go to now, or nullptr.
    static SaveSet* current();
    bool replaces_files() const { return kind_ == SetKind::replacement; }
    // Whether publish() gave up because another program wrote a file of
    // the set, or of the campaign, that this save would have replaced or
    // left beside its own (step 4): nothing was changed, and a save made
    // again meets that program's work as it is now.
    bool changed_elsewhere() const { return changed_elsewhere_; }

private:
    friend class SafeWriter;
    friend void when_published(std::function<void()> work);
    friend void remove_when_published(const std::string& dos_path);
    struct Staged {
        std::string temp;          // empty for a file the set removes
        std::string target;
        std::string display_name;
        std::string old_id;         // the target as it was when staged
        std::string new_id;         // the temporary's size and hash
        std::string placed_id;      // the temporary as an old identity
                                    // (its size, time and hash); "-" for
                                    // a file the set removes
    };
    std::vector<Staged> staged_;
    std::vector<Staged> removed_;
    std::vector<std::function<void()>> after_;
    SaveSet* outer_ = nullptr;
    SetKind kind_ = SetKind::save;
    std::string dir_;             // of the first file; valid when has_dir_
    bool has_dir_ = false;
    bool published_ = false;
    bool completes_later_ = false;
    std::string error_;
    std::string unreadable_;
    bool changed_elsewhere_ = false;
};

// Work that may be done only once a file just committed is in place (a
// change to the plan that the file already shows): at once when no set is
// open, else when the open set is published; never when it is not.
void when_published(std::function<void()> work);

// A file (any case) that the new set no longer has: removed together with
// the set's renames (named in its journal), never when the set is not
// published; at once when no set is open.
void remove_when_published(const std::string& dos_path);

// ---- The folder's lock --------------------------------------------------------------
// Whatever puts files of a set in place (a set's publish, the finish of a
// stopped one) holds the lock of their folder, and so does a load of the
// campaign from its look for a stopped save until it has read the last of
// the files, and a backup while it reads the files it copies: no set is
// put in place while they read, so that each reads one save's set whole.
// No box that waits for the user is shown while it is held. A program that finds the lock held by
// another waits for it, a few seconds at most; then its load or save is
// told SAVING_ELSEWHERE. Within one process the lock of a folder is taken
// once and counted, so that a load that makes a new campaign, or a set
// that finishes a stopped one, never waits for itself. Where the folder
// takes no locks (some network shares) nothing guards it, and nothing is
// waited for.
namespace saving {
class FolderLock;
}
class FolderHold {
public:
    FolderHold();
    ~FolderHold();
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

    // Holds the folder dos_dir ("" the current one) until release(); false
    // when another program held it past the wait.
    bool take(const std::string& dos_dir);
    void release();
    bool held() const;
    // From here on, each of the campaign's files of the folder held that
    // this process opens to read (open_existing) is read whole at its open,
    // and the reader gets those bytes: what the load read is what it has
    // in hand. Files it writes or removes there are noted too. Ends with
    // release() or note_read().
    void watch_reads();
    // Whether a file of the campaign changed since watch_reads: one read
    // is no longer the bytes read (or was read twice with other bytes),
    // one written or removed no longer as this process left it, one not
    // read no longer as it was when the watch began. A file that cannot be
    // read now is no change: read_failure() names it.
    bool changed_while_read();
    // "FILE: why" of the first read since watch_reads that failed, or "".
    std::string read_failure() const;
    // What this program read of the campaign's files of the folder held is
    // noted: with a watch, the bytes it read (or wrote, or the removal),
    // and a file it did not read as it was when the watch began; without
    // one, the files as they are now. The next set that replaces any of
    // them compares them with this, and gives up when another program
    // changed one since (SaveSet::changed_elsewhere). A save asks first
    // (changed_before_save).
    void note_read();

private:
    std::string dir_;
    std::unique_ptr<saving::FolderLock> lock_;
};

// Before a save of the campaign changes anything: the first of the
// campaign's files in dos_dir ("" the current folder) that another program
// changed since this program read or last saved them there, its name as
// spelled there; "" when none did, or when this program read no campaign
// there. Looked at with the folder held, so that no set is half in place,
// and let go before it returns. When another program held it past the
// wait, nothing was looked at and *busy says so ("FOLDER: "
// SAVING_ELSEWHERE); else *busy is empty.
std::string changed_before_save(const std::string& dos_dir, std::string* busy);
// The user chose to save over that work: the files as the last
// changed_before_save of dos_dir found them are taken as read, so that the
// save goes on, and gives up only when they change again before it is in
// place.
void take_changes_as_read(const std::string& dos_dir);

// A save of the directory stopped on the way is finished: a journal there
// is completed (every file still as the save found it replaced from its
// temporary, every file it removes removed) and then removed; a journal that
// is damaged was never committed and is discarded with no file touched
// outside the temporaries, unless files a stopped save left lie beside it
// (see below). Then the temporaries of processes that no longer
// run, which no journal names, are removed. False, with *error (when
// given) saying which file and why, when the journal could not be
// completed: it stays for the next try, and the files may be of two sets.
// *fault (when given) tells the kind of failure. Every file of the user's
// written in the directory runs this first; only a file of no set (one
// whose name is none of the program's sets') is written past a torn set,
// a damaged journal or a journal that gives way to a file another program
// changed, none of which it can touch.
//
// The journal acts on a file only while it is still the one the save
// replaces (or already the new one). When another program changed one of
// its files since and some of the set is not in place yet, finishing would
// mix the two or undo the other program's work: nothing is touched. With
// superseded null the journal then stays and the call fails ("FILE: changed
// by another program since the last save"); with it given, the journal and
// its temporaries are discarded, *superseded names the changed file and the
// call succeeds (the files stay as the other program left them).
//
// A file of the journal still in its old state whose temporary is gone (or
// no longer holds the bytes the save wrote) cannot be put in place. When
// nothing of the set has begun (no file holds new bytes that differ from
// its old ones, no removal is done), the old set is whole and the journal
// goes without a word. Otherwise the old set is put back from the files the
// save kept: the call fails with FinishFault::restored, *error beginning
// with that file's name (RESTORED_SET), and the folder holds the old set
// whole, with no journal: a load tells it and reads the files. The
// put-back's mark (PUT_BACK_MARK) stays, and every finish tells it again,
// until the caller has told the user and calls put_back_told. A put-back
// stopped on the way is told by the next finish all the same: killed after
// its renames, by its mark, which names the file whose new copy was gone
// (never one the put-back brought back); stopped by a failure, the call
// fails with FinishFault::restoring and *error naming the file and why, the
// journal stays, and the next finish goes on putting the old set back.
// Only when a file to put back has lost its kept copy too (or the journal
// is of an earlier version, which kept none) is the set torn: the call
// fails with FinishFault::torn, *error beginning with the new copy's file
// and ending with the file whose kept copy is gone (TORN_SET), and the
// journal stays with every file the save left, so that each later finish
// knows it again (and a load tells it again) until a replacement set
// (SetKind::replacement) takes its place.
//
// A journal that cannot be read (cut short, failing its check) beside
// kept files or temporaries of the set's files whose process no longer
// runs may be of a save stopped half way: the call fails with
// FinishFault::damaged, *error naming the folder (DAMAGED_JOURNAL), and
// the journal and those files stay, as for a torn set. A damaged journal
// with none of them beside it goes, as before.
//
// A journal, a temporary or a kept file with a second name (the folder
// snapshot with hard links) is still the save's: the finish goes by the
// bytes and names the journal gives, and a file with other names is put in
// place as a copy of its own, so that no file of the set shares its bytes
// with a name elsewhere.
//
// A whole journal of a version this program cannot finish stays, and the
// call fails (FinishFault::failed) with *error naming the folder and
// OTHER_JOURNAL.
enum class FinishFault {
    none,
    failed,   // a rename, removal or sync failed: the journal stays
    busy,     // another running process holds the journal
    changed,  // a file changed by another program (superseded null)
    torn,     // a file's new copy is gone and some of the set is in place,
              // which cannot be put back
    restored, // a file's new copy was gone: the old set was put back whole
    restoring, // a file's new copy is gone, and putting the old set back
               // failed: the journal stays, and the next finish goes on
               // putting it back
    damaged,  // a damaged journal beside files a stopped save left
};
// With hold given, the folder is held (FolderHold) from before the look on
// until the caller releases it; when another program holds it past the
// wait, the call fails with FinishFault::busy and SAVING_ELSEWHERE.
bool finish_saved_set(const std::string& dos_dir, std::string* error = nullptr,
                      std::string* superseded = nullptr, FinishFault* fault = nullptr,
                      FolderHold* hold = nullptr);

// Whether the last finish_saved_set of this process put files of a stopped
// save in place: the folder then holds that save's files, no longer the
// ones it held before.
bool last_finish_placed_files();

// The put-back that finish_saved_set told (FinishFault::restored) was told
// to the user: its mark in dos_dir ("" the current folder) goes.
void put_back_told(const std::string& dos_dir);

// Tests only: a hook called at each step of the safe writer with the file's
// name as the caller gave it; a non-zero result is taken as that errno and
// fails the step (a full disk, an I/O error). Tests of killed saves end the
// process from it.
enum class WriteStep {
    open,    // the temporary was made
    write,   // before a write; and, without links, after the empty file
             // that takes a file's name where nothing is was made, before
             // the look at it and the rename over it (file: its name in the
             // folder)
    commit,  // before the flush, sync and close
    rename,  // before the temporary is renamed over the file, or a file a
             // set removes is taken out (the save journal's own put in
             // place included, and each rename that completes one or puts
             // a kept file back)
    sync,    // before the directory is synced that makes the save journal
             // hold (file SAVE_JOURNAL), or a put-back's renames (file
             // PUT_BACK_MARK)
    keep,    // before a file a set replaces or removes is linked to its
             // keep-name (EPERM here: a file system without links, so the
             // file is copied instead)
    link,    // before the save journal is linked into place: a result here
             // is the link's own failure (EPERM: a file system without
             // links, so the journal is renamed into place instead)
    no_replace,  // before that rename, which never replaces a journal: a
                 // result here is its own failure (EINVAL: a file system
                 // without such a rename, so the folder's lock guards a
                 // plain one)
    lock,    // before each try of the folder's lock (file: the folder's
             // label), or of a journal's that a finish found (file
             // SAVE_JOURNAL): a result here is the try's own failure
             // (EWOULDBLOCK: another program holds it; ENOLCK: the folder
             // takes no locks)
    read,    // before a file of the campaign or of a set is opened to read
             // its bytes, by a finish, a save's checks or a load (file: its
             // name in the folder): a result here is the read's own failure
    move,    // on a file system without exchanging renames: after a file
             // the set replaces or removes was checked, before it is moved
             // out under its keep-name; and again before the temporary
             // comes in where nothing is (file: its name, both times)
    wait,    // the folder's lock is held by another program (or its try
             // was interrupted, EINTR): before the wait for it, at each
             // try; a result here ends the wait as if it had lasted too
             // long
};
void set_write_step_hook(std::function<int(const std::string& file, WriteStep step)> hook);

// The whole file in one go. On failure *error (when given) holds the message.
bool write_file_safely(const std::string& dos_path, const void* data, size_t n,
                       std::string* error = nullptr, WriteSync sync = WriteSync::to_disk);

}  // namespace plat
