// The safe writer: a file written through a temporary beside it, every
// write checked, synced and renamed over the old file only when whole; in
// an open set, the temporary is staged for the set's publish instead.
#include "platform/save_set_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xxhash.h>
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
#include <xxh_x86dispatch.h>
#endif

#include "platform/dos.h"
#include "platform/dos_paths.h"

namespace plat {

using paths::is_directory;
using paths::is_regular;
using paths::join;
using paths::path_exists;
using paths::split_path;
using saving::content_identity;
using saving::folder_label;
using saving::old_identity;
using saving::remove_stale_temporaries;
using saving::same_directory;
using saving::step_fault;
using saving::sync_directory;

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
    bool past_stopped_set = false;
    if (sync_ == WriteSync::to_disk) {
        SaveSet* set = SaveSet::current();
        if (set != nullptr && set->has_dir_ && !same_directory(set->dir_, dir)) {
            fail("it is not in the directory of the files saved with it");
            return;
        }
        // A save of this directory stopped on the way is finished first, so
        // that this file never meets half of it; the first file of a set
        // also clears the temporaries that no journal names.
        const bool first_of_set = set != nullptr && !set->has_dir_;
        FinishFault fault = FinishFault::none;
        // A lone file of none of the set's names (preferences, the desktop)
        // leaves a put-back's mark for the campaign's load to tell.
        const bool lone = set == nullptr && !saving::set_file_name(name);
        if (std::string why; !saving::finish_in(dir, first_of_set, &why, nullptr, &fault, lone)) {
            // A set left torn, or a damaged journal, stays until a
            // replacement set takes its place: such a set is written past
            // it, and so is a file of no set, which it cannot touch; the
            // files the stopped save left are not swept. A journal that
            // gives way to a file another program changed stays for the
            // campaign's load: a file of no set is written past it too.
            const bool lasting = fault == FinishFault::torn || fault == FinishFault::damaged;
            past_stopped_set = set != nullptr ? lasting && set->replaces_files()
                                              : (lasting || fault == FinishFault::changed) &&
                                                    !saving::set_file_name(name);
            // A save put back is told once, here, with nothing written.
            if (fault == FinishFault::restored) {
                std::string marked;
                saving::take_put_back_mark(dir, &marked);
            }
            if (!past_stopped_set) {
                fail(fault == FinishFault::busy       ? "another copy of the program is using " + folder_label(dir)
                     : fault == FinishFault::restored ? why
                                                      : "the last save here is not finished (" + why + ")");
                return;
            }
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
    if (!past_stopped_set) remove_stale_temporaries(dir, prefix);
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
    SaveSet* set = SaveSet::current();
    // The file as it will be in place: the temporary's size and time (a
    // rename keeps them) and the hash of the bytes written.
    const uint64_t written_hash = XXH3_64bits_digest(hash_);
    struct stat placed_st {};
    const std::string placed =
        ::lstat(temp_.c_str(), &placed_st) == 0 ? saving::identity_of(placed_st, written_hash) : std::string();
    if (set != nullptr && sync_ == WriteSync::to_disk) {
        // A save knows the file it replaces by what this program last read or
        // saved of it, when it has that: the set's check under the folder's
        // lock compares the file with it, so it is not read here.
        // A replacement puts its files in place whatever is there: it
        // knows them as they are now.
        std::string old_id = set->replaces_files() ? std::string() : saving::noted_identity(target_);
        if (old_id.empty()) old_id = old_identity(target_);
        set->staged_.push_back({temp_, target_, display_name_, old_id,
                                content_identity(written_, written_hash), placed});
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
    if (!placed.empty()) saving::watched_write(target_, placed);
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
