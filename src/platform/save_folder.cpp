// The folder's lock, held by whatever puts files of a set in place and by a
// campaign's load from its look for a stopped save until it has read the
// files; and the campaign's files as this program last read or saved them,
// which the next set that replaces some of them compares with what is
// there.
#include "platform/save_set_internal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/dos_paths.h"

namespace plat {

using paths::join;

namespace saving {
namespace {

// How long a load or a save waits for a folder another program holds: a
// load reads the campaign in well under a second.
constexpr auto FOLDER_WAIT = std::chrono::seconds(5);

struct FolderKey {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FolderKey&) const = default;
};

std::optional<FolderKey> key_of(const std::string& dir)
{
    struct stat st;
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderKey{st.st_dev, st.st_ino};
}

// The folders this process holds: the lock is the folder's own flock, the
// one the previous release took to put a journal in place on a disk
// without links, on one descriptor per folder, counted. A process made by
// fork shares the descriptor but holds nothing of its own: its copy is let
// go (the lock stays its parent's).
struct Held {
    FolderKey key;
    pid_t pid;
    int fd;
    int count;
};
std::vector<Held> held_folders;

Held* held_here(const FolderKey& key)
{
    const pid_t me = ::getpid();
    std::erase_if(held_folders, [me](const Held& h) {
        if (h.pid == me) return false;
        ::close(h.fd);
        return true;
    });
    for (Held& h : held_folders)
        if (h.key == key) return &h;
    return nullptr;
}

// The campaign's files of one folder as this program last read or saved
// them (old_identity; "-" where there was none). The folder is known by its
// path too: one made anew may get the number of one removed. A save of
// this program's whose journal is in place but whose renames stopped is
// finished by the next finish, or put back: until this program has saved
// again, a file of it may also hold what that save wrote (pending: its
// bytes, "-" for a removal; "" for none).
struct ReadFiles {
    FolderKey key;
    std::string path;
    std::string ids[CAMPAIGN_FILE_COUNT];
    std::string pending[CAMPAIGN_FILE_COUNT];
};
std::optional<ReadFiles> read_files;

std::string real_path(const std::string& dir)
{
    char* real = ::realpath(dir.empty() ? "." : dir.c_str(), nullptr);
    const std::string path = real != nullptr ? real : "";
    std::free(real);
    return path;
}

// The campaign's file `name` in dir as it is spelled there ("" when none is).
std::string campaign_path(const std::string& dir, const char* name)
{
    const std::optional<std::string> path = resolve_existing(join(dir, name));
    return path ? *path : join(dir, name);
}

int campaign_index(const std::string& name)
{
    for (size_t i = 0; i < CAMPAIGN_FILE_COUNT; ++i)
        if (::strcasecmp(name.c_str(), CAMPAIGN_FILES[i]) == 0) return static_cast<int>(i);
    return -1;
}

// The host path of the folder dos_dir ("" the current one).
std::string host_dir(const std::string& dos_dir)
{
    if (dos_dir.empty() || dos_dir == ".") return "";
    const std::optional<std::string> d = resolve_existing(dos_dir);
    return d ? *d : host_path(dos_dir);
}

// The record of the folder dir, when this program read its campaign.
ReadFiles* read_in(const std::string& dir)
{
    if (!read_files) return nullptr;
    const std::optional<FolderKey> key = key_of(dir);
    return key && *key == read_files->key && real_path(dir) == read_files->path ? &*read_files : nullptr;
}

}  // namespace

// The wait ends at once where the folder takes no locks (any refusal but
// "held by another"): nothing can guard such a folder, and nothing is
// waited for, as for the journal's lock.
FolderLock::FolderLock(const std::string& dir)
{
    const std::optional<FolderKey> key = key_of(dir);
    if (!key) {
        held_ = true;  // no folder: the step that needs it fails on its own
        return;
    }
    dev_ = key->dev;
    ino_ = key->ino;
    if (Held* h = held_here(*key)) {
        ++h->count;
        held_ = counted_ = true;
        return;
    }
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        held_ = true;
        return;
    }
    const std::string label = folder_label(dir);
    const auto deadline = std::chrono::steady_clock::now() + FOLDER_WAIT;
    for (;;) {
        int e = step_fault(label, WriteStep::lock);
        if (e == 0) e = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        // A try interrupted is tried again like one refused while another
        // holds the folder, within the same deadline: a lock call that
        // keeps answering EINTR ends the wait too.
        if (e != EWOULDBLOCK && e != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline || step_fault(label, WriteStep::wait) != 0) {
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    held_folders.push_back({*key, ::getpid(), fd, 1});
    held_ = counted_ = true;
}

FolderLock::~FolderLock()
{
    Held* h = counted_ ? held_here({dev_, ino_}) : nullptr;
    if (h == nullptr || --h->count > 0) return;
    ::close(h->fd);  // and the lock with it
    std::erase_if(held_folders, [h](const Held& other) { return &other == h; });
}

namespace {

// The files as the last look before a save found them (changed_before_save).
std::optional<ReadFiles> looked;

// The campaign's files in dir noted as they are now, with nothing pending.
void note_now(const std::string& dir, ReadFiles* read)
{
    for (size_t i = 0; i < CAMPAIGN_FILE_COUNT; ++i) {
        read->ids[i] = old_identity(campaign_path(dir, CAMPAIGN_FILES[i]));
        read->pending[i].clear();
    }
}

}  // namespace

// A file of the entries whose old state is the one noted was compared
// with it already (the set's own check under the journal's lock): it is
// not read again.
std::string changed_since_read(const std::string& dir, const std::vector<JournalEntry>& entries)
{
    const ReadFiles* read = read_in(dir);
    const bool any = std::any_of(entries.begin(), entries.end(),
                                 [](const JournalEntry& e) { return campaign_index(e.target) >= 0; });
    if (read == nullptr || !any) return "";
    ReadFiles rest = *read;
    bool checked[CAMPAIGN_FILE_COUNT] = {};
    for (const JournalEntry& e : entries)
        if (const int i = campaign_index(e.target); i >= 0 && e.old_id == read->ids[i] && read->pending[i].empty())
            checked[i] = true;
    for (size_t i = 0; i < CAMPAIGN_FILE_COUNT; ++i) {
        if (checked[i]) continue;
        const std::string path = campaign_path(dir, CAMPAIGN_FILES[i]);
        if (!in_old_state(path, read->ids[i], HashKind::xxh3) &&
            (read->pending[i].empty() || !in_old_state(path, read->pending[i], HashKind::xxh3)))
            return base_name(path);
    }
    return "";
}

void note_saved(const std::string& dir, const std::vector<JournalEntry>& entries,
                const std::vector<std::string>& placed)
{
    ReadFiles* read = read_in(dir);
    if (read == nullptr) return;
    for (size_t k = 0; k < entries.size() && k < placed.size(); ++k)
        if (const int i = campaign_index(entries[k].target); i >= 0) {
            read->ids[i] = placed[k];
            read->pending[i].clear();
        }
}

std::string noted_identity(const std::string& path)
{
    const int i = campaign_index(base_name(path));
    const ReadFiles* read = i < 0 ? nullptr : read_in(dir_name(path));
    if (read == nullptr || !read->pending[i].empty() || old_content(read->ids[i]).empty()) return "";
    return read->ids[i];
}

namespace {

// The reads of a load that watches them: the campaign's files of its
// folder as the watch began (file_identity), and what the load read, wrote
// or removed of them since ("" where nothing).
struct LoadWatch {
    FolderKey key;
    std::string dir;
    std::string start[CAMPAIGN_FILE_COUNT];
    std::string ids[CAMPAIGN_FILE_COUNT];
    bool wrote[CAMPAIGN_FILE_COUNT] = {};  // written or removed by this process
    // A file read: its stat as read, and whether it was settled then (last
    // changed a time step before the read began, so that any later write
    // gives it another time).
    struct stat read_st[CAMPAIGN_FILE_COUNT] = {};
    bool settled[CAMPAIGN_FILE_COUNT] = {};
    bool reread_other = false;  // a file read twice gave other bytes
    std::string failed;         // "FILE: why" of the first read that failed
};
std::optional<LoadWatch> load_watch;

int watched_index(const std::string& host_path)
{
    if (!load_watch) return -1;
    const int i = campaign_index(base_name(host_path));
    if (i < 0) return -1;
    const std::optional<FolderKey> key = key_of(dir_name(host_path));
    return key && *key == load_watch->key ? i : -1;
}

// A stream that reads bytes in hand, and frees them at its close.
struct HeldBytes {
    std::string bytes;
    size_t at = 0;
};

ssize_t held_bytes_read(void* cookie, char* buf, size_t n)
{
    auto* h = static_cast<HeldBytes*>(cookie);
    const size_t k = std::min(n, h->bytes.size() - std::min(h->at, h->bytes.size()));
    std::memcpy(buf, h->bytes.data() + h->at, k);
    h->at += k;
    return static_cast<ssize_t>(k);
}

int held_bytes_seek(void* cookie, off64_t* offset, int whence)
{
    auto* h = static_cast<HeldBytes*>(cookie);
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(h->at)
                                                                        : static_cast<long long>(h->bytes.size());
    const long long to = base + *offset;
    if (to < 0) {
        errno = EINVAL;
        return -1;
    }
    h->at = static_cast<size_t>(to);
    *offset = to;
    return 0;
}

int held_bytes_close(void* cookie)
{
    delete static_cast<HeldBytes*>(cookie);
    return 0;
}

// How far apart two writes of a file may be and still leave it the same
// time: the coarsest step of a disk the campaign may be kept on (FAT: 2 s).
constexpr time_t TIME_STEP = 2;

// Whether the file whose stat is st was last changed at least a time step
// before `when` (and not at a time still to come): a write after `when`
// then gives it another time.
bool settled_before(const struct stat& st, const timespec& when)
{
    const timespec& m = st.st_mtim;
    const timespec& c = st.st_ctim;
    const timespec& last = m.tv_sec > c.tv_sec || (m.tv_sec == c.tv_sec && m.tv_nsec > c.tv_nsec) ? m : c;
    return last.tv_sec + TIME_STEP < when.tv_sec ||
           (last.tv_sec + TIME_STEP == when.tv_sec && last.tv_nsec <= when.tv_nsec);
}

// Whether the file at path is the very file a settled read saw: the same
// inode, size and times.
bool as_read(const std::string& path, const struct stat& read)
{
    struct stat now {};
    return ::lstat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == read.st_dev &&
           now.st_ino == read.st_ino && now.st_size == read.st_size &&
           now.st_mtim.tv_sec == read.st_mtim.tv_sec && now.st_mtim.tv_nsec == read.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == read.st_ctim.tv_sec && now.st_ctim.tv_nsec == read.st_ctim.tv_nsec;
}

// The file read whole: 0 and its bytes and stat, or the errno.
int read_watched_file(const std::string& path, std::string* bytes, struct stat* st)
{
    if (const int e = step_fault(base_name(path), WriteStep::read); e != 0) return e;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    int e = ::fstat(fd, st) == 0 ? 0 : errno;
    char buf[1 << 16];
    while (e == 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) e = errno;
        if (n <= 0) break;
        bytes->append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return e;
}

}  // namespace

bool watched_open(const std::string& host_path, const char* mode, FILE** file)
{
    const int i = watched_index(host_path);
    if (i < 0 || mode == nullptr || std::strchr(mode, '+') != nullptr) return false;
    *file = nullptr;
    auto held = std::make_unique<HeldBytes>();
    struct stat st {};
    timespec began {};
    ::clock_gettime(CLOCK_REALTIME, &began);
    if (const int e = read_watched_file(host_path, &held->bytes, &st); e != 0) {
        if (load_watch->failed.empty()) load_watch->failed = base_name(host_path) + ": " + std::strerror(e);
        errno = e;
        return true;
    }
    const std::string id = identity_of_bytes(st, held->bytes);
    // A file read twice with other bytes, or read in another state than
    // the watch began with (rewritten meanwhile), changed while the
    // files were read.
    if ((!load_watch->ids[i].empty() && old_content(load_watch->ids[i]) != old_content(id)) ||
        (!load_watch->wrote[i] && id.substr(0, id.rfind('.')) != load_watch->start[i]))
        load_watch->reread_other = true;
    load_watch->ids[i] = id;
    load_watch->read_st[i] = st;
    load_watch->settled[i] = settled_before(st, began);
    static const cookie_io_functions_t HELD_IO = {held_bytes_read, nullptr, held_bytes_seek, held_bytes_close};
    *file = ::fopencookie(held.get(), "r", HELD_IO);
    if (*file != nullptr) held.release();
    return true;
}

void watched_write(const std::string& host_path, const std::string& id)
{
    if (const int i = watched_index(host_path); i >= 0) {
        load_watch->ids[i] = id;
        load_watch->wrote[i] = true;
    }
}

void watched_remove(const std::string& host_path)
{
    if (const int i = watched_index(host_path); i >= 0) {
        load_watch->ids[i] = "-";
        load_watch->wrote[i] = true;
    }
}

void note_pending(const std::string& dir, const std::vector<JournalEntry>& entries)
{
    ReadFiles* read = read_in(dir);
    if (read == nullptr) return;
    for (const JournalEntry& e : entries) {
        const int i = campaign_index(e.target);
        const size_t dot = e.new_id.find('.');
        if (i < 0 || (!e.temp.empty() && dot == std::string::npos)) continue;
        // An identity whose time no file has: only its bytes are compared.
        read->pending[i] = e.temp.empty() ? "-" : e.new_id.substr(0, dot) + ".x.x" + e.new_id.substr(dot);
    }
}

}  // namespace saving

FolderHold::FolderHold() = default;
FolderHold::~FolderHold() = default;

bool FolderHold::take(const std::string& dos_dir)
{
    release();
    dir_ = saving::host_dir(dos_dir);
    lock_ = std::make_unique<saving::FolderLock>(dir_);
    if (!lock_->held()) lock_.reset();
    return held();
}

void FolderHold::release()
{
    if (lock_) saving::load_watch.reset();
    lock_.reset();
}

bool FolderHold::held() const
{
    return lock_ != nullptr;
}

void FolderHold::watch_reads()
{
    saving::load_watch.reset();
    const std::optional<saving::FolderKey> key = saving::key_of(dir_);
    if (!held() || !key) return;
    saving::LoadWatch w{*key, dir_, {}, {}, {}, {}, {}, false, ""};
    for (size_t i = 0; i < saving::CAMPAIGN_FILE_COUNT; ++i)
        w.start[i] = saving::file_identity(saving::campaign_path(dir_, saving::CAMPAIGN_FILES[i]));
    saving::load_watch = w;
}

std::string FolderHold::read_failure() const
{
    return saving::load_watch ? saving::load_watch->failed : "";
}

bool FolderHold::changed_while_read()
{
    if (!saving::load_watch) return false;
    saving::LoadWatch& w = *saving::load_watch;
    if (w.reread_other) return true;
    for (size_t i = 0; i < saving::CAMPAIGN_FILE_COUNT; ++i) {
        const std::string path = saving::campaign_path(dir_, saving::CAMPAIGN_FILES[i]);
        if (w.ids[i].empty()) {
            if (saving::file_identity(path) != w.start[i]) return true;
            continue;
        }
        // A file read while it was settled that is still the same inode
        // with the same size and times has had no write since: its bytes
        // are not read again. One written within a time step of its read
        // may have been rewritten keeping its time: it is read again.
        if (!w.wrote[i] && w.settled[i] && saving::as_read(path, w.read_st[i])) continue;
        int e = 0;
        if (saving::in_old_state(path, w.ids[i], saving::HashKind::xxh3, &e)) continue;
        if (e == 0) return true;
        if (w.failed.empty()) w.failed = saving::base_name(path) + ": " + std::strerror(e);
    }
    return false;
}

void FolderHold::note_read()
{
    const std::optional<saving::FolderKey> key = saving::key_of(dir_);
    if (!held() || !key) return;
    saving::ReadFiles read{*key, saving::real_path(dir_), {}, {}};
    if (saving::load_watch && saving::load_watch->key == *key) {
        // What was read, written or removed, as it was then; a file not
        // read as it was when the watch began.
        for (size_t i = 0; i < saving::CAMPAIGN_FILE_COUNT; ++i)
            read.ids[i] = saving::load_watch->ids[i].empty() ? saving::load_watch->start[i] : saving::load_watch->ids[i];
        saving::load_watch.reset();
    } else {
        saving::note_now(dir_, &read);
    }
    saving::read_files = read;
}

std::string changed_before_save(const std::string& dos_dir, std::string* busy)
{
    busy->clear();
    saving::looked.reset();
    const std::string dir = saving::host_dir(dos_dir);
    FolderHold hold;
    if (!hold.take(dos_dir)) {
        *busy = saving::folder_label(dir) + ": " + SAVING_ELSEWHERE;
        return "";
    }
    const saving::ReadFiles* read = saving::read_in(dir);
    if (read == nullptr) return "";
    // Each file is read once: what the look compares is what a user who
    // saves over it takes as read.
    saving::ReadFiles now = *read;
    std::string changed;
    for (size_t i = 0; i < saving::CAMPAIGN_FILE_COUNT; ++i) {
        const std::string path = saving::campaign_path(dir, saving::CAMPAIGN_FILES[i]);
        now.ids[i] = saving::looked_identity(path);
        now.pending[i].clear();
        if (changed.empty() && !saving::in_state(now.ids[i], read->ids[i]) &&
            (read->pending[i].empty() || !saving::in_state(now.ids[i], read->pending[i])))
            changed = saving::base_name(path);
    }
    if (!changed.empty()) saving::looked = now;
    return changed;
}

void take_changes_as_read(const std::string& dos_dir)
{
    saving::ReadFiles* read = saving::read_in(saving::host_dir(dos_dir));
    if (read != nullptr && saving::looked && saving::looked->key == read->key && saving::looked->path == read->path)
        *read = *saving::looked;
    saving::looked.reset();
}

}  // namespace plat
