// Picture and font loading, library first.
#include "kit/picture_files.h"

#include <cstdio>
#include <vector>

#include "platform/dos.h"
#include "platform/fg.h"
#include "kit/kit_globals.h"

int showpcx(const char* name, int flags)
{
    // The library named by imagehandle is tried first; any nonzero result falls back to the plain
    // file of the same name.
    int r = fgi_showpcx(name, flags, imagehandle);
    if (r != 0)
        r = fg_showpcx(name, flags);
    return r;
}

int loadpcx(const char* name, int flags)
{
    int r = fgi_loadpcx(name, flags, imagehandle);
    if (r != 0)
        r = fg_loadpcx(name, flags);
    return r;
}

int fontload(const char* name, char*)
{
    // The font is read from the library only. A missing member or a short read returns 0 rather
    // than a handle.
    const long size = fgi_filesize(name, imagehandle);
    if (size <= 0)
        return 0;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    const int got = fgi_readnext(bytes.data(), static_cast<int>(size), imagehandle);
    if (got != size)
        return 0;
    return fgf_define(bytes.data(), size);
}

int pcxhead(const char* name, char* header)
{
    // From the library, exactly 128 bytes must be read, and the first byte must be 10 for the file
    // to count as PCX; anything else gives -2.
    if (fgi_filesize(name, imagehandle) > 0) {
        const int got = fgi_readnext(reinterpret_cast<unsigned char*>(header), 128, imagehandle);
        if (got == 128)
            return header[0] == 10 ? 0 : -2;
        return -2;
    }
    return fg_pcxhead(name, reinterpret_cast<unsigned char*>(header));
}

int pcxpal(const char* name, char* palette)
{
    return fg_pcxpal(name, reinterpret_cast<unsigned char*>(palette));
}

int readpcx(const char* name, plat::PcxPicture& out)
{
    std::vector<uint8_t> bytes;
    const long size = fgi_filesize(name, imagehandle);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        // A short read from the library empties bytes, so the plain file is tried instead.
        if (fgi_readnext(bytes.data(), static_cast<int>(size), imagehandle) != size)
            bytes.clear();
    }
    if (bytes.empty()) {
        FILE* f = plat::open_existing(name, "rb");
        if (f == nullptr)
            return 1;
        uint8_t buf[4096];
        size_t n = 0;
        // The plain file is read in 4096-byte pieces until fread returns 0.
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    // Any nonzero result from the decoder is reported as 2.
    return plat::decode_pcx(bytes.data(), bytes.size(), out) == 0 ? 0 : 2;
}
