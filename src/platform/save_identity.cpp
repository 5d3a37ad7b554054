// A file's identities, by which a save's journal names the files it
// replaces and writes and a finish knows them again: the file as a copy
// keeps it (size and modification time), its bytes (size and hash, XXH3,
// or FNV-1a for journals of earlier versions), and, for journals of the
// oldest version, its device and inode.
#include "platform/save_set_internal.h"

#include "platform/dos.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xxhash.h>
// Where the library has its dispatcher, XXH3 runs on the widest vector unit
// the processor has (AVX2, AVX-512), chosen at run time: the same hashes in
// well under half the instructions of its SSE2 default.
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
#include <xxh_x86dispatch.h>
#endif

namespace plat::saving {

namespace {

constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;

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

// A file as a copy keeps it: size and modification time to the nanosecond
// ("SIZE.SEC.NSEC"). A rename or a copy that keeps times keeps it; any
// rewrite changes it.
std::string stat_identity(const struct stat& st)
{
    return std::to_string(static_cast<long long>(st.st_size)) + "." +
           std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long>(st.st_mtim.tv_nsec));
}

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

// The part of an old identity (old_identity: "SIZE.SEC.NSEC.HASH") that is
// its file's time: "SIZE.SEC.NSEC".
std::string old_time_part(const std::string& old_id)
{
    return old_id.substr(0, old_id.find('.', old_id.find('.', old_id.find('.') + 1) + 1));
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

}  // namespace

HashKind hash_of(int version) { return version >= 4 ? HashKind::xxh3 : HashKind::fnv; }

std::string hash_hex(HashKind kind, const std::string& bytes)
{
    return hex16(kind == HashKind::fnv ? fnv1a(FNV_OFFSET, bytes.data(), bytes.size())
                                       : XXH3_64bits(bytes.data(), bytes.size()));
}

std::string file_identity(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    // A link or anything but a plain file is never a set's file.
    if (!S_ISREG(st.st_mode)) return "?";
    return stat_identity(st);
}

std::string content_identity(uint64_t size, uint64_t hash) { return std::to_string(size) + "." + hex16(hash); }

namespace {
std::string read_identity(const std::string& path, bool hooked);
}  // namespace

// A file a set replaces or removes, as the journal records it: its
// file_identity and the hash of its bytes ("SIZE.SEC.NSEC.HASH"), so that a
// copy of the folder that loses the times still knows it. "-", "?" as for
// file_identity; without the hash when the file cannot be read. The bytes
// are read every time, also of a file this process put in place itself: on
// a disk with coarse times another program's rewrite of it within a time
// step leaves everything the file system tells of it as it was.
std::string old_identity(const std::string& path)
{
    return read_identity(path, false);
}

std::string looked_identity(const std::string& path)
{
    return read_identity(path, true);
}

namespace {

// With hooked, the test hook's step before the read (a failure there is a
// read that failed).
std::string read_identity(const std::string& path, bool hooked)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "-";
    if (!S_ISREG(st.st_mode)) return "?";
    if (hooked && step_fault(base_name(path), WriteStep::read) != 0) return stat_identity(st);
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

}  // namespace

std::string identity_of(const struct stat& st, uint64_t hash) { return stat_identity(st) + "." + hex16(hash); }

std::string identity_of_bytes(const struct stat& st, const std::string& bytes)
{
    struct stat sized = st;
    sized.st_size = static_cast<off_t>(bytes.size());
    return identity_of(sized, XXH3_64bits(bytes.data(), bytes.size()));
}

// Only a file of the right size is read. A file there that cannot be
// opened or read gives its errno in *error (when given): that is no sign
// of other bytes. *seen (when given) is the file as it was read.
bool holds_content(const std::string& path, const std::string& new_id, HashKind kind, int* error,
                   struct stat* seen)
{
    if (error) *error = 0;
    int e = step_fault(base_name(path), WriteStep::read);
    const int fd = e != 0 ? -1 : ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (e == 0) e = errno;
        if (error && e != ENOENT && e != ELOOP && e != ENOTDIR) *error = e;
        return false;
    }
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                std::to_string(static_cast<long long>(st.st_size)) == new_id.substr(0, new_id.find('.'));
    if (same) {
        uint64_t size = 0, h = 0;
        if (!hash_file(fd, kind, &size, &h)) {
            if (error) *error = errno ? errno : EIO;
            same = false;
        } else {
            same = content_identity(size, h) == new_id;
        }
    }
    if (seen) *seen = st;
    ::close(fd);
    return same;
}

bool readable(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// "SIZE.SEC.NSEC.HASH" -> "SIZE.HASH", the form of a new identity.
std::string old_content(const std::string& old_id)
{
    const std::string time = old_time_part(old_id);
    if (time.size() >= old_id.size()) return {};
    return old_id.substr(0, old_id.find('.')) + old_id.substr(time.size());
}

// The same size and bytes, whatever the time: a time changed with the bytes
// kept (a copy that lost the times) is no change, and the same size and
// time are no proof of the same bytes, since a disk keeps times in steps
// (FAT: 2 s) and a file rewritten within one keeps its time. Reading the
// bytes costs a small part of what their save costs (the save wrote and
// synced them all). An identity without the hash (the file could not be
// read when it was noted) is compared by its size and time.
bool in_old_state(const std::string& path, const std::string& old_id, HashKind kind, int* error,
                  struct stat* seen)
{
    if (error) *error = 0;
    const std::string now = file_identity(path);
    if (old_id == "-") return now == "-";
    const std::string content = old_content(old_id);
    if (content.empty()) {
        if (seen) ::lstat(path.c_str(), seen);
        return now == old_time_part(old_id);
    }
    if (now == "-" || now == "?") return false;
    int e = 0;
    if (holds_content(path, content, kind, &e, seen)) return true;
    // With error given, a file that cannot be read is told, not compared.
    if (error && e != 0) {
        *error = e;
        return false;
    }
    // A file that cannot be read now (its permissions taken away) gives no
    // sign that its bytes changed while its size and time are as noted: it
    // counts as unchanged, and whatever must read it says why it cannot.
    return now == old_time_part(old_id) && !readable(path);
}

// As in_old_state, of an identity in hand.
bool in_state(const std::string& now, const std::string& old_id)
{
    if (old_id == "-") return now == "-";
    const std::string content = old_content(old_id);
    if (content.empty()) return old_time_part(now) == old_time_part(old_id);
    if (now == "-" || now == "?") return false;
    if (const std::string now_content = old_content(now); !now_content.empty()) return now_content == content;
    return now == old_time_part(old_id);
}

// A file saved unchanged: its rename shows nothing of the set begun.
bool same_bytes(const JournalEntry& e, int version)
{
    if (version < 3 || e.temp.empty() || e.old_id == "-") return false;
    const std::string content = old_content(e.old_id);
    return !content.empty() && content == e.new_id;
}

// Whether a target is still in its old state, already the new file, and
// whether a temporary still holds the new bytes.
bool target_is_old(int version, const std::string& target, const JournalEntry& e, int* error)
{
    if (error) *error = 0;
    if (version == 2) return is_v2_file(target, e.old_id, e.new_id);
    return in_old_state(target, e.old_id, hash_of(version), error);
}

bool target_is_new(int version, const std::string& target, const JournalEntry& e, int* error)
{
    if (error) *error = 0;
    if (version == 2) return is_v2_file(target, e.new_id, e.old_id);
    return holds_content(target, e.new_id, hash_of(version), error);
}

bool temporary_is_ready(int version, const std::string& temp, const JournalEntry& e)
{
    return target_is_new(version, temp, e);
}

}  // namespace plat::saving

namespace plat {

std::string file_state(const std::string& dos_path)
{
    const std::optional<std::string> path = resolve_existing(dos_path);
    return path ? saving::old_identity(*path) : "-";
}

}  // namespace plat
