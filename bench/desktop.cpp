// Speed of the desktop: a full rebuild with the Theatre Map, Air Mission
// Control and Flight Control open (every window cached, and every window
// marked for redrawing), and one zoom step of the map. The aim is a rebuild
// well under one frame (16 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "desktop_fixture.h"

namespace {

using bench_desktop::Desktop;

void BM_DesktopRebuildCached(benchmark::State& state)
{
    Desktop d;
    for (auto _ : state)
        screen_rebuild();
}
BENCHMARK(BM_DesktopRebuildCached)->Unit(benchmark::kMillisecond);

void BM_DesktopRebuildAllMarked(benchmark::State& state)
{
    Desktop d;
    for (auto _ : state) {
        for (mwindow* w : Window)
            w->redraw_flag = 1;
        screen_rebuild();
    }
}
BENCHMARK(BM_DesktopRebuildAllMarked)->Unit(benchmark::kMillisecond);

void BM_DesktopRebuildFromScratch(benchmark::State& state)
{
    Desktop d;
    for (auto _ : state) {
        for (mwindow* w : Window) {
            w->redraw_flag = 1;
            w->drawn_once = 0;
        }
        screen_rebuild();
    }
}
BENCHMARK(BM_DesktopRebuildFromScratch)->Unit(benchmark::kMillisecond);

// One zoom step in and out again at the map's start zoom: re-scaling the
// source image and pasting the view.
void BM_MapZoomStep(benchmark::State& state)
{
    Desktop d;
    mwindow& map = *Window[WIN_THEATRE_MAP];
    for (auto _ : state) {
        map.zoomfactor = map.zoomfactor > 1.0f ? 1.0f : 1.2f;
        map.stuff_n_rescale(-1.0f, -1, -1);
        map.repaint();
    }
}
BENCHMARK(BM_MapZoomStep)->Unit(benchmark::kMillisecond);

// A zoom step where the image is scaled in four quadrants (1.2 to the 6th).
void BM_MapZoomStepQuadrants(benchmark::State& state)
{
    Desktop d;
    mwindow& map = *Window[WIN_THEATRE_MAP];
    for (auto _ : state) {
        map.zoomfactor = std::pow(1.2f, 6.0f);
        map.stuff_n_rescale(-1.0f, -1, -1);
        map.repaint();
    }
}
BENCHMARK(BM_MapZoomStepQuadrants)->Unit(benchmark::kMillisecond);

}  // namespace
