// The mark a put-back of the old set leaves until it is told: written
// before the put-back's first rename, so that a put-back killed after its
// renames (the journal then finds the old set whole and goes without a
// word) is still told by the next finish; taken away only once told.
#include "platform/save_set_internal.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_paths.h"

namespace plat::saving {

using paths::join;

namespace {

constexpr size_t MARK_MAX = 512;

}  // namespace

int mark_put_back(const std::string& dir, const std::string& missing)
{
    const std::string path = join(dir, PUT_BACK_MARK);
    if (struct stat st; ::lstat(path.c_str(), &st) == 0) return 0;  // an earlier try's mark stays
    std::string tmpl = join(dir, std::string(".") + PUT_BACK_MARK + TEMP_MARK + std::to_string(::getpid()) + "-XXXXXX");
    std::vector<char> temp(tmpl.begin(), tmpl.end());
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    const std::string text = missing + "\n";
    int e = step_fault(PUT_BACK_MARK, WriteStep::write);
    if (e == 0) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n != static_cast<ssize_t>(text.size())) e = n < 0 ? errno : EIO;
    }
    if (e == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0 && ::rename(temp.data(), path.c_str()) != 0) e = errno;
    if (e == 0) e = sync_directory(dir);
    if (e != 0) ::unlink(temp.data());
    return e;
}

bool read_put_back_mark(const std::string& dir, std::string* missing)
{
    const std::string path = join(dir, PUT_BACK_MARK);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buf[MARK_MAX];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) text.assign(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!S_ISREG(st.st_mode)) return false;  // nothing the program wrote
    // Read as outside input: only a name of the set's files is told.
    text = text.substr(0, text.find('\n'));
    *missing = plain_name(text) ? text : std::string();
    return true;
}

void remove_put_back_mark(const std::string& dir)
{
    if (::unlink(join(dir, PUT_BACK_MARK).c_str()) == 0) sync_directory(dir);
}

bool take_put_back_mark(const std::string& dir, std::string* missing)
{
    if (!read_put_back_mark(dir, missing)) return false;
    remove_put_back_mark(dir);
    return true;
}

}  // namespace plat::saving
