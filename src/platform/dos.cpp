/*
 * Maps DOS-style names onto the host's case-sensitive POSIX file system and supplies the other
 * system services the program asks for. host_path rewrites the drive and separators, and
 * resolve_existing then walks the path one component at a time, falling back to a case-insensitive
 * match in each directory. The open, remove, write and scan calls are built on those two.
 * File-scope variables hold the test overrides (free memory, a fixed date, exit by exception) and
 * the working-directory path; each is changed only by its setter and read by its query. The
 * working directory is made on first use and removed by an exit handler registered once.
 */
#include "platform/dos.h"
#include "platform/dos_paths.h"
#include "platform/save_set_internal.h"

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

namespace paths {

bool path_exists(const std::string& p)
{
    struct stat st;
    // Any kind of entry counts, and stat follows symbolic links, so a dangling link reports false.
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

std::vector<std::string> list_dir(const std::string& dir)
{
    std::vector<std::string> names;
    // An empty directory name means the current directory, which lets a relative path with no
    // directory part be resolved and scanned.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    // readdir order is unspecified; sorting makes the case-insensitive look-up pick the same entry
    // every run, the first in byte order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    // Avoids a doubled separator when dir is the root "/" or already ends in one.
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

void split_path(const std::string& p, std::string& dir, std::string& name)
{
    size_t slash = p.rfind('/');
    if (slash == std::string::npos) {
        dir.clear();
        name = p;
    } else {
        // A slash at index 0 keeps the root as the directory: "/x" gives "/" and "x", not "" and
        // "x".
        dir = p.substr(0, slash == 0 ? 1 : slash);
        name = p.substr(slash + 1);
    }
}

}  // namespace paths

using namespace paths;

namespace {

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
    // Example: "C:\DATA\Game.sit" becomes "/DATA/Game.sit"; only a letter before ':' counts as a
    // drive, so "1:x" is left alone.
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
    // The exact spelling is tried first, so the directory listings below run only when the name as
    // given is missing.
    if (path_exists(p)) return p;

    // An absolute path starts its walk at the root; a relative one starts at "", the current
    // directory, through join and list_dir.
    std::string out = p[0] == '/' ? "/" : "";
    size_t pos = 0;
    // Using <= lets the final component after the last '/' be taken; a trailing '/' yields an
    // empty component that is skipped.
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos) next = p.size();
        std::string comp = p.substr(pos, next - pos);
        pos = next + 1;
        if (comp.empty() || comp == ".") continue;
        std::string candidate = join(out, comp);
        // ".." is kept as written without a check; any other missing component is looked up among
        // its directory's entries ignoring case, e.g. "DATA" found as "data".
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
    // out stays empty for a path like "." or "./" whose components were all skipped, and such a
    // path is refused.
    if (out.empty() || !path_exists(out)) return std::nullopt;
    return out;
}

std::optional<std::string> resolve_for_write(const std::string& dos_path)
{
    if (auto existing = resolve_existing(dos_path)) return existing;
    std::string p = host_path(dos_path);
    // A name ending in '/' has no file name to write, so it is refused.
    if (p.empty() || p.back() == '/') return std::nullopt;
    std::string dir, name;
    split_path(p, dir, name);
    // A bare name is written in the current directory with the spelling given.
    if (dir.empty()) return name;
    auto d = resolve_existing(dir);
    if (!d || !is_directory(*d)) return std::nullopt;
    return join(*d, name);
}

namespace {
std::function<void(const std::string&)> open_hook;
}

void set_open_hook(std::function<void(const std::string& dos_path)> hook)
{
    open_hook = std::move(hook);
}

FILE* open_existing(const std::string& dos_path, const char* mode)
{
    // Only modes starting with 'r' are accepted, so this never creates or truncates a file.
    if (!mode || mode[0] != 'r') return nullptr;
    auto p = resolve_existing(dos_path);
    if (!p || !is_regular(*p)) return nullptr;
    // The hook runs before the open, and only for a regular file that exists.
    if (open_hook) open_hook(dos_path);
    // A campaign's file that a load watches is read whole now (its bytes
    // are what the load read).
    if (FILE* f = nullptr; saving::watched_open(*p, mode, &f)) return f;
    // Reached when watched_open reports that it did not open the file itself.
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
    // The watch is told only after the unlink succeeded.
    if (!p || !is_regular(*p) || ::unlink(p->c_str()) != 0) return false;
    saving::watched_remove(*p);
    return true;
}

// ---- Directory scans ------------------------------------------------------------------

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool wild(const char* p, const char* n)
{
    // Iterative "*" matcher with one back-tracking point.
    const char* star = nullptr;
    const char* resume = nullptr;
    // star and resume record the last '*' and how far it has absorbed; on a mismatch the star
    // takes one more character and matching restarts after it. Trace "a*c" against "abbc": the
    // star absorbs nothing, then "b", then "bb", and then 'c' matches.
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
    // Example: "README.*" against "README" fails here for want of a '.', then the name has no '.',
    // so "README" is matched against it and succeeds.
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
    // A pattern ending in '/' has no name part, so nothing matches.
    if (pattern.empty()) return out;
    std::string real_dir;
    if (!dir.empty()) {
        auto d = resolve_existing(dir);
        if (!d || !is_directory(*d)) return out;
        real_dir = *d;
    }
    for (const std::string& name : list_dir(real_dir)) {
        // Names starting with '.' are skipped even when the pattern would match them.
        if (name[0] == '.') continue;
        if (!dos_wildcard_match(pattern, name)) continue;
        // With an empty real_dir, join gives the bare name, checked in the current directory.
        if (!is_regular(join(real_dir, name))) continue;
        out.push_back(name);
    }
    return out;
}

// ---- Private working directory -----------------------------------------------------

void work_dir_remove()
{
    if (work_dir_path.empty()) return;
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during exit.
    std::filesystem::remove_all(work_dir_path, ec);
    // Clearing the path lets a later work_dir_init make a fresh directory.
    work_dir_path.clear();
}

void work_dir_init()
{
    // Once a path is set (made or the fallback), repeated calls keep it.
    if (!work_dir_path.empty()) return;
    // mkdtemp replaces the six X's in this writable buffer with a unique suffix and creates the
    // directory with owner-only permissions.
    char tmpl[] = "/tmp/varnok-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        // Without a private directory the working files cannot be kept apart
        // from the user's: no working file can be written at all.
        std::fprintf(stderr, "varnok: cannot make a working directory in /tmp: %s\n",
                     std::strerror(errno));
        // A path that does not exist makes every later write under it fail; being non-empty, it
        // also stops further attempts to make the directory.
        work_dir_path = "/nonexistent-varnok-work";
        return;
    }
    work_dir_path = tmpl;
    // The exit handler is registered once even if the directory is removed and made again.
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
    // Reads the path directly instead of calling work_dir(), so asking never creates the
    // directory.
    if (work_dir_path.empty() || path.empty()) return false;
    std::filesystem::path p = std::filesystem::path(host_path(path)).lexically_normal();
    // Both sides are normalized without touching the disk, so "<dir>/./x" matches, but a file one
    // level deeper does not, and links are not resolved.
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
    // Each line reads as a key, a number and the rest (the unit), which getline consumes before
    // the next key.
    while (in >> key >> value) {
        std::getline(in, unit);
        if (key == "MemAvailable:") {
            long bytes = value;
            // The figure is in kibibytes; the bound keeps the multiplication by 1024 inside a
            // 64-bit long (2^52 x 2^10 = 2^62).
            if (bytes > 0 && bytes < (1L << 52)) return bytes * 1024;
            break;
        }
    }
    // No figure from the system: take a value that selects the largest band.
    return 16000000L;
}

long free_memory()
{
    // A value from set_free_memory wins and bypasses the cache.
    if (free_memory_is_set) return free_memory_set;
    // The idle main loop asks on every pass: the system is read at most
    // once a second.
    using clock = std::chrono::steady_clock;
    static clock::time_point read_at;
    static long last = -1;
    const clock::time_point now = clock::now();
    // last starts at -1, so the first call always reads the system.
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
    // One block, marked not used, whose size is the current free-memory figure.
    return {HeapBlock{0x10000ul, static_cast<unsigned long>(free_memory()), false}};
}

DosDate current_date()
{
    if (fixed_date) return *fixed_date;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0.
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
        r.error_number = ENOENT;
        return r;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers point into argv's strings, which live until the spawn returns; the array ends
    // with the null posix_spawnp requires.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // Flushing every stdio stream first keeps this process's buffered output ahead of the child's.
    std::fflush(nullptr);
    pid_t pid = 0;
    // With no file actions or attributes, the child inherits descriptors and the environment;
    // posix_spawnp reports failure as its return value, not through errno.
    int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        r.error = argv[0] + ": " + std::strerror(rc);
        r.error_number = rc;
        return r;
    }
    int status = 0;
    pid_t w;
    do {
        w = ::waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (w < 0) {
        r.error_number = errno;
        r.error = argv[0] + ": " + std::strerror(r.error_number);
        return r;
    }
    if (WIFEXITED(status)) {
        r.started = true;
        r.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.started = true;
        r.signalled = true;
        // exit_status stays -1 for a program ended by a signal.
        r.error = argv[0] + ": ended by signal " + std::to_string(WTERMSIG(status));
    }
    return r;
}

// ---- Ending the program -------------------------------------------------------------------

void program_exit(int code)
{
    // Under test the throw comes before any flush, leaving the process to the harness.
    if (exit_throws_flag) throw ProgramExit{code};
    std::fflush(nullptr);
    std::exit(code);
}

void set_exit_throws(bool throws) { exit_throws_flag = throws; }
bool exit_throws() { return exit_throws_flag; }

}  // namespace plat
