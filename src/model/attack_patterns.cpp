/*
 * Holds the attack-pattern library and the flight logic tied to it. Library slots in a_pttns are
 * searched by kind and variant for names, pictures and route sets. reset_attack_pattern copies a
 * matching pattern's six routes into the flight, and Determine_Pttrn_Variant recovers the variant
 * by comparing those copies with the library. vrfy_weps_2_pttn picks a kind from the pylon stores
 * and resets the pattern only when the kind changes. Get_Attk_Route builds routes from fixed
 * tables and does not read the library.
 */
#include "model/attack_patterns.h"

#include "model/flight.h"
#include "model/lists.h"
#include "model/target.h"

ATTK_PTTRN_TYPE* a_pttns[MAX_PATTERNS] = {};

// Indexed by kind, so kinds 4 and 6 show the same text.
const char* const pattern_name[7] = {
    "NO_PATTERN", "LAYDOWN ATTACK", "MOBILE ATTACK", "STAND OFF ATTACK",
    "ALARM ATTACK", "SEA MISSILE ATTACK", "ALARM ATTACK",
};


void clear_at_patterns()
{
    // Nulling each slot after deleting it lets a second call or a later lookup see empty slots.
    for (ATTK_PTTRN_TYPE*& p : a_pttns) {
        delete p;
        p = nullptr;
    }
}

ATTK_ROUTE_TYPE Get_Attk_Route(int kind, int variant)
{
    ATTK_ROUTE_TYPE r;
    // An out-of-range kind or variant gets r exactly as default-constructed.
    if (kind < 1 || kind > 6 || variant < 0 || variant > 5)
        return r;
    auto node = [&r](int i, int x, int y, int alt, int action) {
        r.node[i].x = x;
        r.node[i].y = y;
        r.node[i].alt = alt;
        r.node[i].action = action;
    };
    // Per variant, the x of nodes 1 and 2 for kind 1; variant 2 puts node 1 at x 6144 and node 2
    // at x -3072, while variant 1 runs straight in at x 0.
    static const int K1[6][2] = {{2048, -1024}, {0, 0}, {6144, -3072},
                                 {-4096, 2048}, {8192, -4096}, {-10240, 4096}};
    // The y of node 1 for kind 3 per variant; variant 0 gives y -10240.
    static const int K3[6] = {-10240, -16384, -22528, -28672, 30720, 26624};
    // The x, y of nodes 1 and 2 for kinds 4 and 6; variants come in identical pairs (0/1, 2/3,
    // 4/5).
    static const int K4[6][4] = {{0, -18432, 0, 8192},         {0, -18432, 0, 8192},
                                 {-8192, -18432, -8192, 0},    {-8192, -18432, -8192, 0},
                                 {-8192, -8192, 2048, 2048},   {-8192, -8192, 2048, 2048}};
    // Variants pair up mirrored in x: variant 0 puts node 1 at (-4096, 18432), variant 1 at (4096,
    // 18432).
    static const int K5[6][4] = {{-4096, 18432, -14336, 28672},   {4096, 18432, 14336, 28672},
                                 {26624, -26624, 16384, -16384},  {-26624, -26624, -16384, -16384},
                                 {-18432, 4096, -28672, 14336},   {18432, 4096, 28672, 14336}};
    switch (kind) {
    case 1:
        r.qty_nodes = 4;
        node(0, 0, -9216, 700, ATTK_PASS);
        node(1, K1[variant][0], -5120, 700, ATTK_PASS);
        node(2, K1[variant][1], 2048, 700, ATTK_STRIKE);
        node(3, 4096, 6144, 2000, ATTK_PASS);
        break;
    case 2:
        r.qty_nodes = 2;
        node(0, 0, 0, 1000, ATTK_STRIKE_THEN_TURN);
        node(1, 1024, 0, 1000, ATTK_PASS);
        break;
    case 3:
        r.qty_nodes = 5;
        node(0, -6144, 24576, 1000, ATTK_PASS);
        node(1, 0, K3[variant], 700, ATTK_PASS);
        node(2, 0, -8192, 7000, ATTK_PASS);
        node(3, 0, 2048, 7000, ATTK_STRIKE);
        node(4, 8192, 2048, 2000, ATTK_PASS);
        break;
    case 4:
    case 6:
        r.qty_nodes = 4;
        node(0, -4096, -12048, 2000, ATTK_PASS);
        node(1, K4[variant][0], K4[variant][1], 500, ATTK_STRIKE);
        node(2, K4[variant][2], K4[variant][3], 500, ATTK_PASS);
        node(3, 12288, 0, 2000, ATTK_PASS);
        break;
    case 5:
        r.qty_nodes = 4;
        node(0, 0, -32768, 2000, ATTK_PASS);
        node(1, K5[variant][0], K5[variant][1], 2000, ATTK_PASS);
        node(2, K5[variant][2], K5[variant][3], 2000, ATTK_STRIKE_THEN_TURN);
        node(3, 0, -32768, 2000, ATTK_PASS);
        break;
    }
    return r;
}

const char* variant_name(int kind, int variant)
{
    // First matching slot in slot order wins; "Undefined" when none matches.
    for (const ATTK_PTTRN_TYPE* p : a_pttns)
        if (p != nullptr && p->kind == kind && p->variant == variant)
            return p->name;
    return "Undefined";
}

const char* attk_pcx(int kind, int variant)
{
    for (const ATTK_PTTRN_TYPE* p : a_pttns)
        if (p != nullptr && p->kind == kind && p->variant == variant)
            return p->pcx;
    return "PT_ATTK.PCX";
}

void flight::reset_attack_pattern()
{
    // Earlier copies are freed first, so a kind and variant without a pattern leaves the flight
    // with no routes.
    for (ATTK_ROUTE_TYPE*& r : attk_routes) {
        delete r;
        r = nullptr;
    }
    // The loop does not stop at a match, so when several slots match, the last one's routes are
    // the ones kept.
    for (const ATTK_PTTRN_TYPE* p : a_pttns) {
        if (p == nullptr || p->kind != attk_kind || p->variant != attk_variant)
            continue;
        attk_routes_qty = PATTERN_ROUTES;
        for (int i = 0; i < PATTERN_ROUTES; ++i) {
            if (attk_routes[i] == nullptr)
                attk_routes[i] = new ATTK_ROUTE_TYPE;
            *attk_routes[i] = p->route[i];
        }
    }
    // Without a matching pattern the flight holds no route copies, and its
    // route count stays as it was: the mission file then gives that many
    // routes without nodes.
    attk_pattern_specified = 1;
}

void flight::Determine_Pttrn_Variant()
{
    if (attk_routes[0] != nullptr && attk_routes[1] != nullptr) {
        const ATTK_ROUTE_TYPE& r0 = *attk_routes[0];
        const ATTK_ROUTE_TYPE& r1 = *attk_routes[1];
        for (const ATTK_PTTRN_TYPE* p : a_pttns) {
            if (p == nullptr || p->kind != attk_kind)
                continue;
            // Only route 0's node count and the x of the first two nodes of routes 0 and 1 are
            // compared; the first library pattern of the kind that agrees gives the variant.
            if (p->route[0].qty_nodes == r0.qty_nodes && p->route[0].node[0].x == r0.node[0].x &&
                p->route[0].node[1].x == r0.node[1].x && p->route[1].node[0].x == r1.node[0].x &&
                p->route[1].node[1].x == r1.node[1].x) {
                attk_variant = p->variant;
                return;
            }
        }
    }
    // No match gives variant 0 for a flight with a specified pattern, -1 otherwise.
    attk_variant = attk_pattern_specified ? 0 : -1;
}

int vrfy_weps_2_pttn(flight* f)
{
    // C is -1 for a flight without a specified pattern, so any chosen kind other than -1 counts as
    // a change.
    const int C = f->attk_pattern_specified ? f->attk_kind : -1;
    int anti_radar = 0, guided = 0, anti_ship = 0, bombs = 0;
    // Stores are counted into four groups by pylon code; codes not listed count in none.
    for (int s = 0; s < NUM_PYLONS; ++s) {
        switch (f->pylons[s]) {
        case 5: case 18: ++anti_radar; break;
        case 6: case 8: case 9: case 10: case 19: case 26: ++guided; break;
        case 7: case 21: ++anti_ship; break;
        case 11: case 12: case 13: case 14: case 20: case 22: case 23: case 24: case 25: ++bombs; break;
        default: break;
        }
    }
    int kind = -1;
    int variant = 0;
    // Priority: any anti_ship store decides kind 5; anti_radar then wins on task 3 or when nothing
    // guided or bomb is carried; otherwise the larger group decides, and a tie such as 2 guided
    // against 2 bombs falls to kind 1.
    if (anti_ship > 0) {
        kind = 5;
    } else if (anti_radar > 0 && (f->task == 3 || (guided == 0 && bombs == 0))) {
        // Outside modes 1 and 2 the kind stays C, so no reset follows; with no specified pattern
        // that C is -1.
        kind = Global_Mode == 2 ? 6 : (Global_Mode == 1 ? 4 : C);
    } else if (guided > bombs) {
        kind = 3;
    } else {
        kind = 1;
        // Variant 1 only when the first assigned unit is of type 48.
        variant = (f->assigned[0] != nullptr && f->assigned[0]->type == 48) ? 1 : 0;
    }
    // Only the kind is compared, so a flight whose kind stays the same keeps its current variant
    // and routes.
    if (kind != C) {
        f->attk_kind = kind;
        f->attk_variant = variant;
        f->reset_attack_pattern();
    }
    return 1;
}
