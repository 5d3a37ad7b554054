// The theatre's sites from the simulator's target data, in both modes, and
// the simulator version test.
#include <cstring>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/mission_file.h"
#include "files/target_data.h"
#include "files/target_sites.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "files/file_services.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"

using namespace mf_test;
using TargetSites = PlanFileTest;

namespace {

// Runs the body with the temporary directory as the current directory.
struct InDir {
    std::filesystem::path old;
    explicit InDir(const std::string& dir) : old(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InDir() { std::filesystem::current_path(old); }
};

tgt_data_file sample_sites()
{
    tgt_data_file f;
    auto site = [&](int8_t kind, const char* name, int x, int y) -> tgt_site_rec& {
        tgt_site_rec s;
        s.kind = kind;
        s.name = name;
        s.allegiance = 1;
        s.pos = {x, y, 0, 100, 200, 0};
        s.zone = 7;
        if (kind == TGT_KIND_PORT) {
            s.junction = 0;
            s.circuit = 0;
            s.approach.push_back({x, y, 0, 1, 2});
        }
        f.sites.push_back(s);
        return f.sites.back();
    };
    site(TGT_KIND_AIRFIELD, "TWIN", 10, 10).structures.push_back({48, 1, 2, 3, {4, 5, 6}});
    site(TGT_KIND_AIRFIELD, "TWIN", 20, 20);
    site(TGT_KIND_AIRFIELD, "SOLO", 30, 30);
    site(TGT_KIND_PORT, "HAVEN", 399, 50);
    tgt_site_rec& full = site(3, "FULL", 40, 40);
    for (int i = 0; i < 32; ++i)
        full.structures.push_back({static_cast<uint8_t>(i % 80), i, i, 0, {}});
    full.live_count = 3;
    site(4, "EMPTY", 50, 50).live_count = 2;
    f.brefs = {{TGT_KIND_AIRFIELD, "TWIN", 0}, {TGT_KIND_AIRFIELD, "SOLO", 1}, {TGT_KIND_PORT, "HAVEN", 2}};
    f.alleg_mtx.fill(2);
    f.alleg_mtx[5] = 200;
    return f;
}

void write_sample(const std::string& path, const tgt_data_file& f)
{
    std::string error;
    const std::vector<uint8_t> bytes = encode_tgt_data(f, error);
    ASSERT_EQ(bytes.size(), TGT_DATA_SIZE) << error;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(TargetSites, SimulatorModeLoader)
{
    TempDir dir;
    write_sample(dir.file("veskaro.bin"), sample_sites());  // found in any case
    reset_plan();
    InDir in(dir.path().string());
    ASSERT_EQ(set_sites_for_sim_mode(0), 1);
    ASSERT_EQ(airbase_qty, 3);
    ASSERT_EQ(port_qty, 1);
    ASSERT_EQ(other_tgt_qty, 2);
    // Two airbases of one name: the first takes the number, the other takes
    // it in the repair pass under a further reference.
    EXPECT_EQ(Airbase[0]->site_id, 0);
    EXPECT_EQ(Airbase[1]->site_id, 0);
    EXPECT_EQ(Airbase[2]->site_id, 1);
    EXPECT_EQ(Port[0]->site_id, 2);
    // The other sites are numbered by their record index.
    EXPECT_EQ(Target[0]->site_id, 4);
    EXPECT_EQ(Target[1]->site_id, 5);
    ASSERT_NE(base_ref[3], nullptr);
    EXPECT_STREQ(base_ref[3]->name, "TWIN");
    EXPECT_EQ(Airbase[0]->targets[0]->extra3, 6);
    EXPECT_EQ(Airbase[0]->supply, 5000);
    EXPECT_EQ(Airbase[0]->max_supply, 6500);
    EXPECT_EQ(Port[0]->edge, 1);
    EXPECT_EQ(Port[0]->max_supply, 32767);
    EXPECT_EQ(Port[0]->supply, 5000);
    EXPECT_EQ(Port[0]->approach_qty, 1);
    EXPECT_EQ(Target[0]->target_qty, 32);
    EXPECT_EQ(Target[0]->live_qty, 32);
    EXPECT_EQ(Target[1]->target_qty, 0);
    EXPECT_EQ(Target[1]->live_qty, 0);
    EXPECT_EQ(Target[1]->strengths[0], -1);
    EXPECT_EQ(Alleg_Mtx[0][0], 2);
    EXPECT_EQ(Alleg_Mtx[0][5], 6);  // 6 and above: no side
}

TEST_F(TargetSites, CampaignLoaderKeepsTheRecordsLiveCount)
{
    TempDir dir;
    write_sample(dir.file("TGT.BIN"), sample_sites());
    reset_plan();
    ASSERT_EQ(read_tgt_data(dir.file("TGT.BIN").c_str()), 1);
    EXPECT_EQ(Target[0]->live_qty, 3);
    EXPECT_EQ(Target[0]->strengths[2], 100);
    EXPECT_EQ(Target[0]->strengths[3], -1);
    EXPECT_EQ(Target[1]->live_qty, 2);
    EXPECT_EQ(Airbase[0]->site_id, -1);  // no base numbers in campaign mode
    EXPECT_EQ(Target[1]->site_id, 5);
    EXPECT_EQ(base_ref[0], nullptr);
}

TEST_F(TargetSites, WrongSizeOrMissingFileIsRefused)
{
    TempDir dir;
    write_sample(dir.file("T.BIN"), sample_sites());
    std::string bytes = read_text_file(dir.file("T.BIN"));
    write_text_file(dir.file("SHORT.BIN"), bytes.substr(0, bytes.size() - 1));
    write_text_file(dir.file("LONG.BIN"), bytes + "x");
    for (const char* name : {"SHORT.BIN", "LONG.BIN", "MISSING.BIN"}) {
        reset_plan();
        EXPECT_EQ(read_tgt_data(dir.file(name).c_str()), 0) << name;
        EXPECT_EQ(tgts_start, nullptr) << name;
        ASSERT_EQ(messages().size(), 1u) << name;
        EXPECT_EQ(messages()[0][0], "Can't open file!");
        EXPECT_EQ(messages()[0][1], "Can't open the file " + dir.file(name)) << name;
        // A missing file says no more; a refused one names the reason.
        EXPECT_EQ(messages()[0].size(), std::string(name) == "MISSING.BIN" ? 2u : 3u) << name;
    }
}

TEST_F(TargetSites, VersionTestBySize)
{
    TempDir dir;
    InDir in(dir.path().string());
    struct Case {
        long size;
        int result;
        size_t boxes;
    };
    for (const Case& c : {Case{1690241, 1, 0}, Case{1689313, 1, 0}, Case{1600001, 1, 1},
                          Case{1600000, 0, 0}, Case{0, 0, 0}}) {
        reset_plan();
        { std::ofstream("_KORVAN.EXE"); }
        std::filesystem::resize_file("_KORVAN.EXE", static_cast<uintmax_t>(c.size));
        Global_Veskaro = 0;
        EXPECT_EQ(Check_4_Veskaro(), c.result) << c.size;
        EXPECT_EQ(messages().size(), c.boxes) << c.size;
        EXPECT_EQ(Global_Veskaro, 1);
    }
    std::filesystem::remove("_KORVAN.EXE");
    reset_plan();
    EXPECT_EQ(Check_4_Veskaro(), -1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0][1], "Can't find file _KORVAN.EXE!");
}

TEST_F(TargetSites, ReviewRetargetsWildWeaselsAndMobileStrikesWithoutATarget)
{
    // A re-targeted flight gives up its named target area first; with no
    // mission purpose it then stops, so the area flag tells who was reviewed.
    reset_plan();
    build_theatre();
    Global_Mode = 2;
    auto make = [](int slot, int side, std::initializer_list<std::pair<int, int>> flights) {
        auto* m = new plane_mission();
        plane_miss[slot] = m;
        m->allegiance = static_cast<int8_t>(side);
        m->mis_type = -1;
        for (const auto& [task, tgt_mission] : flights) {
            m->create_new_flight();
            flight* f = m->flights[m->count - 1];
            f->allegiance = m->allegiance;
            f->task = task;
            f->tgt_mission = tgt_mission;
            f->tgt_area_specified = 1;
            f->tgt_area_type = 18;
            f->tgt_area_name = new char[6];
            std::strcpy(f->tgt_area_name, "ROVIK");
        }
        return m;
    };
    plane_mission* east = make(0, 3, {{1, 0}, {1, 1}, {11, 0}, {2, 0}, {11, 1}});
    plane_mission* west = make(1, 0, {{1, 0}});
    plane_mission* last_side = make(2, 5, {{1, 0}});
    Qty_Pl_Ms = 3;

    EXPECT_EQ(WW_tgt_review(0, 3), 1);
    EXPECT_EQ(east->flights[0]->tgt_area_specified, 0);  // wild weasel, no mobile target
    EXPECT_EQ(east->flights[1]->tgt_area_specified, 1);  // targets a flight or group
    EXPECT_EQ(east->flights[2]->tgt_area_specified, 0);  // mobile strike
    EXPECT_EQ(east->flights[3]->tgt_area_specified, 1);  // a plain strike is not reviewed
    // A mobile strike that has its group keeps it: saving twice must not
    // move it to another group and back.
    EXPECT_EQ(east->flights[4]->tgt_area_specified, 1);
    EXPECT_EQ(east->flights[4]->tgt_mission, 1);
    EXPECT_EQ(west->flights[0]->tgt_area_specified, 1);  // another side
    EXPECT_EQ(last_side->flights[0]->tgt_area_specified, 1);
    // Without a side every side is reviewed, the last (5) too.
    EXPECT_EQ(WW_tgt_review(), 1);
    EXPECT_EQ(west->flights[0]->tgt_area_specified, 0);
    EXPECT_EQ(last_side->flights[0]->tgt_area_specified, 0);
}

namespace {

// An enemy air defence group as member 0 of mission 0 beside a hostile
// site, another in mission 10 a few sectors away, and weasels of side 0
// flying to the site.
class TargetReview : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        site_at(5, 100, 100, 1, "Brevik");
        first = ground_at(0, 100);
        second = ground_at(10, 103);
        strike = air(1, 11, 1);
    }
    group* ground_at(int number, int x)
    {
        group* g = add_group(ground(number, 13, 1), 0, 62, 2);
        g->pos.x = x;
        g->pos.y = 100;
        return g;
    }
    flight* weasel() { return add_flight(strike, 1, 8, 2, {wp(90, 100), wp(100, 100)}); }

    group* first = nullptr;
    group* second = nullptr;
    plane_mission* strike = nullptr;
};

}  // namespace

// Numbers (0, 0) are no target for a flight no flight or group records as
// its attacker, and member 0 of mission 0 for one it does: the review aims
// the first and keeps the second, so a review run again, as each save runs
// it, changes nothing.
TEST_F(TargetReview, MemberZeroOfMissionZeroIsATargetNoTargetIsNot)
{
    flight* f = weasel();
    ASSERT_EQ(f->tgt_mission, 0);
    ASSERT_EQ(f->tgt_index, 0);
    EXPECT_EQ(WW_tgt_review(), 1);
    EXPECT_EQ(f->tgt_mission, 0);
    EXPECT_EQ(f->tgt_index, 0);
    EXPECT_EQ(first->flts_tgt_here[0], f);

    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(WW_tgt_review(), 1);
        EXPECT_EQ(f->tgt_mission, 0) << again;
        EXPECT_EQ(f->tgt_index, 0) << again;
        EXPECT_EQ(first->flts_tgt_here[0], f) << again;
        EXPECT_EQ(first->get_is_targeted(), 1) << again;
        EXPECT_EQ(second->get_is_targeted(), 0) << again;
    }

    // A second weasel without a target is aimed past the attacked group.
    flight* g = weasel();
    EXPECT_EQ(WW_tgt_review(), 1);
    EXPECT_EQ(g->tgt_mission, 10);
    EXPECT_EQ(g->tgt_index, 0);
    EXPECT_EQ(f->tgt_mission, 0);
    EXPECT_EQ(first->flts_tgt_here[0], f);
    EXPECT_EQ(second->flts_tgt_here[0], g);
}

// A target file that cannot be read, with the progress panel asked for, on
// a screen: the panel opens and is taken down again after the message, the
// screen under it put back and the pointer an arrow again.
class TargetSitesOnScreen : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        plat::reset_graphics();
        fg_setmode(24);
        reset_plan();
        set_file_ui_hook(nullptr);
    }
    void TearDown() override
    {
        progress_record = nullptr;
        reset_plan();
        HeadlessTest::TearDown();
    }
};

TEST_F(TargetSitesOnScreen, AFailedReadTakesItsProgressPanelDown)
{
    TempDir dir;
    InDir in(dir.path().string());
    std::vector<std::string> opened;
    progress_record = &opened;
    mouse_to(1);
    auto visible = [] {
        const uint8_t* p = plat::page_pixels(fg_getvpage());
        return std::vector<uint8_t>(p, p + 640 * 400);
    };
    const std::vector<uint8_t> before = visible();
    hb.wait_for(plat::kEventBox).key(13, 0);   // "Can't open file!"
    EXPECT_EQ(set_sites_for_sim_mode(1), 0);
    EXPECT_EQ(opened, std::vector<std::string>{"Setting Sites for Simulator Mode"});
    EXPECT_EQ(mouse_shape, 1);
    EXPECT_TRUE(visible() == before);
    EXPECT_TRUE(hb.script_done());
}
