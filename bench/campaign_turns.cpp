// Twenty turns of the sample world, played as a player plays them: the world
// made by its generator, a new campaign made from the Standard scenario and
// saved by the program, then twenty times the sortie stand-in flies the
// period and the campaign is loaded (its turn runs) and saved again. Each
// load with its turn is timed and reported on its own line; the sortie and
// the save are not timed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "campaign/results_intake.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/lists.h"
#include "model/mission.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "shell/campaign_load.h"
#include "shell/save_sequence.h"
#include "support/run_tool.h"

namespace fs = std::filesystem;

namespace {

// The tools' output is not the benchmark's: both streams are dropped.
int run_tool(const std::string& name, const std::vector<std::string>& words)
{
    return shell_test::run_tool(name, words, true);
}

// The sample world in a fresh directory, started in campaign mode, with a
// new campaign made and saved by the program: the directory, or empty.
fs::path new_campaign()
{
    const fs::path dir = fs::temp_directory_path() / ("varnok_turns_" + std::to_string(getpid()));
    fs::remove_all(dir);
    if (run_tool("varnok_world", {dir.string()}) != 0)
        return {};
    // The configuration starts the program in campaign mode.
    std::fstream cfg(dir / "KOVA.CFG", std::ios::in | std::ios::out | std::ios::binary);
    char flags0 = 0;
    if (!cfg.seekg(CFG_OFS_FLAGS0).get(flags0))
        return {};
    flags0 = static_cast<char>((flags0 & ~CFG0_MODE_MASK) | (1 << CFG0_MODE_SHIFT));
    cfg.seekp(CFG_OFS_FLAGS0).put(flags0);
    cfg.close();
    const fs::path script = dir / "new_campaign.txt";
    std::ofstream(script) << "wait box\nkey enter\nwait box\nkey enter\nwait box\nkey enter\nwait box\nkey enter\n"
                             "wait main_loop\nkey ctrl+s\npolls 20\nkey alt+x\n";
    if (run_tool("varnok_script", {dir.string(), script.string(), (dir / "screen.png").string()}) != 0)
        return {};
    return dir;
}

constexpr int TURNS = 20;

// The campaign the turns are played on, kept from one repetition to the
// next: each repetition is one turn, so that every turn has its own figure.
struct Campaign {
    fs::path dir;
    fs::path old;
    plat::headless::HeadlessBackend hb;
    int turn = 0;
    bool failed = false;

    bool open()
    {
        dir = new_campaign();
        if (dir.empty())
            return false;
        old = fs::current_path();
        plat::reset_graphics();
        plat::set_mode_support(plat::ModeSupport::Normal);
        hb.install();
        set_file_ui_hook([](const std::vector<std::string>& lines) {
            for (const std::string& l : lines)
                std::fprintf(stderr, "%s\n", l.c_str());
        });
        fs::current_path(dir);
        return true;
    }

    void close()
    {
        clear_plan();
        set_file_ui_hook(nullptr);
        hb.uninstall();
        fs::current_path(old);
        fs::remove_all(dir);
    }
};

Campaign* campaign = nullptr;

void BM_SampleWorldTurns(benchmark::State& state)
{
    if (campaign == nullptr) {
        campaign = new Campaign();
        if (!campaign->open())
            campaign->failed = true;
        // Closed when the program ends, however many repetitions ran.
        std::atexit([] {
            if (!campaign->dir.empty())
                campaign->close();
            delete campaign;
            campaign = nullptr;
        });
    }
    Campaign& c = *campaign;
    for (auto _ : state) {
        if (c.failed) {
            state.SkipWithError("the sample world's campaign was not made, loaded or saved");
            break;
        }
        state.PauseTiming();
        if (run_tool("varnok_sortie", {c.dir.string()}) != 0) {
            c.failed = true;
            state.SkipWithError("the sortie was not flown");
            break;
        }
        clear_plan();
        reset_results_intake();
        plat::rand_reset();
        Global_Veskaro = 1;
        Global_Mode = 1;
        state.ResumeTiming();
        const int loaded = Read_Cmpn_Data();
        state.PauseTiming();
        if (loaded != 1 || save_files(0) != 1) {
            c.failed = true;
            state.SkipWithError("the campaign was not loaded and saved");
            break;
        }
        ++c.turn;
        state.counters["turn"] = c.turn;
        state.counters["missions"] = Num_Missions;
        state.ResumeTiming();
    }
}
// One turn per repetition: each turn is reported, then their mean and spread.
BENCHMARK(BM_SampleWorldTurns)->Iterations(1)->Repetitions(TURNS)->Unit(benchmark::kMillisecond);

}  // namespace
