// Shared set-up for the graphics-layer tests: a fresh 640 x 400 screen, a
// private temporary directory, and small probes of the pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/fg.h"
#include "support/temp_dir.h"

// Bounding box and count of the non-zero pixels in an area; the min fields start above any
// coordinate and the max fields at -1, so the first pixel found sets all four.
struct InkBox {
    int minx = 1 << 30, maxx = -1, miny = 1 << 30, maxy = -1;
    int count = 0;
    bool operator==(const InkBox& o) const
    {
        // Empty boxes compare equal whatever their coordinates, so a default InkBox matches any
        // box with count 0.
        return count == o.count && (count == 0 || (minx == o.minx && maxx == o.maxx &&
                                                   miny == o.miny && maxy == o.maxy));
    }
};

inline std::ostream& operator<<(std::ostream& os, const InkBox& b)
{
    return os << "{x " << b.minx << ".." << b.maxx << ", y " << b.miny << ".." << b.maxy
              << ", " << b.count << " px}";
}

// Scans a row-major buffer w bytes wide and treats any non-zero byte as ink, so colour 0 reads as
// blank.
inline InkBox box_of(const uint8_t* px, int w, int h)
{
    InkBox b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[y * w + x]) {
                b.minx = std::min(b.minx, x);
                b.maxx = std::max(b.maxx, x);
                b.miny = std::min(b.miny, y);
                b.maxy = std::max(b.maxy, y);
                ++b.count;
            }
    return b;
}

inline InkBox ink(int page) { return box_of(plat::page_pixels(page), plat::kScreenW, plat::kScreenH); }
inline InkBox rect_box(int x1, int x2, int y1, int y2)
{
    // The count is the area: x 10..12 by y 49..50 gives 3 * 2 = 6 pixels.
    return {x1, x2, y1, y2, (x2 - x1 + 1) * (y2 - y1 + 1)};
}
// x and y must lie on the page; the byte is read as y * kScreenW + x.
inline int px(int page, int x, int y) { return plat::page_pixels(page)[y * plat::kScreenW + x]; }

inline std::vector<uint8_t> page_copy(int page)
{
    const uint8_t* p = plat::page_pixels(page);
    return {p, p + plat::kScreenW * plat::kScreenH};
}

inline void fill_noise(int page, unsigned seed)
{
    std::mt19937 rng(seed);
    uint8_t* p = plat::page_pixels_mutable(page);
    for (int i = 0; i < plat::kScreenW * plat::kScreenH; ++i) p[i] = uint8_t(rng());
}

class Gfx : public ::testing::Test {
protected:
    // Resets graphics state before setting mode 24, so each test starts from the same screen, and
    // makes a fresh temporary directory.
    void SetUp() override
    {
        plat::reset_graphics();
        fg_setmode(24);
        dir_ = std::make_unique<TempDir>("gfx");
    }
    void TearDown() override
    {
        plat::reset_graphics();
        dir_.reset();
    }
    // Works only between SetUp and TearDown, while dir_ holds a directory.
    std::string path(const std::string& name) const { return dir_->file(name); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const { dir_->write(name, bytes); }
    std::unique_ptr<TempDir> dir_;
};
