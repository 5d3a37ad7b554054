/*
 * Builds the interface fonts in memory and gives UiTest its set-up, tear-down and page probes.
 * SetUp runs the headless base first, then resets graphics, sets mode 24, defines the four fonts
 * into the kit's font globals and clears the mouse and key globals. It makes the temporary
 * directory last, so each test runs inside a fresh one. TearDown works in reverse: it leaves the
 * directory, resets graphics, zeroes the font handles and then runs the base tear-down.
 */
#include "ui_fixture.h"
#include "kit/kit_globals.h"

#include <unistd.h>

#include <algorithm>
#include <random>

plat::FontData block_font(int ascent, int descent, int advance, int w_advance)
{
    plat::FontData f;
    f.ascent = uint8_t(ascent);
    f.descent = uint8_t(descent);
    f.default_advance = uint8_t(advance);
    int rows = ascent + descent;
    for (int c = f.first; c <= f.last; ++c) {
        plat::FontGlyph g;
        g.advance = uint8_t(c == 'W' ? w_advance : advance);
        if (c != ' ') {
            // One column narrower than the advance, so neighbouring glyphs keep a one-pixel gap:
            // an advance of 5 inks columns 0..3.
            g.width = uint8_t(g.advance - 1);
            g.bits.assign(size_t(rows) * g.width, 0);
            // Only the ascent rows get ink; the descent rows stay 0, so nothing is drawn below the
            // baseline.
            for (int r = 0; r < ascent; ++r)
                for (int col = 0; col < g.width; ++col) g.bits[size_t(r) * g.width + col] = 1;
        }
        f.glyphs.push_back(g);
    }
    return f;
}

int define_font(const plat::FontData& f)
{
    // The font goes through its VKF1 encoding and is loaded by fgf_define, whose handle is
    // returned.
    std::vector<uint8_t> bytes = plat::encode_vkf1(f);
    return fgf_define(bytes.data(), long(bytes.size()));
}

void UiTest::SetUp()
{
    HeadlessTest::SetUp();
    plat::reset_graphics();
    fg_setmode(24);
    // The bold font has a wider advance than the regular one (6 against 5, and 11 against 9 for
    // W), so tests can tell which font drew.
    boldsys = define_font(block_font(8, 2, 6, 11));
    regsys = define_font(block_font(8, 2, 5, 9));
    tiny = define_font(block_font(6, 1, 5, 5));
    helpsys = define_font(block_font(8, 2, 5, 9));
    fgf_select(regsys);
    // The mouse flag is 1 only when fg_mouseini succeeds, that is returns zero or more.
    mouse = fg_mouseini() >= 0 ? 1 : 0;
    mousex = mousey = mousebuts = leftcount = rightcount = 0;
    key = aux = 0;
    mouse_ovrd = 0;
    dir_ = std::make_unique<TempDir>("ui", TempDir::Enter);
}

void UiTest::TearDown()
{
    dir_.reset();
    plat::reset_graphics();
    boldsys = regsys = tiny = helpsys = 0;
    HeadlessTest::TearDown();
}

void UiTest::pattern(int page, int seed)
{
    // A fixed seed gives the same pattern on every run, so two pages filled with the same seed
    // match pixel for pixel.
    std::mt19937 rng{unsigned(seed)};
    uint8_t* p = plat::page_pixels_mutable(page);
    // Colours fall in 100..139, from 100 plus a value of 0..39.
    for (int i = 0; i < plat::kScreenW * plat::kScreenH; ++i) p[i] = uint8_t(100 + rng() % 40);
}

int UiTest::count(int page, int x1, int x2, int y1, int y2, int c)
{
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += px(page, x, y) == c;
    return n;
}

std::string UiTest::diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // The bounds start past any screen coordinate, so the first differing pixel sets all four.
    int minx = 1 << 30, maxx = -1, miny = 1 << 30, maxy = -1, n = 0;
    for (int y = 0; y < plat::kScreenH; ++y)
        for (int x = 0; x < plat::kScreenW; ++x) {
            size_t i = size_t(y) * plat::kScreenW + size_t(x);
            if (a[i] == b[i]) continue;
            ++n;
            minx = std::min(minx, x);
            maxx = std::max(maxx, x);
            miny = std::min(miny, y);
            maxy = std::max(maxy, y);
        }
    // With no differing pixel the bounds were never set, so they are not reported.
    if (n == 0) return "same";
    // Three differing pixels at x 10..12 on row 5 give "3 px differ in x 10..12, y 5..5".
    return std::to_string(n) + " px differ in x " + std::to_string(minx) + ".." +
           std::to_string(maxx) + ", y " + std::to_string(miny) + ".." + std::to_string(maxy);
}
