/*
 * Sets up a desktop of real windows for view tests and reads back what they draw. SetUp enters a
 * fresh temporary directory, writes the PCX pictures the windows load, loads the fonts, and sets
 * the map limits and mode. It then creates every window with its geometry, fills the map holder
 * and builds the theater map's buffer. TearDown undoes this in reverse order, clearing the plan
 * only when list_air_flights made one. poll plays the script and reads the mouse the way the main
 * loop does, while pixel, visible_page and expect_golden read the visual page, which is 640 pixels
 * wide.
 */
#include "support/window_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>

#include "files/desktop_file.h"
#include "platform/fg.h"
#include "shell/globals.h"
#include "kit/helpers.h"
#include "support/shell_world.h"
#include "support/fake_shell.h"
#include "views/window_kinds.h"
#include "windows/map_source.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "planning/mission_lists.h"
#include "support/plan_fixture.h"
#include "windows/minimised_slots.h"
#include "windows/mwindow.h"
#include "kit/kit_globals.h"

void write_picture(const std::string& name, int w, int h, const std::function<int(int, int)>& pattern)
{
    // Holds one palette index per pixel, row by row; the width is cast to size_t first so that w *
    // h is multiplied in size_t.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(pattern(x, y));
    // The palette is 256 RGB triples, all zero, so only the index bytes carry the pattern.
    std::vector<uint8_t> pal(768, 0);
    auto bytes = plat::encode_pcx(px.data(), w, h, pal.data());
    write_bytes(name, bytes);
}

namespace {

// Gives every pixel index 60, a single flat colour for pictures whose content the tests do not
// inspect.
int flat_pattern(int, int) { return 60; }

int load_font(const char* name)
{
    // Fonts are read from the source tree, not from the temporary directory, and fgf_load's result
    // is returned as the handle.
    return fgf_load((std::string(VARNOK_SOURCE_DIR) + "/data/fonts/" + name).c_str());
}

}  // namespace

int map_pattern(int x, int y)
{
    // Draws diagonal bands of 10 x 10 blocks with indexes 64 to 127. For example, (25, 37) gives
    // 64 + (2 + 3) % 64 = 69, and (630, 10) gives 64 + 64 % 64 = 64, so the bands wrap.
    return 64 + (x / 10 + y / 10) % 64;
}

void WindowTest::SetUp()
{
    HeadlessTest::SetUp();
    fake_shell_reset();
    // Must come before write_picture, because the pictures are written by relative name into this
    // directory; TearDown deletes it.
    cwd = new TempDir("windows", TempDir::Enter);
    fg_setmode(24);
    fg_vbinit();
    regsys = load_font("NORMAL.FGF");
    // Bold and regular text share one font handle.
    boldsys = regsys;
    tiny = load_font("TINY.FGF");
    MAX_ZOOM_INT = 3;
    MAX_ZOOMFACTOR = 1.728f;
    MAP_BUFFER_SIZE = 477800;
    Global_Mode = 2;
    // Clears any free_spot entries left by an earlier test.
    std::memset(free_spot, 0, sizeof free_spot);

    write_picture("MAPTEST.PCX", 400, 400, map_pattern);
    write_picture("bigmap3.pcx", 691, 691, map_pattern);
    write_picture("PROFSCAL.PCX", 564, 100, flat_pattern);
    write_picture("F111-3.PCX", 252, 74, flat_pattern);
    write_picture("ARMBACK2.PCX", 251, 74, flat_pattern);

    // Desktop of index 3 with the page's 640 x 400 size; the vector is a member, so its pixels
    // stay alive as long as the handle does.
    desktop_pixels.assign(640 * 400, 3);
    pcx_handle = fg_vbdefine(desktop_pixels.data(), 640, 400);

    // The arguments of one init call: window number, position, size, scroll flag, picture, two
    // picture offsets (-1 with UNDONE.PCX), title and two file names.
    struct Slot {
        int n, x, y, w, h, scrollable;
        const char* image;
        int sx, sy;
        const char* title;
        const char* f1;
        const char* f2;
    };
    const Slot slots[] = {
        {0, 15, 25, 399, 189, 1, "MAPTEST.PCX", 0, 190, "Theater Map", "f.tmp", "6.tmp"},
        {6, 15, 240, 500, 38, 0, "UNDONE.PCX", -1, -1, "Flight Control", "d.tmp", "4.tmp"},
        {1, 15, 240, 350, 150, 0, "PROFSCAL.PCX", 0, 0, "Mission Profile", "e.tmp", "5.tmp"},
        {2, 203, 45, 300, 99, 0, "F111-3.PCX", 0, 0, "Armaments", "g.tmp", "7.tmp"},
        {9, 25, 25, 350, 500, 0, "UNDONE.PCX", -1, -1, "Air Base Control", "h.tmp", "8.tmp"},
        {10, 85, 100, 470, 175, 0, "UNDONE.PCX", -1, -1, "Alliances", "i.tmp", "9.tmp"},
        {13, 125, 35, 393, 324, 0, "UNDONE.PCX", -1, -1, "Occupation", "j.tmp", "10.tmp"},
        {15, 125, 35, 393, 324, 0, "UNDONE.PCX", -1, -1, "Order of Battle", "k.tmp", "11.tmp"},
        {11, 75, 15, 393, 324, 0, "UNDONE.PCX", -1, -1, "Site Status", "l.tmp", "12.tmp"},
        {12, 75, 35, 393, 324, 0, "UNDONE.PCX", -1, -1, "Supply", "m.tmp", "13.tmp"},
        {14, 25, 17, 600, 364, 0, "UNDONE.PCX", -1, -1, "Victory Conditions", "n.tmp", "14.tmp"},
    };
    // Every window first gets its contents and an empty init, so windows missing from the slots
    // table still exist.
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        Window[i] = new mwindow();
        Window[i]->contents = &contents_of_kind(i);
        Window[i]->init(0, 0, 0, 0, 0, "", -1, -1, -1, "", "", "");
    }
    for (const Slot& s : slots) {
        // Windows 5, 4 and 3 use the other init form with no picture, placed so the order of init
        // calls runs 0, 6, 5, 4, 3, 1, 2 and on.
        if (s.n == 1) {
            Window[5]->init(462, 19, 160, 340, 0, "Ground Mission Control", 5, nullptr, "a.tmp", "1.tmp");
            Window[4]->init(462, 22, 160, 340, 0, "Sea Mission Control", 4, nullptr, "b.tmp", "2.tmp");
            Window[3]->init(462, 25, 160, 340, 0, "Air Mission Control", 3, nullptr, "c.tmp", "3.tmp");
        }
        Window[s.n]->init(s.x, s.y, s.w, s.h, s.scrollable, s.image, s.n, s.sx, s.sy, s.title, s.f1, s.f2);
    }
    // The Armaments window gets the second background, whose picture was written above.
    Window[2]->has_bkgrnd2 = 1;
    std::strcpy(Window[2]->bkgrnd2_name, "ARMBACK2.PCX");
    // Runs after MAPTEST.PCX exists; TearDown frees mapholder with delete[].
    stuff_mapholder();
    Window[0]->stuff_vb();
    for (auto& r : save_win)
        r = window_push_strct{}, r.word[0] = -1;
    fake_ok_boxes.clear();
}

void WindowTest::list_air_flights(int flights)
{
    // Appends the mission to the plane mission table and sets made_plan, so TearDown clears the
    // plan and its rows.
    auto* m = new plane_mission();
    m->number = 0;
    table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
    ++Num_Missions;
    for (int i = 0; i < flights; ++i)
        m->create_new_flight();
    made_plan = true;
    reset_scanner_wins();
}

void WindowTest::TearDown()
{
    if (made_plan) {
        plan_test::clear_test_plan();
        rebuild_mission_rows();  // frees the rows of the plan
    }
    shell_test::release_windows();
    // Nulled after freeing so the pointer no longer names the freed buffer.
    delete[] mapholder;
    mapholder = nullptr;
    delete cwd;
    HeadlessTest::TearDown();
}

void WindowTest::open(int window, int level)
{
    Window[window]->set_active(WIN_OPEN);
    Window[window]->focus_level = level;
}

void WindowTest::poll()
{
    // Reads the mouse until the scripted backend reports the script played out, then once more for
    // the final state.
    while (!hb.script_done())
        fg_mousepos(&mousex, &mousey, &mousebuts);
    fg_mousepos(&mousex, &mousey, &mousebuts);
    int count, x, y;
    // Button 1 is left and 2 is right; only the click counts are kept, the positions are dropped.
    fg_mousebut(1, &count, &x, &y);
    leftcount = count;
    fg_mousebut(2, &count, &x, &y);
    rightcount = count;
    // As the main loop does: after a click the buttons read 1 or 2, right winning.
    if (leftcount > 0)
        mousebuts = 1;
    // Checked after the left button, so when both were clicked mousebuts ends as 2.
    if (rightcount > 0)
        mousebuts = 2;
}

int WindowTest::pixel(int x, int y) const
{
    // No bounds check: x must be in 0..639 and y in 0..399.
    return plat::page_pixels(plat::visual_page())[y * 640 + x];
}

std::vector<unsigned char> WindowTest::visible_page() const
{
    const uint8_t* p = plat::page_pixels(plat::visual_page());
    return std::vector<unsigned char>(p, p + 640 * 400);
}

void WindowTest::expect_golden(int x1, int y1, int cw, int ch, const std::string& name) const
{
    const std::vector<unsigned char> page = visible_page();
    std::vector<unsigned char> crop;
    // Copies the rectangle row by row; it must lie inside the page.
    for (int y = y1; y < y1 + ch; ++y)
        crop.insert(crop.end(), page.begin() + y * 640 + x1, page.begin() + y * 640 + x1 + cw);

    // A palette for the eye: the kit's greys, edges and texts, the sides' colours.
    const int greys[][2] = {{249, 48}, {151, 36}, {200, 42}, {15, 63}, {25, 58}, {17, 16}, {29, 8}, {19, 24},
                            {24, 30}, {23, 52}, {0, 0}};
    std::vector<uint8_t> rgb;
    for (unsigned char v : crop) {
        // An index not in greys gets level (v * 7) % 64, so 10 gives 6 and then RGB 24 each. A
        // listed index takes its own level, so 249 gives 48 and then 192.
        int level = (v * 7) % 64;
        for (const auto& g : greys)
            if (g[0] == v)
                level = g[1];
        for (int k = 0; k < 3; ++k)
            rgb.push_back(static_cast<uint8_t>(level * 4));
    }
    // The PNG is written whatever the comparison's outcome.
    const auto png = plat::encode_png_rgb(rgb.data(), cw, ch);
    std::ofstream(std::string(VARNOK_BINARY_DIR) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    const std::string golden = std::string(VARNOK_SOURCE_DIR) + "/tests/views/golden/" + name + ".bin";
    // With the variable set, the golden file is overwritten from the crop before it is read back,
    // so the comparison then matches.
    if (std::getenv("VARNOK_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary)
            .write(reinterpret_cast<const char*>(crop.data()), static_cast<std::streamsize>(crop.size()));
    std::ifstream in(golden, std::ios::binary);
    // A missing golden file ends this function here.
    ASSERT_TRUE(in.good()) << golden;
    const std::vector<unsigned char> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whole-vector equality, so a size difference fails too.
    EXPECT_TRUE(kept == crop) << "the picture differs from " << golden;
}
