// Speed of the Supply and Occupation windows on a theatre at the tables'
// limits: 750 sites (150 bases, which are 120 airfields and 30 ports, and
// 600 others) and 1,000 supply missions of the three media. The Supply window's full drawing with every
// route shown (aim 10 ms) and the partial repaint after a site's supply is
// edited (aim 2 ms); an Occupation fill of the whole grid with the
// contiguity test (aim 5 ms); and a handover that deletes 100 of 1,000
// missions (aim 50 ms).
#include <benchmark/benchmark.h>

#include "bench_windows.h"
#include "limit_sites.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/checkbox.h"
#include "platform/headless/headless.h"
#include "kit/countbox.h"
#include "kit/kit_globals.h"
#include "views/occupation.h"
#include "views/supply.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

// Writes a w×h 8-bit PCX under the given name in the current directory. Each 8×8 block gets colour
// 79 when its block column plus block row is a multiple of 3, and 0 otherwise; the 256-entry
// palette is all zero. For example, pixel (24, 0) lies in block (3, 0) and gets 79, while pixel
// (17, 5) lies in block (2, 0) and gets 0.
void write_picture(const char* name, int w, int h)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x / 8 + y / 8) % 3 == 0 ? 79 : 0);
    std::vector<uint8_t> pal(768, 0);
    const auto bytes = plat::encode_pcx(px.data(), w, h, pal.data());
    FILE* f = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Only the position and the action are filled in; every other field keeps what the waypoint's
// default construction gives it.
FULL_WYPT_TYPE wpt(int x, int y, int action)
{
    FULL_WYPT_TYPE w;
    w.x = x;
    w.y = y;
    w.action = action;
    return w;
}

// Fixture shared by all four benchmarks through world(). It moves the process into a new directory
// under /tmp and installs the headless backend. It then sets up the Supply window (12) and the
// Occupation window (13) over a 640×400 desktop and fills the site tables. Missions and units are
// made later, on demand.
struct World {
    plat::headless::HeadlessBackend hb;
    std::filesystem::path old_cwd;
    // Holds the pixels handed to fg_vbdefine, so it must live as long as pcx_handle is in use.
    std::vector<unsigned char> desktop;

    World()
    {
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/varnok_bench_campaign_XXXXXX";
        // mkdtemp rewrites its template in place, which is why the template is a writable array
        // rather than a string literal.
        std::filesystem::current_path(mkdtemp(tmpl));
        hb.install();
        bench_windows::start_screen();
        Global_Mode = 1;
        desktop.assign(640 * 400, 3);
        pcx_handle = fg_vbdefine(desktop.data(), 640, 400);
        // The pictures are written after the directory change, so they land in the scratch
        // directory under these relative names.
        write_picture("sply3.pcx", 320, 320);
        write_picture("newoccu.pcx", 320, 320);
        bench_windows::make_empty_windows();
        Window[12]->init(75, 35, 490, 324, 0, "UNDONE.PCX", 12, -1, -1, "Supply", "m.tmp", "13.tmp");
        Window[12]->set_active(selected);
        Window[12]->focus_level = 1;
        Window[13]->init(125, 35, 393, 324, 0, "UNDONE.PCX", 13, -1, -1, "Occupation", "j.tmp", "10.tmp");
        Window[13]->set_active(selected);
        Window[13]->focus_level = 2;
        make_sites();
    }

    void make_sites()
    {
        // The bases are numbered 0 to 149, the other sites after them.
        int id = 0;
        for (int i = 0; i < LIMIT_SITES; ++i) {
            // The kind follows the index: below LIMIT_AIRFIELDS a site is an airfield, below
            // LIMIT_BASES a port, and beyond that kind 5. Airfields go to Airbase, ports to Port
            // and the rest to Target, each under its own count and capacity.
            const int kind = i < LIMIT_AIRFIELDS ? SITE_AIRFIELD : i < LIMIT_BASES ? SITE_PORT : 5;
            Target_Site* s = nullptr;
            if (kind == SITE_AIRFIELD || kind == SITE_PORT) {
                auto* b = new base();
                table_append(kind == SITE_AIRFIELD ? Airbase : Port, kind == SITE_AIRFIELD ? airbase_qty : port_qty,
                             MAX_BASE_TABLE, b);
                s = b;
            } else {
                s = new Target_Site();
                table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
            }
            s->kind = kind;
            s->site_id = id++;
            s->allegiance = static_cast<int8_t>(i % 6);
            // Positions and supply are spread deterministically: x and y fall in 5 to 394, supply
            // in 0 to 5999 and allegiance in 0 to 5. For i = 11, x = 5 + 407 % 390 = 22 and y = 5
            // + 583 % 390 = 198.
            s->pos.x = 5 + (i * 37) % 390;
            s->pos.y = 5 + (i * 53) % 390;
            s->supply = (i * 97) % 6000;
            std::snprintf(s->name, sizeof s->name, "SITE%d", i);
        }
    }

    // 1,000 supply missions spread over the three media, each with a route
    // of six waypoints ending in its delivery; the air missions start at the
    // airfields in turn, with a unit each standing there.
    void make_missions()
    {
        for (int n = 0; n < 1000; ++n) {
            // The medium cycles with n: 0 for air, 1 for ship, 2 for ground. Of the 1,000
            // missions, 334 are air missions. For example, n = 4 is a ship mission placed at x =
            // 10 + 52 = 62, y = 10 + 116 = 126.
            const int medium = n % 3;
            const int x = 10 + (n * 13) % 380, y = 10 + (n * 29) % 380;
            if (medium == 0) {
                auto* m = new plane_mission();
                m->number = n;
                m->mis_type = 17;
                m->allegiance = n % 6;
                // Only every third mission is an air mission, so n = 0, 3 and 6 start at airfields
                // 0, 1 and 2, wrapping after LIMIT_AIRFIELDS.
                m->start_site = (n / 3) % LIMIT_AIRFIELDS;
                table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
                m->create_new_flight();
                flight* f = m->flights[0];
                f->task = TASK_SUPPLY;
                f->home_base = m->start_site;
                f->pos.x = x;
                f->pos.y = y;
                // Waypoint k is offset by 20k in x and 10k in y, wrapped below 399. Only the sixth
                // waypoint gets a non-zero action: 2 for flights, 9 for ship and ground groups.
                for (int k = 0; k < 6; ++k)
                    f->Add_waypoint(wpt((x + 20 * k) % 399, (y + 10 * k) % 399, k == 5 ? 2 : 0));
                auto* u = new FULL_MOBILE_TYPE();
                u->medium = MEDIUM_AIR;
                u->mission = n;
                u->index = 0;
                u->allegiance = m->allegiance;
                // The unit stands on its mission's start airfield, which make_sites must already
                // have placed.
                u->pilot.pos = Airbase[m->start_site]->pos;
                enter_mobile(u);
            } else {
                group* g = nullptr;
                if (medium == 1) {
                    auto* m = new ship_mission();
                    m->number = n;
                    m->mis_type = 5;
                    m->allegiance = n % 6;
                    table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, m);
                    m->create_new_group();
                    g = m->groups[0];
                } else {
                    auto* m = new ground_mission();
                    m->number = n;
                    m->mis_type = 17;
                    m->allegiance = n % 6;
                    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
                    m->create_new_group();
                    g = m->groups[0];
                }
                g->task = TASK_SUPPLY;
                g->pos.x = x;
                g->pos.y = y;
                for (int k = 0; k < 6; ++k)
                    g->Add_waypoint(wpt((x + 20 * k) % 399, (y + 10 * k) % 399, k == 5 ? 9 : 0));
            }
        }
        // The overall count is set directly to the number of missions made.
        Num_Missions = 1000;
        // A unit pool of 15,000 in all.
        while (Num_Missions > 0 && ::Num_Mobiles < MAX_MOBILES) {
            // Units are laid out in rows of 400 by the running count; with Num_Mobiles at 1,000
            // the unit goes to (200, 2). The loop ends only when Num_Mobiles reaches MAX_MOBILES,
            // so it relies on enter_mobile raising that count.
            auto* u = new FULL_MOBILE_TYPE();
            u->medium = MEDIUM_GROUND;
            u->pilot.pos.x = Num_Mobiles % 400;
            u->pilot.pos.y = Num_Mobiles / 400;
            enter_mobile(u);
        }
    }

    // Called both by the destructor and by the handover benchmark, which rebuilds all missions and
    // units on every pass.
    void clear_missions_and_units()
    {
        clear_missions();
        clear_units();
    }

    // Runs at program exit, since the only World is a function-local static. The model is emptied
    // before the windows are released and the backend uninstalled; the working directory is
    // restored last.
    ~World()
    {
        clear_missions_and_units();
        clear_sites();
        bench_windows::release_windows();
        hb.uninstall();
        std::filesystem::current_path(old_cwd);
    }
};

World& world()
{
    // Built on the first call and then shared, so missions made for one benchmark are still there
    // for the next.
    static World w;
    return w;
}

void SupplyFullDrawingWithRoutes(benchmark::State& state)
{
    World& w = world();
    // The Qty_Pl_Ms test means the missions are made only once across the benchmarks that share
    // the world.
    if (Qty_Pl_Ms == 0)
        w.make_missions();
    mwindow& win = *Window[12];
    win.draw(0);
    // All three side boxes are checked before timing starts, so every timed pass draws with them
    // on.
    for (int i = 0; i < 3; ++i)
        win.side_boxes[i]->set_check();
    for (auto _ : state) {
        // Both flags are set again before every timed draw, so each pass asks for a full redraw.
        sply_occs_nd_updt = 1;
        win.redraw_flag = 1;
        win.draw(0);
    }
}
BENCHMARK(SupplyFullDrawingWithRoutes)->Unit(benchmark::kMillisecond);

void SupplySiteSupplyEdit(benchmark::State& state)
{
    World& w = world();
    if (Qty_Pl_Ms == 0)
        w.make_missions();
    mwindow& win = *Window[12];
    win.redraw_flag = 1;
    win.draw(0);
    // Counter 6 of the window's widgets is the one stepped here; its increment and decrement
    // buttons give the click positions.
    CountBox& site_counter = *win.widgets->counters[6];
    const Button& up = site_counter.get_increment();
    const Button& down = site_counter.get_decrement();
    int k = 0;
    long changed = 0;
    for (auto _ : state) {
        // Up and down alternate (passes 0, 1 and 2 press up, down, up), so the value swings
        // between two neighbours instead of running to a limit.
        const Button& b = (k++ % 2 == 0) ? up : down;
        const int before = site_counter.get_current();
        // The press lands 3 and 4 pixels inside the button. fg_mousepos reads mousex, mousey and
        // mousebuts while the button is still held, and the reaction runs after the release using
        // that captured state.
        w.hb.move(b.x + 3, b.y + 4).down(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        w.hb.up(1);
        win.normal_inside_react_2(mousex, mousey);
        // Counts the passes whose click changed the value; the total is reported as the edits
        // counter.
        changed += site_counter.get_current() != before;
    }
    // Every edit must have stepped the counter.
    state.counters["edits"] = static_cast<double>(changed);
}
BENCHMARK(SupplySiteSupplyEdit)->Unit(benchmark::kMillisecond);

void OccupationWholeGridFill(benchmark::State& state)
{
    // Only the world's setup is needed here; no missions are made.
    world();
    mwindow& win = *Window[13];
    for (auto _ : state) {
        state.PauseTiming();
        // The matrix is zeroed and copied outside the timed part, so each pass fills from the same
        // empty grid. The snapshot is 40×40 one-byte cells, 1,600 bytes.
        for (auto& row : Alleg_Mtx)
            for (int8_t& c : row)
                c = 0;
        int8_t before[40][40];
        std::memcpy(before, Alleg_Mtx, sizeof before);
        state.ResumeTiming();
        // The fill starts at column 20, row 20 with value 1 and calls the lambda with a column and
        // a row. Cell (c, r) maps to the 8-pixel block at (win.x + 3 + 8c, win.y + 10 + 8r), so
        // cell (2, 1) is read at (win.x + 19, win.y + 18).
        occu_fill(Alleg_Mtx, 20, 20, 1, [&](int c, int r) {
            // As the window repaints a cell: read its block and tint it.
            unsigned char block[64];
            fg_move(win.x + 3 + 8 * c, win.y + 10 + 8 * r);
            fg_getimage(block, 8, 8);
            fg_clpimage(block, 8, 8);
        });
        // The contiguity check on the snapshot is timed together with the fill, and DoNotOptimize
        // keeps its result from being discarded.
        benchmark::DoNotOptimize(verify_contiguous_zones(before));
    }
}
BENCHMARK(OccupationWholeGridFill)->Unit(benchmark::kMillisecond);

void OccupationHandoverDeleting100Of1000(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass rebuilds all missions and units outside the timed part, since the handover
        // deletes missions from them.
        w.clear_missions_and_units();
        w.make_missions();
        // Every airfield NATO, and its zone NATO; the first 100 air missions
        // start at airfields 0 to 99, whose zones turn Russian.
        for (auto& row : Alleg_Mtx)
            for (int8_t& c : row)
                c = 0;
        for (int i = 0; i < airbase_qty; ++i) {
            Airbase[i]->allegiance = 0;
            // Airfields are laid on a 10-sector grid, 39 to a row, each in its own cell of the
            // 40×40 matrix; i = 40 goes to (15, 15). Ports and other sites are all moved to (399,
            // 399), the corner cell at row 0, column 39.
            Airbase[i]->pos.x = 5 + 10 * (i % 39);
            Airbase[i]->pos.y = 5 + 10 * (i / 39);
        }
        for (int i = 0; i < other_tgt_qty; ++i)
            Target[i]->pos.x = Target[i]->pos.y = 399;
        for (int i = 0; i < port_qty; ++i)
            Port[i]->pos.x = Port[i]->pos.y = 399;
        for (int i = 0; i < Qty_Pl_Ms; ++i)
            plane_miss[i]->start_site = i < 100 ? i : 100 + i % (LIMIT_AIRFIELDS - 100);
        int8_t before[40][40];
        // The snapshot is taken while every cell is still 0. Only afterwards are the cells of
        // airfields 0 to 99 set to 1, so occu_hand_over is given the old grid while the current
        // matrix holds the new one.
        std::memcpy(before, Alleg_Mtx, sizeof before);
        for (int i = 0; i < 100; ++i) {
            const Target_Site* s = Airbase[i];
            // Rows count from the top: y = 5 gives row 39 and y = 15 gives row 38, while x / 10
            // gives the column.
            Alleg_Mtx[39 - s->pos.y / 10][s->pos.x / 10] = 1;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(occu_hand_over(before));
    }
}
BENCHMARK(OccupationHandoverDeleting100Of1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
