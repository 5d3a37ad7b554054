// Arbitrary bytes through the graphics layer's readers: PCX pictures, fonts
// and the picture library. None may crash, hang, or read or write outside
// its input, the screen or its buffers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fg.h"

namespace {

bool write_file(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = "/tmp/varnok-fuzz-" + std::to_string(::getpid());
    static std::vector<uint8_t> buffer(61 * 23);
    plat::reset_graphics();
    fg_setmode(24);

    plat::PcxPicture picture;
    plat::decode_pcx(data, size, picture);

    // As a font: measured and printed at the screen's edges.
    if (int h = fgf_define(data, long(size))) {
        fgf_select(h);
        for (int j = -1; j <= 1; ++j) {
            fgf_justify(j, j);
            fg_move(j < 0 ? 0 : j == 0 ? 320 : 639, j < 0 ? 0 : j == 0 ? 200 : 399);
            fgf_print("Wg\x7f ~", 5);
            fgf_printc("Wg\x7f ~", 5);
            fgf_width("Wg", 4);
        }
    }

    if (!write_file(file, data, size)) return 0;
    // As a plain picture file, on the page and into a small buffer.
    unsigned char header[128];
    unsigned char palette[768];
    fg_pcxhead(file.c_str(), header);
    fg_pcxpal(file.c_str(), palette);
    fg_move(600, 390);
    fg_showpcx(file.c_str(), 3);
    fg_showpcx(file.c_str(), 0);
    int vb = fg_vbdefine(buffer.data(), 61, 23);
    fg_vbopen(vb);
    fg_loadpcx(file.c_str(), 1);
    fg_vbclose();
    fg_vbundef(vb);

    // As a picture library: members looked up, read and shown.
    if (int lib = fgi_open(file.c_str())) {
        for (const char* name : {"A.PCX", "WINDOW.FGF", "dkova2.dat"}) {
            long n = fgi_filesize(name, lib);
            std::vector<unsigned char> bytes(size_t(n > 0 && n < (1 << 20) ? n : 0) + 1);
            fgi_readnext(bytes.data(), int(bytes.size()), lib);
            fgi_showpcx(name, 1, lib);
        }
        fgi_close(lib);
    }
    std::remove(file.c_str());
    return 0;
}
