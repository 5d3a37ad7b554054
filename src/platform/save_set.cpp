#include "platform/save_set.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos_paths.h"

namespace plat {

using paths::is_directory;
using paths::is_regular;
using paths::join;
using paths::list_dir;
using paths::path_exists;
using paths::split_path;

namespace {

// The process number in a temporary's name "<prefix>PID-XXXXXX" (the
// suffix as mkstemp makes it: six letters or digits), or 0 when the name is
// not of this form.
long temporary_pid(const std::string& name, size_t prefix_size)
{
    const char* digits = name.c_str() + prefix_size;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || errno != 0 || pid <= 0 || *digits < '0' || *digits > '9') return 0;
    return pid;
}

// Whether the temporary of that process may be removed: its process no
// longer runs. Those of a running process (another instance saving the same
// file) are left alone.
bool stale_pid(long pid)
{
    if (pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporaries "<prefix>PID-XXXXXX" in dir whose process no
// longer runs. Names that are not of this form are left alone.
void remove_stale_temporaries(const std::string& dir, const std::string& prefix)
{
    for (const std::string& entry : list_dir(dir)) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = temporary_pid(entry, prefix.size());
        if (pid != 0 && stale_pid(pid)) ::unlink(join(dir, entry).c_str());
    }
}

constexpr const char* TEMP_MARK = ".varnok-";

bool alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether name is a temporary of the safe writer for the file target:
// ".TARGET.varnok-PID-XXXXXX".
bool is_temporary_of(const std::string& name, const std::string& target)
{
    const std::string prefix = "." + target + TEMP_MARK;
    if (name.size() < prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0) return false;
    if (temporary_pid(name, prefix.size()) == 0) return false;
    const size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || name.size() - dash - 1 != 6) return false;
    return std::all_of(name.begin() + static_cast<long>(dash) + 1, name.end(), alnum);
}

// The file a temporary's name is for, or "" when the name is no temporary.
std::string temporary_target(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.') return {};
    const size_t mark = name.rfind(TEMP_MARK);
    if (mark == std::string::npos || mark < 2) return {};
    std::string target = name.substr(1, mark - 1);
    return is_temporary_of(name, target) ? target : std::string();
}

// Removes every temporary of the safe writer in dir whose process no longer
// runs: after a journal was completed or discarded none of them is wanted.
void remove_all_stale_temporaries(const std::string& dir)
{
    for (const std::string& entry : list_dir(dir)) {
        const std::string target = temporary_target(entry);
        if (target.empty()) continue;
        if (stale_pid(temporary_pid(entry, target.size() + 1 + std::strlen(TEMP_MARK))))
            ::unlink(join(dir, entry).c_str());
    }
}

// Makes a rename in dir durable. 0, or the errno of the failure; a file
// system that cannot sync a directory (EINVAL, EROFS) is no failure, as for
// files.
int sync_directory(const std::string& dir)
{
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return e == EINVAL || e == EROFS ? 0 : e;
}

bool same_directory(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    struct stat sa, sb;
    return ::stat(a.empty() ? "." : a.c_str(), &sa) == 0 && ::stat(b.empty() ? "." : b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// ---- The save journal ----
// A text file, read back as outside input:
//   VARNOK SAVE JOURNAL 3
//   R/<temporary>/<file>/<old>/<new>  a temporary to rename over its file
//   D/<file>/<old>                    a file to remove
//   END/<entries>/<check>    the number of entries and the FNV-1a hash (16
//                            hex digits) of every byte before this line
// Names are plain names in the journal's own directory, and only those of
// the files the program saves as sets (set_file_name). <old> tells the file
// the entry replaces or removes as it was when the save staged it: its size,
// modification time to the nanosecond and the hash of its bytes
// ("SIZE.SEC.NSEC.HASH"; "SIZE.SEC.NSEC" in journals of earlier saves, "-"
// when there was none). <new> tells the staged file by its size and the
// hash of the bytes written into it ("SIZE.HASH"). Both survive a copy of
// the folder (cp -a, another disk, a device renumbered at a reboot), unlike
// a device and inode number, and the hashes survive a copy that loses the
// times. The finish acts on a file only while it is already the new one or
// still holds what the save saw, so that it never undoes what another
// program wrote there since. A journal that is cut short, fails its check,
// is larger than JOURNAL_MAX or names anything else is damaged.
//
// Journals of version 2, written by earlier releases, know files by device,
// inode, size and modification time ("DEV.INO.SIZE.SEC.NSEC"), the new file
// by its temporary's (a rename keeps it); they are finished by those. A
// journal of another version is left in place and told.
constexpr const char* JOURNAL_HEAD = "VARNOK SAVE JOURNAL 3";
constexpr const char* JOURNAL_HEAD_V2 = "VARNOK SAVE JOURNAL 2";
constexpr const char* JOURNAL_HEAD_ANY = "VARNOK SAVE JOURNAL ";
constexpr size_t JOURNAL_MAX = 65536;
constexpr size_t JOURNAL_ENTRIES_MAX = 1024;
constexpr size_t NAME_MAX_BYTES = 255;
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;

struct JournalEntry {
    std::string temp;  // empty: the file is removed
    std::string target;
    std::string old_id;  // old_identity of the target when the set staged it
    std::string new_id;  // content_identity of the temporary (empty for a removal)
};

struct Journal {
    int version = 3;
    std::vector<JournalEntry> entries;
    bool other_version = false;  // whole, of a version this program cannot finish
};

uint64_t fnv1a(uint64_t h, const void* data, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex16(uint64_t h)
{
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string fnv1a_hex(const std::string& bytes) { return hex16(fnv1a(FNV_OFFSET, bytes.data(), bytes.size())); }

// A file as a copy keeps it: size and modification time to the nanosecond
// ("SIZE.SEC.NSEC"), "-" when nothing is there, "?" for what is no plain
// file. A rename or a copy that keeps times keeps it; any rewrite changes it.
std::string file_identity(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    // A link or anything but a plain file is never a set's file.
    if (!S_ISREG(st.st_mode)) return "?";
    return std::to_string(static_cast<long long>(st.st_size)) + "." +
           std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long>(st.st_mtim.tv_nsec));
}

// A file's content as the journal names it: "SIZE.HASH".
std::string content_identity(uint64_t size, uint64_t hash) { return std::to_string(size) + "." + hex16(hash); }

// Reads fd to its end: its size and FNV-1a hash. False on a read error.
bool hash_file(int fd, uint64_t* size, uint64_t* hash)
{
    uint64_t h = FNV_OFFSET, n_total = 0;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        h = fnv1a(h, buf, static_cast<size_t>(n));
        n_total += static_cast<uint64_t>(n);
    }
    *size = n_total;
    *hash = h;
    return true;
}

// A file a set replaces or removes, as the journal records it: its
// file_identity and the hash of its bytes ("SIZE.SEC.NSEC.HASH"), so that a
// copy of the folder that loses the times still knows it. "-", "?" as for
// file_identity; without the hash when the file cannot be read.
std::string old_identity(const std::string& path)
{
    const std::string stat_id = file_identity(path);
    if (stat_id == "-" || stat_id == "?") return stat_id;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return stat_id;
    struct stat st;
    uint64_t size = 0, hash = 0;
    std::string id = stat_id;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && hash_file(fd, &size, &hash) &&
        size == static_cast<uint64_t>(st.st_size))
        id = std::to_string(static_cast<long long>(st.st_size)) + "." +
             std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
             std::to_string(static_cast<long>(st.st_mtim.tv_nsec)) + "." + hex16(hash);
    ::close(fd);
    return id;
}

// A file as a journal of version 2 knows it: "DEV.INO.SIZE.SEC.NSEC", "-"
// when nothing is there, "?" for what is no plain file.
std::string inode_identity(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    if (!S_ISREG(st.st_mode)) return "?";
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "." +
           std::to_string(static_cast<unsigned long long>(st.st_ino)) + "." +
           std::to_string(static_cast<long long>(st.st_size)) + "." +
           std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long>(st.st_mtim.tv_nsec));
}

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

// Whether the plain file at path (no link; with single_link, one whose
// bytes have no other name) holds exactly the bytes that new_id names. Only
// a file of the right size is read.
bool holds_content(const std::string& path, const std::string& new_id, bool single_link)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!single_link || st.st_nlink == 1) &&
                std::to_string(static_cast<long long>(st.st_size)) == new_id.substr(0, new_id.find('.'));
    if (same) {
        uint64_t size = 0, h = 0;
        same = hash_file(fd, &size, &h) && content_identity(size, h) == new_id;
    }
    ::close(fd);
    return same;
}

// Whether the file at path is still in the state old_id (old_identity)
// records: the same size and time, or, as a copy that lost the times leaves
// it, the same size and bytes. A time changed with the bytes kept is no
// change; only a file read again when its time differs.
bool in_old_state(const std::string& path, const std::string& old_id)
{
    const std::string now = file_identity(path);
    if (old_id == "-") return now == "-";
    size_t third = old_id.find('.');
    third = old_id.find('.', third + 1);
    third = old_id.find('.', third + 1);
    if (now == old_id.substr(0, third)) return true;
    if (third == std::string::npos || now == "-" || now == "?") return false;
    return holds_content(path, old_id.substr(0, old_id.find('.')) + old_id.substr(third), false);
}

// The names of the files the program saves as sets, any case: the
// campaign's six files, and the backups' files (".CBK", ".MBK", ".SBK"),
// which a backup writes and a restore reads. A restore or a new campaign
// expands into the campaign's files. The journal obeys no other name.
bool set_file_name(const std::string& name)
{
    static const char* const CAMPAIGN_FILES[] = {"MISSION.CFG", "CAMPAIGN.CG", "CAMPAIGN.SIT",
                                                 "RESULTS.DAT", "KOVANODE.DAT", "DKOVAFLT.DAT"};
    for (const char* file : CAMPAIGN_FILES)
        if (::strcasecmp(name.c_str(), file) == 0) return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::string ending = name.substr(dot + 1);
    return ::strcasecmp(ending.c_str(), "CBK") == 0 || ::strcasecmp(ending.c_str(), "MBK") == 0 ||
           ::strcasecmp(ending.c_str(), "SBK") == 0;
}

// A name the journal may hold as a file of its directory: a name of the
// program's sets (never the journal's, nor a temporary's), with no path.
bool plain_name(const std::string& name)
{
    return name.size() <= NAME_MAX_BYTES && name.find_first_of(std::string("/\n\0", 3)) == std::string::npos &&
           set_file_name(name);
}

std::string journal_text(const std::vector<JournalEntry>& entries)
{
    std::string text = std::string(JOURNAL_HEAD) + "\n";
    for (const JournalEntry& e : entries)
        text += e.temp.empty() ? "D/" + e.target + "/" + e.old_id + "\n"
                               : "R/" + e.temp + "/" + e.target + "/" + e.old_id + "/" + e.new_id + "\n";
    return text + "END/" + std::to_string(entries.size()) + "/" + fnv1a_hex(text) + "\n";
}

// The entries of a journal's bytes; nullopt when it is damaged. One that
// passes its check under a head of another version is of a version this
// program cannot finish (other_version).
std::optional<Journal> parse_journal(const std::string& text)
{
    if (text.size() > JOURNAL_MAX || text.empty() || text.back() != '\n') return std::nullopt;
    const size_t end_line = text.rfind("\nEND/", text.size() - 1);
    if (end_line == std::string::npos) return std::nullopt;
    const std::string body = text.substr(0, end_line + 1);
    const std::string tail = text.substr(end_line + 5, text.size() - end_line - 6);  // "<n>/<check>"
    const size_t slash = tail.find('/');
    if (slash == std::string::npos || slash == 0 || slash > 4 || tail.substr(slash + 1) != fnv1a_hex(body))
        return std::nullopt;
    if (!std::all_of(tail.begin(), tail.begin() + static_cast<long>(slash), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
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
            if (line == JOURNAL_HEAD_V2) {
                journal.version = 2;
            } else if (line != JOURNAL_HEAD) {
                const size_t prefix = std::strlen(JOURNAL_HEAD_ANY);
                if (line.compare(0, prefix, JOURNAL_HEAD_ANY) != 0 || !digits(line, prefix, line.size()))
                    return std::nullopt;
                journal.version = 0;
                journal.other_version = true;
                return journal;
            }
            head = false;
            continue;
        }
        if (entries.size() >= JOURNAL_ENTRIES_MAX) return std::nullopt;
        JournalEntry e;
        std::vector<std::string> fields;
        for (size_t from = 2;;) {
            const size_t sep = line.find('/', from);
            fields.push_back(line.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
            if (sep == std::string::npos) break;
            from = sep + 1;
        }
        const bool v2 = journal.version == 2;
        auto old_text = [&](const std::string& id) { return v2 ? inode_identity_text(id) : old_identity_text(id); };
        if (line.compare(0, 2, "D/") == 0 && fields.size() == 2) {
            e.target = fields[0];
            e.old_id = fields[1];
        } else if (line.compare(0, 2, "R/") == 0 && fields.size() == 4) {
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
        entries.push_back(std::move(e));
    }
    if (head || entries.size() != count) return std::nullopt;
    return journal;
}

// How a finish knows the files of a journal of its version: whether a
// target is still in its old state, already the new file, and whether a
// temporary still holds the new bytes, with one name.
bool target_is_old(int version, const std::string& target, const JournalEntry& e)
{
    return version == 2 ? inode_identity(target) == e.old_id : in_old_state(target, e.old_id);
}

bool target_is_new(int version, const std::string& target, const JournalEntry& e)
{
    return version == 2 ? inode_identity(target) == e.new_id : holds_content(target, e.new_id, false);
}

bool temporary_is_ready(int version, const std::string& temp, const JournalEntry& e)
{
    if (version != 2) return holds_content(temp, e.new_id, true);
    struct stat st;
    return ::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
           inode_identity(temp) == e.new_id;
}

// Takes the journal's lock, which its writer holds while it publishes.
// False when another running process holds it after a short wait.
bool lock_journal(int fd)
{
    for (int tries = 0; tries < 50; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here: nothing to wait for
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::function<int(const std::string&, WriteStep)> write_step_hook;
SaveSet* open_set = nullptr;

// 0, or the errno a test's hook makes this step fail with.
int step_fault(const std::string& file, WriteStep step)
{
    return write_step_hook ? write_step_hook(file, step) : 0;
}

std::string base_name(const std::string& path)
{
    std::string dir, name;
    split_path(path, dir, name);
    return name;
}

std::string dir_name(const std::string& path)
{
    std::string dir, name;
    split_path(path, dir, name);
    return dir;
}

// Removes the journal of dir when it is still the one open as fd: another
// save's journal under the name stays.
void remove_own_journal(const std::string& dir, int fd)
{
    const std::string path = join(dir, SAVE_JOURNAL);
    struct stat mine, there;
    if (::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
        mine.st_ino == there.st_ino)
        ::unlink(path.c_str());
}

// The folder of a set as the user knows it, for messages: "Folder NAME",
// NAME the last part of its absolute path.
std::string folder_label(const std::string& dir)
{
    std::string path = dir;
    if (path.empty() || path[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr) path = dir.empty() ? std::string(cwd) : join(cwd, dir);
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
    if (name.empty() || name == ".") name = "(the current folder)";
    return "Folder " + name;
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

bool finish_in(const std::string& dir, bool sweep, std::string* why, std::string* superseded = nullptr,
               FinishFault* fault = nullptr);

// Writes the journal of a set's entries in dir and puts it in place: its own
// temporary written, synced and linked to the journal's name (never over
// another save's journal), then the directory synced. On success *lock_fd
// holds the journal open and locked until the set has removed it; on
// failure nothing of it is left.
bool commit_journal(const std::string& dir, const std::vector<JournalEntry>& entries, int* lock_fd,
                    std::string* why)
{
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
    // Linked, not renamed: a rename would replace the journal of another
    // save of this directory at work or stopped. That one is finished (or
    // waited for) first.
    for (int tries = 0; !linked; ++tries) {
        if (int e = step_fault(SAVE_JOURNAL, WriteStep::rename); e != 0) return failed(e);
        if (::link(temp.data(), path.c_str()) == 0) {
            linked = true;
            break;
        }
        const int e = errno;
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
        if (tries == 2 || !finish_in(dir, false, &other)) {
            failed(EEXIST);
            *why = other.empty() ? folder_label(dir) + ": " + SAVING_ELSEWHERE : other;
            return false;
        }
    }
    ::unlink(temp.data());
    int e = step_fault(SAVE_JOURNAL, WriteStep::sync);
    if (e == 0) e = sync_directory(dir);
    if (e != 0) return failed(e);
    *lock_fd = fd;
    return true;
}

// Removes the temporaries of a journal's entries that still hold the bytes
// the save wrote; what is no longer the save's stays.
void remove_journal_temporaries(const std::string& dir, const Journal& journal)
{
    for (const JournalEntry& e : journal.entries)
        if (!e.temp.empty() && temporary_is_ready(journal.version, join(dir, e.temp), e))
            ::unlink(join(dir, e.temp).c_str());
}

// A journal one of whose files another program changed since the save is
// left in place with a failure when superseded is null; otherwise it is
// discarded with the temporaries it names, nothing else touched, and
// *superseded names the file. A journal that cannot be completed because a
// file still in its old state has lost its new copy fails (FinishFault::
// torn): when nothing of the set is in place yet, the old set is whole and
// the journal simply goes; otherwise a writer's finish leaves it, and a
// load's (superseded given) discards it once told, so that a load can go on
// from there.
bool finish_in(const std::string& dir, bool sweep, std::string* why, std::string* superseded, FinishFault* fault)
{
    const std::string path = join(dir, SAVE_JOURNAL);
    auto failed = [&](int fd, const std::string& file, int e) {
        *why = file + ": " + std::strerror(e);
        if (fault) *fault = FinishFault::failed;
        if (fd >= 0) ::close(fd);
        return false;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int e = errno;
            if (e == ENOENT) break;
            if (e != ELOOP) return failed(-1, folder_label(dir), e);
            // A link under the journal's name is no journal of the program's,
            // nor the program's to take away: it stays, and a save tells it.
            break;
        }
        struct stat st, now;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            break;  // a folder or a pipe: nothing the program wrote; a save tells it
        }
        if (!lock_journal(fd)) {
            ::close(fd);
            *why = folder_label(dir) + ": " + SAVING_ELSEWHERE;
            if (fault) *fault = FinishFault::busy;
            return false;
        }
        // Its writer may have finished and removed it meanwhile.
        if (::stat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
            ::close(fd);
            continue;
        }
        sweep = true;
        // The program's own journal has one name once any of its renames
        // can have begun (its temporary's name goes before the directory
        // sync that precedes them). Another name means a file made
        // elsewhere: its name here goes, the file itself stays.
        if (::fstat(fd, &now) != 0 || now.st_nlink != 1) {
            ::unlink(path.c_str());
            ::close(fd);
            break;
        }
        std::string text;
        char buf[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            const int e = errno;
            if (n < 0 && e == EINTR) continue;
            if (n < 0) return failed(fd, folder_label(dir), e);
            if (n == 0 || text.size() > JOURNAL_MAX) break;
            text.append(buf, static_cast<size_t>(n));
        }
        const std::optional<Journal> journal = parse_journal(text);
        // A damaged journal was never committed whole: its set never began
        // to replace a file. It goes, and its temporaries with the sweep.
        if (!journal) {
            ::unlink(path.c_str());
            ::close(fd);
            break;
        }
        // A whole journal this program cannot read may be a set half in
        // place: it stays, for the program that wrote it, and is told.
        if (journal->other_version) {
            ::close(fd);
            *why = folder_label(dir) + ": " + OTHER_JOURNAL;
            if (fault) *fault = FinishFault::failed;
            return false;
        }
        const std::vector<JournalEntry>* entries = &journal->entries;
        const int version = journal->version;
        // Each entry's file is already the new one, in its old state (still
        // the one the save staged), or neither: another program changed it
        // since (the simulator writes the campaign's files between a save
        // and the next load). The new bytes in place decide first: a new
        // file may have the old one's size and time (two saves within the
        // same second on a disk with whole-second times). A file in its old
        // state is put in place only from its own temporary, whole and with
        // one name.
        enum class State { is_new, is_old, other };
        std::vector<State> states;
        std::string changed, missing;
        bool pending = false, begun = false;
        for (const JournalEntry& e : *entries) {
            const std::string target = join(dir, e.target);
            if (e.temp.empty()) {
                const bool old_state = target_is_old(version, target, e);
                const bool gone = file_identity(target) == "-";
                states.push_back(old_state ? State::is_old : State::other);
                if (old_state && e.old_id != "-")
                    pending = true;
                else if (gone)
                    begun = begun || e.old_id != "-";
                else if (!old_state && changed.empty())
                    changed = e.target;
                continue;
            }
            if (target_is_new(version, target, e)) {
                states.push_back(State::is_new);
                begun = true;
                continue;
            }
            if (!target_is_old(version, target, e)) {
                states.push_back(State::other);
                if (changed.empty()) changed = e.target;
                continue;
            }
            states.push_back(State::is_old);
            pending = true;
            if (missing.empty() && !temporary_is_ready(version, join(dir, e.temp), e)) missing = e.target;
        }
        if (pending && !changed.empty()) {
            // Finishing would put the save's files over (or take away) what
            // was written since, and mix the two. Nothing is touched.
            if (superseded == nullptr) {
                ::close(fd);
                *why = changed + ": changed by another program since the last save";
                if (fault) *fault = FinishFault::changed;
                return false;
            }
            remove_journal_temporaries(dir, *journal);
            ::unlink(path.c_str());
            ::close(fd);
            sync_directory(dir);  // a journal back after a crash finds the same
            *superseded = changed;
            break;
        }
        if (!missing.empty()) {
            if (!begun) {
                // Nothing of the new set is in place: the old one is whole.
                remove_journal_temporaries(dir, *journal);
                ::unlink(path.c_str());
                ::close(fd);
                sync_directory(dir);
                break;
            }
            *why = missing + ": " + TORN_SET;
            if (fault) *fault = FinishFault::torn;
            if (superseded != nullptr) {
                remove_journal_temporaries(dir, *journal);
                ::unlink(path.c_str());
                sync_directory(dir);
                remove_all_stale_temporaries(dir);
            }
            ::close(fd);
            return false;
        }
        for (size_t i = 0; i < entries->size(); ++i) {
            const JournalEntry& e = (*entries)[i];
            if (states[i] != State::is_old) continue;  // in place already, or gone
            const std::string target = join(dir, e.target);
            if (e.temp.empty()) {
                if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
                    const int err = errno;
                    return failed(fd, e.target, err);
                }
                continue;
            }
            const std::string temp = join(dir, e.temp);
            if (int err = step_fault(e.target, WriteStep::rename); err != 0) return failed(fd, e.target, err);
            if (::rename(temp.c_str(), target.c_str()) != 0) {
                const int err = errno;
                return failed(fd, e.target, err);
            }
        }
        // The journal goes only once its renames are on the disk.
        if (const int err = sync_directory(dir); err != 0) return failed(fd, folder_label(dir), err);
        ::unlink(path.c_str());
        ::close(fd);
        // A failure here leaves at worst the journal back after a crash,
        // which then finds every file in place and goes.
        sync_directory(dir);
        break;
    }
    if (sweep) remove_all_stale_temporaries(dir);
    return true;
}

}  // namespace

void set_write_step_hook(std::function<int(const std::string& file, WriteStep step)> hook)
{
    write_step_hook = std::move(hook);
}

SaveSet::SaveSet() : outer_(open_set)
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
        for (const std::vector<Staged>* list : {&staged_, &removed_})
            for (const Staged& s : *list) {
                const std::string name = base_name(s.target);
                if (!same_directory(dir_name(s.target), dir) || !plain_name(name)) {
                    error_ = s.display_name + ": " +
                             (set_file_name(name) ? "it cannot be saved with the files of " + folder_label(dir)
                                                  : std::string("a backup's name must end in .CBK"));
                    return false;
                }
                entries.push_back({s.temp.empty() ? std::string() : base_name(s.temp), name, s.old_id, s.new_id});
            }
        int journal_fd = -1;
        if (std::string why; !commit_journal(dir, entries, &journal_fd, &why)) {
            error_ = why;
            return false;  // the destructor removes the temporaries
        }
        // Under the journal's lock, each file is still as it was when its
        // replacement was staged: otherwise another program wrote it
        // meanwhile, and the set would put older work over it. The save
        // gives up before its first rename.
        for (size_t i = 0; i < entries.size(); ++i)
            if (!in_old_state(join(dir, entries[i].target), entries[i].old_id)) {
                const Staged& s = i < staged_.size() ? staged_[i] : removed_[i - staged_.size()];
                error_ = s.display_name + ": changed by another program while this save was written";
                remove_own_journal(dir, journal_fd);
                ::close(journal_fd);
                sync_directory(dir);
                return false;  // the destructor removes the temporaries
            }
        // From here on the new set holds: the temporaries are the journal's.
        for (const Staged& s : staged_) {
            if (int e = step_fault(s.display_name, WriteStep::rename); e != 0) {
                error_ = s.display_name + ": " + std::strerror(e);
                break;
            }
            if (::rename(s.temp.c_str(), s.target.c_str()) != 0) {
                const int e = errno;
                error_ = s.display_name + ": " + std::strerror(e);
                break;
            }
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
            ::close(journal_fd);
            return false;
        }
        // Only this save's journal: one another save put there since stays.
        remove_own_journal(dir, journal_fd);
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
    if (auto p = resolve_existing(dos_path); p && is_regular(*p))
        set->removed_.push_back({"", *p, dos_path, old_identity(*p), ""});
}

bool finish_saved_set(const std::string& dos_dir, std::string* error, std::string* superseded, FinishFault* fault)
{
    if (superseded) superseded->clear();
    if (fault) *fault = FinishFault::none;
    std::string dir;
    if (!dos_dir.empty() && dos_dir != ".") {
        auto d = resolve_existing(dos_dir);
        if (!d || !is_directory(*d)) return true;  // no directory: nothing was saved there
        dir = *d;
    }
    std::string why;
    if (finish_in(dir, true, &why, superseded, fault)) return true;
    if (error) *error = why;
    return false;
}

SafeWriter::SafeWriter(const std::string& dos_path, WriteSync sync)
    : display_name_(dos_path), sync_(sync), hash_(FNV_OFFSET)
{
    auto target = resolve_for_write(dos_path);
    if (!target) {
        target_ = host_path(dos_path);
        fail("the directory does not exist");
        return;
    }
    target_ = *target;
    std::string dir, name;
    split_path(target_, dir, name);
    if (name.empty()) {
        fail("no file name");
        return;
    }
    // Only a plain file can be replaced: a directory or a device under the
    // name is told now, before anything is written, not at the rename.
    if (path_exists(target_) && !is_regular(target_)) {
        fail(is_directory(target_) ? "it is a directory" : "it is not a plain file");
        return;
    }
    if (sync_ == WriteSync::to_disk) {
        SaveSet* set = open_set;
        if (set != nullptr && set->has_dir_ && !same_directory(set->dir_, dir)) {
            fail("it is not in the directory of the files saved with it");
            return;
        }
        // A save of this directory stopped on the way is finished first, so
        // that this file never meets half of it; the first file of a set
        // also clears the temporaries that no journal names.
        const bool first_of_set = set != nullptr && !set->has_dir_;
        FinishFault fault = FinishFault::none;
        if (std::string why; !finish_in(dir, first_of_set, &why, nullptr, &fault)) {
            fail(fault == FinishFault::busy ? "another program is saving files in " + folder_label(dir)
                                            : "the last save here is not finished (" + why + ")");
            return;
        }
        if (first_of_set) {
            set->dir_ = dir;
            set->has_dir_ = true;
        }
    }
    // Temporaries are named ".NAME.varnok-PID-XXXXXX", so that the program
    // knows its own: one that a killed save left behind is removed by the
    // next save of the same file, once the process that made it is gone.
    const std::string prefix = "." + name + ".varnok-";
    remove_stale_temporaries(dir, prefix);
    std::string tmpl = join(dir, prefix + std::to_string(::getpid()) + "-XXXXXX");
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        fail(std::strerror(errno));
        return;
    }
    temp_ = buf.data();
    // The new file gets the old one's permissions, or the usual ones.
    struct stat st;
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    fp_ = ::fdopen(fd, "wb");
    if (!fp_) {
        int e = errno;
        ::close(fd);
        fail(std::strerror(e));
        return;
    }
    if (int e = step_fault(display_name_, WriteStep::open); e != 0) fail(std::strerror(e));
}

SafeWriter::~SafeWriter()
{
    if (!committed_) discard();
}

void SafeWriter::fail(const std::string& why)
{
    if (error_.empty()) error_ = why.empty() ? "write error" : why;
    discard();
}

void SafeWriter::discard()
{
    if (fp_) {
        std::fclose(fp_);
        fp_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool SafeWriter::write(const void* data, size_t n)
{
    if (!ok() || committed_ || !fp_) return false;
    if (n == 0) return true;
    if (int e = step_fault(display_name_, WriteStep::write); e != 0) {
        fail(std::strerror(e));
        return false;
    }
    errno = 0;
    if (std::fwrite(data, 1, n, fp_) != n) {
        fail(errno ? std::strerror(errno) : "write error");
        return false;
    }
    hash_ = fnv1a(hash_, data, n);
    written_ += n;
    return true;
}

bool SafeWriter::commit()
{
    if (!ok() || committed_ || !fp_) return false;
    if (int e = step_fault(display_name_, WriteStep::commit); e != 0) {
        fail(std::strerror(e));
        return false;
    }
    errno = 0;
    if (std::fflush(fp_) != 0 || std::ferror(fp_)) {
        fail(errno ? std::strerror(errno) : "write error");
        return false;
    }
    if (sync_ == WriteSync::to_disk && ::fsync(::fileno(fp_)) != 0 && errno != EINVAL &&
        errno != EROFS) {
        fail(std::strerror(errno));
        return false;
    }
    FILE* fp = fp_;
    fp_ = nullptr;
    if (std::fclose(fp) != 0) {
        fail(std::strerror(errno));
        return false;
    }
    // In a set the temporary waits, whole and on the disk, for the others.
    SaveSet* set = open_set;
    if (set != nullptr && sync_ == WriteSync::to_disk) {
        set->staged_.push_back({temp_, target_, display_name_, old_identity(target_),
                                content_identity(written_, hash_)});
        temp_.clear();
        committed_ = true;
        return true;
    }
    if (int e = step_fault(display_name_, WriteStep::rename); e != 0) {
        fail(std::strerror(e));
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        fail(std::strerror(errno));
        return false;
    }
    temp_.clear();
    committed_ = true;
    if (sync_ == WriteSync::to_disk) {
        std::string dir, name;
        split_path(target_, dir, name);
        sync_directory(dir);
    }
    return true;
}

std::string SafeWriter::error() const
{
    if (error_.empty()) return {};
    return display_name_ + ": " + error_;
}

bool write_file_safely(const std::string& dos_path, const void* data, size_t n,
                       std::string* error, WriteSync sync)
{
    SafeWriter w(dos_path, sync);
    bool done = w.write(data, n) && w.commit();
    if (!done && error) *error = w.error();
    return done;
}

}  // namespace plat
