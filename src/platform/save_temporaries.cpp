// The safe writer's temporaries and the files a set keeps: their names
// (".NAME.varnok-PID-XXXXXX"), the sweep of those whose process no longer
// runs, and a file's copy to one. With them the small steps every part of
// a save shares: a directory's sync, a folder's name for messages, and the
// tests' hook on each step.
#include "platform/save_set_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_paths.h"

namespace plat {

using paths::join;
using paths::list_dir;
using paths::split_path;

namespace {

std::function<int(const std::string&, WriteStep)> write_step_hook;

bool alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void set_write_step_hook(std::function<int(const std::string& file, WriteStep step)> hook)
{
    write_step_hook = std::move(hook);
}

namespace saving {

int step_fault(const std::string& file, WriteStep step)
{
    return write_step_hook ? write_step_hook(file, step) : 0;
}

// The suffix as mkstemp makes it: six letters or digits.
long temporary_pid(const std::string& name, size_t prefix_size)
{
    const char* digits = name.c_str() + prefix_size;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || errno != 0 || pid <= 0 || *digits < '0' || *digits > '9') return 0;
    return pid;
}

// Those of a running process (another instance saving the same file) are
// left alone.
bool stale_pid(long pid)
{
    if (pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Names that are not of this form are left alone.
void remove_stale_temporaries(const std::string& dir, const std::string& prefix)
{
    for (const std::string& entry : list_dir(dir)) {
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = temporary_pid(entry, prefix.size());
        if (pid != 0 && stale_pid(pid)) ::unlink(join(dir, entry).c_str());
    }
}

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

std::string temporary_target(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.') return {};
    const size_t mark = name.rfind(TEMP_MARK);
    if (mark == std::string::npos || mark < 2) return {};
    std::string target = name.substr(1, mark - 1);
    return is_temporary_of(name, target) ? target : std::string();
}

bool stale_temporary(const std::string& name)
{
    const std::string target = temporary_target(name);
    return !target.empty() && stale_pid(temporary_pid(name, target.size() + 1 + std::strlen(TEMP_MARK)));
}

// After a journal was completed or discarded none of them is wanted.
void remove_all_stale_temporaries(const std::string& dir)
{
    for (const std::string& entry : list_dir(dir))
        if (stale_temporary(entry)) ::unlink(join(dir, entry).c_str());
}

namespace {

// Copies the bytes of in (the file st) to out, with its mode and time,
// and syncs out: 0 or the errno of the failure.
int copy_bytes(int in, const struct stat& st, int out)
{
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
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (e == 0) ::fchmod(out, st.st_mode & 07777);
    if (e == 0 && ::futimens(out, times) != 0) e = errno;
    if (e == 0 && ::fsync(out) != 0 && errno != EINVAL && errno != EROFS) e = errno;
    return e;
}

}  // namespace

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
    int e = copy_bytes(in, st, out);
    ::close(in);
    if (::close(out) != 0 && e == 0) e = errno;
    if (e != 0) {
        ::unlink(temp.data());
        return e;
    }
    *made = temp.data();
    return 0;
}

int rename_where_nothing_is(const std::string& from_path, const std::string& to_path)
{
    // The name is taken only where nothing is: whatever is there stays.
    const int fd = ::open(to_path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    struct stat made {};
    int e = ::fstat(fd, &made) != 0 ? errno : 0;
    // The empty file is still the one made, and nothing was written into
    // it: else another program took the name meanwhile, by a rename over
    // it or by writing its own bytes into it (as a DOS program writes in
    // place), and its file stays. Its size tells a write, not its times,
    // which some file systems round or report anew. The look and the
    // rename follow each other with nothing read or written between.
    auto untouched = [&] {
        struct stat now {}, there {};
        return ::fstat(fd, &now) == 0 && now.st_size == 0 && ::lstat(to_path.c_str(), &there) == 0 &&
               there.st_dev == made.st_dev && there.st_ino == made.st_ino && there.st_size == 0;
    };
    if (e == 0) e = step_fault(base_name(to_path), WriteStep::write);
    if (e == 0 && !untouched()) {
        ::close(fd);
        return EEXIST;
    }
    if (e == 0 && ::rename(from_path.c_str(), to_path.c_str()) != 0) e = errno;
    if (e != 0 && untouched()) ::unlink(to_path.c_str());
    ::close(fd);
    return e;
}

// A file system that cannot sync a directory (EINVAL, EROFS) is no
// failure, as for files.
int sync_directory(const std::string& dir)
{
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return e == EINVAL || e == EROFS ? 0 : e;
}

bool renames_unsupported = false;

int exchange(const std::string& a, const std::string& b)
{
    if (renames_unsupported) return errno = EINVAL;
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int rename_no_replace(const std::string& from, const std::string& to)
{
    if (renames_unsupported) return errno = EINVAL;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

bool no_such_rename(int e)
{
    return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP;
}

bool same_directory(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    struct stat sa, sb;
    return ::stat(a.empty() ? "." : a.c_str(), &sa) == 0 && ::stat(b.empty() ? "." : b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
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

// The folder of a set as the user knows it, for messages.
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

}  // namespace saving
}  // namespace plat
