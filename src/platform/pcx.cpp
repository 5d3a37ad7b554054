// PCX pictures: version 5, run-length encoded, 8 bits, one plane, the
// 256-colour palette at the end. Encoder and decoder, and the kit's calls.
#include <algorithm>
#include <cstring>

#include "platform/fg_internal.h"

namespace {

// Pixel data starts right after this many header bytes, in both the encoder and the decoder.
constexpr size_t kHeader = 128;
constexpr size_t kPaletteBlock = 769;      // marker 12 + 768 bytes
// 2^26 pixels: the decoder refuses larger pictures before it allocates anything.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// Little-endian, low byte first: 320 gives 0x40, 0x01.
void put16(uint8_t* p, int v)
{
    p[0] = uint8_t(v & 0xFF);
    p[1] = uint8_t((v >> 8) & 0xFF);
}
int get16(const uint8_t* p) { return p[0] | (p[1] << 8); }

}  // namespace

namespace plat {

// Takes h rows of w bytes, top row first. pal6 holds 768 six-bit values; a null pal6 writes an
// all-black palette. A width or height outside 1..65535 returns an empty vector.
std::vector<uint8_t> encode_pcx(const uint8_t* pixels, int w, int h,
                                const uint8_t* pal6, int xmin, int ymin)
{
    std::vector<uint8_t> out(kHeader, 0);
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return {};
    // Lines are padded to an even byte count: w = 5 gives 6.
    int bpl = w + (w & 1);
    // Header fields: marker 10, version 5, encoding 1 (run-length) and 8 bits per pixel; the
    // maximum coordinates that follow are inclusive.
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    put16(&out[4], xmin);
    put16(&out[6], ymin);
    put16(&out[8], xmin + w - 1);
    put16(&out[10], ymin + h - 1);
    put16(&out[12], 72);
    put16(&out[14], 72);
    out[65] = 1;
    put16(&out[66], bpl);
    put16(&out[68], 1);
    out.reserve(kHeader + size_t(bpl) * h + kPaletteBlock);
    // Only the first w bytes are copied into this buffer each row, so the pad byte stays 0 on
    // every line.
    std::vector<uint8_t> line(size_t(bpl), 0);
    for (int y = 0; y < h; ++y) {
        std::memcpy(line.data(), pixels + size_t(y) * w, size_t(w));
        int i = 0;
        while (i < bpl) {
            uint8_t v = line[size_t(i)];
            int run = 1;
            while (i + run < bpl && run < 63 && line[size_t(i + run)] == v) ++run;
            // A count byte is needed for a run, and for a lone byte whose top two bits are set,
            // since the decoder would take it as a count. One 0xC5 gives C1 C5, and three zeros
            // give C3 00. Runs stop at 63 because the count has six bits.
            if (run > 1 || v >= 0xC0) out.push_back(uint8_t(0xC0 | run));
            out.push_back(v);
            i += run;
        }
    }
    out.push_back(12);
    for (int i = 0; i < 768; ++i) {
        uint8_t v = pal6 ? uint8_t(pal6[i] & 63) : 0;
        // Widens 6-bit to 8-bit by repeating the top bits: 63 gives 252 | 3 = 255.
        out.push_back(uint8_t((v << 2) | (v >> 4)));
    }
    return out;
}

// Returns 0 and fills out, or 2 for malformed data. It accepts any version from 5 up, as long as
// the picture has one plane of 8 bits.
int decode_pcx(const uint8_t* data, size_t size, PcxPicture& out)
{
    if (!data || size < kHeader || data[0] != 10) return 2;
    if (data[1] < 5 || data[2] != 1 || data[3] != 8 || data[65] != 1) return 2;
    int minx = get16(data + 4), miny = get16(data + 6);
    int maxx = get16(data + 8), maxy = get16(data + 10);
    int bpl = get16(data + 66);
    // Bounds are inclusive: minx 0 and maxx 319 give w = 320.
    int w = maxx - minx + 1, h = maxy - miny + 1;
    if (w <= 0 || h <= 0 || bpl < w || int64_t(w) * h > kMaxPixels) return 2;
    // A run covers at most 63 bytes of a line, so each line takes at least
    // one data byte per 63: data too short for the declared lines is refused
    // before the picture is allocated.
    if (int64_t(size - kHeader) < int64_t(h) * ((bpl + 62) / 63)) return 2;
    out.minx = minx;
    out.maxx = maxx;
    out.miny = miny;
    out.maxy = maxy;
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * h, 0);
    // The palette block sits at the very end; it is only taken as one when
    // the marker is there and it does not overlap the header.
    out.has_palette = size >= kHeader + kPaletteBlock && data[size - kPaletteBlock] == 12;
    if (out.has_palette)
        for (int i = 0; i < 768; ++i) out.pal6[size_t(i)] = uint8_t(data[size - 768 + i] >> 2);
    size_t pos = kHeader;
    std::vector<uint8_t> line(static_cast<size_t>(bpl));
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < bpl) {
            if (pos >= size) return 2;
            uint8_t b = data[pos++];
            int count = 1;
            // When the top two bits are set, the low six bits are a repeat count for the next
            // byte. A count of 0 consumes both bytes and writes nothing.
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                if (pos >= size) return 2;
                b = data[pos++];
            }
            // A run may not spill into the next line (our writer never does);
            // the excess is dropped rather than shifting the picture.
            int n = std::min(count, bpl - x);
            std::memset(line.data() + x, b, size_t(n));
            x += n;
        }
        // Only w of the bpl bytes are kept, so padding never reaches the picture.
        std::memcpy(out.pixels.data() + size_t(y) * w, line.data(), size_t(w));
    }
    return 0;
}

}  // namespace plat

namespace plat::gfx {

// Flags bit 0 keeps the current palette; otherwise the picture must carry one, or the result is 2.
// Bit 1 draws at the current position. Without it, the picture goes at 0,0 of an open virtual
// buffer when into_vb is set, and otherwise at its own minimum coordinates.
int show_picture(const PcxPicture& pic, int flags, bool into_vb)
{
    if (!(flags & 1)) {
        if (!pic.has_palette) return 2;
        std::memcpy(st().pal, pic.pal6.data(), 768);
    }
    int x, y;
    if (flags & 2) {
        x = st().cx;
        y = st().cy;
    } else if (into_vb && st().open_vb >= 0) {
        x = 0;
        y = 0;
    } else {
        x = pic.minx;
        y = pic.miny;
    }
    Surface src{const_cast<uint8_t*>(pic.pixels.data()), pic.width, pic.height, false};
    copy_block(src, 0, pic.width - 1, 0, pic.height - 1, active_surface(), x, y);
    if (!(flags & 1)) palette_changed();
    return 0;
}

int show_pcx_bytes(const uint8_t* data, size_t size, int flags, bool into_vb)
{
    PcxPicture pic;
    if (decode_pcx(data, size, pic) != 0) return 2;
    return show_picture(pic, flags, into_vb);
}

}  // namespace plat::gfx

using namespace plat::gfx;

// Returns 1 when the file cannot be read; decoding errors give 2.
static int show_file(const char* file, int flags, bool into_vb)
{
    std::vector<uint8_t> bytes;
    if (!read_existing_file(file, bytes)) return 1;
    return show_pcx_bytes(bytes.data(), bytes.size(), flags, into_vb);
}

int fg_showpcx(const char* file, int flags) { return show_file(file, flags, false); }
int fg_loadpcx(const char* file, int flags) { return show_file(file, flags, true); }

// The header is copied even when it is invalid, and a short file leaves the rest zero. The result
// is -1 when the file is unreadable and -2 when it is empty or lacks marker 10.
int fg_pcxhead(const char* file, unsigned char* header)
{
    uint8_t buf[kHeader] = {};
    long n = read_existing_prefix(file, buf, kHeader);
    if (n < 0) return -1;
    if (header) std::memcpy(header, buf, kHeader);
    if (n < 1 || buf[0] != 10) return -2;
    return 0;
}

void fg_pcxrange(const unsigned char* header, int* minx, int* maxx, int* miny, int* maxy)
{
    if (!header) return;
    if (minx) *minx = get16(header + 4);
    if (miny) *miny = get16(header + 6);
    if (maxx) *maxx = get16(header + 8);
    if (maxy) *maxy = get16(header + 10);
}

// Returns 256, or -2 when there is no marker-12 palette block at the end.
int fg_pcxpal(const char* file, unsigned char* palette)
{
    std::vector<uint8_t> bytes;
    if (!read_existing_file(file, bytes)) return -1;
    size_t n = bytes.size();
    if (n < kHeader + kPaletteBlock || bytes[0] != 10 || bytes[n - kPaletteBlock] != 12) return -2;
    if (palette)
        for (int i = 0; i < 768; ++i) palette[i] = uint8_t(bytes[n - 768 + i] >> 2);
    return 256;
}

// Corners may come in either order and are clamped to the screen. The result is 1 when nothing is
// left after clamping or the write fails.
int fg_makepcx(int minx, int maxx, int miny, int maxy, const char* file)
{
    if (minx > maxx) std::swap(minx, maxx);
    if (miny > maxy) std::swap(miny, maxy);
    minx = std::max(minx, 0);
    miny = std::max(miny, 0);
    maxx = std::min(maxx, plat::kScreenW - 1);
    maxy = std::min(maxy, plat::kScreenH - 1);
    if (minx > maxx || miny > maxy) return 1;
    int w = maxx - minx + 1, h = maxy - miny + 1;
    std::vector<uint8_t> px(size_t(w) * h);
    const uint8_t* page = page_buf(st().active);
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + size_t(y) * w, page + size_t(miny + y) * plat::kScreenW + minx, size_t(w));
    // The clamped minimum coordinates go into the header, so fg_showpcx without flag bit 1 draws
    // the picture back where it was taken.
    std::vector<uint8_t> bytes = plat::encode_pcx(px.data(), w, h, st().pal, minx, miny);
    return write_file_replacing(file, bytes) ? 0 : 1;
}
