// File access for the picture, library and font readers, through the
// program's one helper for DOS names and its safe writer.
#include <cstdio>
#include <string>

#include "platform/dos.h"
#include "platform/fg_internal.h"

namespace plat::gfx {

bool read_existing_file(const char* name, std::vector<uint8_t>& out, size_t max_bytes)
{
    if (!name || !*name) return false;
    std::FILE* f = plat::open_existing(name, "rb");
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > max_bytes) { ok = false; break; }
        out.insert(out.end(), buf, buf + n);
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    return ok;
}

long read_existing_prefix(const char* name, uint8_t* out, size_t n)
{
    if (!name || !*name) return -1;
    std::FILE* f = plat::open_existing(name, "rb");
    if (!f) return -1;
    size_t got = std::fread(out, 1, n, f);
    std::fclose(f);
    return long(got);
}

bool write_file_replacing(const char* name, const std::vector<uint8_t>& bytes)
{
    if (!name || !*name) return false;
    // The windows' pictures in the private working directory are not synced
    // to the disk; every other file is.
    plat::WriteSync sync = plat::is_working_file(name) ? plat::WriteSync::working_file
                                                       : plat::WriteSync::to_disk;
    return plat::write_file_safely(name, bytes.data(), bytes.size(), nullptr, sync);
}

}  // namespace plat::gfx
