// The advisor's run: the choice of sides, the blocs, the phases of each
// side's review in their fixed order, the summary box and the end of a run;
// and the rules the checks share (enemies, units a side can spare, the
// question box, bringing a window forward).
#include "campaign/advisors/advisor.h"

#include <vector>

#include "campaign/advisors/review.h"
#include "campaign/advisors/side_choice.h"
#include "campaign/mission_builder.h"
#include "kit/keys_cursor.h"
#include "kit/msgbox.h"
#include "kit/requests.h"
#include "model/alleg_array.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "planning/mission_lists.h"
#include "platform/input.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"

advisor_depths advisor_dp = 1;

namespace advisors {

namespace {

// A shared empty list, so the lookups can return a reference even when a key is absent, without
// allocating.
const std::vector<int> no_units;

bool strike_type(int t)
{
    // These four types are checked in phase A as enemy strikes and in phase B as the side's own
    // strikes.
    return t == MT_AF_KILL || t == MT_INTERD || t == MT_SEAD || t == MT_CAPTURE_BASE;
}

const char* advisor_word(int medium)
{
    // Medium 0 is air, 2 is sea, and any other value is ground; the leading space is there because
    // title() appends this to the side name.
    return medium == 0 ? " Air Advisor" : medium == 2 ? " Sea Advisor" : " Ground Advisor";
}

// Ends a run early: the lists are rebuilt when a mission was built.
int end_early(const review& r)
{
    // Returning 0 makes Advisor_Dlg return 0; the lists are refreshed only when at least one
    // mission was built.
    if (r.built > 0) {
        reset_scanner_wins();
        rebuild_screen = 1;
    }
    return 0;
}

}  // namespace

int64_t sector_key(const THR_POS_TYPE& p)
{
    // x fills the high 32 bits and y the low 32 bits; the uint32_t cast stops a negative y from
    // sign-extending over x. For example, x = 1 and y = -1 give 0x00000001FFFFFFFF.
    return (static_cast<int64_t>(p.x) << 32) | static_cast<uint32_t>(p.y);
}

bool same_sector(const THR_POS_TYPE& a, const THR_POS_TYPE& b)
{
    return a.x == b.x && a.y == b.y;
}

bool is_fighter(const FULL_MOBILE_TYPE& u)
{
    return u.medium == MEDIUM_AIR && u.purpose >= 6;
}

bool is_ground_ad(const FULL_MOBILE_TYPE& u)
{
    return u.medium == MEDIUM_GROUND && u.purpose >= 6;
}

bool reserves_allowed()
{
    // When this is false, the second sweep of choose_airbase is skipped.
    return Global_Reserved_Sanctity != 2;
}

// Indexes the side's units whose status is OK or reserved. Air units with no mission are listed by
// sector in standing, and also by home site when their status is OK and ::homed_at accepts them.
// Ground units that pass is_ground_ad are listed by sector. Fighter counts are kept alongside both
// air maps. The index is only correct until units change, so accepted() calls this again after
// each mission request.
void unit_index::build(int side)
{
    homed.clear();
    standing.clear();
    ground_ad.clear();
    homed_fighters.clear();
    standing_fighters.clear();
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr || u->allegiance != side)
            continue;
        const bool usable = u->status == UNIT_OK || u->status == UNIT_RESERVED;
        if (!usable)
            continue;
        const int64_t key = sector_key(u->pilot.pos);
        if (u->medium == MEDIUM_AIR && u->mission == -1) {
            // The home id is an unsigned byte; 255 is no home.
            const int home = static_cast<uint8_t>(u->home_site);
            if (u->status == UNIT_OK && ::homed_at(*u, home)) {
                homed[home].push_back(i);
                if (is_fighter(*u))
                    ++homed_fighters[home];
            }
            standing[key].push_back(i);
            if (is_fighter(*u))
                ++standing_fighters[key];
        } else if (is_ground_ad(*u)) {
            ground_ad[key].push_back(i);
        }
    }
}

const std::vector<int>& unit_index::homed_at(int site_id) const
{
    auto it = homed.find(site_id);
    // The keys come from a uint8_t and so lie in 0..255; -1 is rejected explicitly and returns the
    // empty list.
    return it == homed.end() || site_id == -1 ? no_units : it->second;
}

const std::vector<int>& unit_index::standing_at(const THR_POS_TYPE& p) const
{
    auto it = standing.find(sector_key(p));
    return it == standing.end() ? no_units : it->second;
}

const std::vector<int>& unit_index::ground_ad_at(const THR_POS_TYPE& p) const
{
    auto it = ground_ad.find(sector_key(p));
    return it == ground_ad.end() ? no_units : it->second;
}

int unit_index::homed_fighter_count(int site_id) const
{
    auto it = homed_fighters.find(site_id);
    return it == homed_fighters.end() || site_id == -1 ? 0 : it->second;
}

int unit_index::standing_fighter_count(const THR_POS_TYPE& p) const
{
    auto it = standing_fighters.find(sector_key(p));
    return it == standing_fighters.end() ? 0 : it->second;
}

flight* first_flight_with(const plane_mission* m, std::initializer_list<int> tasks)
{
    // The loop is bounded by both count and MAX_MEMBERS. The first flight in member order whose
    // task is in the list wins, so the order of flights takes precedence over the order of tasks.
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i) {
        flight* f = m->flights[i];
        if (f == nullptr)
            continue;
        for (int t : tasks)
            if (f->task == t)
                return f;
    }
    return nullptr;
}

review::review(int medium_) : medium(medium_) {}

int review::bloc(int s) const
{
    // Any side outside 0..ALLEG_SIDES-1 counts as bloc 0.
    return s >= 0 && s < ALLEG_SIDES ? super_alleg[s] : 0;
}

bool review::enemy(int s) const
{
    // A side in bloc 0 is nobody's enemy. For example, if the reviewed side is in bloc 2, a side
    // also in bloc 2 is not an enemy, and neither is a side in bloc 0.
    return s != side && bloc(s) != bloc(side) && bloc(s) != 0;
}

std::string review::title() const
{
    return std::string(Alleg_Name(side)) + advisor_word(medium);
}

// Puts the title line first and the body after it. findings is counted before the box is shown,
// whatever the answer, and the box's result is returned unchanged.
int review::ask(std::initializer_list<std::string> body)
{
    std::vector<std::string> text;
    text.push_back(title());
    text.insert(text.end(), body.begin(), body.end());
    std::vector<const char*> lines;
    for (const std::string& t : text)
        lines.push_back(t.c_str());
    ++findings;
    return OK_Cancel_Box(lines.data(), static_cast<int>(lines.size()), 1, 1, -1);
}

void review::accepted()
{
    units.build(side);
}

// built counts every request, whether or not it succeeded; a result of 0 shows the refusal reason
// from Mission_Refusal. The unit index is then rebuilt either way.
void review::requested(int result)
{
    ++built;
    if (result == 0)
        refusal(Mission_Refusal());
    accepted();
}

void review::added(bool anything, const char* nothing)
{
    if (!anything)
        refusal(nothing);
    accepted();
}

void review::refusal(const char* what)
{
    refusal(std::vector<std::string>{what});
}

void review::refusal(const std::vector<std::string>& why)
{
    // The fixed heading comes first, then one line for each reason.
    std::vector<const char*> lines{"Mission Request Failed!"};
    for (const std::string& w : why)
        lines.push_back(w.c_str());
    OK_Box(lines.data(), static_cast<int>(lines.size()), 1);
    set_mouse(0);
}

int review::airbase_index(int site_id)
{
    for (int i = 0; i < airbase_qty; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->site_id == site_id)
            return i;
    return -1;
}

// Returns an Airbase table index, not a site id, or -1. Sweep 0 counts fighters homed at each
// base's site; sweep 1, allowed only with reserves, counts fighters standing in the base's sector.
// A base qualifies if it belongs to the side, is under RANGE_LIMIT away and has at least 2
// fighters. The farthest qualifying base wins and ties keep the earlier index. For example, bases
// at distances 30 and 50 with 3 fighters each give the one at 50.
int review::choose_airbase(const THR_POS_TYPE& p) const
{
    for (int sweep = 0; sweep < 2; ++sweep) {
        if (sweep == 1 && !reserves_allowed())
            break;
        int chosen = -1;
        long chosen_dist = 0;
        for (int i = 0; i < airbase_qty; ++i) {
            const base* b = Airbase[i];
            if (b == nullptr || b->allegiance != side)
                continue;
            const long d = distance(b->pos, p);
            if (d >= RANGE_LIMIT)
                continue;
            const int fighters =
                sweep == 0 ? units.homed_fighter_count(b->site_id) : units.standing_fighter_count(b->pos);
            if (fighters < 2)
                continue;
            if (chosen == -1 || d > chosen_dist) {
                chosen = i;
                chosen_dist = d;
            }
        }
        if (chosen != -1)
            return chosen;
    }
    return -1;
}

// The advisors' site list: the airbases, the ports inside the theatre and
// the other sites, each in table order, that the test takes.
template <class Take>
void review::fill_sites_where(Take take)
{
    sites.clear();
    auto consider = [&](Target_Site* x) {
        if (x != nullptr && take(*x))
            sites.push_back(x);
    };
    for (int i = 0; i < airbase_qty; ++i)
        consider(Airbase[i]);
    // Ports whose edge is nonzero are left out.
    for (int i = 0; i < port_qty; ++i)
        if (Port[i] != nullptr && Port[i]->edge == 0)
            consider(Port[i]);
    for (int i = 0; i < other_tgt_qty; ++i)
        consider(Target[i]);
    // examined is reset to zeros with the same length as sites, so checks can index it in parallel
    // with sites.
    examined.assign(sites.size(), 0);
}

void review::fill_sites(bool own, bool others_all)
{
    fill_sites_where([&](const Target_Site& x) {
        // own selects only the side's sites; with own false, others_all selects every other site,
        // and with both false nothing is taken.
        return own ? x.allegiance == side : (others_all && x.allegiance != side);
    });
}

void review::fill_enemy_sites()
{
    fill_sites_where([&](const Target_Site& x) { return enemy(x.allegiance); });
}

void review::see_air_mission(const plane_mission* m, int index)
{
    // The globals are set before special_act; the air case then brings the theatre map forward,
    // the sea case the sea missions window.
    Global_Air_Mission = m->number;
    GAM_Subscript = index;
    Global_Air_Flight = 0;
    Window[WIN_AIR_MISSIONS]->special_act(side, m->number, 0);
    show_window(WIN_THEATRE_MAP);
}

void review::see_sea_mission(const ship_mission* m, int index)
{
    Global_Sea_Mission = m->number;
    GSM_Subscript = index;
    Global_Sea_Group = 0;
    Window[WIN_SEA_MISSIONS]->special_act(side, m->number, 0);
    show_window(WIN_SEA_MISSIONS);
}

// Runs the phases in a fixed order; any check that returns false stops this side and, through
// Advisor_Dlg, the whole run. findings is not cleared in this method, so with several sides the
// closing box also reflects findings from sides reviewed earlier.
bool review::review_side(int s)
{
    side = s;
    units.build(side);
    convoys_seen.clear();

    // Phase A: the enemy's air missions, each by its type.
    fill_sites(true, false);
    for (int i = 0; i < Qty_Pl_Ms; ++i) {
        plane_mission* m = plane_miss[i];
        if (m == nullptr || !enemy(m->allegiance))
            continue;
        const int t = m->mis_type;
        bool go_on = true;
        // Strike types are checked in every advisor; refueller and AWACS kills and the patrols are
        // checked only by the air advisor, convoy kills only by the sea advisor, and any other
        // type passes.
        if (strike_type(t))
            go_on = underdefended_site(m);
        else if ((t == MT_REFUELLER_KILL || t == MT_AWACS_KILL) && medium == 0)
            go_on = flight_in_danger(m);
        else if (t == MT_NCONV_KILL && medium == 2)
            go_on = convoy_in_danger(m);
        else if ((t == MT_AWACS_PATROL || t == MT_JSTARS_PATROL || t == MT_REFUELLER_PATROL) && medium == 0)
            go_on = untargeted_patrol(m);
        if (!go_on)
            return false;
    }

    // Phase B: the side's own strikes.
    fill_sites(false, true);
    if (medium == 0) {
        for (int i = 0; i < Qty_Pl_Ms; ++i) {
            plane_mission* m = plane_miss[i];
            if (m != nullptr && m->allegiance == side && strike_type(m->mis_type))
                if (!strike_into_trap(m, i))
                    return false;
        }
    }

    // Phase C: the enemy's sites.
    fill_enemy_sites();
    if (medium == 0 && !untargeted_sites())
        return false;

    // Phase D: the enemy's supply convoys, in every advisor.
    convoys_seen.clear();
    if (!untargeted_convoys())
        return false;

    // Phase E: surveillance aloft.
    if (medium == 0 && !surveillance_aloft())
        return false;

    const std::string head = title();
    if (findings == 0) {
        fg_waitfor(18);
        const char* lines[] = {head.c_str(), "Advisor Review Completed.", "Everything Checks Out!",
                               "Nothing to Suggest."};
        OK_Box(lines, 4, 1);
    } else {
        const char* lines[] = {head.c_str(), "Advisor Review Completed."};
        OK_Box(lines, 2, 1);
    }
    set_mouse(0);
    return true;
}

}  // namespace advisors

int Advisor_Dlg(int medium, int allegiance, advisor_depths, advisor_noise noise, int)
{
    const char* head = medium == 0 ? "Air Advisor" : medium == 2 ? "Sea Advisor" : "Ground Advisor";
    // An empty choice ends the dialog with 0 before any blocs are rebuilt or boxes shown.
    const std::vector<int> sides = advisor_sides(head, allegiance, noise);
    if (sides.empty())
        return 0;

    // The blocs are rebuilt first so that bloc() and enemy() use current alliances throughout the
    // run.
    rebuild_side_blocs();
    // One review serves every side, so built and findings carry across sides.
    advisors::review r(medium);
    for (int s : sides)
        if (!r.review_side(s))
            return advisors::end_early(r);
    // After a complete run the lists are always refreshed, unlike end_early, which refreshes them
    // only when a mission was built.
    reset_scanner_wins();
    rebuild_screen = 1;
    return 1;
}
