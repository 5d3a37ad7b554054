// Drawing on the generator's own pictures, and text in the program's fonts.
#include "world.h"

#include "platform/fg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#ifndef VARNOK_SOURCE_DIR
#define VARNOK_SOURCE_DIR "."
#endif

namespace world {

void Picture::fill_rect(int x0, int y0, int x1, int y1, uint8_t c)
{
    // The rectangle is clipped to the picture and both corners are inclusive. Reversed corners
    // draw nothing.
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) at(x, y) = c;
}

void Picture::line(double x0, double y0, double x1, double y1, uint8_t c, double width)
{
    const double len = std::hypot(x1 - x0, y1 - y0);
    // The line is sampled twice per unit of length; a length of 3 gives 6 steps and 7 points. A
    // width up to 1 sets single rounded pixels, and a wider one stamps a disc of radius width/2 at
    // each sample.
    const int steps = std::max(1, int(std::ceil(len * 2)));
    const double r = width / 2;
    for (int i = 0; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
        if (width <= 1.0) set(int(std::lround(x)), int(std::lround(y)), c);
        else disc(x, y, r, c);
    }
}

void Picture::disc(double cx, double cy, double r, uint8_t c)
{
    // Every pixel in the bounding square is tested against the circle.
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) set(x, y, c);
}

void Picture::polygon(const std::vector<Pt>& pts, uint8_t c)
{
    // Fewer than three points draw nothing.
    if (pts.size() < 3) return;
    double miny = 1e9, maxy = -1e9;
    for (const Pt& p : pts) {
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    for (int y = std::max(0, int(std::floor(miny))); y <= std::min(h - 1, int(std::ceil(maxy))); ++y) {
        // Each row is sampled at its centre, y+0.5. The half-open crossing test counts a vertex on
        // the scanline once. Crossings are sorted and filled in pairs between pixel centres.
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) set(x, y, c);
    }
}

struct Font {
    plat::FontData data;
};

const Font& font(const std::string& file)
{
    // Fonts are cached by file name and each file is loaded once. The returned reference stays
    // valid because std::map never moves its nodes. A font that cannot be decoded ends the program
    // with status 1.
    static std::map<std::string, Font> fonts;
    auto it = fonts.find(file);
    if (it != fonts.end()) return it->second;
    const std::string path = std::string(VARNOK_SOURCE_DIR) + "/data/fonts/" + file;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Font f;
    if (!plat::decode_vkf1(bytes.data(), bytes.size(), f.data)) {
        std::fprintf(stderr, "varnok_world: cannot read the font %s\n", path.c_str());
        std::exit(1);
    }
    return fonts.emplace(file, std::move(f)).first->second;
}

int text_width(const Font& f, const std::string& text, int scale)
{
    int w = 0;
    for (unsigned char ch : text) {
        // Characters outside first..last advance by default_advance. The pixel sum is scaled at
        // the end.
        if (ch < f.data.first || ch > f.data.last) w += f.data.default_advance;
        else w += f.data.glyphs[ch - f.data.first].advance;
    }
    return w * scale;
}

void draw_text(Picture& p, const Font& f, int x, int baseline, const std::string& text, uint8_t colour, int scale)
{
    // Glyph row ascent-1 lands on the baseline. For example, ascent 8, scale 2 and baseline 100
    // give top 86. Each set bit is filled as a scale by scale block.
    const int top = baseline - (f.data.ascent - 1) * scale;
    const int cell = f.data.ascent + f.data.descent;
    for (unsigned char ch : text) {
        if (ch < f.data.first || ch > f.data.last) {
            x += f.data.default_advance * scale;
            continue;
        }
        const plat::FontGlyph& g = f.data.glyphs[ch - f.data.first];
        for (int r = 0; r < cell; ++r)
            for (int c = 0; c < g.width; ++c)
                if (g.bits[size_t(r * g.width + c)])
                    p.fill_rect(x + (g.left + c) * scale, top + r * scale, x + (g.left + c) * scale + scale - 1,
                                top + r * scale + scale - 1, colour);
        x += g.advance * scale;
    }
}

}  // namespace world
