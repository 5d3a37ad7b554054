// Speed of the Armaments window and the Flight Targeting dialog: one full
// drawing of the window with its aircraft picture, one store click with its
// partial redraw, and the targeting dialog opened and closed on a site of
// 32 structures. Aims: 3 ms, 1 ms and 5 ms.
#include <benchmark/benchmark.h>

#include "bench_windows.h"
#include "desktop_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/tables.h"
#include "model/target.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "planning/flight_targeting.h"
#include "planning/store_rules.h"
#include "shell/globals.h"
#include "kit/kit_globals.h"
#include "kit/minicheckbox.h"
#include "views/window_kinds.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"
#include "windows/window_contents.h"

namespace {

// Builds in a temporary working directory the pictures, the Armaments window, a strike flight and
// a 32-structure site. The destructor clears table entry 0 and the counts, and returns to the old
// directory.
struct World {
    plat::headless::HeadlessBackend hb;
    std::filesystem::path old_cwd;
    std::string dir;
    std::vector<unsigned char> desktop;
    plane_mission* mission = nullptr;
    Target_Site* site = nullptr;

    World()
    {
        old_cwd = std::filesystem::current_path();
        // mkdtemp replaces the X's with a unique name. Moving into that directory keeps the
        // generated pictures and the window's .tmp files out of the old working directory.
        char tmpl[] = "/tmp/varnok_bench_arm_XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        hb.install();
        bench_windows::start_screen();
        Global_Mode = 1;
        Initialize_WEP_Data();
        Initialize_AC_Data();
        Initialize_AC_Data2();
        Initialize_AC_Data3();
        bench_desktop::Desktop::picture("F111-3.PCX", 252, 74, [](int, int) { return 61; });
        bench_desktop::Desktop::picture("ARMBACK2.PCX", 251, 74, [](int x, int y) { return 64 + (x + y) % 8; });
        bench_desktop::Desktop::picture("SLX.PCX", 240, 70, [](int x, int y) { return (x / 10 + y / 7) % 3 == 0 ? 0 : 17 + (x % 5); });
        bench_desktop::Desktop::picture("tgtbak.pcx", 360, 360, [](int x, int y) { return 100 + (x / 9 + y / 9) % 6; });
        // A 640 × 400 buffer filled with colour 3 becomes pcx_handle.
        desktop.assign(640 * 400, 3);
        pcx_handle = fg_vbdefine(desktop.data(), 640, 400);
        bench_windows::make_empty_windows();
        Window[2]->init(203, 45, 300, 99, 0, "F111-3.PCX", 2, 0, 0, "Armaments", "g.tmp", "7.tmp");
        Window[2]->has_bkgrnd2 = 1;
        std::strcpy(Window[2]->bkgrnd2_name, "ARMBACK2.PCX");
        Window[2]->set_active(selected);
        Window[2]->focus_level = 1;

        // The strike lead: an SLX with stores on every station it may load.
        mission = new plane_mission();
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, mission);
        mission->create_new_flight();
        flight* f = mission->flights[0];
        f->ac_type = 5;
        f->count = 4;
        f->task = TASK_STRIKE;
        // For each station the aircraft has, the first row of store_rows(5) allowed there is
        // loaded. The pylons[i] == 0 test stops later rows from overwriting it, and a station that
        // no row allows stays empty.
        const std::vector<int> rows = store_rows(5);
        for (int i = 0; i < AC[5].stations; ++i)
            for (int s : rows)
                if (f->pylons[i] == 0 && AC[5].store_ok[s].station_ok[i])
                    f->pylons[i] = static_cast<int8_t>(s);
        GAM_Subscript = 0;
        Global_Air_Mission = 0;
        Global_Air_Flight = 0;

        // A site of 32 structures for the targeting dialog.
        site = new Target_Site();
        site->kind = 2;
        std::strcpy(site->name, "BENCH WORKS");
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, site);
        // Structures are laid out six to a row, each row offset 40 to the right. For example, i =
        // 7 lands at x = 300 + 40 = 340, y = 250. Types cycle by i % 45.
        for (int i = 0; i < MAX_SITE_TGTS; ++i) {
            auto* t = new target();
            t->type = i % 45;
            t->x = (i % 6) * 300 + (i / 6) * 40;
            t->y = (i / 6) * 250;
            site->targets[site->target_qty++] = t;
        }
        site->Set_ActualTgts(site->target_qty);
        f->tgt_area_specified = 1;
        f->tgt_area_type = 2;
        f->tgt_area_name = new char[16];
        std::strcpy(f->tgt_area_name, "BENCH WORKS");
        // The flight's first four assigned targets are the site's first four structures.
        for (int k = 0; k < 4; ++k)
            f->Set_Assigned_Tgt(k, site->targets[k]);
        f->attk_pattern_specified = 1;
        screen_rebuild();
    }

    ~World()
    {
        // The mission and site are assumed to be entry 0 of their tables, which matches the
        // appends in the constructor.
        delete mission;
        plane_miss[0] = nullptr;
        Qty_Pl_Ms = 0;
        delete site;
        Target[0] = nullptr;
        other_tgt_qty = 0;
        bench_windows::release_windows();
        hb.uninstall();
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }
};

void BM_ArmamentsFullDrawing(benchmark::State& state)
{
    World w;
    mwindow& win = *Window[2];
    for (auto _ : state) {
        // Setting redraw_flag makes draw_changing redraw everything each time, rather than only
        // what changed.
        win.redraw_flag = 1;
        win.contents->draw_changing(win, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ArmamentsFullDrawing)->Unit(benchmark::kMillisecond);

void BM_StoreClick(benchmark::State& state)
{
    World w;
    mwindow& win = *Window[2];
    // One full drawing first creates the widgets the click is aimed at.
    win.contents->draw_changing(win, 0);
    // The box of station 2, first row it may hold: loaded and emptied in turn.
    const std::vector<int> rows = store_rows(5);
    int row = 0;
    // Picks the first row whose store station 2 may hold, falling back to the last row. The box
    // index assumes 19 boxes per station.
    while (row < static_cast<int>(rows.size()) - 1 && !AC[5].store_ok[rows[row]].station_ok[2])
        ++row;
    minicheckbox& box = *win.widgets->minichecks[static_cast<size_t>(2 * 19 + row)];
    for (auto _ : state) {
        state.PauseTiming();
        w.hb.polls(8);
        // The mouse is placed 3 pixels inside the box, untimed, so only the click and its redraw
        // are measured.
        mousex = box.x + 3;
        mousey = box.y + 3;
        state.ResumeTiming();
        win.contents->click(win, mousex, mousey);
    }
}
BENCHMARK(BM_StoreClick)->Unit(benchmark::kMillisecond);

void BM_FlightTargetingOnThirtyTwoStructures(benchmark::State& state)
{
    World w;
    flight* f = w.mission->flights[0];
    for (auto _ : state) {
        state.PauseTiming();
        // Enter is armed untimed before each opening, so flight_tgt_dlg returns.
        w.hb.wait_for(plat::kEventBox).key(13, 0);
        state.ResumeTiming();
        flight_tgt_dlg(f);
    }
}
BENCHMARK(BM_FlightTargetingOnThirtyTwoStructures)->Unit(benchmark::kMillisecond);

}  // namespace
