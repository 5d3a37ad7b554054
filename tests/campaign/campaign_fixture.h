// A small campaign for the save tests, in a fresh current directory: an
// airfield, a port and a town with structures; missions of the four moving
// types (a sea supply group with bottlenecks) and one that is not kept;
// units on them, free units, a dead unit and the campaign marker. Messages
// to the user are recorded, not shown.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "campaign/situation.h"
#include "files/file_services.h"
#include "support/read_only_cwd.h"
#include "support/temp_dir.h"
#include "model/flight.h"
#include "model/supply_fixture.h"
#include "campaign/battle_results.h"

extern int MAX_ZOOM_INT;

// A battle results file: its head, count and events.

// One event as the file holds it.
struct Ev {
    int victim_mission = -1;
    int index = 0;
    int number = 0;  // victim's pool number, or the site's serial
    int medium = 0;
    int victim_type = 0;
    int hour = 16;
    int minute = 30;
    int result = 1;
};

inline std::vector<unsigned char> results_file(int count, int day, int hour, const std::vector<Ev>& events)
{
    std::vector<unsigned char> b(RESULTS_HEAD_SIZE + RESULT_EVENT_SIZE * events.size(), 0);
    put_i32(b.data(), count);
    put_i32(b.data() + 4, day);
    put_i32(b.data() + 8, hour);
    for (size_t i = 0; i < events.size(); ++i) {
        unsigned char* e = b.data() + RESULTS_HEAD_SIZE + i * RESULT_EVENT_SIZE;
        const Ev& v = events[i];
        put_i32(e, v.victim_mission);
        put_i8(e + 8, static_cast<int8_t>(v.index));
        put_i32(e + 10, v.number);
        put_i32(e + 18, v.medium);
        put_i32(e + 22, v.victim_type);
        put_i32(e + 30, day);
        put_i32(e + 34, v.hour);
        put_i32(e + 38, v.minute);
        put_i32(e + 50, v.result);
    }
    return b;
}

inline Ev kill(int mission, int type, int medium, int hour = 16, int minute = 30)
{
    Ev e;
    e.victim_mission = mission;
    e.victim_type = type;
    e.medium = medium;
    e.hour = hour;
    e.minute = minute;
    return e;
}


class CampaignTest : public SupplyTest {
protected:
    void SetUp() override
    {
        SupplyTest::SetUp();
        cwd_ = std::make_unique<TempDir>("campaign", TempDir::Enter);
        messages.clear();
        set_file_ui_hook([this](const std::vector<std::string>& lines) { messages.push_back(lines); });
        saved_zoom_ = MAX_ZOOM_INT;
        MAX_ZOOM_INT = 9;  // the map keeps its buffer: nothing to re-create
        Global_Mode = 1;
    }

    void TearDown() override
    {
        Sit = nullptr;
        MAX_ZOOM_INT = saved_zoom_;
        set_file_ui_hook(nullptr);
        cwd_.reset();
        SupplyTest::TearDown();
    }

    // A flight or group's waypoint at (x, y) with a fixed time.
    static FULL_WYPT_TYPE wp(int x, int y, int action, int hour, int minute = 0, int second = 0, int alt = 0)
    {
        FULL_WYPT_TYPE w;
        w.x = x;
        w.y = y;
        w.alt = alt;
        w.action = action;
        w.hour = hour;
        w.minute = minute;
        w.second = second;
        return w;
    }

    // count units of the type on flight or group `index` of mission m, at (x, y).
    template <class M>
    std::vector<FULL_MOBILE_TYPE*> crew(const M* m, int index, int type, int count, int x, int y)
    {
        std::vector<FULL_MOBILE_TYPE*> out;
        for (int i = 0; i < count; ++i) {
            FULL_MOBILE_TYPE* u = unit(type < FIRST_SHIP_TYPE ? MEDIUM_AIR : type < FIRST_GROUND_TYPE ? MEDIUM_SEA
                                                                                                     : MEDIUM_GROUND,
                                       m->number, index);
            u->type = type;
            u->allegiance = m->allegiance;
            u->purpose = unit_purpose(type);
            u->seat = static_cast<int8_t>(i);
            u->pilot.pos.x = x;
            u->pilot.pos.y = y;
            std::snprintf(u->pilot.name, sizeof u->pilot.name, "\"U%d\"", u->subscript);
            out.push_back(u);
        }
        return out;
    }

    // The campaign of the file tests.
    void build_campaign()
    {
        world_status_conf[0] = 3;
        world_status_conf[1] = 8;
        airfield = site(SITE_AIRFIELD, 0, 100, 100, {{TGT_RUNWAY, 100}, {TGT_TOWER, 40}}, 3000);
        std::snprintf(airfield->name, sizeof airfield->name, "\"Kallax\"");
        port = site(SITE_PORT, 0, 50, 60, {{TGT_QUAY, 100}}, 5000);
        std::snprintf(port->name, sizeof port->name, "Lulea Harbour");
        town = site(SITE_TOWN, 1, 200, 210, {{TGT_SMALL_WAREHOUSE, 70}, {TGT_LARGE_WAREHOUSE, 0}}, 800);
        std::snprintf(town->name, sizeof town->name, "Oulu");
        town->status = 2;

        // A ferry of two flights and a battlefield interdiction mission.
        ferry = air_mission(0, 2);
        ferry->mis_type = MT_FERRY;
        ferry->created_at[0] = 3;
        ferry->created_at[1] = 8;
        for (int i = 0; i < 2; ++i) {
            flight* f = ferry->flights[i];
            f->ac_type = 14;
            f->count = 2;
            f->task = TASK_SUPPLY;
            f->home_base = airfield->site_id;
            f->route_arg1 = 4;
            f->cur_wpt = 1;
            route(f, {wp(100, 100, 1, 8), wp(150, 150, 0, 9), wp(200, 210, 2, 10)});
            crew(ferry, i, 14, 2, 150, 150);
        }
        bai = air_mission(1, 1);
        bai->mis_type = MT_BATTLEFIELD_AIR_INTERD;
        bai->flights[0]->task = TASK_STRIKE;
        bai->flights[0]->ac_type = 8;
        bai->flights[0]->count = 1;
        bai->flights[0]->tgt_mission = 3;
        bai->flights[0]->tgt_index = 0;
        route(bai->flights[0], {wp(100, 100, 1, 8), wp(200, 210, 8, 9)});
        crew(bai, 0, 8, 1, 100, 100);
        // A strike mission is not kept between turns.
        plane_mission* strike = air_mission(2, 1);
        strike->mis_type = 4;
        crew(strike, 0, 8, 1, 100, 100);

        sea = group_mission<ship_mission>(3, 1, ship_miss, Qty_Sh_Ms);
        sea->medium = MEDIUM_SEA;
        sea->mis_type = MT_SEA_SUPPLY;
        group* g = sea->groups[0];
        g->unit_type = 36;
        g->count = 1;
        g->task = TASK_SUPPLY;
        g->Airbase_Number = port->site_id;
        g->blocked_zones[0] = 7;
        g->blocked_zones[1] = 9;
        g->blocked_zone_qty = 2;
        route(g, {wp(50, 60, 0, 8), wp(60, 80, 9, 12)});
        crew(sea, 0, 36, 1, 50, 60);

        land = group_mission<ground_mission>(4, 1, ground_miss, Qty_Gr_Ms);
        land->medium = MEDIUM_GROUND;
        land->mis_type = MT_LAND_SUPPLY;
        land->groups[0]->unit_type = 49;
        land->groups[0]->count = 3;
        land->groups[0]->task = TASK_SUPPLY;
        route(land->groups[0], {wp(100, 100, 0, 8), wp(120, 130, 9, 11)});
        crew(land, 0, 49, 3, 100, 100);
        Num_Missions = 5;

        // Free units, a reserve, a dead unit and the marker.
        unit_of(8, 0, airfield);
        unit_of(36, 1, port, UNIT_RESERVED);
        FULL_MOBILE_TYPE* dead = unit_of(55, 1, town, UNIT_DEAD);
        dead->strength = 0;
        std::snprintf(dead->pilot.name, sizeof dead->pilot.name, "\"SAM\"");
        update_dead_swede();
    }

    std::vector<std::vector<std::string>> messages;
    Target_Site* airfield = nullptr;
    Target_Site* port = nullptr;
    Target_Site* town = nullptr;
    plane_mission* ferry = nullptr;
    plane_mission* bai = nullptr;
    ship_mission* sea = nullptr;
    ground_mission* land = nullptr;

private:
    std::unique_ptr<TempDir> cwd_;
    int saved_zoom_ = 9;
};
