/*
 * Reads the whole file into out in 64-kilobyte chunks; out is emptied first, so a failed open
 * leaves it empty.
 */
#include "campaign/file_bytes.h"

#include <cstdio>

#include "platform/dos.h"

bool read_file_bytes(const std::string& dos_path, std::vector<uint8_t>& out)
{
    out.clear();
    FILE* f = plat::open_existing(dos_path, "rb");
    if (f == nullptr)
        return false;
    uint8_t buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + got);
    // A read error after partial data still returns false.
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}
