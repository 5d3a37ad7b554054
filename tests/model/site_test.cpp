/*
 * Tests of the plan model's sites, structures, units and shared helpers, built on PlanTest where a
 * fixture is needed. Creating a Target_Site or base links it into the list that runs from
 * tgts_start to tgts_end, and deleting both empties it again. Sites registered in the Target table
 * are what the sector lookups search, and ground missions placed on a site's anti-aircraft spots
 * mark those spots as taken. Units enter a dense pool, Mobile with Num_Mobiles, whose removals
 * shift later units down. The time helpers split seconds that may be negative into a day and a
 * time of day.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/plan_fixture.h"
#include "platform/random.h"
#include "kit/helpers.h"
#include "model/lists.h"
#include "model/time_distance.h"

using Sites = PlanTest;

TEST_F(Sites, DefaultsSerialsAndList)
{
    auto* a = new Target_Site();
    auto* b = new base();
    // The cast wraps a's serial plus one like a 16-bit serial, so the check still holds when a's
    // serial is the largest int16_t.
    EXPECT_EQ(static_cast<int16_t>(a->serial + 1), b->serial);
    EXPECT_EQ(tgts_start, a);
    EXPECT_EQ(tgts_end, b);
    EXPECT_EQ(a->max_supply, 6500);
    EXPECT_EQ(a->need_level, 50);
    EXPECT_EQ(a->supply_rate, 50);
    EXPECT_EQ(a->site_id, -1);
    EXPECT_EQ(b->sply_missions_allowed, 4);
    EXPECT_EQ(b->cptl_units_allwd, 4);
    EXPECT_EQ(b->junction, -1);
    EXPECT_EQ(b->circuit, -1);
    EXPECT_EQ(b->runway_max, -1);
    // A base owns its reservations and approach records.
    b->tslots[0] = new TIMESLOT_TYPE();
    b->tslot_qty = 1;
    b->approach[0] = new int32_t[5]();
    b->approach_qty = 1;
    a->targets[0] = new target();
    a->target_qty = 1;
    delete b;
    delete a;
    // With both entries gone the list is empty, so its head is null again.
    EXPECT_EQ(tgts_start, nullptr);
}

TEST_F(Sites, LiveStructuresAndSupplyQueries)
{
    Target_Site s;
    // With three live structures, slot 2 is a sound 100 while slots 3 and 31 hold -1 as unused.
    s.Set_ActualTgts(3);
    EXPECT_EQ(s.live_qty, 3);
    EXPECT_EQ(s.strengths[2], 100);
    EXPECT_EQ(s.strengths[3], -1);
    EXPECT_EQ(s.strengths[31], -1);
    s.Set_ActualTgts(40);  // more than a site holds
    EXPECT_EQ(s.live_qty, MAX_SITE_TGTS);

    // With no missions recorded both counts are 0, whatever medium is asked for.
    EXPECT_EQ(s.being_supplied(2), 0);
    EXPECT_EQ(s.ferrying(-1), 0);
    ship_mission* sea = group_mission(0, 0, ship_miss, Qty_Sh_Ms);
    plane_mission* air = air_mission(1);
    s.supply_missions[3] = sea;
    s.supply_missions[8] = air;
    s.ferry_missions[9] = air;
    // Without a medium every supply slot counts: the sea mission in slot 3 and the air one in slot
    // 8 make 2, and the ferry slot is not among them.
    EXPECT_EQ(s.being_supplied(), 2);
    EXPECT_EQ(s.being_supplied(MEDIUM_SEA), 1);
    EXPECT_EQ(s.being_supplied(MEDIUM_GROUND), 0);
    EXPECT_EQ(s.ferrying(MEDIUM_AIR), 1);
    EXPECT_EQ(s.ferrying(MEDIUM_SEA), 0);
}

// A site at sector (x, y) with anti-aircraft spots at the given offsets.
static Target_Site* site_with_spots(int x, int y, std::vector<std::pair<int, int>> spots)
{
    auto* s = new Target_Site();
    s->pos.x = x;
    s->pos.y = y;
    // These offsets are what get_closest_site_posit returns once every spot of the site is taken.
    s->pos.x_off = 1000;
    s->pos.y_off = 1000;
    // Only sites appended to Target, up to MAX_OTHER_TGTS, are found by get_site and
    // get_closest_site_posit.
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
    for (auto [ox, oy] : spots) {
        auto* t = new target();
        t->type = TGT_AAA_LOCATION;
        t->x = ox;
        t->y = oy;
        s->targets[s->target_qty++] = t;
    }
    return s;
}

TEST_F(Sites, LookUpBySectorsAndNearestFreeSpot)
{
    THR_POS_TYPE p;
    p.x = 50;
    p.y = 60;
    p.x_off = 7;
    // No site at all: the position itself.
    EXPECT_EQ(get_closest_site_posit(p).x_off, 7);
    EXPECT_EQ(get_site(p), nullptr);

    Target_Site* s = site_with_spots(50, 62, {{10, 20}, {30, 40}});
    // get_site needs the sectors to match exactly, so a site two sectors away at y 62 is no match
    // for y 60.
    EXPECT_EQ(get_site(p), nullptr);
    p.y = 62;
    EXPECT_EQ(get_site(p), s);  // offsets differ, sectors match
    p.y = 60;

    // The nearest site lies at y 62, and its first spot (10, 20) is free, so the result is that
    // spot within the site's sector.
    THR_POS_TYPE r = get_closest_site_posit(p);
    EXPECT_EQ(r.y, 62);
    EXPECT_EQ(r.x_off, 10);
    EXPECT_EQ(r.y_off, 20);
    // Two ground missions on the first spot use it up once.
    for (int n = 0; n < 2; ++n) {
        ground_mission* g = group_mission<ground_mission>(n, 1, ground_miss, Qty_Gr_Ms);
        g->groups[0]->pos = s->pos;
        g->groups[0]->pos.x_off = 10;
        g->groups[0]->pos.y_off = 20;
    }
    // The first spot is held, so the next spot in the site's order, (30, 40), is given.
    r = get_closest_site_posit(p);
    EXPECT_EQ(r.x_off, 30);
    EXPECT_EQ(r.y_off, 40);
    ground_miss[1]->groups[0]->pos.x_off = 30;
    ground_miss[1]->groups[0]->pos.y_off = 40;
    // Every spot taken: the site's own offsets.
    EXPECT_EQ(get_closest_site_posit(p).x_off, 1000);

    // An airbase as near as the site wins the tie.
    base* b = airbase(4);
    // The base at y 58 is two sectors away, as far as the site at y 62.
    b->pos.x = 50;
    b->pos.y = 58;
    EXPECT_EQ(get_closest_site_posit(p).y, 58);
}

// A spot is taken only by a group on both its offsets: a group on another
// spot of the same row, or of the same column, leaves it free.
TEST_F(Sites, ASpotSharingARowOrAColumnWithATakenOneIsFree)
{
    Target_Site* s = site_with_spots(50, 62, {{10, 20}, {30, 20}});
    ground_mission* g = group_mission<ground_mission>(0, 1, ground_miss, Qty_Gr_Ms);
    g->groups[0]->pos = s->pos;
    g->groups[0]->pos.x_off = 10;
    g->groups[0]->pos.y_off = 20;
    // The query is made from the site's own position, so the site is the nearest one.
    THR_POS_TYPE r = get_closest_site_posit(s->pos);
    EXPECT_EQ(r.x_off, 30);  // same row as the taken spot
    EXPECT_EQ(r.y_off, 20);
    s->targets[1]->x = 10;  // the second spot now shares the first's column
    s->targets[1]->y = 30;
    r = get_closest_site_posit(s->pos);
    EXPECT_EQ(r.x_off, 10);
    EXPECT_EQ(r.y_off, 30);
}

TEST_F(Sites, SpreadOfTheStructures)
{
    Target_Site s;
    auto add = [&](int type, int x, int y) {
        auto* t = new target();
        t->type = type;
        t->x = x;
        t->y = y;
        s.targets[s.target_qty++] = t;
    };
    // Neither of these structure types counts toward the spread, so the rectangle keeps its
    // starting values.
    add(83, 0, 0);
    add(84, 5, 5);
    rect none = s.get_max_spread();
    EXPECT_EQ(none.x1, 1024);
    EXPECT_EQ(none.y1, 1024);
    EXPECT_EQ(none.x2, -2048);

    Target_Site s2;
    auto* t0 = new target();
    t0->x = 100;
    t0->y = 200;
    s2.targets[0] = t0;
    auto* t1 = new target();
    t1->x = 131;
    t1->y = 210;
    s2.targets[1] = t1;
    s2.target_qty = 2;
    // x1 and y1 give the midpoint rounded down, (115.5, 205) to (115, 205). x2 and y2 both hold
    // the larger span: 131 - 100 = 31 across against 210 - 200 = 10 down.
    rect r = s2.get_max_spread();
    EXPECT_EQ(r.x1, 115);
    EXPECT_EQ(r.y1, 205);
    EXPECT_EQ(r.x2, 31);
    EXPECT_EQ(r.y2, 31);
    EXPECT_EQ(s2.spread_w, 31);
}

TEST(MissZone, CentreAndRectangle)
{
    miss_zone z;
    // The zone reaches 23 either side of the centre across and 8 up and down, and get_center gives
    // back the midpoint.
    z.setcenter(100, 50);
    EXPECT_EQ(z.left, 77);
    EXPECT_EQ(z.top, 42);
    EXPECT_EQ(z.right, 123);
    EXPECT_EQ(z.bottom, 58);
    int x = 0, y = 0;
    z.get_center(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST(Targets, AttackerRecords)
{
    flight attacker;
    target t;
    flight* f = &attacker;
    // A second record for the same attacker and slot is refused, and clearing a slot that was
    // never recorded returns 0.
    EXPECT_EQ(t.set_courter(f, 1), 1);
    EXPECT_EQ(t.set_courter(f, 1), 0);
    EXPECT_EQ(t.is_targeted(), 1);
    EXPECT_EQ(t.clear_courter(f, 2), 0);
    EXPECT_EQ(t.get_is_courter(f), 1);
    EXPECT_EQ(t.get_is_courter(f, 1), 1);
    EXPECT_EQ(t.get_courters(0).attacker, f);
    EXPECT_EQ(t.get_courters(7).attacker, nullptr);
    // Slots 2 to 6 fill six records in all, so the seventh attempt below finds no room.
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(t.set_courter(f, static_cast<char>(i)), 1);
    EXPECT_EQ(t.set_courter(f, 7), 0);  // a seventh attacker
    // Clearing the record in slot 1 empties entry 0 back to slot -1 and a null attacker.
    EXPECT_EQ(t.clear_courter(f, 1), 1);
    EXPECT_EQ(t.get_courters(0).slot, -1);
    EXPECT_EQ(t.get_courters(0).attacker, nullptr);
}

TEST(Targets, HitTests)
{
    target t;
    t.pic_x = 100;
    t.pic_y = 200;
    // (109, 191) lies 9 off on both axes and hits, while (110, 200) lies 10 off across and misses.
    EXPECT_EQ(t.hit(109, 191), 1);
    EXPECT_EQ(t.hit(110, 200), 0);
    // A structure of this type is never hit, even at its own picture point.
    t.type = 83;
    EXPECT_EQ(t.hit(100, 200), 0);

    shrt_tgt row;
    row.size = 1500;
    row.row_x = 50;
    row.row_y = 60;
    EXPECT_EQ(row.hit(50, 52), 1);
    EXPECT_EQ(row.hit(50, 51), 0);
    EXPECT_EQ(row.hit(57, 60), 0);
    EXPECT_EQ(row.hit(49, 61), 1);
}

using Units = PlanTest;

TEST_F(Units, OwningSite)
{
    auto* far = new Target_Site();
    far->allegiance = 1;
    far->pos.x = 102;
    far->pos.y = 100;
    auto* foe = new Target_Site();
    foe->allegiance = 2;
    foe->pos.x = 100;
    foe->pos.y = 100;
    auto* diag = new Target_Site();
    diag->allegiance = 1;
    diag->pos.x = 101;
    diag->pos.y = 99;
    auto* later = new Target_Site();
    later->allegiance = 1;
    later->pos.x = 100;
    later->pos.y = 100;

    FULL_MOBILE_TYPE* u = unit(MEDIUM_AIR);
    u->allegiance = 1;
    u->pilot.pos.x = 100;
    u->pilot.pos.y = 100;
    u->strength = 74;
    // The foe in the unit's own sector is passed over for its allegiance, and below strength 75 no
    // site is given at all.
    EXPECT_EQ(u->set_owning_site(), 0);
    u->strength = 75;
    EXPECT_EQ(u->set_owning_site(), 1);
    EXPECT_EQ(u->owning_site, diag);  // earlier in the list than `later`

    // With sanctity 2 a reserved unit loses its owner, with 1 it gets one again, and a dead unit
    // gets none.
    u->status = UNIT_RESERVED;
    Global_Reserved_Sanctity = 2;
    EXPECT_EQ(u->set_owning_site(), 0);
    EXPECT_EQ(u->owning_site, nullptr);
    Global_Reserved_Sanctity = 1;
    EXPECT_EQ(u->set_owning_site(), 1);
    u->status = UNIT_DEAD;
    EXPECT_EQ(u->set_owning_site(), 0);
}

TEST_F(Units, PoolStaysDense)
{
    std::vector<FULL_MOBILE_TYPE*> made;
    for (int i = 0; i < 4; ++i)
        made.push_back(unit(MEDIUM_GROUND));
    EXPECT_EQ(mob_start, made[0]);
    // Removal moves later units down and renumbers each subscript to its new index.
    EXPECT_EQ(remove_mobile(1), 1);
    EXPECT_EQ(Num_Mobiles, 3);
    for (int i = 0; i < Num_Mobiles; ++i)
        EXPECT_EQ(Mobile[i]->subscript, i);
    EXPECT_EQ(Mobile[1], made[2]);
    // Index 3 is past the three remaining units, so nothing is removed.
    EXPECT_EQ(remove_mobile(3), 0);
    // Removing the last unit of the list keeps the head.
    EXPECT_EQ(remove_mobile(2), 1);
    EXPECT_EQ(mob_start, made[0]);
    EXPECT_EQ(mob_end, made[2]);
    EXPECT_EQ(made[2]->next, nullptr);
}

TEST_F(Units, ARemovedUnitLeavesNoPointerInItsFlightOrGroup)
{
    plane_mission* am = air_mission(0, 1);
    ground_mission* gm = group_mission(1, 1, ground_miss, Qty_Gr_Ms);
    flight* f = am->flights[0];
    group* g = gm->groups[0];
    FULL_MOBILE_TYPE* plane = unit(MEDIUM_AIR, 0, 0);
    FULL_MOBILE_TYPE* truck = unit(MEDIUM_GROUND, 1, 0);
    f->aircraft[3] = plane;
    g->units[8] = truck;
    f->release_planes_pilots();  // released, yet still listed by the flight
    // Both calls take index 0: once the plane is gone, the truck has been shifted down into that
    // slot.
    EXPECT_EQ(remove_mobile(0), 1);
    EXPECT_EQ(remove_mobile(0), 1);
    EXPECT_EQ(f->aircraft[3], nullptr);
    EXPECT_EQ(g->units[8], nullptr);
    am->delete_flight(0);  // no use of the freed units
    gm->delete_group(0);
}

TEST_F(Units, PoolRefusesTheUnitPastItsCapacity)
{
    // Filling the count to the capacity refuses any further unit, and the count is then put back
    // to an empty pool.
    Num_Mobiles = MAX_MOBILES;
    FULL_MOBILE_TYPE extra;
    EXPECT_EQ(enter_mobile(&extra), 0);
    Num_Mobiles = 0;
}

TEST_F(Units, NewUnitsTakeTheValuesOfARandomUnitOfTheirMedium)
{
    FULL_MOBILE_TYPE* ship = unit(MEDIUM_SEA);
    ship->file_values[3] = 77;
    std::vector<FULL_MOBILE_TYPE*> planes;
    for (int i = 0; i < 3; ++i) {
        planes.push_back(unit(MEDIUM_AIR));
        planes.back()->file_values[0] = 10 + i;
        planes.back()->pilot.values[5] = static_cast<uint8_t>(20 + i);
    }
    FULL_MOBILE_TYPE* fresh = unit(MEDIUM_AIR);
    // Resetting the generator before the test's draw and again before the copy makes the
    // function's first draw equal k. The draw taken modulo 3 matches a choice among the three
    // earlier planes.
    plat::rand_reset();
    int k = plat::rand_draw() % 3;
    plat::rand_reset();
    EXPECT_EQ(copy_random_unit_values(fresh), 1);
    EXPECT_EQ(fresh->file_values[0], 10 + k);
    EXPECT_EQ(fresh->pilot.values[5], 20 + k);
    // The ship is of another medium, so its values are never a source for a plane.
    EXPECT_EQ(fresh->file_values[3], 0);

    FULL_MOBILE_TYPE* truck = unit(MEDIUM_GROUND);  // the only one of its medium
    // A unit with no other unit of its medium has nothing to copy, and the call returns 0.
    EXPECT_EQ(copy_random_unit_values(truck), 0);
}

TEST(Victory, TwentyNodesInArrayOrderResetInPlace)
{
    std::vector<dblink*> list;
    for (dblink* d = vic_start; d != nullptr; d = d->next)
        list.push_back(d);
    ASSERT_EQ(list.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list[i], &vic_cond[i]);
    Target_Site s;
    vic_cond[3].site = &s;
    vic_cond[3].side = 2;
    vic_cond[3].node_kind = 1;
    vic_cond[3].hilit = 1;
    // The reset clears each node's fields, sets side and node_kind to 6, and keeps the same twenty
    // nodes linked in array order.
    reset_vic_cond();
    EXPECT_EQ(vic_cond[3].site, nullptr);
    EXPECT_EQ(vic_cond[3].side, 6);
    EXPECT_EQ(vic_cond[3].node_kind, 6);
    EXPECT_EQ(vic_cond[3].hilit, 0);
    EXPECT_EQ(vic_start, &vic_cond[0]);
    EXPECT_EQ(vic_end, &vic_cond[19]);
}

TEST(Helpers, TimesAndDistances)
{
    // 1 hour, 2 minutes and 5 seconds make 3600 + 120 + 5 = 3725 seconds.
    EXPECT_EQ(digital_time(WPT_TIME_TYPE{1, 2, 5}), 3725);
    WPT_TIME_TYPE t = wpt_time(86399);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 59);
    // The hour does not wrap at the end of the day, so 86400 seconds reads as hour 24.
    EXPECT_EQ(wpt_time(86400).hour, 24);
    // Before the day the hour is rounded down, the minutes and seconds count
    // forward from it, and every time converts back to its seconds.
    struct Split {
        long seconds;
        int hour, minute, second;
    };
    for (const Split& c : {Split{0, 0, 0, 0}, Split{-1, -1, 59, 59}, Split{-900, -1, 45, 0},
                           Split{-3599, -1, 0, 1}, Split{-3600, -1, 0, 0}, Split{-3601, -2, 59, 59},
                           Split{-53100, -15, 15, 0}}) {
        const WPT_TIME_TYPE w = wpt_time(c.seconds);
        EXPECT_EQ(w.hour, c.hour) << c.seconds;
        EXPECT_EQ(w.minute, c.minute) << c.seconds;
        EXPECT_EQ(w.second, c.second) << c.seconds;
    }
    // The round trip is checked every 61 seconds from two days and 7 seconds before the start up
    // to one day after it.
    for (long s = -2 * 86400 - 7; s <= 86400; s += 61)
        EXPECT_EQ(digital_time(wpt_time(s)), s);

    struct Case {
        long seconds;
        int with_seconds;
        const char* text;
    };
    // The text shows the time within its day. -53856 plus 86400 is 32544, which is 9 hours and 144
    // seconds, so it reads 09:02:24. 90000 is one day and an hour, so it reads 01:00.
    for (const Case& c : {Case{3725, 0, "01:02"}, Case{3725, 1, "01:02:05"},
                          Case{90000, 0, "01:00"}, Case{-3600, 0, "23:00"}, Case{-1800, 0, "23:30"},
                          Case{-1, 1, "23:59:59"},
                          Case{86400, 0, "00:00"}, Case{-86400 - 3600, 1, "23:00:00"},
                          Case{-57600, 1, "08:00:00"}, Case{-53856, 1, "09:02:24"},
                          Case{3 * 86400 + 61, 1, "00:01:01"}}) {
        char buf[9];
        time_text(c.seconds, c.with_seconds, buf);
        EXPECT_STREQ(buf, c.text) << c.seconds;
    }
    // The day each falls on, as the dialogs print it beside the time.
    struct Day {
        long seconds;
        int day;
        const char* text;
    };
    for (const Day& c : {Day{0, 0, ""}, Day{86399, 0, ""}, Day{86400, 1, "+1 day"},
                         Day{2 * 86400, 2, "+2 days"}, Day{-1, -1, "-1 day"}, Day{-86400, -1, "-1 day"},
                         Day{-86401, -2, "-2 days"}}) {
        // Days are rounded down: -1 and -86400 fall on day -1, while -86401 falls on day -2.
        EXPECT_EQ(day_of(c.seconds), c.day) << c.seconds;
        EXPECT_EQ(day_text(day_of(c.seconds)), c.text) << c.seconds;
    }
    // A route's time with its day; an axis's hour mark, which names the day
    // only at a midnight into another day.
    struct Both {
        long seconds;
        const char *route, *mark;
    };
    for (const Both& c : {Both{86399, "23:59", "23:59"}, Both{86400, "00:00 +1 day", "+1 day"},
                          Both{86400 + 3600, "01:00 +1 day", "01:00"}, Both{0, "00:00", "00:00"},
                          Both{-1, "23:59 -1 day", "23:59"}, Both{-86400, "00:00 -1 day", "-1 day"},
                          Both{-3600, "23:00 -1 day", "23:00"},
                          Both{2 * 86400, "00:00 +2 days", "+2 days"}}) {
        EXPECT_EQ(time_day_text(c.seconds, 0), c.route) << c.seconds;
        EXPECT_EQ(hour_mark_text(c.seconds), c.mark) << c.seconds;
    }
    EXPECT_EQ(time_day_text(86400, 1), "00:00:00 +1 day");

    // Positions in the same sectors are 0 apart whatever their other fields hold, as c shows
    // against a.
    THR_POS_TYPE a{10, 10, 0, 0, 0, 0};
    THR_POS_TYPE b{13, 14, 50, 2047, 2047, 9};
    EXPECT_EQ(distance(a, b), 12);
    THR_POS_TYPE c{10, 10, 99, 2000, 5, 1};
    EXPECT_EQ(distance(a, c), 0);
    FULL_WYPT_TYPE wa;
    wa.x = 282;
    wa.y = 320;
    FULL_WYPT_TYPE wb;
    wb.x = 264;
    wb.y = 309;
    EXPECT_EQ(distance(wa, wb), 54);
}

TEST(Helpers, CornerWriteGoesToStandardError)
{
    testing::internal::CaptureStderr();
    // Only the text reaches standard error, each message ending in a newline, and the numbers
    // passed with the second message add nothing to it.
    corner_write("\nUnexpected Condition 36!");
    corner_write(3, "second", 1);  // a wait is never honoured
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "\nUnexpected Condition 36!\nsecond\n");
}
