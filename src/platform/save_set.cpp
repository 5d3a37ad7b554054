#include "platform/save_set.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xxhash.h>
// Where the library has its dispatcher, XXH3 runs on the widest vector unit
// the processor has (AVX2, AVX-512), chosen at run time: the same hashes in
// well under half the instructions of its SSE2 default.
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
#include <xxh_x86dispatch.h>
#endif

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
constexpr const char* JOURNAL_HEAD = "VARNOK SAVE JOURNAL 4";
constexpr const char* JOURNAL_HEAD_V3 = "VARNOK SAVE JOURNAL 3";
constexpr const char* JOURNAL_HEAD_V2 = "VARNOK SAVE JOURNAL 2";
constexpr const char* JOURNAL_HEAD_ANY = "VARNOK SAVE JOURNAL ";
constexpr int JOURNAL_VERSION = 4;
constexpr size_t JOURNAL_MAX = 65536;
constexpr size_t JOURNAL_ENTRIES_MAX = 1024;
constexpr size_t NAME_MAX_BYTES = 255;
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;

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

// The hash a journal's identities are made with: FNV-1a in versions 2 and
// 3, XXH3 (64 bits) from version 4 on.
enum class HashKind { fnv, xxh3 };

HashKind hash_of(int version) { return version >= 4 ? HashKind::xxh3 : HashKind::fnv; }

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

std::string hash_hex(HashKind kind, const std::string& bytes)
{
    return hex16(kind == HashKind::fnv ? fnv1a(FNV_OFFSET, bytes.data(), bytes.size())
                                       : XXH3_64bits(bytes.data(), bytes.size()));
}

// A file as a copy keeps it: size and modification time to the nanosecond
// ("SIZE.SEC.NSEC"), "-" when nothing is there, "?" for what is no plain
// file. A rename or a copy that keeps times keeps it; any rewrite changes it.
std::string stat_identity(const struct stat& st)
{
    return std::to_string(static_cast<long long>(st.st_size)) + "." +
           std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long>(st.st_mtim.tv_nsec));
}

std::string file_identity(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    // A link or anything but a plain file is never a set's file.
    if (!S_ISREG(st.st_mode)) return "?";
    return stat_identity(st);
}

// A file's content as the journal names it: "SIZE.HASH".
std::string content_identity(uint64_t size, uint64_t hash) { return std::to_string(size) + "." + hex16(hash); }

// Reads fd to its end: its size and hash. False on a read error.
bool hash_file(int fd, HashKind kind, uint64_t* size, uint64_t* hash)
{
    constexpr size_t BUF = 1 << 18;
    std::unique_ptr<char[]> buf(new char[BUF]);
    uint64_t h = FNV_OFFSET, n_total = 0;
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(nullptr, XXH3_freeState);
    if (kind == HashKind::xxh3) {
        state.reset(XXH3_createState());
        if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) return false;
    }
    for (;;) {
        const ssize_t n = ::read(fd, buf.get(), BUF);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (state)
            XXH3_64bits_update(state.get(), buf.get(), static_cast<size_t>(n));
        else
            h = fnv1a(h, buf.get(), static_cast<size_t>(n));
        n_total += static_cast<uint64_t>(n);
    }
    *size = n_total;
    *hash = state ? XXH3_64bits_digest(state.get()) : h;
    return true;
}

// The hashes of the files this process itself put in place last, known by
// what the file system tells of them: the next save that replaces one reads
// nothing to name it. A rewrite of the file by anyone changes its time of
// change (ctime), which no program can set.
struct PlacedFile {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime = {}, ctime = {};
    uint64_t hash = 0;
};
std::vector<PlacedFile> placed_files;

bool same_time(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void remember_placed(const std::string& path, uint64_t hash)
{
    struct stat st;
    std::erase_if(placed_files, [&](const PlacedFile& p) { return p.path == path; });
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (placed_files.size() >= 64) placed_files.erase(placed_files.begin());
    placed_files.push_back({path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, hash});
}

std::optional<uint64_t> placed_hash(const std::string& path, const struct stat& st)
{
    for (const PlacedFile& p : placed_files)
        if (p.path == path && p.dev == st.st_dev && p.ino == st.st_ino && p.size == st.st_size &&
            same_time(p.mtime, st.st_mtim) && same_time(p.ctime, st.st_ctim))
            return p.hash;
    return std::nullopt;
}

// A file a set replaces or removes, as the journal records it: its
// file_identity and the hash of its bytes ("SIZE.SEC.NSEC.HASH"), so that a
// copy of the folder that loses the times still knows it. "-", "?" as for
// file_identity; without the hash when the file cannot be read.
std::string old_identity(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    if (!S_ISREG(st.st_mode)) return "?";
    if (const auto known = placed_hash(path, st)) return stat_identity(st) + "." + hex16(*known);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return stat_identity(st);
    uint64_t size = 0, hash = 0;
    std::string id = stat_identity(st);
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && hash_file(fd, HashKind::xxh3, &size, &hash) &&
        size == static_cast<uint64_t>(st.st_size))
        id = stat_identity(st) + "." + hex16(hash);
    ::close(fd);
    return id;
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

// A file as a journal of version 2 knows it: "DEV.INO.SIZE.SEC.NSEC", "-"
// when nothing is there, "?" for what is no plain file.
std::string inode_identity(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    if (!S_ISREG(st.st_mode)) return "?";
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "." +
           std::to_string(static_cast<unsigned long long>(st.st_ino)) + "." + stat_identity(st);
}

// The part of an identity of version 2 that a copy keeps:
// "DEV.INO.SIZE.SEC.NSEC" -> "SIZE.SEC.NSEC".
std::string copy_kept_part(const std::string& inode_id)
{
    const size_t first = inode_id.find('.');
    const size_t second = first == std::string::npos ? first : inode_id.find('.', first + 1);
    return second == std::string::npos ? inode_id : inode_id.substr(second + 1);
}

// Whether the plain file at path (no symbolic link) holds exactly the bytes
// that new_id names. Only a file of the right size is read.
bool holds_content(const std::string& path, const std::string& new_id, HashKind kind)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                std::to_string(static_cast<long long>(st.st_size)) == new_id.substr(0, new_id.find('.'));
    if (same) {
        uint64_t size = 0, h = 0;
        same = hash_file(fd, kind, &size, &h) && content_identity(size, h) == new_id;
    }
    ::close(fd);
    return same;
}

// The part of an old identity (old_identity: "SIZE.SEC.NSEC.HASH") that is
// its file's time: "SIZE.SEC.NSEC", and its bytes: "SIZE.HASH", the form of a
// new identity. The bytes part is empty when the identity has none.
std::string old_time_part(const std::string& old_id)
{
    return old_id.substr(0, old_id.find('.', old_id.find('.', old_id.find('.') + 1) + 1));
}

std::string old_content(const std::string& old_id)
{
    const std::string time = old_time_part(old_id);
    if (time.size() >= old_id.size()) return {};
    return old_id.substr(0, old_id.find('.')) + old_id.substr(time.size());
}

// Whether the file at path is still in the state old_id (old_identity)
// records: the same size and time, or, as a copy that lost the times leaves
// it, the same size and bytes. A time changed with the bytes kept is no
// change; only a file read again when its time differs.
bool in_old_state(const std::string& path, const std::string& old_id, HashKind kind)
{
    const std::string now = file_identity(path);
    if (old_id == "-") return now == "-";
    if (now == old_time_part(old_id)) return true;
    const std::string content = old_content(old_id);
    if (content.empty() || now == "-" || now == "?") return false;
    return holds_content(path, content, kind);
}

// Whether an entry's new bytes are the ones its file had (a file saved
// unchanged): its rename shows nothing of the set begun.
bool same_bytes(const JournalEntry& e, int version)
{
    if (version < 3 || e.temp.empty() || e.old_id == "-") return false;
    const std::string content = old_content(e.old_id);
    return !content.empty() && content == e.new_id;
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
    for (const JournalEntry& e : entries) {
        const std::string keep = e.keep.empty() ? "-" : e.keep;
        text += e.temp.empty() ? "D/" + e.target + "/" + e.old_id + "/" + keep + "\n"
                               : "R/" + e.temp + "/" + e.target + "/" + e.old_id + "/" + e.new_id + "/" + keep + "\n";
    }
    return text + "END/" + std::to_string(entries.size()) + "/" + hash_hex(HashKind::xxh3, text) + "\n";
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
        if (line.compare(0, 2, "D/") == 0 && fields.size() == 2 + keep_field) {
            e.target = fields[0];
            e.old_id = fields[1];
        } else if (line.compare(0, 2, "R/") == 0 && fields.size() == 4 + keep_field) {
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

// Whether the file at path is the one a journal of version 2 names by id
// ("DEV.INO.SIZE.SEC.NSEC"): that very file, or, where it is not the file
// other_id names either (a copy of the folder has new device and inode
// numbers), a file of the same size and time, which a copy keeps.
bool is_v2_file(const std::string& path, const std::string& id, const std::string& other_id)
{
    if (id == "-") return file_identity(path) == "-";
    const std::string now = inode_identity(path);
    if (now == id) return true;
    if (now == "-" || now == "?") return false;
    auto device_inode = [](const std::string& i) { return i.substr(0, i.size() - copy_kept_part(i).size()); };
    const std::string here = device_inode(now);
    return here != device_inode(id) && here != device_inode(other_id) && copy_kept_part(now) == copy_kept_part(id);
}

// How a finish knows the files of a journal of its version: whether a
// target is still in its old state, already the new file, and whether a
// temporary still holds the new bytes.
bool target_is_old(int version, const std::string& target, const JournalEntry& e)
{
    if (version == 2) return is_v2_file(target, e.old_id, e.new_id);
    return in_old_state(target, e.old_id, hash_of(version));
}

bool target_is_new(int version, const std::string& target, const JournalEntry& e)
{
    if (version == 2) return is_v2_file(target, e.new_id, e.old_id);
    return holds_content(target, e.new_id, hash_of(version));
}

bool temporary_is_ready(int version, const std::string& temp, const JournalEntry& e)
{
    return target_is_new(version, temp, e);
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

// Copies the file at from_path, its bytes, mode and modification time, to
// a new temporary of the file name in dir (".NAME.varnok-PID-XXXXXX"),
// synced and closed. 0 and *made (its path), or an errno with nothing left.
int copy_to_temporary(const std::string& from_path, const std::string& dir, const std::string& name,
                      std::string* made)
{
    const int in = ::open(from_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return EINVAL;
    }
    std::string tmpl = join(dir, "." + name + TEMP_MARK + std::to_string(::getpid()) + "-XXXXXX");
    std::vector<char> temp(tmpl.begin(), tmpl.end());
    temp.push_back('\0');
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int e = 0;
    constexpr size_t BUF = 1 << 18;
    std::unique_ptr<char[]> buf(new char[BUF]);
    for (;;) {
        const ssize_t n = ::read(in, buf.get(), BUF);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            e = errno;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n && e == 0;) {
            const ssize_t w = ::write(out, buf.get() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) e = w < 0 ? errno : EIO;
            else done += w;
        }
        if (e != 0) break;
    }
    ::close(in);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (e == 0) ::fchmod(out, st.st_mode & 07777);
    if (e == 0 && ::futimens(out, times) != 0) e = errno;
    if (e == 0 && ::fsync(out) != 0 && errno != EINVAL && errno != EROFS) e = errno;
    if (::close(out) != 0 && e == 0) e = errno;
    if (e != 0) {
        ::unlink(temp.data());
        return e;
    }
    *made = temp.data();
    return 0;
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
        const std::string candidate = "." + name + TEMP_MARK + std::to_string(::getpid()) + "-" + suffix;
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
    if (const int c = copy_to_temporary(path, dir, name, &made); c != 0) return c;
    *keep = base_name(made);
    return 0;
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

// A journal one of whose files another program changed since the save is
// left in place with a failure when superseded is null; otherwise it is
// discarded with the temporaries it names, nothing else touched, and
// *superseded names the file. A journal that cannot go forward because a
// file still in its old state has lost its new copy: when nothing of the
// set has begun, the old set is whole and the journal simply goes;
// otherwise the old set is put back from the kept files (FinishFault::
// restored), or, when that cannot be done either, the call fails
// (FinishFault::torn): a writer's finish leaves the journal, and a load's
// (superseded given) discards it once told.
bool finish_in(const std::string& dir, bool sweep, std::string* why, std::string* superseded, FinishFault* fault)
{
    const std::string path = join(dir, SAVE_JOURNAL);
    auto failed = [&](int fd, const std::string& file, int e) {
        *why = file + ": " + std::strerror(e);
        if (fault) *fault = FinishFault::failed;
        if (fd >= 0) ::close(fd);
        return false;
    };
    // An entry's file put in place from `from` (its temporary, or the copy
    // kept of it), or, with from empty, taken away; 0 or the errno.
    auto place = [&](const JournalEntry& e, const std::string& from) {
        if (!from.empty()) return put_in_place(dir, from, e.target);
        return ::unlink(join(dir, e.target).c_str()) == 0 || errno == ENOENT ? 0 : errno;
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
        // A journal with other names too (the folder snapshot with hard
        // links, or one linked here by hand) is read like any other: what
        // it may act on is only the set's names in this folder, each file
        // checked by its bytes.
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
        const std::vector<JournalEntry>& entries = journal->entries;
        const int version = journal->version;
        // Each entry's file is already the new one, in its old state (still
        // the one the save staged), or neither: another program changed it
        // since (the simulator writes the campaign's files between a save
        // and the next load). The new bytes in place decide first: a new
        // file may have the old one's size and time (two saves within the
        // same second on a disk with whole-second times). A file in its old
        // state is put in place only from its own temporary, whole.
        // The set has begun once a file holds new bytes that differ from
        // its old ones, or a removal is done.
        enum class State { is_new, is_old, other };
        std::vector<State> states;
        std::vector<bool> begun_at;
        std::string changed, missing;
        bool pending = false, begun = false;
        for (const JournalEntry& e : entries) {
            const std::string target = join(dir, e.target);
            bool began = false;
            if (e.temp.empty()) {
                const bool old_state = target_is_old(version, target, e);
                const bool gone = file_identity(target) == "-";
                states.push_back(old_state ? State::is_old : State::other);
                if (old_state && e.old_id != "-")
                    pending = true;
                else if (gone)
                    began = e.old_id != "-";
                else if (!old_state && changed.empty())
                    changed = e.target;
            } else if (target_is_new(version, target, e)) {
                states.push_back(State::is_new);
                began = !same_bytes(e, version);
            } else if (!target_is_old(version, target, e)) {
                states.push_back(State::other);
                if (changed.empty()) changed = e.target;
            } else {
                states.push_back(State::is_old);
                pending = true;
                if (missing.empty() && !temporary_is_ready(version, join(dir, e.temp), e)) missing = e.target;
            }
            begun_at.push_back(began);
            begun = begun || began;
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
            drop_journal(dir, path, *journal, fd);
            *superseded = changed;
            break;
        }
        if (!missing.empty()) {
            if (!begun) {
                // Nothing of the new set is in place: the old one is whole.
                drop_journal(dir, path, *journal, fd);
                break;
            }
            // The old set goes back from the kept files, when each file
            // that the set has changed still has its kept copy as it was.
            bool restorable = true;
            for (size_t i = 0; i < entries.size() && restorable; ++i) {
                const JournalEntry& e = entries[i];
                if (!begun_at[i] || e.old_id == "-") continue;
                restorable = !e.keep.empty() && in_old_state(join(dir, e.keep), e.old_id, hash_of(version));
            }
            if (!restorable) {
                *why = missing + ": " + TORN_SET;
                if (fault) *fault = FinishFault::torn;
                if (superseded != nullptr) {
                    drop_journal(dir, path, *journal, fd);
                    remove_all_stale_temporaries(dir);
                } else {
                    ::close(fd);
                }
                return false;
            }
            for (size_t i = 0; i < entries.size(); ++i) {
                const JournalEntry& e = entries[i];
                if (!begun_at[i]) continue;
                if (int err = step_fault(e.target, WriteStep::rename); err != 0) return failed(fd, e.target, err);
                // A file the set made where there was none goes again.
                if (const int err = place(e, e.old_id == "-" ? std::string() : e.keep); err != 0)
                    return failed(fd, e.target, err);
            }
            if (const int err = sync_directory(dir); err != 0) return failed(fd, folder_label(dir), err);
            drop_journal(dir, path, *journal, fd);
            remove_all_stale_temporaries(dir);
            *why = missing + ": " + RESTORED_SET;
            if (fault) *fault = FinishFault::restored;
            return false;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const JournalEntry& e = entries[i];
            if (states[i] != State::is_old) continue;  // in place already, or gone
            if (int err = e.temp.empty() ? 0 : step_fault(e.target, WriteStep::rename); err != 0)
                return failed(fd, e.target, err);
            if (const int err = place(e, e.temp); err != 0) return failed(fd, e.target, err);
        }
        // The journal goes only once its renames are on the disk; the kept
        // files go first, so that none is left that no journal names.
        if (const int err = sync_directory(dir); err != 0) return failed(fd, folder_label(dir), err);
        // A failure here leaves at worst the journal back after a crash,
        // which then finds every file in place and goes.
        drop_journal(dir, path, *journal, fd);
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
        std::vector<const Staged*> files;
        for (const std::vector<Staged>* list : {&staged_, &removed_})
            for (const Staged& s : *list) {
                const std::string name = base_name(s.target);
                if (!same_directory(dir_name(s.target), dir) || !plain_name(name)) {
                    error_ = s.display_name + ": " +
                             (set_file_name(name) ? "it cannot be saved with the files of " + folder_label(dir)
                                                  : std::string("a backup's name must end in .CBK"));
                    return false;
                }
                entries.push_back(
                    {s.temp.empty() ? std::string() : base_name(s.temp), name, s.old_id, s.new_id, std::string()});
                files.push_back(&s);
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
                remove_keeps();
                return false;  // the destructor removes the temporaries
            }
        }
        int journal_fd = -1;
        if (std::string why; !commit_journal(dir, entries, &journal_fd, &why)) {
            error_ = why;
            remove_keeps();
            return false;  // the destructor removes the temporaries
        }
        // Under the journal's lock, each file is still as it was when its
        // replacement was staged: otherwise another program wrote it
        // meanwhile, and the set would put older work over it. The save
        // gives up before its first rename.
        for (size_t i = 0; i < entries.size(); ++i)
            if (!in_old_state(join(dir, entries[i].target), entries[i].old_id, HashKind::xxh3)) {
                error_ = files[i]->display_name + ": changed by another program while this save was written";
                remove_own_journal(dir, journal_fd);
                ::close(journal_fd);
                remove_keeps();
                sync_directory(dir);
                return false;  // the destructor removes the temporaries
            }
        // From here on the new set holds: the temporaries are the journal's.
        std::vector<std::pair<std::string, uint64_t>> placed;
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
            placed.emplace_back(s.target, s.hash);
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
        for (const auto& [target, hash] : placed)
            remember_placed(target, hash);
        // The kept files go first, then only this save's journal: one
        // another save put there since stays.
        remove_keeps();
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
    : display_name_(dos_path), sync_(sync), hash_(XXH3_createState())
{
    if (hash_ == nullptr || XXH3_64bits_reset(hash_) != XXH_OK) {
        target_ = host_path(dos_path);
        fail(std::strerror(ENOMEM));
        return;
    }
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
            // A save put back is told once, here, with nothing written.
            fail(fault == FinishFault::busy       ? "another program is saving files in " + folder_label(dir)
                 : fault == FinishFault::restored ? why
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
    XXH3_freeState(hash_);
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
    XXH3_64bits_update(hash_, data, n);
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
        const uint64_t hash = XXH3_64bits_digest(hash_);
        set->staged_.push_back({temp_, target_, display_name_, old_identity(target_),
                                content_identity(written_, hash), hash});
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
        remember_placed(target_, XXH3_64bits_digest(hash_));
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
