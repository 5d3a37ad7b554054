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
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The first of the campaign's files in dir that is not as `read` records
// it ("" when none), its name as spelled there.
std::string first_changed(const std::string& dir, const ReadFiles& read)
{
    for (size_t i = 0; i < CAMPAIGN_FILE_COUNT; ++i) {
        const std::string path = campaign_path(dir, CAMPAIGN_FILES[i]);
        if (!in_old_state(path, read.ids[i], HashKind::xxh3) &&
            (read.pending[i].empty() || !in_old_state(path, read.pending[i], HashKind::xxh3)))
            return base_name(path);
    }
    return "";
}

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

std::string changed_since_read(const std::string& dir, const std::vector<JournalEntry>& entries)
{
    const ReadFiles* read = read_in(dir);
    const bool any = std::any_of(entries.begin(), entries.end(),
                                 [](const JournalEntry& e) { return campaign_index(e.target) >= 0; });
    return read != nullptr && any ? first_changed(dir, *read) : "";
}

void note_saved(const std::string& dir, const std::vector<JournalEntry>& entries)
{
    ReadFiles* read = read_in(dir);
    if (read == nullptr) return;
    for (const JournalEntry& e : entries)
        if (const int i = campaign_index(e.target); i >= 0) {
            read->ids[i] = old_identity(join(dir, e.target));
            read->pending[i].clear();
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
    lock_.reset();
}

bool FolderHold::held() const
{
    return lock_ != nullptr;
}

void FolderHold::note_read()
{
    const std::optional<saving::FolderKey> key = saving::key_of(dir_);
    if (!held() || !key) return;
    saving::ReadFiles read{*key, saving::real_path(dir_), {}, {}};
    saving::note_now(dir_, &read);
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
    const std::string changed = saving::first_changed(dir, *read);
    if (changed.empty()) return "";
    saving::ReadFiles now = *read;
    saving::note_now(dir, &now);
    saving::looked = now;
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
