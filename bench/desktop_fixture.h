// The desktop of the benchmarks: the headless backend in a scratch
// directory, two fonts, the map, profile and armaments pictures, and the
// Theatre Map, Air Mission Control and Flight Control open as at start-up.
#pragma once

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include "bench_windows.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "views/window_kinds.h"
#include "windows/map_source.h"
#include "windows/mwindow.h"
#include "model/campaign_marker.h"
#include "model/lists.h"
#include "kit/kit_globals.h"

namespace bench_desktop {

// Each benchmark builds its own Desktop on the stack, so the whole desktop is set up and torn down
// once per benchmark.
struct Desktop {
    plat::headless::HeadlessBackend hb;
    std::filesystem::path old_cwd;
    std::string dir;
    std::vector<unsigned char> desktop;

    Desktop()
    {
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/varnok_bench_XXXXXX";
        // mkdtemp rewrites the writable template in place and returns it. The path is kept so the
        // destructor can remove the directory.
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        hb.install();
        bench_windows::start_screen();
        MAP_BUFFER_SIZE = 4260000;
        MAX_ZOOM_INT = 9;
        // MAX_ZOOMFACTOR is 1.2 raised to MAX_ZOOM_INT: 1.2^9 ≈ 5.15978.
        MAX_ZOOMFACTOR = 5.159780f;
        Global_Mode = 1;
        // The copied text takes 19 bytes with its terminator.
        std::strcpy(cmpn_time_str, "DAY 1   HOUR 06:00");

        // The map picture uses colours 64 to 127; pixel (14, 10) gives 64 + (2 + 2) % 64 = 68. The
        // profile and armaments pictures are each one flat colour.
        picture("MAPTEST.PCX", 400, 400, [](int x, int y) { return 64 + (x / 7 + y / 5) % 64; });
        picture("PROFSCAL.PCX", 563, 99, [](int, int) { return 60; });
        picture("F111-3.PCX", 416, 296, [](int, int) { return 61; });
        // Kept as a member because fg_vbdefine is handed its storage, which must outlive
        // pcx_handle's use.
        desktop.assign(640 * 400, 3);
        pcx_handle = fg_vbdefine(desktop.data(), 640, 400);

        bench_windows::make_empty_windows();
        Window[0]->init(15, 25, 399, 189, 1, "MAPTEST.PCX", 0, 0, 190, "Theater Map", "f.tmp", "6.tmp");
        Window[3]->init(462, 25, 160, 340, 0, "Air Mission Control", 3, nullptr, "c.tmp", "3.tmp");
        Window[6]->init(15, 240, 500, 38, 0, "UNDONE.PCX", 6, -1, -1, "Flight Control", "d.tmp", "4.tmp");
        Window[1]->init(15, 240, 350, 150, 0, "PROFSCAL.PCX", 1, 0, 0, "Mission Profile", "e.tmp", "5.tmp");
        Window[2]->init(203, 45, 300, 99, 0, "F111-3.PCX", 2, 0, 0, "Armaments", "g.tmp", "7.tmp");
        // The map holder is filled before the map window's stuff_vb call; the destructor frees it
        // with delete[].
        stuff_mapholder();
        Window[0]->stuff_vb();
        // The three start-up windows are opened at focus levels 3, 2 and 1. One rebuild follows,
        // so each benchmark starts from a drawn desktop.
        open(0, 3);
        open(3, 2);
        open(6, 1);
        screen_rebuild();
    }

    ~Desktop()
    {
        bench_windows::release_windows();
        delete[] mapholder;
        // Reset to null so that a later Desktop finds no stale pointer.
        mapholder = nullptr;
        hb.uninstall();
        // The working directory is restored before the scratch directory is removed.
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }

    static void open(int window, int level)
    {
        Window[window]->set_active(selected);
        Window[window]->focus_level = level;
    }

    // pattern is called with each (x, y) and returns that pixel's colour index. The palette is all
    // zero, and the file is written under name in the current directory.
    template <class F>
    static void picture(const char* name, int w, int h, F pattern)
    {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(pattern(x, y));
        std::vector<uint8_t> pal(768, 0);
        auto bytes = plat::encode_pcx(px.data(), w, h, pal.data());
        plat::write_file_safely(name, bytes.data(), bytes.size());
    }
};

}  // namespace bench_desktop
