// The Theatre Map's overlays, routes, icons and clicks on a desktop of real
// windows: the map window at (15, 25), 399 x 189, scrolled to row 190 of its
// 400 x 400 source image.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/kit_globals.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/map_coords.h"
#include "windows/map_features.h"
#include "windows/map_pictures.h"
#include "windows/map_settings.h"
#include "windows/mwindow.h"
#include "windows/profile_geometry.h"
#include "windows/route_drawing.h"
#include "windows/site_icons.h"
#include "windows/waypoint_icons.h"

namespace {

constexpr int FACE_DIMMEST = 24, FACE_DIM = 27, FACE_BRIGHT = 15;

struct pt {
    int x, y;
    int action = 0;
};

class MapTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        mapo = 0;
        global_pref = 0;
        open(WIN_THEATRE_MAP, 1);
        screen_rebuild();
    }
    void TearDown() override
    {
        clear_images(-1);
        clear_map_painted(0);
        flight::clear_bkmkd_flights();
        group::ttl_bkmkd_groups = 0;
        mapo = 0;
        plan_test::clear_test_plan();
        WindowTest::TearDown();
    }

    mwindow& map() { return *Window[WIN_THEATRE_MAP]; }

    template <class T>
    static void add_route(T* owner, const std::vector<pt>& points)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            FULL_WYPT_TYPE w;
            w.index = static_cast<int>(i);
            w.x = points[i].x;
            w.y = points[i].y;
            w.action = points[i].action;
            owner->Add_waypoint(w);
        }
    }

    plane_mission* air(int number, const std::vector<std::vector<pt>>& routes, int side = 0)
    {
        auto* m = new plane_mission();
        m->number = number;
        m->allegiance = side;
        table_append(plane_miss, Qty_Pl_Ms, MAX_MISS_TABLE, m);
        for (const auto& r : routes) {
            m->create_new_flight();
            flight* f = m->flights[m->count - 1];
            f->allegiance = side;
            add_route(f, r);
        }
        return m;
    }

    void select_air(int subscript, int flight_index, int wpt)
    {
        GAM_Subscript = subscript;
        Global_Air_Mission = plane_miss[subscript]->number;
        Global_Air_Flight = flight_index;
        Global_Air_Wypt = wpt;
    }

    // Screen point of a waypoint's sector.
    coord screen(int x, int y) { return {map().x + x - map().scroll_x, map().y + 400 - y - map().scroll_y}; }
    int source(int bx, int by) { return static_cast<unsigned char>(winbuffer[WIN_THEATRE_MAP][by * 400 + bx]); }
    // The face of the icon at a waypoint (a pixel inside the tile, clear of the number).
    int face(int x, int y)
    {
        const coord c = screen(x, y);
        return pixel(c.x - 4, c.y + 4);
    }
    int icons_of(const void* owner)
    {
        int n = 0;
        for_icons_from_end(0, [&](wpt_icn* i) {
            n += i->owner == owner;
            return false;
        });
        return n;
    }
};

TEST_F(MapTest, SelectedRouteInWhiteMatesInTheirSideColourWithNumberedIcons)
{
    air(0, {{{100, 100}, {200, 100}, {300, 150}}, {{100, 50}, {200, 50}, {300, 60}}});
    select_air(0, 0, 1);
    map().update_map(-1, 0);
    EXPECT_EQ(source(150, 300), 15);            // leg of the selected flight
    EXPECT_EQ(source(150, 350), alleg_clr[0]);  // leg of its mate
    EXPECT_EQ(face(200, 100), FACE_BRIGHT);     // the selected waypoint
    EXPECT_EQ(face(300, 150), FACE_DIM);
    EXPECT_EQ(face(200, 50), FACE_DIMMEST);     // the mate's
    // The tile shows the number index + 1.
    wpt_icn* third = nullptr;
    for_icons_from_end(0, [&](wpt_icn* i) {
        third = i->waypoint == plane_miss[0]->flights[0]->wpts[2] ? i : third;
        return false;
    });
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->tile_index(), 2);
    EXPECT_EQ(ttl_mp_wicon, 6);
}

TEST_F(MapTest, TheSourceImageIsRebuiltOnlyOnAChange)
{
    air(0, {{{100, 100}, {200, 100}, {300, 150}}, {{100, 50}, {200, 50}, {300, 60}}});
    select_air(0, 0, 1);
    map().update_map(-1, 1);
    winbuffer[WIN_THEATRE_MAP][5 * 400 + 5] = 99;  // a mark only a rebuild removes
    map().update_map(-1, 0);
    map().update_graphic();
    EXPECT_EQ(source(5, 5), 99);
    select_air(0, 1, 1);  // another flight of the same mission: its state changed
    map().update_map(-1, 0);
    EXPECT_NE(source(5, 5), 99);
    EXPECT_EQ(source(150, 350), 15);
    EXPECT_EQ(source(150, 300), alleg_clr[0]);
}

TEST_F(MapTest, EmphasisZeroShowsNoRoute)
{
    air(0, {{{100, 100}, {200, 100}}});
    select_air(0, 0, 0);
    map().update_map(-1, 1);
    map().update_map(0, 0);
    EXPECT_EQ(source(150, 300), map_pattern(150, 300));
    EXPECT_EQ(ttl_mp_wicon, 0);
}

// A waypoint icon points at its route and waypoint; once either is freed no
// icon may still name it, or clearing the marks writes into freed memory
// (or into a new route that the allocator put in its place).
TEST_F(MapTest, NoIconOutlivesItsRouteOrWaypoint)
{
    plane_mission* m = air(0, {{{100, 100}, {200, 100}, {300, 150}}, {{100, 50}, {200, 50}, {300, 60}}});
    auto* sea = new ship_mission();
    sea->number = 1;
    table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, sea);
    sea->create_new_group();
    group* g = sea->groups[0];
    g->unit_type = 40;
    add_route(g, {{100, 150}, {200, 160}, {300, 170}});
    select_air(0, 0, 1);
    GSM_Subscript = 0;
    Global_Sea_Mission = 1;
    Global_Sea_Group = 0;
    Global_Sea_Wypt = 0;
    Window[WIN_SEA_MISSIONS]->set_active(WIN_OPEN);
    map().update_map(-1, 1);
    flight* a = m->flights[0];
    const void* b = m->flights[1];
    ASSERT_EQ(icons_of(a), 3);
    ASSERT_EQ(icons_of(b), 3);
    ASSERT_EQ(icons_of(g), 3);
    auto icons_at = [](const void* w) {
        int n = 0;
        for_icons_from_end(0, [&](wpt_icn* i) {
            n += i->waypoint == w;
            return false;
        });
        return n;
    };

    // A deleted waypoint frees the table's last one; its icon goes.
    const void* freed = a->wpts[2];
    a->Del_waypoint(1);
    EXPECT_EQ(icons_at(freed), 0);
    EXPECT_EQ(icons_of(a), 2);
    freed = g->wpts[2];
    g->Del_waypoint(0);
    EXPECT_EQ(icons_at(freed), 0);
    EXPECT_EQ(icons_of(g), 2);

    // A deleted flight or group takes all its icons; the others keep theirs.
    m->delete_flight(1);
    EXPECT_EQ(icons_of(b), 0);
    EXPECT_EQ(icons_of(a), 2);
    sea->delete_group(0);
    EXPECT_EQ(icons_of(g), 0);
    EXPECT_EQ(icons_of(a), 2);

    // Clearing the marks on another selection touches only live waypoints.
    a->wpts[0]->reserved2 = 1;
    select_air(0, 0, 0);
    Global_Air_Mission = 5;
    clear_images(0);
    EXPECT_EQ(a->wpts[0]->reserved2, 0);
    EXPECT_EQ(ttl_mp_wicon, 0);
    Window[WIN_SEA_MISSIONS]->set_active(WIN_CLOSED);
}

TEST_F(MapTest, BookmarksOfOtherMissionsAreDotsWithoutIcons)
{
    air(0, {{{100, 100}, {200, 100}}});
    plane_mission* other = air(1, {{{100, 40}, {300, 40}}}, 1);
    flight* f = other->flights[0];
    f->set_bookmarked(2);
    plane_miss[0]->flights[0]->set_bookmarked(2);  // of the selected mission: a mate as before
    select_air(0, 0, 0);
    map().update_map(-1, 1);
    EXPECT_EQ(f->map_painted, -2);
    EXPECT_EQ(plane_miss[0]->flights[0]->map_painted, 1);
    EXPECT_EQ(icons_of(f), 0);
    EXPECT_EQ(source(299, 359), alleg_clr[1]);  // the dot around the last waypoint
    EXPECT_EQ(source(301, 361), alleg_clr[1]);
    EXPECT_EQ(source(302, 361), map_pattern(302, 361));
}

TEST_F(MapTest, GroupShowsWhereItIsAndDotsOnlyAhead)
{
    auto* own = new ground_mission();
    own->number = 0;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, own);
    own->create_new_group();
    add_route(own->groups[0], {{60, 60}, {80, 60}});
    auto* m = new ground_mission();
    m->number = 1;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
    m->create_new_group();
    group* g = m->groups[0];
    add_route(g, {{100, 100}, {150, 100}, {200, 100}, {250, 100}});
    g->cur_wpt = 2;
    g->pos.x = 180;
    g->pos.y = 100;
    g->set_bookmarked(2);
    Window[WIN_GROUND_MISSIONS]->set_active(WIN_OPEN);
    GGM_Subscript = 0;
    Global_Grd_Mission = 0;
    Global_Grd_Group = 0;
    Global_Grd_Wypt = 0;
    map().update_map(-1, 1);
    EXPECT_EQ(g->map_painted, -2);
    EXPECT_EQ(source(182, 298), alleg_clr[0]);                  // the cross
    EXPECT_EQ(source(200 - 1, 300 - 1), alleg_clr[0]);          // dot of waypoint 2
    EXPECT_EQ(source(100 - 1, 300 - 1), map_pattern(99, 299));  // none behind the group
    Window[WIN_GROUND_MISSIONS]->set_active(WIN_CLOSED);
}

TEST_F(MapTest, TheMediumLastChosenLiesOnTopAndSeaNeedsItsWindow)
{
    // An air mate and a sea mate cross at sector (200, 100).
    air(0, {{{100, 150}, {300, 150}}, {{200, 40}, {200, 160}}}, 1);
    auto* sea = new ship_mission();
    sea->number = 1;
    table_append(ship_miss, Qty_Sh_Ms, MAX_MISS_TABLE, sea);
    for (const auto& r : {std::vector<pt>{{100, 60}, {300, 60}}, std::vector<pt>{{120, 100}, {280, 100}}}) {
        sea->create_new_group();
        group* g = sea->groups[sea->count - 1];
        g->unit_type = 40;
        add_route(g, r);
    }
    select_air(0, 0, 0);
    GSM_Subscript = 0;
    Global_Sea_Mission = 1;
    Global_Sea_Group = 0;
    Global_Sea_Wypt = 0;
    Window[WIN_SEA_MISSIONS]->set_active(WIN_OPEN);
    struct {
        int pref, colour;
    } cases[] = {{0, alleg_clr[1]}, {2, alleg_clr[0]}, {1, alleg_clr[0]}};
    for (const auto& c : cases) {
        global_pref = c.pref;
        map().update_map(-1, 1);
        EXPECT_EQ(source(200, 300), c.colour) << c.pref;
    }
    Window[WIN_SEA_MISSIONS]->set_active(WIN_CLOSED);
    map().update_map(-1, 1);
    EXPECT_EQ(source(150, 300), map_pattern(150, 300));  // no sea route at all
    EXPECT_EQ(source(200, 300), alleg_clr[1]);
}

TEST_F(MapTest, IconPoolEndsThePaintingNotTheProgram)
{
    std::vector<std::vector<pt>> routes;
    std::vector<pt> r;
    for (int i = 0; i < MAX_WPTS; ++i)
        r.push_back({50 + i * 5, 100});
    for (int f = 0; f < 6; ++f)
        routes.push_back(r);
    for (int m = 0; m < 4; ++m)
        air(m, routes);  // 4 x 6 x 30 = 720 waypoints for 540 icons
    for (int m = 1; m < 4; ++m)
        for (int f = 0; f < 6; ++f)
            plane_miss[m]->flights[f]->set_bookmarked(2);
    select_air(0, 0, 0);
    map().update_map(-1, 1);
    EXPECT_LE(ttl_mp_wicon, MAX_MAP_WICONS);
    EXPECT_LE(ttl_flts_shn, MAX_SHOWN);
}

// ---- Hits and placement ----

TEST_F(MapTest, WaypointIconHitsOnTheMapAndInTheProfile)
{
    air(0, {{{100, 100}, {200, 100}, {300, 100}}});
    flight* f = plane_miss[0]->flights[0];
    wpt_icn icn(f, f->wpts[1], &map());
    const coord c = screen(200, 100);
    struct {
        int dx, dy, button, hit;
    } cases[] = {{-5, 0, 1, 1}, {-6, 0, 1, 0}, {5, 5, 2, 1}, {0, 6, 1, 0}, {0, 0, 0, 0}};
    for (const auto& k : cases) {
        hb.move(c.x + k.dx, c.y + k.dy);
        if (k.button)
            hb.down(k.button);
        poll();
        wpt_icn::hoticn = nullptr;
        EXPECT_EQ(icn.hit(c.x + k.dx, c.y + k.dy), k.hit) << k.dx << "," << k.dy;
        EXPECT_EQ(wpt_icn::hoticn, k.hit ? f->wpts[1] : nullptr);
        if (k.button)
            hb.up(k.button);
        poll();
    }
    icn.release();

    // Profile: 12 above hits, 1 below does not, the right button never.
    mwindow& prof = *Window[WIN_PROFILE];
    flight::starttime = 0;
    flight::endtime = 3600;
    wpt_icn picn(f, f->wpts[1], &prof);
    const flt_coord p = picn.get_screenpos_flt();
    const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    struct {
        int dy, button, hit;
    } pcases[] = {{-12, 1, 1}, {1, 1, 0}, {0, 2, 0}};
    for (const auto& k : pcases) {
        hb.move(px, py + k.dy).down(k.button);
        poll();
        EXPECT_EQ(picn.hit(static_cast<int>(std::ceil(p.x)), static_cast<int>(p.y) + k.dy), k.hit) << k.dy;
        hb.up(k.button);
        poll();
    }
    picn.release();
}

TEST_F(MapTest, WaypointPointsOnTheMapAndInTheProfile)
{
    air(0, {{{100, 100, 1}, {200, 150, 6}, {250, 120, 7}, {300, 100, 2}}});
    flight* f = plane_miss[0]->flights[0];
    f->ac_type = 5;
    f->wpts[1]->x_off = 1024;  // half a sector east
    f->wpts[1]->alt = 50;      // 5,000 feet
    f->wpts[1]->minute = 30;
    f->wpts[2]->hour = 2;      // the loop's end, fixed
    plan_test::fill_builtin_tables();
    // The map, zoomed: the buffer point, and the screen point with the
    // window's origin and scroll.
    map().zoomfactor = 1.5f;
    const coord b = f->Get_screenpos(1, WIN_THEATRE_MAP, PLOT_BUFFER);
    EXPECT_EQ(b.x, 300);  // 200.5 x 1.5 = 300.75
    EXPECT_EQ(b.y, 375);  // (400 - 150) x 1.5
    const coord s = f->Get_screenpos(1, WIN_THEATRE_MAP, PLOT_SCREEN);
    EXPECT_EQ(s.x, static_cast<int>(map().x + 200.5f * 1.5f - map().scroll_x));
    EXPECT_EQ(s.y, map().y + 375 - map().scroll_y);
    map().zoomfactor = 1.0f;

    // The profile from 00:00 to 01:00: 00:30 lies half-way along the 562
    // pixels; 5,000 feet 25 + 13.3 pixels above the base line.
    mwindow& prof = *Window[WIN_PROFILE];
    flight::starttime = 0;
    flight::endtime = 3600;
    const coord pb = f->Get_screenpos(1, WIN_PROFILE, PLOT_BUFFER);
    EXPECT_EQ(pb.x, 281);
    EXPECT_EQ(pb.y, 51);  // 90 - 38.3
    const coord ps = f->Get_screenpos(1, WIN_PROFILE, PLOT_SCREEN);
    EXPECT_EQ(ps.x, prof.x + 36 + 281);
    EXPECT_EQ(ps.y, static_cast<int>(prof.y + 111 - 38.32));
    // The profile's own picture times the loop's end by the loop.
    ASSERT_NE(f->Get_waypoint_time_digital(2, 4), f->Get_waypoint_time_digital(2));
    const coord loop = f->Get_screenpos(2, WIN_PROFILE, PLOT_PROFILE);
    EXPECT_EQ(loop.x, static_cast<int>(profile_x(f->Get_waypoint_time_digital(2, 4), 0, 3600, 0)));
    EXPECT_EQ(f->Get_screenpos(1, WIN_PROFILE, PLOT_PROFILE).x, 281);
    // Beyond the route: its last waypoint; another window: nothing.
    EXPECT_EQ(f->Get_screenpos(9, WIN_THEATRE_MAP, PLOT_BUFFER).x, 300);
    const coord none = f->Get_screenpos(1, WIN_ARMAMENTS, PLOT_SCREEN);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST_F(MapTest, ProfileMouseGivesTimeAndAltitude)
{
    air(0, {{{100, 100}, {200, 100, 6}, {250, 100}, {300, 100}}});
    flight* f = plane_miss[0]->flights[0];
    mwindow& prof = *Window[WIN_PROFILE];
    flight::starttime = 3600;
    flight::endtime = 7200;
    const int base = prof.y + 111;
    struct {
        int wpt, h, alt;
        bool time_set;
    } cases[] = {
        {2, 30, 25, true},   // (30 - 25) * 300 + 1000 = 2,500 feet
        {2, 10, 4, true},    // 400 feet
        {2, 70, 250, true},  // 25,000 feet
        {1, 30, 25, false},  // a patrol waypoint keeps its time
        {0, 30, 0, true},    // first and last: altitude 0
        {3, 30, 0, true},
    };
    for (const auto& k : cases) {
        FULL_WYPT_TYPE* w = f->wpts[k.wpt];
        w->alt = 7;
        w->hour = w->minute = w->second = 0;
        wpt_icn icn(f, w, &prof);
        hb.move(prof.x + 36 + 281, base - k.h);
        poll();
        icn.screenpos_2_wypt(prof.x + 36 + 281, 0);
        EXPECT_EQ(w->alt, k.alt) << k.wpt << " " << k.h;
        EXPECT_EQ(w->hour * 3600 + w->minute * 60 + w->second, k.time_set ? 3600 + 1800 : 0) << k.wpt;
        icn.release();
    }
}

TEST_F(MapTest, SiteHitsAndPlacements)
{
    base* field = plan_test::add_base(true, "FIELD", 100, 100, 0);
    field->allegiance = 0;
    auto* choke = new Target_Site();
    choke->kind = 3;
    choke->pos.x = 200;
    choke->pos.y = 100;
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, choke);
    const coord f = screen(100, 100), k = screen(200, 100);
    struct {
        Target_Site* s;
        coord at;
        int d, hit;
    } cases[] = {{field, f, 7, 1}, {field, f, 8, 0}, {choke, k, 4, 1}, {choke, k, 5, 0}};
    for (const auto& c : cases) {
        c.s->scr_x = c.s->scr_y = -100;
        hb.move(c.at.x + c.d, c.at.y).down(1);
        poll();
        EXPECT_EQ(c.s->hit(c.at.x + c.d, c.at.y), c.hit) << c.s->kind << " at " << c.d;
        hb.up(1);
        poll();
    }
    // A right press inside the tolerance: the details hook gives 0.
    hb.move(f.x, f.y).down(2);
    poll();
    EXPECT_EQ(field->hit(f.x, f.y), 0);
    hb.up(2);
    poll();

    // Show overloads: the stored screen point.
    field->pos.x = 200;
    field->Show(10, 20, 0, 350, -1);
    EXPECT_EQ(field->scr_x, 10 + 175);
    EXPECT_EQ(field->scr_y, 20 - 100 + 360);
    field->Show(10, 20, 2);
    EXPECT_EQ(field->scr_x, 210);
    EXPECT_EQ(field->scr_y, 20 + 400 - 100);
    // The marker of an airfield: colour 0 under, colour 1 one pixel up and left.
    fg_setcolor(0);
    field->Show(100, 50, 1);
    EXPECT_EQ(pixel(field->scr_x + 3, field->scr_y + 3), 0);
    EXPECT_EQ(pixel(field->scr_x - 2, field->scr_y - 2), 1);
    EXPECT_EQ(pixel(field->scr_x + 2, field->scr_y + 2), 1);
    field->allegiance = 7;  // no side: nothing drawn, nothing hit
    field->scr_x = -1;
    field->Show(100, 50, 1);
    EXPECT_EQ(field->scr_x, -1);
    EXPECT_EQ(field->vctry_hit(0, 0), 0);
    field->allegiance = 0;
    hb.move(200 + 5, 360 - 100 - 5);
    poll();
    EXPECT_EQ(field->vctry_hit(0, 0), 1);
    hb.move(200 + 6, 360 - 100);
    poll();
    EXPECT_EQ(field->vctry_hit(0, 0), 0);

    miss_zone z;
    z.left = 10;
    z.top = 20;
    z.right = 58;
    z.bottom = 38;
    for (auto [x, y, hit] : {std::tuple{10, 20, 1}, {58, 38, 1}, {59, 30, 0}, {30, 19, 0}})
        EXPECT_EQ(z.hit(x, y), hit) << x << "," << y;

    // The side's box stands on its bottom row, from its left column: 48 by
    // 18 pixels, active or dim.
    for (const int active : {1, 0}) {
        z.active = active;
        constexpr int BG = 253;
        fg_setcolor(BG);
        fg_clprect(0, 100, 0, 100);
        z.show();
        int x1 = 100, x2 = 0, y1 = 100, y2 = 0;
        for (int y = 0; y <= 100; ++y)
            for (int x = 0; x <= 100; ++x)
                if (fg_getpixel(x, y) != BG) {
                    x1 = std::min(x1, x);
                    x2 = std::max(x2, x);
                    y1 = std::min(y1, y);
                    y2 = std::max(y2, y);
                }
        EXPECT_EQ(std::vector<int>({x1, x2, y1, y2}), std::vector<int>({10, 10 + 47, 38 - 17, 38})) << active;
    }
}

// The map options the program starts with, before any test sets them.
const unsigned short mapo_at_start = mapo;

TEST(MapSettings, TheMapStartsOnTheFirstPictureWithEveryFeatureOff)
{
    EXPECT_EQ(mapo_at_start, 0);
}

TEST_F(MapTest, SiteLabelsStepApartAndAreEmptiedWithThePaintedRoutes)
{
    base* a = plan_test::add_base(true, "alpha", 100, 100, 0);
    base* b = plan_test::add_base(true, "beta", 120, 102, 1);
    a->Show_ID();
    b->Show_ID();
    EXPECT_EQ(site_label_count(), 2);
    clear_map_painted(0);
    EXPECT_EQ(site_label_count(), 0);
}

// ---- Overlays ----

TEST_F(MapTest, OverlaysPaintedInOrderIntoTheSourceImage)
{
    auto* m = new ground_mission();
    m->number = 0;
    table_append(ground_miss, Qty_Gr_Ms, MAX_MISS_TABLE, m);
    m->create_new_group();
    group* patriot = m->groups[0];
    patriot->unit_type = 54;
    patriot->pos.x = 100;
    patriot->pos.y = 150;
    auto* radar = new Target_Site();
    radar->kind = 0;
    radar->status = 1;
    radar->allegiance = 1;
    radar->pos.x = 250;
    radar->pos.y = 120;
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, radar);
    base* field = plan_test::add_base(true, "FIELD", 320, 80, 0);
    field->allegiance = 0;

    struct {
        unsigned short mapo;
        int x, y, colour;
    } cases[] = {
        {0, 110, 250, -1},                             // bare map
        {1 << 3, 110, 250, alleg_clr[0]},              // SAMs 1: hatched, radius 31 / 3 = 10
        {1 << 3, 111, 250, -1},
        {3 << 3, 105, 252, alleg_clr[0]},              // SAMs 3: solid
        {1 << 5, 250 + 46, 280, alleg_clr[1]},         // Radar 1: outline, radius 46
        {3 << 5, 250 + 46, 280, -1},                   // Radar 3: no circle ...
        {3 << 5, 250, 281, alleg_clr[1]},              // ... but the symbol
        {MAPO_SITES, 320 - 4, 321, alleg_clr[0]},      // Sites: the airfield
        {0, 320 - 4, 321, -1},
    };
    for (const auto& c : cases) {
        mapo = c.mapo;
        map().refresh_sourceimage();
        EXPECT_EQ(source(c.x, c.y), c.colour < 0 ? map_pattern(c.x, c.y) : c.colour) << c.mapo;
    }
    radar->status = 0;  // not active: the symbol, no circle
    mapo = 1 << 5;
    map().refresh_sourceimage();
    EXPECT_EQ(source(250 + 46, 280), map_pattern(296, 280));
    EXPECT_EQ(source(250, 281), alleg_clr[1]);
}

TEST_F(MapTest, ScaleBarByZoomStep)
{
    for (int setting : {1, 2}) {
        for (int step : {0, 2}) {
            mapo = static_cast<unsigned short>(setting << MAPO_SCALE_SHIFT);
            map().zoom_int = step;
            map().repaint();
            // Row 2 of the bar: its line, at (x + 10 + 1, y + 23 - 12 + 2).
            const unsigned char* bar = scale_bar(setting == 1 ? 0 : 1, step);
            EXPECT_EQ(pixel(map().x + 11, map().y + 13), bar[(12 - 2) * 52 + 1]);
            EXPECT_NE(pixel(map().x + 11, map().y + 13), map_pattern(1, 190 + 13));
        }
    }
    EXPECT_EQ(scale_label(0), 150);
    EXPECT_EQ(scale_label(9), 29);
    map().zoom_int = 0;
}

// ---- Clicks ----

// While its waypoint is dragged, the emphasised route leaves out the two
// legs that meet at that waypoint and draws the rest.
TEST_F(MapTest, ADraggedWaypointsTwoLegsAreLeftOut)
{
    air(0, {{{100, 100}, {200, 100}, {300, 100}, {300, 200}}});
    select_air(0, 0, 1);
    map().update_map(1, 1);
    EXPECT_NE(source(150, 300), 15);  // the leg into it
    EXPECT_NE(source(250, 300), 15);  // the leg after it
    EXPECT_EQ(source(300, 250), 15);  // the next leg
}

class MapClicks : public MapTest {
protected:
    // A press at `from` held for a while, moved to `to` and released there;
    // the map's click block run on it.
    void drag(coord from, coord to, int hold_polls = 4, int mods = 0)
    {
        if (mods)
            hb.hold(mods);
        hb.move(from.x, from.y).down(1);
        poll();
        hb.polls(10).move(to.x, to.y).polls(hold_polls).up(1);
        if (mods)
            hb.release(mods);
        map().normal_inside_react_1(from.x, from.y);
        poll();
    }
};

TEST_F(MapClicks, DraggingAMiddleWaypointMovesOnlyIt)
{
    air(0, {{{100, 100}, {200, 100}, {300, 100}}});
    flight* f = plane_miss[0]->flights[0];
    select_air(0, 0, 0);
    map().update_map(-1, 1);
    const coord from = screen(200, 100);
    drag(from, {from.x + 20, from.y - 30});
    EXPECT_EQ(Global_Air_Wypt, 1);
    float fx = 0, fy = 0;
    wypt_2_flt(f->wpts[1], &fx, &fy);
    EXPECT_NEAR(fx, 220.0f, 0.01f);
    EXPECT_NEAR(fy, 130.0f, 0.01f);
    EXPECT_EQ(f->wpts[0]->x, 100);
    EXPECT_EQ(f->wpts[2]->x, 300);

    // The first waypoint does not move.
    const coord first = screen(100, 100);
    drag(first, {first.x + 20, first.y});
    EXPECT_EQ(Global_Air_Wypt, 0);
    EXPECT_EQ(f->wpts[0]->x, 100);
}

TEST_F(MapClicks, DragAtTheEdgeScrollsByTwiceTheZoomRoundedUp)
{
    air(0, {{{100, 100}, {200, 100}, {300, 100}}});
    select_air(0, 0, 0);
    map().update_map(-1, 1);
    const coord from = screen(200, 100);
    const int before = map().scroll_y;
    // Down to the bottom edge of the window (within the margin), held there.
    drag(from, {from.x, map().y + map().h - 2}, 6);
    EXPECT_GT(map().scroll_y, before);
    EXPECT_EQ((map().scroll_y - before) % 2, 0);  // steps of 2 at zoom 1.0
}

TEST_F(MapClicks, ShiftMarksRubberBandMarksAndMarkedWaypointsMoveTogether)
{
    air(0, {{{100, 100}, {200, 100}, {300, 100}}, {{100, 60, 1}, {200, 60, 3}, {300, 60, 0}}});
    flight* a = plane_miss[0]->flights[0];
    flight* b = plane_miss[0]->flights[1];
    select_air(0, 0, 0);
    map().update_map(-1, 1);

    // Shift and a click flips a mark and selects nothing.
    drag(screen(300, 60), screen(300, 60), 2, plat::kShift);
    EXPECT_EQ(b->wpts[2]->reserved2, 1);
    EXPECT_EQ(Global_Air_Flight, 0);

    // A rubber band over the three left waypoints of both flights marks them
    // (and clears the earlier mark).
    const coord c1 = screen(90, 110), c2 = screen(210, 50);
    drag(c1, c2);
    EXPECT_EQ(a->wpts[0]->reserved2, 1);
    EXPECT_EQ(a->wpts[1]->reserved2, 1);
    EXPECT_EQ(b->wpts[0]->reserved2, 1);
    EXPECT_EQ(b->wpts[1]->reserved2, 1);
    EXPECT_EQ(b->wpts[2]->reserved2, 0);
    // After a rubber band the mouse cannot reach column 0 or row 0.
    hb.move(0, 0);
    poll();
    EXPECT_EQ(mousex, 1);
    EXPECT_EQ(mousey, 1);

    // Dragging a marked waypoint moves the marked ones of the moving actions
    // by the same distance; the take-off stays.
    map().update_map(-1, 0);
    const coord from = screen(200, 100);
    drag(from, {from.x + 10, from.y});
    EXPECT_EQ(a->wpts[1]->x, 210);
    EXPECT_EQ(b->wpts[1]->x, 210);  // ingress
    EXPECT_EQ(a->wpts[0]->x, 110);  // no action: moves along, whichever flight
    EXPECT_EQ(b->wpts[0]->x, 100);  // take-off stays
    EXPECT_EQ(a->wpts[2]->x, 300);  // not marked
}

TEST_F(MapClicks, AGroupMoveStopsAtTheTheatreEdge)
{
    air(0, {{{100, 100}, {200, 100}, {300, 100}}, {{50, 300}, {398, 300}, {300, 300}}});
    flight* b = plane_miss[0]->flights[1];
    b->wpts[1]->x_off = 1000;
    select_air(0, 0, 0);
    map().update_map(-1, 1);
    plane_miss[0]->flights[0]->wpts[1]->reserved2 = 1;
    b->wpts[1]->reserved2 = 1;
    const coord from = screen(200, 100);
    drag(from, {from.x + 10, from.y});
    EXPECT_EQ(b->wpts[1]->x, 399);
    EXPECT_EQ(b->wpts[1]->x_off, 0);
}

}  // namespace
