// A PNG picture of a page through the palette, for people to look at.
#include <zlib.h>

#include <cstring>

#include "platform/fg_internal.h"

namespace plat {
namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// Appends one PNG chunk: big-endian data length, four-byte type, data, then the CRC-32 of type and
// data only, which is why the CRC starts at the type's offset.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put_be32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    put_be32(out, uint32_t(crc));
}

}  // namespace

std::vector<uint8_t> encode_png_rgb(const uint8_t* rgb, int w, int h)
{
    if (!rgb || w <= 0 || h <= 0) return {};
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(sig, sig + 8);
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, uint32_t(w));
    put_be32(ihdr, uint32_t(h));
    // Bit depth 8, color type 2, then compression, filter and interlace methods all 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk(out, "IHDR", ihdr);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(h) * (size_t(w) * 3 + 1));
    for (int y = 0; y < h; ++y) {
        // Each scanline is prefixed with filter type 0, so raw rows pass unchanged to the
        // compressor.
        raw.push_back(0);
        raw.insert(raw.end(), rgb + size_t(y) * w * 3, rgb + size_t(y + 1) * w * 3);
    }
    uLongf len = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(len);
    // len goes in as compressBound's worst case and comes back as the compressed size; a zlib
    // failure yields an empty vector, like bad input.
    if (compress2(z.data(), &len, raw.data(), uLong(raw.size()), 6) != Z_OK) return {};
    z.resize(len);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> page_rgb(int page)
{
    const uint8_t* px = page_pixels(page);
    // A page with no pixels gives an empty vector, which write_rgb_png rejects on its size check.
    if (!px) return {};
    const uint8_t* pal = palette_rgb6();
    std::vector<uint8_t> rgb(size_t(kScreenW) * kScreenH * 3);
    for (size_t i = 0; i < size_t(kScreenW) * kScreenH; ++i)
        for (int c = 0; c < 3; ++c) {
            uint8_t v = pal[px[i] * 3 + c];
            // Widens a 0..63 palette value to 0..255 by repeating its top two bits below it: 63
            // gives 255, 32 gives 130.
            rgb[i * 3 + size_t(c)] = uint8_t((v << 2) | (v >> 4));
        }
    return rgb;
}

bool write_rgb_png(const std::vector<uint8_t>& rgb, const std::string& path)
{
    if (rgb.size() != size_t(kScreenW) * kScreenH * 3) return false;
    std::vector<uint8_t> png = encode_png_rgb(rgb.data(), kScreenW, kScreenH);
    return !png.empty() && gfx::write_file_replacing(path.c_str(), png);
}

bool write_page_png(int page, const std::string& path)
{
    return write_rgb_png(page_rgb(page), path);
}

}  // namespace plat
