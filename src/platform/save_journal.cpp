// The save journal: its format (written, and read back as outside input),
// the names it may act on, its lock, and its publishing in the folder,
// whole and never over another save's journal.
#include "platform/save_set_internal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_paths.h"

namespace plat {

using paths::join;

namespace saving {

// ---- The save journal ----
// A text file, read back as outside input:
//   VARNOK SAVE JOURNAL 4
//   R/<temporary>/<file>/<old>/<new>/<keep>  a temporary to rename over its file
//   D/<file>/<old>/<keep>                    a file to remove
//   END/<entries>/<check>    the number of entries and the XXH3 hash (16
//                            hex digits) of every byte before this line
// Names are plain names in the journal's own directory, and only those of
// the files the program saves as sets (set_file_name). <old> tells the file
// the entry replaces or removes as it was when the save staged it: its size,
// modification time to the nanosecond and the XXH3 hash of its bytes
// ("SIZE.SEC.NSEC.HASH"; "SIZE.SEC.NSEC" when it could not be read, "-"
// when there was none). <new> tells the staged file by its size and the
// hash of the bytes written into it ("SIZE.HASH"). <keep> is the name under
// which the save kept the old file until the new set was whole (the form of
// a temporary of <file>), "-" when there was none. Both identities survive
// a copy of the folder (cp -a, another disk, a device renumbered at a
// reboot), unlike a device and inode number, and the hashes survive a copy
// that loses the times. The finish acts on a file only while it is already
// the new one or still holds what the save saw, so that it never undoes
// what another program wrote there since. A journal that is cut short,
// fails its check, is larger than JOURNAL_MAX or names anything else is
// damaged.
//
// Journals of earlier releases are finished too, by what they hold:
// version 3 has no <keep> and hashes with FNV-1a (its check as well);
// version 2 knows files by device, inode, size and modification time
// ("DEV.INO.SIZE.SEC.NSEC"), the new file by its temporary's (a rename
// keeps it), and is checked with FNV-1a. Of these only the size and time
// are compared, which a copy keeps. A journal of another version is left in
// place and told.
namespace {

constexpr const char* JOURNAL_HEAD = "VARNOK SAVE JOURNAL 4";
constexpr const char* JOURNAL_HEAD_V3 = "VARNOK SAVE JOURNAL 3";
constexpr const char* JOURNAL_HEAD_V2 = "VARNOK SAVE JOURNAL 2";
constexpr const char* JOURNAL_HEAD_ANY = "VARNOK SAVE JOURNAL ";
constexpr size_t JOURNAL_ENTRIES_MAX = 1024;
constexpr size_t NAME_MAX_BYTES = 255;

bool digits(const std::string& s, size_t from, size_t to)
{
    return to > from && to - from <= 20 &&
           std::all_of(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool hex_digits(const std::string& s, size_t from)
{
    return s.size() - from == 16 && std::all_of(s.begin() + static_cast<long>(from), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool old_identity_text(const std::string& id)
{
    if (id == "-") return true;
    const size_t a = id.find('.'), b = a == std::string::npos ? a : id.find('.', a + 1);
    if (b == std::string::npos || !digits(id, 0, a) || !digits(id, a + 1, b)) return false;
    const size_t c = id.find('.', b + 1);
    if (c == std::string::npos) return digits(id, b + 1, id.size());
    return digits(id, b + 1, c) && hex_digits(id, c + 1);
}

// An identity of a journal of version 2: five numbers, or "-".
bool inode_identity_text(const std::string& id)
{
    if (id == "-") return true;
    return !id.empty() && id.size() <= 100 && std::count(id.begin(), id.end(), '.') == 4 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
           id.front() != '.' && id.back() != '.' && id.find("..") == std::string::npos;
}

bool new_identity_text(const std::string& id)
{
    const size_t dot = id.find('.');
    return dot != std::string::npos && digits(id, 0, dot) && hex_digits(id, dot + 1);
}

// What stands under the journal's name when it is no plain file.
std::string kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a link";
    return "something that is no file";
}


// Whether a link failed because the folder's file system has none (FAT,
// some network shares) or no more for the file, as the keep step too takes
// it.
bool no_links(int e)
{
    return e == EPERM || e == EOPNOTSUPP || e == EMLINK || e == ENOSYS || e == EXDEV;
}

// Puts the journal's finished temporary (in dir) under the journal's name,
// where it appears whole at once, never over a journal there: 0, EEXIST
// when one is there, or another errno. A second link to the temporary does
// it. Where the file system has no links, a rename that never replaces
// does (*renamed: the temporary's name is gone); where it has no such
// rename either (a FUSE file system may not), a plain rename, once no
// journal is found there: the set holds the folder's lock, which every
// save takes before it puts its journal in place.
int place_journal(const char* temp, const std::string& path, bool* renamed)
{
    int e = step_fault(SAVE_JOURNAL, WriteStep::link);
    if (e == 0) e = ::link(temp, path.c_str()) == 0 ? 0 : errno;
    if (!no_links(e)) return e;
    e = step_fault(SAVE_JOURNAL, WriteStep::no_replace);
    if (e == 0) e = ::renameat2(AT_FDCWD, temp, AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (e == 0) *renamed = true;
    if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP) return e;
    struct stat there;
    if (::lstat(path.c_str(), &there) == 0)
        e = EEXIST;
    else if (errno != ENOENT)
        e = errno;
    else
        e = ::rename(temp, path.c_str()) == 0 ? 0 : errno;
    if (e == 0) *renamed = true;
    return e;
}

}  // namespace

// The campaign's six files, and the backups' files (".CBK", ".MBK",
// ".SBK", ".PBK", ".VBK"), which a backup writes and a restore reads. A restore or a new
// campaign expands into the campaign's files. The journal obeys no other
// name.
const char* const CAMPAIGN_FILES[CAMPAIGN_FILE_COUNT] = {"MISSION.CFG", "CAMPAIGN.CG",  "CAMPAIGN.SIT",
                                                        "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"};

bool set_file_name(const std::string& name)
{
    for (const char* file : CAMPAIGN_FILES)
        if (::strcasecmp(name.c_str(), file) == 0) return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::string ending = name.substr(dot + 1);
    return ::strcasecmp(ending.c_str(), "CBK") == 0 || ::strcasecmp(ending.c_str(), "MBK") == 0 ||
           ::strcasecmp(ending.c_str(), "SBK") == 0 || ::strcasecmp(ending.c_str(), "PBK") == 0 ||
           ::strcasecmp(ending.c_str(), "VBK") == 0;
}

}  // namespace saving

bool saved_in_sets(const std::string& name)
{
    return saving::set_file_name(name);
}

namespace saving {

// A name of the program's sets (never the journal's, nor a temporary's),
// with no path.
bool plain_name(const std::string& name)
{
    return name.size() <= NAME_MAX_BYTES && name.find_first_of(std::string("/\n\0", 3)) == std::string::npos &&
           set_file_name(name);
}

std::string journal_text(const std::vector<JournalEntry>& entries)
{
    std::string text = std::string(JOURNAL_HEAD) + "\n";
    for (const JournalEntry& e : entries) {
        const std::string keep = e.keep.empty() ? "-" : e.keep;
        text += e.temp.empty() ? "D/" + e.target + "/" + e.old_id + "/" + keep + "\n"
                               : "R/" + e.temp + "/" + e.target + "/" + e.old_id + "/" + e.new_id + "/" + keep + "\n";
    }
    return text + "END/" + std::to_string(entries.size()) + "/" + hash_hex(HashKind::xxh3, text) + "\n";
}

// One that passes its check under a head of another version is of a
// version this program cannot finish (other_version).
std::optional<Journal> parse_journal(const std::string& text)
{
    if (text.size() > JOURNAL_MAX || text.empty() || text.back() != '\n') return std::nullopt;
    const size_t end_line = text.rfind("\nEND/", text.size() - 1);
    if (end_line == std::string::npos) return std::nullopt;
    const std::string body = text.substr(0, end_line + 1);
    const std::string tail = text.substr(end_line + 5, text.size() - end_line - 6);  // "<n>/<check>"
    const size_t slash = tail.find('/');
    if (slash == std::string::npos || slash == 0 || slash > 4) return std::nullopt;
    if (!std::all_of(tail.begin(), tail.begin() + static_cast<long>(slash), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string check = tail.substr(slash + 1);
    const size_t count = std::stoul(tail.substr(0, slash));
    Journal journal;
    std::vector<JournalEntry>& entries = journal.entries;
    size_t pos = 0;
    bool head = true;
    while (pos < body.size()) {
        const size_t nl = body.find('\n', pos);
        const std::string line = body.substr(pos, nl - pos);
        pos = nl + 1;
        if (head) {
            if (line == JOURNAL_HEAD) {
                journal.version = JOURNAL_VERSION;
            } else if (line == JOURNAL_HEAD_V3) {
                journal.version = 3;
            } else if (line == JOURNAL_HEAD_V2) {
                journal.version = 2;
            } else {
                // Another version's check is of a hash this program knows
                // or of none: whole when it is either.
                const size_t prefix = std::strlen(JOURNAL_HEAD_ANY);
                if (line.compare(0, prefix, JOURNAL_HEAD_ANY) != 0 || !digits(line, prefix, line.size()) ||
                    (check != hash_hex(HashKind::fnv, body) && check != hash_hex(HashKind::xxh3, body)))
                    return std::nullopt;
                journal.version = 0;
                journal.other_version = true;
                return journal;
            }
            if (check != hash_hex(hash_of(journal.version), body)) return std::nullopt;
            head = false;
            continue;
        }
        if (entries.size() >= JOURNAL_ENTRIES_MAX) return std::nullopt;
        // Every line is an entry, "R/" or "D/" first: any other line (an
        // empty one, one of a single byte) is damage.
        const bool removal = line.compare(0, 2, "D/") == 0;
        if (!removal && line.compare(0, 2, "R/") != 0) return std::nullopt;
        JournalEntry e;
        std::vector<std::string> fields;
        for (size_t from = 2;;) {
            const size_t sep = line.find('/', from);
            fields.push_back(line.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
            if (sep == std::string::npos) break;
            from = sep + 1;
        }
        const bool v2 = journal.version == 2;
        const size_t keep_field = journal.version >= 4 ? 1 : 0;
        auto old_text = [&](const std::string& id) { return v2 ? inode_identity_text(id) : old_identity_text(id); };
        if (removal && fields.size() == 2 + keep_field) {
            e.target = fields[0];
            e.old_id = fields[1];
        } else if (!removal && fields.size() == 4 + keep_field) {
            e.temp = fields[0];
            e.target = fields[1];
            e.old_id = fields[2];
            e.new_id = fields[3];
            const bool new_text = v2 ? inode_identity_text(e.new_id) && e.new_id != "-" : new_identity_text(e.new_id);
            if (!is_temporary_of(e.temp, e.target) || !new_text) return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!plain_name(e.target) || !old_text(e.old_id)) return std::nullopt;
        if (keep_field != 0) {
            // A keep-name is a temporary's of the same file, there only
            // when the file was.
            const std::string& keep = fields.back();
            if (keep == "-") {
                if (e.old_id != "-" && e.old_id != "?") return std::nullopt;
            } else if (!is_temporary_of(keep, e.target) || keep == e.temp || e.old_id == "-") {
                return std::nullopt;
            } else {
                e.keep = keep;
            }
        }
        entries.push_back(std::move(e));
    }
    if (head || entries.size() != count) return std::nullopt;
    return journal;
}

std::vector<JournalEntry> readable_entries(const std::string& text)
{
    std::vector<JournalEntry> entries;
    const std::string head = std::string(JOURNAL_HEAD) + "\n";
    if (text.size() > JOURNAL_MAX || text.compare(0, head.size(), head) != 0) return entries;
    // Each whole line after the head is read as the one entry of a journal
    // of its own, checked as every journal is.
    for (size_t pos = head.size(); entries.size() < JOURNAL_ENTRIES_MAX;) {
        const size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) break;
        const std::string body = head + text.substr(pos, nl + 1 - pos);
        const std::optional<Journal> one = parse_journal(body + "END/1/" + hash_hex(HashKind::xxh3, body) + "\n");
        if (!one || one->entries.size() != 1) break;
        entries.push_back(one->entries.front());
        pos = nl + 1;
    }
    return entries;
}

// Its writer holds it while it publishes.
bool lock_journal(int fd)
{
    for (int tries = 0; tries < 50; ++tries) {
        int e = step_fault(SAVE_JOURNAL, WriteStep::lock);
        if (e == 0) e = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (e == 0) return true;
        if (e != EWOULDBLOCK && e != EINTR) return true;  // no locks here: nothing to wait for
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Another save's journal under the name stays.
void remove_own_journal(const std::string& dir, int fd)
{
    const std::string path = join(dir, SAVE_JOURNAL);
    struct stat mine, there;
    if (::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
        mine.st_ino == there.st_ino)
        ::unlink(path.c_str());
}

// Its own temporary written, synced and put under the journal's name
// (place_journal: never over another save's journal), then the directory
// synced. On success
// *lock_fd holds the journal open and locked until the set has removed it.
bool commit_journal(const std::string& dir, const std::vector<JournalEntry>& entries, bool replacement,
                    int* lock_fd, std::string* why, std::string* replaced)
{
    replaced->clear();
    const std::string text = journal_text(entries);
    const std::string path = join(dir, SAVE_JOURNAL);
    std::string tmpl = join(dir, std::string(".") + SAVE_JOURNAL + TEMP_MARK + std::to_string(::getpid()) + "-XXXXXX");
    std::vector<char> temp(tmpl.begin(), tmpl.end());
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        *why = folder_label(dir) + ": " + std::strerror(e);
        return false;
    }
    bool linked = false;
    auto failed = [&](int e) {
        *why = folder_label(dir) + ": " + std::strerror(e);
        if (linked) remove_own_journal(dir, fd);
        ::close(fd);
        ::unlink(temp.data());
        return false;
    };
    // The mode a plain file gets here (mkostemp makes it 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (int e = step_fault(SAVE_JOURNAL, WriteStep::open); e != 0) return failed(e);
    // Held until the journal is removed: a finish by another process
    // leaves a journal alone while its writer still works through it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (int e = step_fault(SAVE_JOURNAL, WriteStep::write); e != 0) return failed(e);
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed(n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    if (int e = step_fault(SAVE_JOURNAL, WriteStep::commit); e != 0) return failed(e);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return failed(errno);
    // Put in place whole and never over another save's journal, at work or
    // stopped: that one is finished (or waited for) first.
    bool renamed = false, replaced_one = false;
    for (int tries = 0; !linked; ++tries) {
        if (int e = step_fault(SAVE_JOURNAL, WriteStep::rename); e != 0) return failed(e);
        const int e = place_journal(temp.data(), path, &renamed);
        if (e == 0) {
            linked = true;
            break;
        }
        if (e != EEXIST) return failed(e);
        // Something the program never writes there (a folder, a pipe, a
        // link) is told as what it is: no finish will take it away.
        if (struct stat there; ::lstat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
            failed(EEXIST);
            *why = folder_label(dir) + ": " + kind_of(there.st_mode) + " named " + SAVE_JOURNAL +
                   " is where the save keeps its journal";
            return false;
        }
        std::string other;
        FinishFault fault = FinishFault::none;
        if (tries < 2 && finish_in(dir, false, &other, nullptr, &fault)) continue;
        if (replacement && (fault == FinishFault::torn || fault == FinishFault::damaged)) {
            // A set left torn, or a damaged journal, stays until a
            // replacement takes its place: this journal replaces it at
            // once, so that the folder has always the one or the other.
            // A copy of it is kept until the replacement's first rename:
            // a replacement that gives up before puts it back.
            if (const int e = copy_to_temporary(path, dir, SAVE_JOURNAL, replaced); e != 0) return failed(e);
            int e = step_fault(SAVE_JOURNAL, WriteStep::rename);
            if (e == 0) e = ::rename(temp.data(), path.c_str()) == 0 ? 0 : errno;
            if (e != 0) {
                ::unlink(replaced->c_str());
                replaced->clear();
                return failed(e);
            }
            linked = renamed = replaced_one = true;
            break;
        }
        failed(EEXIST);
        *why = other.empty() ? folder_label(dir) + ": " + SAVING_ELSEWHERE : other;
        return false;
    }
    if (!renamed) ::unlink(temp.data());
    int e = step_fault(SAVE_JOURNAL, WriteStep::sync);
    if (e == 0) e = sync_directory(dir);
    // A journal that replaced another is not taken away again: after a
    // crash the folder has the one or the other, and without either the
    // stopped set would go unknown.
    if (e != 0 && !replaced_one) return failed(e);
    *lock_fd = fd;
    return true;
}

}  // namespace saving
}  // namespace plat
