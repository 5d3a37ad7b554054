/*
 * Runs the supply advisor. For each chosen side, a side_review takes a snapshot of the side's
 * airbases, ports and other sites, and tallies the supply already unloading at them from the
 * side's resupply missions. advisor_run then walks the airbases and afterwards the ports, and
 * offers at most one resupply mission per short site, taken from a source with supply over 4000
 * and enough free transport. When the user answers Yes, the mission is built through
 * Create_Mission. A Cancel in any box ends the whole run, and so does asking to see a port; the
 * scanner windows are refreshed at a normal end, and at an early end only if some mission was
 * requested.
 */
#include "campaign/advisors/supply_advisor.h"

#include <cstdio>
#include <string>
#include <vector>

#include "campaign/advisors/side_choice.h"
#include "campaign/advisors/site_status.h"
#include "campaign/mission_builder.h"
#include "files/config_file.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/time_distance.h"
#include "model/units.h"
#include "planning/mission_lists.h"
#include "windows/mwindow.h"
#include "windows/stacking.h"
#include "kit/msgbox.h"
#include "kit/requests.h"

namespace {

// The cap counts the deliveries of all the side's sites together, not per site.
constexpr int MAX_DELIVERIES = 150;

// One waypoint's cargo: amount is the supply capacity of the unit type times the number of units,
// and site is an index into sites_, not a site id.
struct delivery {
    int amount;
    int site;
};

// One side's sites (airbases, ports, then the others, each in its table's
// order) and the supply already on its way to them.
class side_review {
public:
    explicit side_review(int side);

    int side() const { return side_; }
    const std::vector<Target_Site*>& sites() const { return sites_; }
    int airbases() const { return airbases_; }
    int ports() const { return ports_; }
    // The sum of the tallied amounts whose index is site; 0 when nothing is on its way.
    int incoming(int site) const;

private:
    int side_;
    std::vector<Target_Site*> sites_;
    // These two counts split sites_ into airbases [0, airbases_), ports [airbases_, airbases_ +
    // ports_), and the other sites after them.
    int airbases_ = 0;
    int ports_ = 0;
    std::vector<delivery> tally_;

    // The first listed site in [from, to) standing in the waypoint's sector.
    int site_under(const FULL_WYPT_TYPE* w, int from, int to) const;
    void tally(int amount, int site);
    template <class M>
    void tally_groups(M* const* table, int qty, int type, int from, int to);
};

// The sites are gathered before the missions so that each landing or unloading point can be
// matched to an index. Air supply flights count only at airbases, sea groups only at ports, and
// ground groups at any site.
side_review::side_review(int side) : side_(side)
{
    // Each walk stops at whichever comes first, the table's quantity or its fixed size.
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->allegiance == side)
            sites_.push_back(Airbase[i]);
    airbases_ = static_cast<int>(sites_.size());
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        if (Port[i] != nullptr && Port[i]->allegiance == side)
            sites_.push_back(Port[i]);
    ports_ = static_cast<int>(sites_.size()) - airbases_;
    for (int i = 0; i < other_tgt_qty && i < MAX_OTHER_TGTS; ++i)
        if (Target[i] != nullptr && Target[i]->allegiance == side)
            sites_.push_back(Target[i]);

    // Each landing waypoint of each supply flight is tallied, so a flight that lands twice at
    // airbases counts twice. For example, 4 aircraft with a capacity of 50 landing at index 2 give
    // tally(200, 2).
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        const plane_mission* m = plane_miss[i];
        if (m == nullptr || m->allegiance != side || m->mis_type != 17)
            continue;
        for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k) {
            const flight* f = m->flights[k];
            if (f == nullptr || f->task != TASK_SUPPLY)
                continue;
            for (int w = 0; w < f->wpt_count; ++w) {
                if (f->wpts[w] == nullptr || f->wpts[w]->action != ACT_LANDING)
                    continue;
                const int at = site_under(f->wpts[w], 0, airbases_);
                if (at >= 0)
                    tally(Unit_Supply_Capacity(f->ac_type) * f->count, at);
            }
        }
    }
    // Sea missions of type 5 unload only within the port range; ground missions of type 17 may
    // unload at any site.
    tally_groups(ship_miss, Qty_Sh_Ms, 5, airbases_, airbases_ + ports_);
    tally_groups(ground_miss, Qty_Gr_Ms, 17, 0, static_cast<int>(sites_.size()));
}

template <class M>
void side_review::tally_groups(M* const* table, int qty, int type, int from, int to)
{
    for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i) {
        const M* m = table[i];
        if (m == nullptr || m->allegiance != side_ || m->mis_type != type)
            continue;
        for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k) {
            const group* g = m->groups[k];
            if (g == nullptr || g->task != TASK_SUPPLY)
                continue;
            for (int w = 0; w < g->wpt_count; ++w) {
                if (g->wpts[w] == nullptr || g->wpts[w]->action != ACT_UNLOAD)
                    continue;
                const int at = site_under(g->wpts[w], from, to);
                if (at >= 0)
                    tally(Unit_Supply_Capacity(g->unit_type) * g->count, at);
            }
        }
    }
}

// Only x and y are compared, so any listed site in the waypoint's sector matches, and the lowest
// index wins.
int side_review::site_under(const FULL_WYPT_TYPE* w, int from, int to) const
{
    for (int i = from; i < to; ++i)
        if (sites_[static_cast<size_t>(i)]->pos.x == w->x && sites_[static_cast<size_t>(i)]->pos.y == w->y)
            return i;
    return -1;
}

// Deliveries beyond the 150th are not tallied.
void side_review::tally(int amount, int site)
{
    if (static_cast<int>(tally_.size()) < MAX_DELIVERIES)
        tally_.push_back({amount, site});
}

int side_review::incoming(int site) const
{
    int sum = 0;
    for (const delivery& d : tally_)
        if (d.site == site)
            sum += d.amount;
    return sum;
}

// Free transport units of the side: the first walk's, then (unless reserves
// are never used and only while no type has reached `stop`) the second
// walk's; a unit found by both walks counts once. True when some type
// reached `enough`.
template <class First, class Second>
bool transports(int side, int medium, int stop, int enough, First first, Second second)
{
    // per_type counts the units of each type. The walk halts as soon as one type reaches stop, and
    // for every caller here stop is at least enough, so a halted walk always returns true.
    int per_type[NUM_UNIT_TYPES] = {};
    // A unit that passes the first test usually passes the second as well; the flag keeps it from
    // being counted twice.
    std::vector<char> counted(static_cast<size_t>(Num_Mobiles), 0);
    bool stopped = false;
    auto walk = [&](auto test) {
        for (int i = 0; i < Num_Mobiles && !stopped; ++i) {
            const FULL_MOBILE_TYPE* u = Mobile[i];
            // Only free units of the side and the medium with purpose 4 and a valid type are
            // passed to the walk's own test.
            if (u == nullptr || counted[static_cast<size_t>(i)] || u->mission != -1 || u->allegiance != side ||
                u->medium != medium || u->purpose != 4 || u->type < 0 || u->type >= NUM_UNIT_TYPES || !test(u))
                continue;
            counted[static_cast<size_t>(i)] = 1;
            if (++per_type[u->type] >= stop)
                stopped = true;
        }
    };
    walk(first);
    if (!stopped && Global_Reserved_Sanctity != 2)
        walk(second);
    for (int n : per_type)
        if (n >= enough)
            return true;
    return false;
}

bool at_sector(const FULL_MOBILE_TYPE* u, const Target_Site* s)
{
    return u->pilot.pos.x == s->pos.x && u->pilot.pos.y == s->pos.y;
}

// Air: two units of one type homed at the base answer true; one unit each of two types does not.
bool air_transport(int side, const Target_Site* b)
{
    return transports(
        side, MEDIUM_AIR, 2, 2, [b](const FULL_MOBILE_TYPE* u) { return u->status == UNIT_OK && homed_at(*u, b->site_id); },
        [b](const FULL_MOBILE_TYPE* u) { return u->status != UNIT_DEAD && at_sector(u, b); });
}

bool ground_transport(int side, const Target_Site* s)
{
    return transports(
        side, MEDIUM_GROUND, 4, 4, [s](const FULL_MOBILE_TYPE* u) { return u->status == UNIT_OK && at_sector(u, s); },
        [s](const FULL_MOBILE_TYPE* u) { return u->status != UNIT_DEAD && at_sector(u, s); });
}

// Sea: two of one type are enough, and the walk stops at three.
bool sea_transport(int side, const Target_Site* p)
{
    return transports(
        side, MEDIUM_SEA, 3, 2, [p](const FULL_MOBILE_TYPE* u) { return u->status == UNIT_OK && homed_at(*u, p->site_id); },
        [p](const FULL_MOBILE_TYPE* u) { return u->status != UNIT_DEAD && at_sector(u, p); });
}

// The site name is cut to 24 characters before text is appended.
std::string named(const Target_Site* s, const char* text)
{
    char name[25];
    std::snprintf(name, sizeof name, "%.24s", s->name);
    return std::string(name) + text;
}

// The pointers refer to the strings in texts, which live until the box returns. The answer is read
// by the review as 1 Yes, -1 No and 0 Cancel.
int ask(const std::vector<std::string>& texts)
{
    std::vector<const char*> lines;
    for (const std::string& t : texts)
        lines.push_back(t.c_str());
    return OK_Cancel_Box(lines.data(), static_cast<int>(lines.size()), 1, 1, -1);
}

// assets is the closing text of the source's line, telling which kind of transport the proposal
// relies on.
int ask_airbase(const Target_Site* a, const Target_Site* source, const char* assets)
{
    return ask({"Supply Advisor", "Undersupplied Airbase!", " ", named(a, " is in dire need of supplies."),
                "Without immediate action, it will unable to support",
                "continued operations. There is a surplus of supplies at", named(source, assets),
                "Shall I assign these units to a resupply mission?"});
}

// next_side alone lets the run go on; both other outcomes end it.
enum class outcome { next_side, cancelled, port_shown };

class advisor_run {
public:
    explicit advisor_run(advisor_noise noise) : noise_(noise) {}
    outcome review(int side);
    int requested() const { return requested_; }

private:
    advisor_noise noise_;
    // Counts the Yes answers over all sides; Supply_Advisor_Dlg reads it only to decide whether to
    // refresh the lists after an early end.
    int requested_ = 0;

    int airbase(const side_review& r, int i);
    int port(const side_review& r, int i);
};

// Each proposal's answer: 1 accepted, -1 passed, 0 the review ends.
outcome advisor_run::review(int side)
{
    // Airbases are reviewed before ports. airbase() has no answer 2, so only a port can end the
    // run by being shown.
    const side_review r(side);
    for (int i = 0; i < r.airbases(); ++i)
        if (airbase(r, i) == 0)
            return outcome::cancelled;
    for (int i = r.airbases(); i < r.airbases() + r.ports(); ++i) {
        const int answer = port(r, i);
        if (answer == 0)
            return outcome::cancelled;
        if (answer == 2)
            return outcome::port_shown;
    }
    return outcome::next_side;
}

int advisor_run::airbase(const side_review& r, int i)
{
    Target_Site* A = r.sites()[static_cast<size_t>(i)];
    // An airbase is short only at 500 or less, and only if its own supply plus what is incoming is
    // 750 or less. For example, 400 with 300 incoming gives 700 and gets a proposal; 400 with 400
    // incoming gives 800 and is passed.
    if (A->supply > 500 || A->supply + r.incoming(i) > 750)
        return -1;
    const int side = r.side();

    Target_Site* source = nullptr;
    // Among the other airbases with more than 4000, the source becomes the richest one that has
    // air transport; transport is tested only at bases richer than the current source. With 6000
    // (no transport), 5000 (transport) and 4500 in that order, 5000 is chosen and 4500 is never
    // tested.
    for (int k = 0; k < r.airbases(); ++k) {
        Target_Site* s = r.sites()[static_cast<size_t>(k)];
        if (s == A || s->supply <= 4000 || (source != nullptr && s->supply <= source->supply))
            continue;
        if (air_transport(side, s))
            source = s;
    }
    if (source != nullptr) {
        const int answer = ask_airbase(A, source, " as well as air assets to deliver them.");
        if (answer == 1) {
            // The request is counted as soon as the user says Yes, before the builder runs.
            ++requested_;
            Create_Mission(MEDIUM_AIR, side, 17, -1, source->pos, A->pos, table_find(Airbase, airbase_qty, source),
                           -1, -1, -1, noise_);
        }
        return answer;
    }

    // The ground fallback is reached only with no source yet. It picks the nearest port or other
    // site whose edge is 0, which has over 4000 supply and ground transport; with candidates at 80
    // and then at 50 that both have transport, the one at 50 wins.
    long best = 0;
    for (size_t k = static_cast<size_t>(r.airbases()); k < r.sites().size(); ++k) {
        Target_Site* s = r.sites()[k];
        if (s->edge != 0 || s->supply <= 4000)
            continue;
        const long d = distance(s->pos, A->pos);
        // best is compared only once a source is set, so its starting 0 never rejects the first
        // candidate.
        if (source != nullptr && d >= best)
            continue;
        if (ground_transport(side, s)) {
            source = s;
            best = d;
        }
    }
    if (source == nullptr)
        return -1;
    const int answer = ask_airbase(A, source, " as well as ground assets to deliver them.");
    if (answer == 1) {
        ++requested_;
        Create_Mission(MEDIUM_GROUND, side, 17, -1, source->pos, A->pos, -1, -1, -1, -1, noise_);
    }
    return answer;
}

// As airbase(), and 2 when the user asked to see the port.
int advisor_run::port(const side_review& r, int i)
{
    auto* P = static_cast<base*>(r.sites()[static_cast<size_t>(i)]);
    // A port is short at 4500 or less, counting what is incoming, and only when it belongs to a
    // circuit. For example, 3000 with 1000 incoming makes 4000, which is short.
    if (P->supply > 4500 || P->supply + r.incoming(i) > 4500 || P->circuit == -1)
        return -1;
    const int side = r.side();

    // An off-map port of the same lane, never the port itself.
    base* source = nullptr;
    long best = 0;
    for (int k = r.airbases(); k < r.airbases() + r.ports(); ++k) {
        auto* s = static_cast<base*>(r.sites()[static_cast<size_t>(k)]);
        if (s == P || s->circuit != P->circuit || s->edge != 1 || s->supply <= 4000)
            continue;
        // The nearest such port that has sea transport is kept as the source, in the same way as
        // the ground fallback in airbase().
        const long d = distance(s->pos, P->pos);
        if (source != nullptr && d >= best)
            continue;
        if (sea_transport(side, s)) {
            source = s;
            best = d;
        }
    }
    if (source != nullptr) {
        const int answer = ask({"Supply Advisor", "Port needs Supply!", " ", named(P, " is in need of supplies."),
                                "There is a surplus of supplies at",
                                named(source, " as well as sea assets to deliver them."),
                                "Shall I assign these units to a resupply mission?"});
        if (answer == 1) {
            ++requested_;
            Create_Mission(MEDIUM_SEA, side, 5, -1, source->pos, P->pos, table_find(Port, port_qty, source), -1, -1,
                           -1, noise_);
        }
        return answer;
    }

    // Only the spelling of one line depends on the configuration flag.
    const bool uk = (File_Config.flags0 & CFG0_UK_SPELLING) != 0;
    const int answer = ask({"Supply Advisor", "Port Needs Supplies!", " ", named(P, " is in dire need of supplies."),
                            uk ? "I can find no assets outside the theatre" : "I can find no assets outside the theater",
                            "to provide them.  Would you like to see", "this site's information?"});
    // No and Cancel are passed back as they are; only Yes shows the port and ends the run with 2.
    if (answer != 1)
        return answer;
    see_site_status(P);
    return 2;
}

// Rebuilds the scanner windows and asks for a full redraw, so that newly built missions appear.
void refresh_lists()
{
    reset_scanner_wins();
    rebuild_screen = 1;
}

}  // namespace

int Supply_Advisor_Dlg(int allegiance, advisor_depths, advisor_noise noise, int)
{
    const std::vector<int> sides = advisor_sides("Supply Advisor", allegiance, noise);
    if (sides.empty())
        return 0;

    advisor_run run(noise);
    for (int side : sides) {
        // A Cancel or a shown port stops before any later side; the lists are refreshed only if
        // something was requested, and 0 is returned.
        if (run.review(side) != outcome::next_side) {
            if (run.requested() > 0)
                refresh_lists();
            return 0;
        }
    }
    // A review that reaches its end refreshes the lists even when no mission was built.
    refresh_lists();
    return 1;
}
