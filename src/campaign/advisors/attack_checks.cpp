// The checks that look for chances: enemy patrols, sites and supply
// convoys that nobody attacks yet, and the side's own surveillance patrols
// that are missing.
#include <string>

#include "campaign/advisors/review.h"
#include "campaign/mission_builder.h"
#include "model/bottlenecks.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"

namespace advisors {

namespace {

// Unit types that count as surveillance aircraft: a unit of JSTARS_TYPE fills the JSTARS slot, and
// either AEW type fills the AWACS slot.
inline constexpr int JSTARS_TYPE = 15;
inline constexpr int AEW_TYPE_1 = 4;
inline constexpr int AEW_TYPE_2 = 20;

// A linear search through every row of the bottlenecks table. untargeted_sites uses it to split
// one site kind into listed and unlisted passes.
bool in_bottlenecks(int site_id)
{
    // An empty entry (-1) names no site.
    if (site_id == -1)
        return false;
    for (const auto& row : bottlenecks)
        for (int id : row)
            if (id == site_id)
                return true;
    return false;
}

// Matches on x and y only and ignores altitude, so a point given PATROL_ALT still matches a
// waypoint at any height. The walk skips null slots and stops at MAX_WPTS even if wpt_count is
// larger.
bool has_waypoint_at(const flight* f, const THR_POS_TYPE& p)
{
    for (int k = 0; k < f->wpt_count && k < MAX_WPTS; ++k)
        if (f->wpts[k] != nullptr && f->wpts[k]->x == p.x && f->wpts[k]->y == p.y)
            return true;
    return false;
}

// The four lines every untargeted-enemy box ends with, after the base.
const char* const OFFER_TAIL[] = {"to cover the mission.  Would you like me to", "assign them?"};

}  // namespace

// Takes an enemy patrol mission m. Returns false only when the user cancels the box. Every other
// outcome returns true, so the review carries on: no position, already hunted, no base, builder
// refuses, or any answer but cancel.
bool review::untargeted_patrol(plane_mission* m)
{
    // The patrol's position is the first waypoint of its first flight. Without that waypoint there
    // is nothing to aim at, so the check passes quietly.
    if (m->count == 0 || m->flights[0] == nullptr || m->flights[0]->wpt_count == 0 ||
        m->flights[0]->wpts[0] == nullptr)
        return true;
    const FULL_WYPT_TYPE& w = *m->flights[0]->wpts[0];
    THR_POS_TYPE point;
    point.x = w.x;
    point.y = w.y;
    // The altitude only matters for the point handed to the builder, because has_waypoint_at
    // compares x and y alone.
    point.alt = PATROL_ALT;

    // The patrol counts as already hunted when a mission from outside m's bloc has an intercept
    // flight passing over the patrol point. That mission may be a refueller kill or an AWACS kill,
    // whichever patrol type m is.
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        const plane_mission* q = plane_miss[i];
        if (q == nullptr || q->allegiance == m->allegiance || bloc(q->allegiance) == bloc(m->allegiance) ||
            (q->mis_type != MT_REFUELLER_KILL && q->mis_type != MT_AWACS_KILL))
            continue;
        const flight* h = first_flight_with(q, {TASK_INTCPT});
        if (h != nullptr && has_waypoint_at(h, point))
            return true;
    }

    // choose_airbase gives -1 when no base fits, and then nothing is offered.
    const int b = choose_airbase(point);
    if (b == -1)
        return true;
    // fi is the first refuel, AWACS or JSTARS flight of m. The builder receives it as the target
    // flight, or -1 when m has none.
    int fi = -1;
    for (int j = 0; j < m->count && j < MAX_MEMBERS && fi == -1; ++j)
        if (m->flights[j] != nullptr &&
            (m->flights[j]->task == TASK_REFUEL || m->flights[j]->task == TASK_AWACS ||
             m->flights[j]->task == TASK_JSTAR))
            fi = j;
    // Offered only where the builder would build the attack.
    const mistype k = m->mis_type == MT_REFUELLER_PATROL ? MT_REFUELLER_KILL : MT_AWACS_KILL;
    // k is the refueller kill only for a refueller patrol; AWACS and JSTARS patrols both get an
    // AWACS kill. The builder check uses the same arguments Create_Mission receives below.
    if (!Air_Mission_Builds(side, k, Airbase[b]->pos, point, b, m->number, fi, -1))
        return true;
    // The heading follows m's type. Any type other than AWACS or JSTARS patrol reads as a
    // refueller.
    const char* heading = m->mis_type == MT_AWACS_PATROL    ? "Untargeted Enemy AEW Patrol!"
                          : m->mis_type == MT_JSTARS_PATROL ? "Untargeted Enemy JSTARS Patrol!"
                                                            : "Untargeted Enemy Refueller Patrol! ";
    const int a = ask({heading, " ", "TAC AIR reports that a likely enemy air patrol",
                       "has not yet been targeted.  We have appropriate",
                       std::string("air assets at ") + Airbase[b]->name, OFFER_TAIL[0], OFFER_TAIL[1]});
    // An answer of 0 ends the whole review. 1 builds the mission. Any other answer declines and
    // moves on.
    if (a == 0)
        return false;
    // The last argument of 1 and the result handed to requested follow the same pattern as every
    // other offer in these checks.
    if (a == 1)
        requested(Create_Mission(MEDIUM_AIR, side, k, -1, Airbase[b]->pos, point, b, m->number, fi, -1, 1));
    return true;
}

// Walks the whole site list once per pass, so boxes come grouped by kind in pass order. Returns
// false only when a box is cancelled.
bool review::untargeted_sites()
{
    // One pass: the site kind to look at, whether bottleneck membership filters it, and a word
    // inserted into the heading.
    struct pass {
        int kind;
        int bottleneck;  // 1 listed, -1 not listed, 0 either
        const char* word;
    };
    // Kind 3 appears twice. Sites listed in bottlenecks come early with a "Priority " heading, and
    // unlisted ones come later, so each such site is asked about once.
    static const pass passes[] = {
        {SITE_AIRFIELD, 0, ""}, {SITE_PORT, 0, ""}, {3, 1, "Priority "}, {14, 0, ""},
        {2, 0, ""},             {3, -1, ""},        {17, 0, ""},
    };
    for (const pass& ps : passes) {
        for (Target_Site* x : sites) {
            if (x->kind != ps.kind)
                continue;
            // With bottleneck 1 only listed sites pass; with -1 only unlisted ones pass.
            if (ps.bottleneck != 0 && in_bottlenecks(x->site_id) != (ps.bottleneck == 1))
                continue;

            bool targeted = false;
            // A site counts as targeted when a mission from outside its bloc, of airfield-kill or
            // interdiction type, has a first strike or SEAD-strike flight whose target area lies
            // in the site's sector.
            for (int i = 0; i < Qty_Pl_Ms && !targeted; ++i) {
                const plane_mission* q = plane_miss[i];
                if (q == nullptr || q->allegiance == x->allegiance || bloc(q->allegiance) == bloc(x->allegiance) ||
                    (q->mis_type != MT_AF_KILL && q->mis_type != MT_INTERD))
                    continue;
                const flight* f = first_flight_with(q, {TASK_STRIKE, TASK_SEAD_STRIKE});
                targeted = f != nullptr && f->tgt_area_pos != nullptr && same_sector(*f->tgt_area_pos, x->pos);
            }
            if (targeted)
                continue;
            const int b = choose_airbase(x->pos);
            if (b == -1)
                continue;
            // Offered only where the builder would build the strike.
            const mistype k = x->kind == SITE_AIRFIELD ? MT_AF_KILL : MT_INTERD;
            // Airfields are offered an airfield kill; every other kind gets an interdiction.
            if (!Air_Mission_Builds(side, k, Airbase[b]->pos, x->pos, b, -1, -1, -1))
                continue;
            // The heading is built from the pass word and the kind's long name, for example
            // "Untargeted Enemy Priority " followed by that name and "!".
            const int a = ask({std::string("Untargeted Enemy ") + ps.word + tgt_area_type_long(x->kind) + "!", " ",
                               std::string("TAC AIR reports that ") + x->name,
                               "has not yet been targeted.  We have appropriate",
                               std::string("air assets at ") + Airbase[b]->name, OFFER_TAIL[0], OFFER_TAIL[1]});
            // A cancel returns at once and skips the remaining sites and passes.
            if (a == 0)
                return false;
            if (a == 1)
                requested(Create_Mission(MEDIUM_AIR, side, k, -1, Airbase[b]->pos, x->pos, b, -1, -1, -1, 1));
        }
    }
    return true;
}

// Looks at enemy sea-supply missions. Their position is the lead group's current position. Returns
// false only on cancel.
bool review::untargeted_convoys()
{
    for (int i = 0; i < Qty_Sh_Ms; ++i) {
        const ship_mission* c = ship_miss[i];
        if (c == nullptr || !enemy(c->allegiance) || c->mis_type != MT_SEA_SUPPLY || c->count == 0 ||
            c->groups[0] == nullptr)
            continue;
        const THR_POS_TYPE p = c->groups[0]->pos;

        bool targeted = false;
        // The convoy counts as hunted when any convoy-kill mission, from any side, has an antiship
        // flight with a waypoint at the lead group's x and y.
        for (int j = 0; j < Qty_Pl_Ms && !targeted; ++j) {
            const plane_mission* q = plane_miss[j];
            if (q == nullptr || q->mis_type != MT_NCONV_KILL)
                continue;
            const flight* f = first_flight_with(q, {TASK_ANTISHIP});
            targeted = f != nullptr && has_waypoint_at(f, p);
        }
        if (targeted)
            continue;
        // gi is the first supply group, handed to the builder as the target. A convoy without one
        // is skipped.
        int gi = -1;
        for (int j = 0; j < c->count && j < MAX_MEMBERS && gi == -1; ++j)
            if (c->groups[j] != nullptr && c->groups[j]->task == TASK_SUPPLY)
                gi = j;
        if (gi == -1)
            continue;
        const int b = choose_airbase(p);
        if (b == -1)
            continue;
        // convoys_seen is capped at MAX_CONVOYS_SEEN. Once it is full, no further convoy is
        // offered here.
        if (static_cast<int>(convoys_seen.size()) >= MAX_CONVOYS_SEEN)
            continue;
        // Offered only where the builder would build the attack.
        if (!Air_Mission_Builds(side, MT_NCONV_KILL, Airbase[b]->pos, p, b, c->number, gi, -1))
            continue;
        // The convoy is recorded before the box, so it is stored whatever the answer. The list is
        // shared with convoy_in_danger and counts toward the same cap.
        convoys_seen.push_back(c->number);

        const int a = ask({"Untargeted Enemy Convoy! ", " ", "Intelligence reports that an enemy supply convoy",
                           "has not yet been targeted.  We have appropriate",
                           std::string("air assets at ") + Airbase[b]->name, OFFER_TAIL[0], OFFER_TAIL[1]});
        if (a == 0)
            return false;
        if (a == 1)
            requested(Create_Mission(MEDIUM_AIR, side, MT_NCONV_KILL, -1, Airbase[b]->pos, p, b, c->number, gi, -1, 1));
    }
    return true;
}

// Picks at most one JSTARS and one AEW aircraft of the side. It then offers a patrol for each kind
// the side is not yet flying, based at that aircraft's airbase. Returns false only on cancel.
bool review::surveillance_aloft()
{
    // The side's airbases by sector: the first in table order at each.
    std::unordered_map<int64_t, int> own_base_at;
    // Walked backwards, so lower table indexes overwrite higher ones. Each sector is left with its
    // lowest-index base.
    for (int i = airbase_qty - 1; i >= 0; --i)
        if (Airbase[i] != nullptr && Airbase[i]->allegiance == side)
            own_base_at[sector_key(Airbase[i]->pos)] = i;

    int jstars = -1, jstars_base = -1, aew = -1, aew_base = -1;
    // Each call overwrites its slot. The unit kept is the last one taken before the walk stops.
    auto take = [&](int i, int base_index) {
        if (Mobile[i]->type == JSTARS_TYPE) {
            jstars = i;
            jstars_base = base_index;
        } else {
            aew = i;
            aew_base = base_index;
        }
    };
    auto surveillance = [&](const FULL_MOBILE_TYPE* u) {
        return u != nullptr && u->medium == MEDIUM_AIR && u->allegiance == side &&
               (u->type == JSTARS_TYPE || u->type == AEW_TYPE_1 || u->type == AEW_TYPE_2);
    };
    for (int i = 0; i < Num_Mobiles && (jstars == -1 || aew == -1); ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (!surveillance(u) || u->status != UNIT_OK)
            continue;
        // home_site is read as an unsigned byte. The base is the home site if the unit is homed
        // there; otherwise it is the airfield under the unit; otherwise it is none.
        const int home = static_cast<uint8_t>(u->home_site);
        int site_id = ::homed_at(*u, home) ? home : -1;
        if (site_id == -1) {
            const Target_Site* s = get_site(u->pilot.pos);
            if (s != nullptr && s->kind == SITE_AIRFIELD)
                site_id = s->site_id;
        }
        // A unit with no airbase still fills its slot with base -1. That kind then gets no offer
        // unless the reserve walk replaces it.
        take(i, site_id == -1 ? -1 : airbase_index(site_id));
    }
    // Reserve walk: any surveillance unit of the side that is not dead and stands in the sector of
    // one of the side's bases is taken with that base. It may replace a unit taken above. The walk
    // stops once both slots are filled.
    if ((jstars == -1 || aew == -1) && reserves_allowed()) {
        for (int i = 0; i < Num_Mobiles; ++i) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            if (!surveillance(u) || u->status == UNIT_DEAD)
                continue;
            auto at = own_base_at.find(sector_key(u->pilot.pos));
            if (at == own_base_at.end())
                continue;
            take(i, at->second);
            if (jstars != -1 && aew != -1)
                break;
        }
    }
    // No surveillance aircraft at all means there is nothing to ask.
    if (jstars == -1 && aew == -1)
        return true;

    // Any patrol of that type flown by the side counts as aloft, wherever it flies.
    bool awacs_aloft = false, jstars_aloft = false;
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        const plane_mission* m = plane_miss[i];
        if (m == nullptr || m->allegiance != side)
            continue;
        awacs_aloft = awacs_aloft || m->mis_type == MT_AWACS_PATROL;
        jstars_aloft = jstars_aloft || m->mis_type == MT_JSTARS_PATROL;
    }

    // Returns false only when the box is cancelled, which tells the caller to stop.
    auto propose = [&](int unit, int base_index, const char* what, mistype type) {
        // Offered only where the builder would build the patrol, with the
        // aircraft counted active as it then is.
        FULL_MOBILE_TYPE* u = Mobile[unit];
        const int status = u->status;
        const THR_POS_TYPE p = u->pilot.pos;
        u->status = UNIT_OK;
        const bool builds = Air_Mission_Builds(side, type, p, p, base_index, 0, 0, -1) != 0;
        // The status is restored right after the builder check, so only the build below changes
        // the plan.
        u->status = status;
        if (!builds)
            return true;
        const int a = ask({std::string("No ") + what + " aloft!", " ",
                           std::string("TAC AIR reports that no ") + what + " mission has been",
                           "tasked.  We have appropriate air assets at",
                           std::string(Airbase[base_index]->name) + " to cover the mission.",
                           "Would you like me to assign them?"});
        if (a == 1) {
            // The aircraft is forced active again for the real build, and it keeps that status
            // when a mission is made.
            u->status = UNIT_OK;
            // A refused mission leaves the plan as it was: the aircraft goes
            // back to its earlier status.
            const int made = Create_Mission(MEDIUM_AIR, side, type, unit, p, p, base_index, 0, 0, -1, 1);
            if (made == 0)
                u->status = status;
            requested(made);
        }
        return a != 0;
    };
    // JSTARS is asked first. Cancelling that box skips the AWACS offer.
    if (jstars != -1 && !jstars_aloft && jstars_base != -1)
        if (!propose(jstars, jstars_base, "JSTARS", MT_JSTARS_PATROL))
            return false;
    if (aew != -1 && !awacs_aloft && aew_base != -1)
        if (!propose(aew, aew_base, "AWACS", MT_AWACS_PATROL))
            return false;
    return true;
}

}  // namespace advisors
