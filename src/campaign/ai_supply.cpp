// The computer's supply logistics of every side at once, in ten passes over
// the site list: local convoys, ports feeding their airfields, air supply
// from rear to front airfields, wider convoys, ferries that pull transports
// back from the front, and the emergency airlift from the theatre's edge.
#include "campaign/ai_supply.h"

#include <cstring>
#include <vector>

#include "campaign/ai_air_supply.h"
#include "campaign/ai_supply_parts.h"
#include "campaign/ai_units.h"
#include "campaign/mission_builder.h"
#include "campaign/turn_index.h"
#include "model/allocation.h"
#include "model/backdoor.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "model/time_distance.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "kit/screen.h"

namespace {

constexpr int MAX_PER_COUNTER = 500;
constexpr long PROGRESS_TOTAL = 5540;
constexpr int ROLE_PORT_SERVED = 0;
constexpr int ROLE_REAR = 1;
constexpr int ROLE_FRONT = 2;
constexpr int ROLE_NONE = 3;
constexpr int AI_TRANSPORTS = 4;

// The site list in list order, and each allegiance's sites in that order:
// a destination is always of its source's side, so the inner walks need
// only the source's own list.
struct site_lists {
    std::vector<Target_Site*> all;
    std::vector<Target_Site*> by_side[256];

    site_lists()
    {
        for (dblink* d = tgts_start; d != nullptr; d = d->next) {
            auto* s = static_cast<Target_Site*>(d);
            all.push_back(s);
            by_side[side_slot(s)].push_back(s);
        }
    }

    const std::vector<Target_Site*>& same_side(const Target_Site* s) const { return by_side[side_slot(s)]; }

    static int side_slot(const Target_Site* s) { return static_cast<int>(s->allegiance) + 128; }
};

class progress {
public:
    explicit progress(int show) : show_(show != 0)
    {
        if (show_)
            progress_box(0, "Adding Supply Missions");
    }
    ~progress()
    {
        if (show_)
            progress_box(1);
    }
    progress(const progress&) = delete;
    progress& operator=(const progress&) = delete;

    void step()
    {
        ++count_;
        if (show_ && count_ % 20 == 0)
            progress_box(2, count_, PROGRESS_TOTAL);
    }

private:
    bool show_;
    long count_ = 0;
};

// S can give by the medium: it has supply to spare and a free supply unit.
bool can_give(Target_Site* s, int medium)
{
    return s->has_surplus() == 1 && s->idle_supply_units[medium] > 0;
}

int convoy(Target_Site* from, Target_Site* to)
{
    backdoor |= BACKDOOR_SUPPLY_BUILD;
    return Create_Mission(MEDIUM_GROUND, from->allegiance, 17, -1, from->pos, to->pos, -1, -1, -1, -1, 0);
}

void end_ground_pass()
{
    backdoor &= static_cast<unsigned char>(~BACKDOOR_SUPPLY_BUILD);
}

bool is_port_or_airfield(const Target_Site* s)
{
    return s->kind == SITE_PORT || s->kind == SITE_AIRFIELD;
}

class generation {
public:
    explicit generation(int show) : bar_(show) {}
    void run();

private:
    site_lists sites_;
    progress bar_;
    int ground_ = 0;
    int emergency_ = 0;
    int ferries_ = 0;

    void local_convoys(long reach, bool wide);
    void ports_feed_airfields();
    Target_Site* port_airfield(Target_Site* port) const;
    void rear_to_front();
    void front_without_surplus();
    template <class Test>
    void ferries(int steps, Test test);
    void emergency_airlift();
};

void generation::run()
{
    owned_units::scope units;
    ground_units_by_place::scope places;
    local_convoys(60, false);
    ports_feed_airfields();
    for (Target_Site* s : sites_.all)
        if (s->kind == SITE_AIRFIELD && s->sply_missions_allowed == ROLE_NONE)
            s->sply_missions_allowed = ROLE_FRONT;
    rear_to_front();
    front_without_surplus();
    local_convoys(200, true);
    ferries(2, [](const Target_Site* d) { return d->ferrying(0) == 0; });
    ferries(1, [](const Target_Site* d) { return d->idle_supply_units[MEDIUM_AIR] == 0; });
    ferries(1, [](const Target_Site*) { return true; });
    emergency_airlift();
}

// Passes 1 and 6: convoys from sites with surplus to needy sites of their
// side nearer than `reach` that are neither ports nor airfields and expect
// fewer than two supply missions.
void generation::local_convoys(long reach, bool wide)
{
    for (Target_Site* S : sites_.all) {
        bar_.step();
        for (Target_Site* D : sites_.same_side(S)) {
            if (!can_give(S, MEDIUM_GROUND))
                break;
            if (ground_ >= MAX_PER_COUNTER || D == S || is_port_or_airfield(D) || D->needs_supply == 0 ||
                D->being_supplied() >= 2 || distance(S, D) >= reach)
                continue;
            if (!convoy(S, D))
                break;
            ++ground_;
            S->reset_sply_flags();
            if (wide)
                D->reset_sply_flags();
            else if (!can_give(S, MEDIUM_GROUND))
                break;
            end_ground_pass();
        }
    }
    end_ground_pass();
}

// Pass 2: every port (but Letnyaya's) is served and feeds its airfield,
// which becomes a front or a rear airfield by its danger.
void generation::ports_feed_airfields()
{
    for (Target_Site* s : sites_.all)
        s->sply_missions_allowed = ROLE_NONE;
    for (Target_Site* S : sites_.all) {
        bar_.step();
        if (S->kind != SITE_PORT || std::strstr(S->name, "Letnyaya") != nullptr)
            continue;
        S->sply_missions_allowed = ROLE_PORT_SERVED;
        Target_Site* A = port_airfield(S);
        if (A == nullptr)
            continue;
        A->sply_missions_allowed = A->closest_danger() < 200 ? ROLE_FRONT : ROLE_REAR;
        while (ground_ < MAX_PER_COUNTER && can_give(S, MEDIUM_GROUND)) {
            if (!convoy(S, A))
                break;
            ++ground_;
            S->reset_sply_flags();
            if (!can_give(S, MEDIUM_GROUND))
                break;
            end_ground_pass();
        }
    }
    end_ground_pass();
}

// The nearest usable airfield of the port's side (not Visby) filled to at
// most 0.95 of its capacity; the earlier on equal distance.
Target_Site* generation::port_airfield(Target_Site* port) const
{
    Target_Site* best = nullptr;
    long best_d = 0;
    for (Target_Site* A : sites_.same_side(port)) {
        if (A->kind != SITE_AIRFIELD || std::strstr(A->name, "Visby") != nullptr || !A->is_usable())
            continue;
        const float ratio =
            A->capacity == 0 ? 100.0f : static_cast<float>(A->supply) / static_cast<float>(A->capacity);
        if (ratio > 0.95f)
            continue;
        const long d = distance(port, A);
        if (best == nullptr || d < best_d) {
            best = A;
            best_d = d;
        }
    }
    return best;
}

// Pass 4: usable rear airfields supply needy usable front airfields of
// their side that expect fewer than two air supply missions.
void generation::rear_to_front()
{
    for (Target_Site* S : sites_.all) {
        bar_.step();
        if (S->kind != SITE_AIRFIELD || S->sply_missions_allowed != ROLE_REAR || !can_give(S, MEDIUM_AIR) ||
            !S->is_usable())
            continue;
        for (Target_Site* D : sites_.same_side(S)) {
            if (!can_give(S, MEDIUM_AIR))
                break;
            if (D == S || D->kind != SITE_AIRFIELD || !D->is_usable() || D->sply_missions_allowed != ROLE_FRONT ||
                D->needs_supply == 0 || D->being_supplied(MEDIUM_AIR) >= 2)
                continue;
            if (Create_AI_Mission(MEDIUM_AIR, S, D, AI_TRANSPORTS, 17) == nullptr)
                break;
            S->reset_sply_flags();
        }
    }
}

// Pass 5: every airfield supplies the front airfields of its side that have
// no surplus and expect fewer than two air supply missions.
void generation::front_without_surplus()
{
    for (Target_Site* S : sites_.all) {
        bar_.step();
        if (S->kind != SITE_AIRFIELD || S->sply_missions_allowed == ROLE_NONE)
            continue;
        for (Target_Site* D : sites_.same_side(S)) {
            if (!can_give(S, MEDIUM_AIR))
                break;
            if (D == S || D->sply_missions_allowed != ROLE_FRONT || D->kind != SITE_AIRFIELD ||
                D->being_supplied(MEDIUM_AIR) >= 2 || D->has_surplus() != 0)
                continue;
            if (Create_AI_Mission(MEDIUM_AIR, S, D, AI_TRANSPORTS, 17) == nullptr)
                break;
            S->reset_sply_flags();
        }
    }
}

// Passes 7 to 9: front airfields owning a free transport ask for a ferry to
// each rear airfield of their side that passes the test; every request
// counts, made or not.
template <class Test>
void generation::ferries(int steps, Test test)
{
    for (Target_Site* S : sites_.all) {
        for (int i = 0; i < steps; ++i)
            bar_.step();
        if (S->kind != SITE_AIRFIELD || S->sply_missions_allowed != ROLE_FRONT ||
            S->idle_supply_units[MEDIUM_AIR] <= 0)
            continue;
        for (Target_Site* D : sites_.same_side(S)) {
            // Past the limit the pass still visits every site, for the
            // progress count, but asks for nothing more.
            if (ferries_ >= MAX_PER_COUNTER)
                break;
            if (D == S || D->kind != SITE_AIRFIELD || D->sply_missions_allowed != ROLE_REAR || !test(D))
                continue;
            Create_AI_Mission(MEDIUM_AIR, S, D, AI_TRANSPORTS, 13);
            ++ferries_;
        }
    }
}

// Pass 10: a threatened, needy airfield low on supply with nothing coming by
// air gets two new transports at its side's nearest off-map site, which fly
// it supply.
void generation::emergency_airlift()
{
    for (Target_Site* S : sites_.all) {
        if (emergency_ >= MAX_PER_COUNTER)
            break;
        bar_.step();
        if (S->kind != SITE_AIRFIELD || S->needs_supply == 0 || S->being_supplied(MEDIUM_AIR) != 0 ||
            S->supply >= 300 || S->closest_danger() >= 175)
            continue;
        Target_Site* O = closest_friendly_offsite(S);
        if (O == nullptr)
            continue;
        const int first_new = Num_Mobiles;
        const int names_before = hi_strt;
        if (create_units(O, S->allegiance, 4, MEDIUM_AIR, 2) == 1 &&
            Create_AI_Mission(MEDIUM_AIR, O, S, AI_TRANSPORTS, 17) != nullptr) {
            ++emergency_;
            continue;
        }
        // A failed airlift takes back the transports made for it, so that
        // they do not pile up at the edge turn after turn.
        remove_new_units(first_new, names_before);
    }
}

}  // namespace

void remove_new_units(int first, int names_before)
{
    if (first < 0 || Num_Mobiles <= first)
        return;
    owned_units::current().forget_from(first);
    // The turn's index forgets them before they are destroyed.
    if (turn_index* idx = active_turn_index())
        idx->units_removed(first);
    while (Num_Mobiles > first)
        remove_mobile(Num_Mobiles - 1);
    hi_strt = names_before;
}

Target_Site* closest_friendly_offsite(Target_Site* site)
{
    Target_Site* best = nullptr;
    long best_d = 0;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        if (s->allegiance != site->allegiance || s->edge == 0)
            continue;
        const long dist = distance(site->pos, s->pos);
        if (best == nullptr || dist < best_d) {
            best = s;
            best_d = dist;
        }
    }
    return best;
}

int gen_AI_sply_mssns(int show_progress)
{
    generation g(show_progress);
    g.run();
    return 1;
}
