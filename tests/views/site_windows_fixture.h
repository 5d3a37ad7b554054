// The base and site windows on the scripted backend, in campaign mode: a
// desktop of real windows, airbases, ports and other sites with their
// structures, and units of any medium. Messages to the user are recorded;
// the plan and the windows' chosen sites are emptied after each test.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model/lists.h"
#include "model/site.h"
#include "model/target.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/mwindow.h"

class SiteWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        made_plan = true;
        Global_Mode = 1;
        rebuild_screen = 0;
        world_status_conf[1] = 0;
        box_record = &boxes;
    }
    void TearDown() override
    {
        box_record = nullptr;
        for (int& h : Hide_Allegiance)
            h = 0;
        world_status_conf[1] = 0;
        WindowTest::TearDown();
    }

    base* airbase(int side, int x, int y, const char* name = "BASE")
    {
        base* b = plan_test::add_base(true, name, x, y, next_id++);
        b->allegiance = static_cast<int8_t>(side);
        b->status = 1;
        return b;
    }

    base* port(int side, int x, int y, const char* name = "PORT")
    {
        base* b = plan_test::add_base(false, name, x, y, next_id++);
        b->allegiance = static_cast<int8_t>(side);
        b->status = 1;
        return b;
    }

    Target_Site* site(int kind, int side, int x, int y, const char* name = "SITE")
    {
        auto* s = new Target_Site();
        s->kind = kind;
        s->site_id = next_id++;
        s->allegiance = static_cast<int8_t>(side);
        s->pos.x = x;
        s->pos.y = y;
        s->status = 1;
        std::snprintf(s->name, sizeof s->name, "%s", name);
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
        return s;
    }

    // A structure of the type at a site; heading is the third orientation value.
    target* structure(Target_Site* s, int type, int strength, int heading = 0, int x = 0, int y = 0)
    {
        auto* t = new target();
        t->type = type;
        t->extra3 = heading;
        t->x = x;
        t->y = y;
        s->targets[s->target_qty] = t;
        s->strengths[s->target_qty] = strength;
        ++s->target_qty;
        s->live_qty = s->target_qty;
        return t;
    }

    // A unit of the type standing in the site's sector; serviceable
    // aircraft are homed there.
    FULL_MOBILE_TYPE* unit(int type, int side, const Target_Site* at, int status = UNIT_OK, int mission = -1)
    {
        auto* u = new FULL_MOBILE_TYPE();
        u->medium = static_cast<int8_t>(type < FIRST_SHIP_TYPE ? 0 : type < FIRST_GROUND_TYPE ? 2 : 1);
        u->type = type;
        u->allegiance = side;
        u->status = status;
        u->mission = mission;
        u->purpose = unit_purpose(type);
        u->pilot.pos.x = at->pos.x;
        u->pilot.pos.y = at->pos.y;
        if (u->medium == 0 && status == UNIT_OK)
            u->home_site = static_cast<int8_t>(at->site_id);
        enter_mobile(u);
        return u;
    }

    mwindow& window(int kind) { return *Window[kind]; }

    // Opens the window in front and draws it in full.
    void show(int kind)
    {
        open(kind, 1);
        window(kind).redraw_flag = 1;
        window(kind).draw(0);
    }

    // A press of the button at (x, y) in the window, handed on as the main
    // loop hands it; `during` adds the steps of a dialog the press opens.
    void press(int kind, int x, int y, int button = 1, const std::function<void()>& during = {})
    {
        hb.move(x, y).down(button);
        poll();
        hb.up(button);
        if (during)
            during();
        window(kind).normal_inside_react_1(mousex, mousey);
        EXPECT_TRUE(hb.script_done());
    }

    std::vector<std::string> titles() const
    {
        std::vector<std::string> t;
        for (const shown_box& b : boxes)
            t.push_back(b.title);
        return t;
    }

    std::vector<shown_box> boxes;
    int next_id = 1;
};
