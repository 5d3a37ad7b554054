// Emptying the plan: the missions with everything that names them, the units,
// and the sites.
#include "model/alleg_array.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/target.h"
#include "model/units.h"
#include "model/victory.h"

namespace {

void tick(const plan_step& step)
{
    if (step)
        step();
}

void clear_tslots(base* b)
{
    if (b == nullptr)
        return;
    for (int t = b->tslot_qty - 1; t >= 0; --t)
        b->Delete_Timeslot(t);
}

}  // namespace

void delete_mission_tables(const plan_step& step)
{
    for (int i = 0; i < MAX_MISS_TABLE; ++i) {
        delete plane_miss[i];
        plane_miss[i] = nullptr;
        delete ship_miss[i];
        ship_miss[i] = nullptr;
        delete ground_miss[i];
        ground_miss[i] = nullptr;
        tick(step);
    }
    Qty_Pl_Ms = Qty_Sh_Ms = Qty_Gr_Ms = 0;
    Num_Missions = 0;
}

void clear_missions(const plan_step& step)
{
    delete_mission_tables(step);

    auto clear_rows = [&step](shrt_mis_desc** rows, int& count) {
        for (int i = count - 1; i >= 0; --i) {
            if (i < MAX_MSSN_ROWS) {
                delete rows[i];
                rows[i] = nullptr;
            }
            tick(step);
        }
        count = 0;
    };
    clear_rows(air_mssns, Total_Air_Flights);
    clear_rows(sea_mssns, Total_Sea_Groups);
    clear_rows(grd_mssns, Total_Grd_Groups);
    for (int i = 0; i < MAX_MSSN_ROWS; ++i) {
        // A row left past the count is a row no list owns any more.
        delete air_mssns[i];
        delete sea_mssns[i];
        delete grd_mssns[i];
        air_mssns[i] = sea_mssns[i] = grd_mssns[i] = nullptr;
        in_use_air_mssns[i] = in_use_sea_mssns[i] = in_use_grd_mssns[i] = nullptr;
        tick(step);
    }

    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        clear_tslots(Airbase[i]);
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        clear_tslots(Port[i]);

    Global_Air_Mission = GAM_Subscript = -1;
    Global_Sea_Mission = GSM_Subscript = -1;
    Global_Grd_Mission = GGM_Subscript = -1;
    Global_Air_Flight = Global_Air_Wypt = 0;
    Global_Sea_Group = Global_Sea_Wypt = 0;
    Global_Grd_Group = Global_Grd_Wypt = 0;

    for (SIM_COND_TYPE*& c : sim_cond) {
        delete c;
        c = nullptr;
    }
    num_cond = 0;
    sim_vic_cond_set = 0;
    player_ac_set = 0;
    flight::player_flight = -1;
    plane_mission::player_mission = -1;
    plane_mission::player_mission_subscrpt = -1;
}

void clear_units()
{
    for (FULL_MOBILE_TYPE*& m : Mobile) {
        delete m;
        m = nullptr;
    }
    Num_Mobiles = 0;
    for (signed char*& row : Alleg_Array) {
        delete[] row;
        row = nullptr;
    }
}

void clear_sites(const plan_step& step)
{
    for (int i = 0; i < MAX_BASE_TABLE; ++i) {
        delete Airbase[i];
        Airbase[i] = nullptr;
        tick(step);
    }
    for (int i = 0; i < MAX_BASE_TABLE; ++i) {
        delete Port[i];
        Port[i] = nullptr;
        tick(step);
    }
    for (int i = 0; i < MAX_OTHER_TGTS; ++i) {
        delete Target[i];
        Target[i] = nullptr;
        tick(step);
    }
    airbase_qty = port_qty = other_tgt_qty = 0;
    // The windows' chosen sites went with the tables.
    GAB_Subscript = Global_Airbase = -1;
    GP_Subscript = Global_Port = -1;
    GT_Subscript = -1;
    // The writer's list of bases named by missions points into the tables
    // just emptied; a later mission deletion walks it.
    for (base*& b : phantom_base)
        b = nullptr;
    ttl_phantom_bases = 0;
    for (BASE_REF_TYPE*& b : base_ref) {
        delete b;
        b = nullptr;
    }
    for (shrt_tgt*& t : tgt_des) {
        delete t;
        t = nullptr;
    }
    total_shorts = 0;
    Num_Target_Areas = 0;
    Num_Bases = 0;
}

void clear_plan(const plan_clearing_display& display)
{
    auto tell = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    // Each flight also leaves the bookmarks as it goes.
    if (flts_start != nullptr)
        flight::clear_bkmkd_flights();
    // The missions go before the sites: deleting a flight still reads the
    // sites it supplies and targets.
    tell(display.missions_begin);
    clear_missions(display.step);
    tell(display.missions_end);
    clear_units();
    tell(display.sites_begin);
    clear_sites(display.step);
    tell(display.sites_end);
    // The victory nodes named sites that no longer exist.
    reset_vic_cond();
}
