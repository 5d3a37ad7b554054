// Shared helpers: files on disk and in the picture library, flat text and
// the warning sound.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/helpers.h"

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"

int file_exists(const char* name)
{
    if (name == nullptr || *name == 0)
        return 0;
    if (FILE* f = plat::open_existing(name, "rb")) {
        std::fclose(f);
        return 1;
    }
    if (fgi_fileexists(name, "dkova.dat"))
        return 2;
    return 0;
}

// The library begins with a directory block of 33 entries of 24 bytes:
// entries 0..31 each begin with a member name, entry 32 holds at bytes 12..15
// the offset of the next block (0 for the last). The walk stops at the end of
// the file, at a link that does not lead forward, and after as many blocks as
// the file could hold, so that a damaged library cannot make it loop.
int fgi_fileexists(const char* name, const char* library)
{
    FILE* f = plat::open_existing(library, "rb");
    if (f == nullptr)
        return 0;
    constexpr long kEntry = 24;
    constexpr long kBlock = 33 * kEntry;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    long offset = 0;
    int found = 0;
    for (long blocks = 0; blocks <= size / kBlock && !found; ++blocks) {
        unsigned char block[kBlock];
        if (std::fseek(f, offset, SEEK_SET) != 0)
            break;
        const size_t got = std::fread(block, 1, sizeof block, f);
        const int entries = static_cast<int>(got / kEntry);
        for (int e = 0; e < entries && e < 32; ++e) {
            char entry_name[kEntry + 1];
            std::memcpy(entry_name, block + e * kEntry, kEntry);
            entry_name[kEntry] = 0;
            if (std::strstr(entry_name, name) != nullptr && entry_name[0] != 0) {
                found = 1;
                break;
            }
        }
        if (found || entries < 33)
            break;
        const unsigned char* link = block + 32 * kEntry + 12;
        const long next = static_cast<long>(static_cast<uint32_t>(link[0]) |
                                            static_cast<uint32_t>(link[1]) << 8 |
                                            static_cast<uint32_t>(link[2]) << 16 |
                                            static_cast<uint32_t>(link[3]) << 24);
        if (next == 0 || next <= offset || next >= size)
            break;
        offset = next;
    }
    std::fclose(f);
    return found;
}

void printflat(int x, int y, const char* text, int colour)
{
    if (text == nullptr)
        return;
    const size_t n = std::strlen(text);
    if (n == 0 || n >= 256)
        return;
    set_mouse(0);
    fg_setcolor(colour);
    fg_move(x, y);
    fgf_printc(text, static_cast<int>(n));
}

void printflat(int x, int y, const char* text)
{
    printflat(x, y, text, 15);
}

void beep()
{
    if (SoundOff)
        return;
    fg_sound(400, 1);
    fg_sound(410, 1);
    fg_sound(400, 1);
    fg_sound(410, 1);
}
