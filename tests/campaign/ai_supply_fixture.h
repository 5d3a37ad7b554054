// The theatre of the computer's supply war: every zone held by no side
// unless a test hands it over, the built-in tables, campaign mode at the
// given clock, and sites of any kind with the units they own.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "model/site_supply.h"
#include "model/supply_ledger.h"
#include "model/tables.h"
#include "model/supply_fixture.h"
#include "kit/msgbox.h"

class AiSupplyTest : public SupplyTest {
protected:
    void SetUp() override
    {
        SupplyTest::SetUp();
        plan_test::fill_builtin_tables();
        Global_Mode = 1;
        world_status_conf[0] = 2;
        world_status_conf[1] = 6;
        std::memcpy(saved_mtx_, Alleg_Mtx, sizeof saved_mtx_);
        std::memset(Alleg_Mtx, 6, sizeof Alleg_Mtx);
        box_record = &boxes;
    }

    void TearDown() override
    {
        box_record = nullptr;
        std::memcpy(Alleg_Mtx, saved_mtx_, sizeof saved_mtx_);
        SupplyTest::TearDown();
    }

    // The zone holding sector (x, y) handed to the side.
    static void hold(int x, int y, int side) { Alleg_Mtx[(400 - y) / 10][x / 10] = static_cast<int8_t>(side); }

    static THR_POS_TYPE pos(int x, int y)
    {
        THR_POS_TYPE p;
        p.x = x;
        p.y = y;
        return p;
    }

    // A usable airfield of the side with the supply given.
    Target_Site* airfield(int side, int x, int y, int supply, const char* name = "FIELD")
    {
        Target_Site* s = site(SITE_AIRFIELD, side, x, y, {{TGT_RUNWAY, 100}, {TGT_TOWER, 100}}, supply);
        std::snprintf(s->name, sizeof s->name, "%s", name);
        return s;
    }

    // n free units of the type at the site, owned and based there.
    std::vector<FULL_MOBILE_TYPE*> units(int type, int n, Target_Site* at, int status = UNIT_OK)
    {
        std::vector<FULL_MOBILE_TYPE*> out;
        for (int i = 0; i < n; ++i) {
            FULL_MOBILE_TYPE* u = unit_of(type, at->allegiance, at, status);
            u->home_site = static_cast<int8_t>(at->site_id);
            std::snprintf(u->pilot.name, sizeof u->pilot.name, "\"P%d\"", u->subscript);
            out.push_back(u);
        }
        return out;
    }

    static std::string route_of(const flight* f)
    {
        std::string s;
        for (int i = 0; i < f->wpt_count; ++i) {
            const FULL_WYPT_TYPE* w = f->wpts[i];
            char b[64];
            std::snprintf(b, sizeof b, "%s%d,%d/%d@%d:%02d:%02d", i ? " " : "", w->x, w->y, w->action, w->hour,
                          w->minute, w->second);
            s += b;
        }
        return s;
    }

    std::vector<shown_box> boxes;

private:
    int8_t saved_mtx_[ALLEG_ROWS][ALLEG_COLS];
};
