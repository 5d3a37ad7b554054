#include "platform/dos.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>

extern char** environ;

namespace plat {
namespace {

bool path_exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

bool is_regular(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Every entry name of a directory ("." and ".." left out), in byte order.
std::vector<std::string> list_dir(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Splits a host path into its directory ("" for the current one) and name.
void split_path(const std::string& p, std::string& dir, std::string& name)
{
    size_t slash = p.rfind('/');
    if (slash == std::string::npos) {
        dir.clear();
        name = p;
    } else {
        dir = p.substr(0, slash == 0 ? 1 : slash);
        name = p.substr(slash + 1);
    }
}

long free_memory_set = 16000000L;
bool free_memory_is_set = false;
std::optional<DosDate> fixed_date;
bool exit_throws_flag = false;

std::string work_dir_path;
bool work_dir_registered = false;

}  // namespace

// ---- File names ---------------------------------------------------------------------

std::string host_path(const std::string& dos_path)
{
    std::string p = dos_path;
    if (p.size() >= 2 && p[1] == ':' &&
        ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')))
        p.erase(0, 2);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::optional<std::string> resolve_existing(const std::string& dos_path)
{
    std::string p = host_path(dos_path);
    if (p.empty()) return std::nullopt;
    if (path_exists(p)) return p;

    std::string out = p[0] == '/' ? "/" : "";
    size_t pos = 0;
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos) next = p.size();
        std::string comp = p.substr(pos, next - pos);
        pos = next + 1;
        if (comp.empty() || comp == ".") continue;
        std::string candidate = join(out, comp);
        if (comp != ".." && !path_exists(candidate)) {
            candidate.clear();
            for (const std::string& name : list_dir(out)) {
                if (::strcasecmp(name.c_str(), comp.c_str()) == 0) {
                    candidate = join(out, name);
                    break;
                }
            }
            if (candidate.empty()) return std::nullopt;
        }
        out = candidate;
    }
    if (out.empty() || !path_exists(out)) return std::nullopt;
    return out;
}

std::optional<std::string> resolve_for_write(const std::string& dos_path)
{
    if (auto existing = resolve_existing(dos_path)) return existing;
    std::string p = host_path(dos_path);
    if (p.empty() || p.back() == '/') return std::nullopt;
    std::string dir, name;
    split_path(p, dir, name);
    if (dir.empty()) return name;
    auto d = resolve_existing(dir);
    if (!d || !is_directory(*d)) return std::nullopt;
    return join(*d, name);
}

FILE* open_existing(const std::string& dos_path, const char* mode)
{
    if (!mode || mode[0] != 'r') return nullptr;
    auto p = resolve_existing(dos_path);
    if (!p || !is_regular(*p)) return nullptr;
    return std::fopen(p->c_str(), mode);
}

bool file_exists_any_case(const std::string& dos_path)
{
    auto p = resolve_existing(dos_path);
    return p && is_regular(*p);
}

bool remove_existing(const std::string& dos_path)
{
    auto p = resolve_existing(dos_path);
    return p && is_regular(*p) && ::unlink(p->c_str()) == 0;
}

// ---- Directory scans ------------------------------------------------------------------

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool wild(const char* p, const char* n)
{
    // Iterative "*" matcher with one back-tracking point.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?' || (*p && lower(*p) == lower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

}  // namespace

bool dos_wildcard_match(const std::string& pattern, const std::string& name)
{
    if (wild(pattern.c_str(), name.c_str())) return true;
    // DOS: "NAME.*" also matches a name without an extension ("*.*" matches all).
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos)
        return wild(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

std::vector<std::string> dir_scan(const std::string& dos_pattern)
{
    std::vector<std::string> out;
    std::string p = host_path(dos_pattern);
    std::string dir, pattern;
    split_path(p, dir, pattern);
    if (pattern.empty()) return out;
    std::string real_dir;
    if (!dir.empty()) {
        auto d = resolve_existing(dir);
        if (!d || !is_directory(*d)) return out;
        real_dir = *d;
    }
    for (const std::string& name : list_dir(real_dir)) {
        if (name[0] == '.') continue;
        if (!dos_wildcard_match(pattern, name)) continue;
        if (!is_regular(join(real_dir, name))) continue;
        out.push_back(name);
    }
    return out;
}

// ---- Safe writer ---------------------------------------------------------------------

namespace {

// Removes the temporaries "<prefix>PID-XXXXXX" in dir whose process no
// longer runs. Those of a running process (another instance saving the same
// file) and names that are not of this form are left alone.
void remove_stale_temporaries(const std::string& dir, const std::string& prefix)
{
    for (const std::string& entry : list_dir(dir)) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const char* digits = entry.c_str() + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || errno != 0 || pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink(join(dir, entry).c_str());
    }
}

// Makes a rename in dir durable. A failure is not reported: the file itself
// is already on the disk and in place.
void sync_directory(const std::string& dir)
{
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::function<int(const std::string&, WriteStep)> write_step_hook;
SaveSet* open_set = nullptr;

// 0, or the errno a test's hook makes this step fail with.
int step_fault(const std::string& file, WriteStep step)
{
    return write_step_hook ? write_step_hook(file, step) : 0;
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
    std::vector<std::string> dirs;
    size_t done = 0;
    for (; done < staged_.size(); ++done) {
        const Staged& s = staged_[done];
        if (int e = step_fault(s.display_name, WriteStep::rename); e != 0) {
            error_ = s.display_name + ": " + std::strerror(e);
            break;
        }
        if (::rename(s.temp.c_str(), s.target.c_str()) != 0) {
            error_ = s.display_name + ": " + std::strerror(errno);
            break;
        }
        std::string dir, name;
        split_path(s.target, dir, name);
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
    }
    // What was not renamed is removed by the destructor.
    staged_.erase(staged_.begin(), staged_.begin() + static_cast<long>(done));
    for (const std::string& dir : dirs)
        sync_directory(dir);
    if (!error_.empty()) return false;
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

SafeWriter::SafeWriter(const std::string& dos_path, WriteSync sync)
    : display_name_(dos_path), sync_(sync)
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
        set->staged_.push_back({temp_, target_, display_name_});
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

// ---- Private working directory -----------------------------------------------------

void work_dir_remove()
{
    if (work_dir_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(work_dir_path, ec);
    work_dir_path.clear();
}

void work_dir_init()
{
    if (!work_dir_path.empty()) return;
    char tmpl[] = "/tmp/varnok-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        // Without a private directory the working files cannot be kept apart
        // from the user's: no working file can be written at all.
        std::fprintf(stderr, "varnok: cannot make a working directory in /tmp: %s\n",
                     std::strerror(errno));
        work_dir_path = "/nonexistent-varnok-work";
        return;
    }
    work_dir_path = tmpl;
    if (!work_dir_registered) {
        work_dir_registered = true;
        std::atexit(work_dir_remove);
    }
}

const std::string& work_dir()
{
    work_dir_init();
    return work_dir_path;
}

std::string work_path(const std::string& name) { return join(work_dir(), name); }

bool is_working_file(const std::string& path)
{
    if (work_dir_path.empty() || path.empty()) return false;
    std::filesystem::path p = std::filesystem::path(host_path(path)).lexically_normal();
    return p.has_filename() &&
           p.parent_path() == std::filesystem::path(work_dir_path).lexically_normal();
}

// ---- Free memory, heap, date ------------------------------------------------------

static long system_free_memory()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    long value = 0;
    std::string unit;
    while (in >> key >> value) {
        std::getline(in, unit);
        if (key == "MemAvailable:") {
            long bytes = value;
            if (bytes > 0 && bytes < (1L << 52)) return bytes * 1024;
            break;
        }
    }
    // No figure from the system: take a value that selects the largest band.
    return 16000000L;
}

long free_memory()
{
    if (free_memory_is_set) return free_memory_set;
    // The idle main loop asks on every pass: the system is read at most
    // once a second.
    using clock = std::chrono::steady_clock;
    static clock::time_point read_at;
    static long last = -1;
    const clock::time_point now = clock::now();
    if (last >= 0 && now - read_at < std::chrono::seconds(1)) return last;
    read_at = now;
    last = system_free_memory();
    return last;
}

void set_free_memory(long bytes)
{
    free_memory_set = bytes;
    free_memory_is_set = true;
}

void use_system_free_memory() { free_memory_is_set = false; }

long free_stack() { return 1048576L; }

bool heap_ok() { return true; }

std::vector<HeapBlock> heap_walk()
{
    return {HeapBlock{0x10000ul, static_cast<unsigned long>(free_memory()), false}};
}

DosDate current_date()
{
    if (fixed_date) return *fixed_date;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return DosDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void set_fixed_date(const DosDate& date) { fixed_date = date; }
void use_system_date() { fixed_date.reset(); }

// ---- Running a program ------------------------------------------------------------------

RunResult run_program(const std::vector<std::string>& argv)
{
    RunResult r;
    if (argv.empty() || argv[0].empty()) {
        r.error = "no program given";
        return r;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    std::fflush(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        r.error = argv[0] + ": " + std::strerror(rc);
        return r;
    }
    int status = 0;
    pid_t w;
    do {
        w = ::waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (w < 0) {
        r.error = argv[0] + ": " + std::strerror(errno);
        return r;
    }
    if (WIFEXITED(status)) {
        r.started = true;
        r.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.started = true;
        r.signalled = true;
        r.error = argv[0] + ": ended by signal " + std::to_string(WTERMSIG(status));
    }
    return r;
}

// ---- Ending the program -------------------------------------------------------------------

void program_exit(int code)
{
    if (exit_throws_flag) throw ProgramExit{code};
    std::fflush(nullptr);
    std::exit(code);
}

void set_exit_throws(bool throws) { exit_throws_flag = throws; }
bool exit_throws() { return exit_throws_flag; }

}  // namespace plat
