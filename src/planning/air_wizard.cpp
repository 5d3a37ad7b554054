/*
 * Runs the air-mission wizard as a fixed series of dialogs. add_miss_air first makes a half-built
 * mission and notes a change. It then asks for the side, mission type, start airbase, destination,
 * start time in campaign mode and the flights, writing each answer both into an
 * air_mission_request and onto the mission. Every cancel or refusal goes through one exit that
 * discards the mission and puts the change counts back. The helpers decide what is offered:
 * usable_unit filters the Mobile table, count_available tallies free aircraft per mistype,
 * offered_types turns the tallies into labels, and label_mistype maps the chosen label back.
 */
#include "planning/air_wizard.h"

#include <cstring>

#include "model/lists.h"
#include "model/enums.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "planning/air_mission_build.h"
#include "planning/base_picker.h"
#include "planning/countbox_dlg.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/msgbox.h"
#include "windows/mwindow.h"
#include "windows/window_boxes.h"

namespace {

// Indexed by allegiance 0 to 5; the side dialog shows only the labels of the sides it lists.
const char* const side_labels[6] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH"};

// A unit the wizard may count: free, alive, and a reserve only while the
// reserves may be used.
bool usable_unit(const FULL_MOBILE_TYPE* u, allegiances side)
{
    // Null units, units of another medium or side, and units already on a mission (mission other
    // than -1) are never counted.
    if (u == nullptr || u->medium != MEDIUM_AIR || u->allegiance != side || u->mission != -1)
        return false;
    if (u->status == UNIT_OK)
        return true;
    // Status 0 is always refused; any other status passes unless Global_Reserved_Sanctity is 2.
    return u->status != 0 && Global_Reserved_Sanctity != 2;
}

// A row is offered only when counts[count] exceeds above: CAP needs at least two aircraft counted
// for mistype 2, FERRY at least one for mistype 13.
struct type_row {
    const char* label;
    int count;
    int above;
    int mis_type;
};

// The type table in list order (the "DESTROY" rows need missions of other
// sides as well).
const type_row type_table[] = {
    {"STANDBY/INTERCEPT", 1, 1, 1}, {"CAP", 2, 1, 2},
    {"AIRFIELD DENIAL", 3, 1, 3},   {"INTERDICTION", 4, 1, 4},
    {"SEAD", 11, 1, 11},            {"FERRY", 13, 0, 13},
    {"RESUPPLY", 17, 0, 17},        {"REFUELLER PATROL", 8, 0, 8},
    {"AWACS PATROL", 6, 0, 6},      {"JSTARS PATROL", 7, 0, 7},
    {"CAPTURE BASE", 22, 1, 22},    {"CAS", 23, 1, 23},
    {"REFUELLER DESTROY", 9, 1, 9}, {"AWACS/JSTAR DESTROY", 12, 1, 12},
    {"CONVOY DESTROY", 16, 1, 16},
};

// Searched in order, and the first substring hit wins, so "CAPTURE BASE" comes before "CAP" and a
// CAPTURE BASE label is not read as CAP; range_check is handed to the base pickers.
struct search_word {
    const char* word;
    int mis_type;
    bool range_check;
};
const search_word search_words[] = {
    {"STANDBY/INTERCEPT", 1, false}, {"CAPTURE BASE", 22, true},
    {"CAS", 23, true},               {"CAP", 2, false},
    {"FERRY", 13, true},             {"AIRFIELD DENIAL", 3, true},
    {"INTERDICTION", 4, true},       {"SEAD", 11, true},
    {"AWACS PATROL", 6, false},      {"REFUELLER PATROL", 8, false},
    {"JSTARS PATROL", 7, false},     {"REFUELLER DESTROY", 9, true},
    {"AWACS/JSTAR DESTROY", 12, true}, {"CONVOY DESTROY", 16, true},
    {"RESUPPLY", 17, true},          {"RESCUE CAP", 18, false},
    {"SCRAMBLE", 19, false},         {"ANTI-ARMOR", 21, true},
};

// Adds one to each listed mistype, so a unit is counted once for every mistype its purpose can
// fly.
void add(int counts[NUM_MISTYPES], std::initializer_list<int> which)
{
    for (int i : which)
        ++counts[i];
}

}  // namespace

int usable_aircraft(allegiances side)
{
    // In Global_Mode 2 aircraft are assumed without looking at the units; otherwise the first
    // usable unit ends the scan.
    if (Global_Mode == 2)
        return 1;
    for (int i = 0; i < Num_Mobiles; ++i)
        if (usable_unit(Mobile[i], side))
            return 1;
    return 0;
}

bool free_aircraft_of_type(int side, int type)
{
    if (Global_Mode == 2)
        return true;
    // The scan also stops at MAX_MOBILES; a side of -1 tries each allegiance 0 to 5 in turn for
    // every unit of the type.
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i]; u != nullptr && (type < 0 || u->type == type))
            for (int s = side < 0 ? 0 : side; s <= (side < 0 ? 5 : side); ++s)
                if (usable_unit(u, static_cast<allegiances>(s)))
                    return true;
    return false;
}

bool reserves_to_release(int side, int type)
{
    // Only when Global_Reserved_Sanctity is 2 does usable_unit refuse reserves, so only then can
    // releasing them add aircraft.
    if (Global_Mode == 2 || Global_Reserved_Sanctity != 2)
        return false;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
        if (const FULL_MOBILE_TYPE* u = Mobile[i];
            u != nullptr && u->medium == MEDIUM_AIR && u->status == UNIT_RESERVED && u->mission == -1 &&
            (side < 0 || u->allegiance == side) && (type < 0 || u->type == type))
            return true;
    return false;
}

void count_available(allegiances side, int counts[NUM_MISTYPES])
{
    for (int i = 0; i < NUM_MISTYPES; ++i)
        counts[i] = 0;
    // Global_Mode 2 offers six of every mistype except those cleared here, and sides 1 and 4 get
    // no mistype 7.
    if (Global_Mode == 2) {
        for (int i = 0; i < NUM_MISTYPES; ++i)
            counts[i] = 6;
        for (int i : {0, 5, 14, 15, 18, 19, 21})
            counts[i] = 0;
        if (side == 1 || side == 4)
            counts[7] = 0;
        return;
    }
    for (int i = 0; i < Num_Mobiles; ++i) {
        FULL_MOBILE_TYPE* u = Mobile[i];
        if (!usable_unit(u, side))
            continue;
        // A zero purpose is replaced by unit_purpose's value and kept on the unit, so later counts
        // reuse it.
        if (u->purpose == 0)
            u->purpose = unit_purpose(u->type);
        switch (u->purpose) {
        case 2: add(counts, {6}); break;
        case 1: add(counts, {8}); break;
        case 3: add(counts, {7}); break;
        case 7: add(counts, {1, 2, 3, 4, 9, 10, 11, 12, 16, 18, 19, 21, 22, 23}); break;
        case 6: add(counts, {1, 2, 9, 10, 12, 18, 19}); break;
        case 4: add(counts, {17}); break;
        case 5: add(counts, {3, 4, 11, 16, 21, 22, 23}); break;
        default: break;
        }
        // Every usable unit counts toward mistype 13 whatever its purpose, including purposes the
        // switch skips.
        ++counts[13];
    }
    // Cleared after the loop, so what the switch added to these mistypes never reaches
    // offered_types: one purpose-6 unit leaves 1, 2, 9, 10, 12 and 13 at one and 18 and 19 at
    // zero.
    for (int i : {0, 5, 14, 15, 18, 19, 21, 22, 23})
        counts[i] = 0;
}

std::vector<offered_type> offered_types(allegiances side, const int counts[NUM_MISTYPES])
{
    // Missions of other sides that the "DESTROY" types go after.
    bool tanker = false;
    bool watcher = false;
    bool ships = false;
    // The DESTROY rows need a count above one, so other sides' missions are searched only when the
    // row could pass; the scan stops once a tanker and a watcher are both found.
    if (counts[9] > 1 || counts[12] > 1) {
        for (int i = 0; i < Qty_Pl_Ms && !(tanker && watcher); ++i) {
            const plane_mission* m = plane_miss[i];
            if (m == nullptr || m->allegiance == side)
                continue;
            if (counts[9] > 1 && m->mis_type == 8)
                tanker = true;
            if (counts[12] > 1 && (m->mis_type == 6 || m->mis_type == 7))
                watcher = true;
        }
    }
    // A ship mission of any other side makes CONVOY DESTROY possible.
    if (counts[16] > 1)
        for (int i = 0; i < Qty_Sh_Ms && !ships; ++i)
            if (ship_miss[i] != nullptr && ship_miss[i]->allegiance != side)
                ships = true;

    std::vector<offered_type> out;
    for (const type_row& t : type_table) {
        // Example: counts[9] of two plus one other side's mistype 8 mission offers REFUELLER
        // DESTROY; without that mission the row is dropped.
        if (counts[t.count] <= t.above)
            continue;
        if ((t.mis_type == 9 && !tanker) || (t.mis_type == 12 && !watcher) || (t.mis_type == 16 && !ships))
            continue;
        out.push_back({t.label, t.mis_type});
    }
    return out;
}

int label_mistype(const char* label, bool* range_check)
{
    // Returns the mistype of the first search word found anywhere in the label; range_check is
    // written only on a hit and only when the pointer is given.
    for (const search_word& w : search_words) {
        if (std::strstr(label, w.word) != nullptr) {
            if (range_check != nullptr)
                *range_check = w.range_check;
            return w.mis_type;
        }
    }
    return -1;
}

int add_miss_air()
{
    // 1. Help context; at 1,000 missions nothing happens.
    Help::curr_context = 5;
    // Refused before any slot is taken, so there is nothing to undo.
    if (Num_Missions >= MAX_MISSIONS)
        return 0;

    // 2. The half-built mission in the slot past the counted ones.
    clamp_mission_counts();
    air_mission_request r;
    // Positions stay at -1 until the pickers fill them; D stays equal to S for the types that have
    // no destination pick.
    r.S = THR_POS_TYPE{-1, -1, -1, 0, 0, 0};
    r.D = r.S;
    r.target_kind = -1;
    plane_mission* m = make_half_built_mission(r);
    if (m == nullptr)
        return 0;
    // A wizard given up makes nothing: it leaves no unsaved work behind.
    const change_counts before;
    note_change(3);
    // Every cancel returns through this: the mission and all it holds are discarded, the counts
    // are restored, and 0 is returned for the caller to pass on.
    auto leave = [m, &before]() {
        discard_half_built(m);
        before.put_back();
        return 0;
    };

    // 3. The side: sides with an airbase and usable aircraft.
    const char* sides[6];
    int side_value[6];
    int n_sides = 0;
    int initial = -1;
    // A side is listed only if it owns at least one airbase and has usable aircraft; side_value
    // maps a list position back to its allegiance.
    for (int s = 0; s < 6; ++s) {
        bool has_base = false;
        for (int i = 0; i < airbase_qty && !has_base; ++i)
            has_base = Airbase[i] != nullptr && Airbase[i]->allegiance == s;
        if (!has_base || !usable_aircraft(s))
            continue;
        mwindow* w = Window[WIN_AIR_MISSIONS];
        // The pre-selection is the first listed side whose box in the air missions window has
        // state 1.
        if (initial == -1 && w != nullptr && box_state(w->side_boxes[s]) == 1)
            initial = n_sides;
        side_value[n_sides] = s;
        sides[n_sides++] = side_labels[s];
    }
    // Reserves are named as a help only where some stand unused, the
    // reserves being never used.
    const char* no_assets[] = {"Cannot Add Mission!", "There are insufficient free assets",
                               "in the theater to execute this task.", " ", "Releasing reserves may help."};
    auto refuse = [&no_assets, &leave](int side) {
        beep();
        // Five message lines add the reserves hint, while three leave it out; a side of -1 asks
        // about the reserves of any side.
        OK_Box(no_assets, reserves_to_release(side, -1) ? 5 : 3, 1);
        return leave();
    };
    if (n_sides == 0)
        return refuse(-1);
    // No side ticked in the window: the list starts on its first entry.
    const int pick = radio_dlg("Add New Mission", "Please Select An Allegiance", n_sides, sides, -1,
                               initial < 0 ? 0 : initial, -1, -1, 0);
    // A negative answer is a cancel.
    if (pick < 0)
        return leave();
    r.side = side_value[pick];
    m->allegiance = r.side;

    // 4.-5. The mission type.
    int counts[NUM_MISTYPES];
    count_available(r.side, counts);
    const std::vector<offered_type> types = offered_types(r.side, counts);
    if (types.empty())
        return refuse(r.side);
    std::vector<const char*> labels;
    for (const offered_type& t : types)
        labels.push_back(t.label);
    const int tp = radio_dlg("Add New Mission", "Please Select A Mission Type",
                             static_cast<int>(labels.size()), labels.data());
    if (tp < 0)
        return leave();
    bool range_check = false;
    // The type is found through the label's search words, not the position in types; its
    // range_check goes to both base pickers.
    r.mis_type = label_mistype(labels[tp], &range_check);
    // -1 means the label matched no search word.
    if (r.mis_type < 0) {
        corner_write("Unexpected selection!");
        return leave();
    }
    m->mis_type = r.mis_type;

    // 6. The start airbase.
    int category = -1;
    mobiletypes aircraft = 0;
    WPT_THR_POS_TYPE via;
    via.x = -1;
    const int start = Get_base(r.side, 0, -1, &r.S, &category, range_check, &aircraft, &via);
    // Set again after the picker returns, so later dialogs keep the wizard's help context.
    Help::curr_context = 5;
    // The returned index is checked against the airbase table before its site is read.
    if (start < 0 || start >= airbase_qty || Airbase[start] == nullptr)
        return leave();
    r.start_base = start;
    m->start_site = Airbase[start]->site_id;

    // 7. The destination.
    int code = 0;
    // code selects what the destination picker offers; types 2, 6, 7, 8 and 23 set D to S before
    // their pick, and a mistype not listed keeps the start as destination with no second pick.
    switch (r.mis_type) {
    case 4: code = 25; category = 1; break;
    case 2: case 6: case 7: case 8: case 23: r.D = r.S; code = 22; break;
    case 3: case 22: code = 18; r.target_kind = 18; break;
    case 9: code = 20; break;
    case 11: code = 23; break;
    case 12: code = 21; break;
    case 13: case 17: code = 24; break;
    case 16: code = 19; break;
    default: r.D = r.S; break;
    }
    if (code != 0) {
        // Only interdiction (code 25) keeps the category it set; every other pick starts from -1.
        if (code != 25)
            category = -1;
        r.picked = Get_base(r.side, 1, code, &r.D, &category, range_check, &aircraft, &via);
        Help::curr_context = 5;
        if (r.picked == -1)
            return leave();
        // The category the picker returns decides interdiction's target kind: 3 gives 12, anything
        // else gives 25.
        if (r.mis_type == 4)
            r.target_kind = category == 3 ? 12 : 25;
    }

    // 8. The start time, in campaign mode only.
    if (Global_Mode == 1 && r.mis_type != 1) {
        const long h = world_status_conf[1];
        if (r.mis_type == 2) {
            const char* periods[] = {"FIRST FOUR HOURS", "LAST FOUR HOURS"};
            const int p = radio_dlg("Add New Mission", "CAP During Which Period?", 2, periods);
            if (p < 0)
                return leave();
            // The second period starts 14400 seconds, four hours, after the clock hour.
            r.start_offset = p == 1 ? 14400 : 0;
        } else {
            // The box runs from the clock hour over the next eight hours, so
            // that the offset is never negative.
            const long from = h * 3600;
            // Example: with the clock at hour 6, from is 21600; a chosen time of 25200 gives an
            // offset of 3600.
            const long t = countbox_dlg(0, 640 / 2 - 80, 400 / 2 - 80, 249, "TIME:",
                                        static_cast<unsigned long>(from + 28800), CB_TIME,
                                        static_cast<int>(from), "DESIRED START TIME?", nullptr, -1, from);
            if (t < 0)
                return leave();
            r.start_offset = t - from;
        }
    }

    // 9. The flights; the dialog's answer is not needed: Cancel keeps the
    // initial states.
    std::vector<offered_flight> flights = offered_flights(r.mis_type);
    std::vector<const char*> fl_labels;
    std::vector<int> states;
    for (const offered_flight& f : flights) {
        fl_labels.push_back(f.label);
        states.push_back(f.state);
    }
    // The dialog writes through pointers into states, which is not resized afterwards, so the
    // pointers stay valid.
    std::vector<int*> state_ptrs;
    for (int& s : states)
        state_ptrs.push_back(&s);
    chkbox_dlg("Add New Mission", "Flights to Include?", static_cast<int>(flights.size()), fl_labels.data(),
               state_ptrs.data());
    bool any = false;
    // Any nonzero state, ticked or ticked and locked, includes the flight's task; if none is
    // included the wizard is left.
    for (size_t i = 0; i < flights.size(); ++i) {
        if (states[i] != 0) {
            r.included[flights[i].task] = true;
            any = true;
        }
    }
    if (!any)
        return leave();

    // 10. The mission.
    const int built = build_air_mission(m, r);
    if (built == 0)
        before.put_back();
    return built;
}
