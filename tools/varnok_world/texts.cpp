// The text files of the world: the attack-pattern library and the help.
// Both are written with CRLF line ends, as the simulator's DOS files are.
#include "world.h"

#include "model/attack_patterns.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace world {

namespace {

// One node of a route as this file handles it: x and y end up as the offsets on an ATTACK_NODE
// line, alt is carried through every transform untouched, and action picks the word written at the
// line's end.
struct Node {
    // x and y stay integers: transform rounds its rotated doubles back with lround before it
    // stores them here.
    int x, y, alt, action;   // action 0 PASS, 1 STRIKE, 2 STRIKE_THEN_TURN
};
using Route = std::vector<Node>;

// Maps 1 and 2 to their words and every other value, 0 or out of range alike, to PASS, so each
// node line ends in one of the three words.
const char* action_word(int a) { return a == 1 ? "STRIKE" : a == 2 ? "STRIKE_THEN_TURN" : "PASS"; }

// The program's built-in route of a kind and variant 0..5; variant 0 of the
// library carries these as its six routes, so that flights the program
// targets itself carry exactly the library's variant 0.
Route builtin_route(int kind, int v)
{
    // Only the qty_nodes count and the x, y, alt and action of each node of the returned route are
    // used here.
    const ATTK_ROUTE_TYPE r = Get_Attk_Route(kind, v);
    Route out;
    // Copies the first qty_nodes nodes in their order; a count of zero or less leaves the route
    // empty, and that size is what ATTACK_ROUTE later reports.
    for (int i = 0; i < r.qty_nodes; ++i) out.push_back({r.node[i].x, r.node[i].y, r.node[i].alt, r.node[i].action});
    return out;
}

// One entry of the library: the kind and variant number it is written under, the three text lines
// shown for it, and the three parameters transform applies to every route of the kind's built-in
// pattern.
struct Variant {
    // kind indexes kind_word's table and goes to Get_Attk_Route; kVariants uses kinds 1 to 6, and
    // within each kind the variant numbers run from 0 without a gap (0..6 for kind 1, 0..2 for
    // kind 2, 0..4 for the others), each pair once.
    int kind, variant;
    // name, desc0 and desc1 are written verbatim after NAME, DESC0 and DESC1, each on a line of
    // its own.
    const char* name;
    const char* desc0;
    const char* desc1;
    // Positive values rotate counterclockwise in the y-up frame of transform's rotation: 90
    // carries an offset of (100, 0) to (0, 100).
    int turn;        // degrees the whole pattern is turned about the target
    bool mirror;     // left and right exchanged
    // Applied to both offsets before mirroring and turning: 1.6 carries (100, 50) to (160, 80),
    // 0.6 carries it to (60, 30), the same bearing at a new distance.
    double spread;   // distance of the runs from the target, as a factor
};

// The library: variant 0 of each kind is the built-in pattern; the others
// turn, mirror or widen it. Laydown variant 1 is the runway attack (the
// program picks it when the first target is a runway).
const Variant kVariants[] = {
    {1, 0, "Standard Laydown", "Six ships in trail at low level,", "bombs released over the target", 0, false, 1.0},
    {1, 1, "Runway Cut", "Runs cross the runway at an angle", "to cut it in several places", 30, false, 1.0},
    {1, 2, "Laydown From The Left", "Ingress from the left of the", "target, egress to the right", -45, false, 1.0},
    {1, 3, "Laydown From The Right", "Ingress from the right of the", "target, egress to the left", 45, true, 1.0},
    {1, 4, "Wide Laydown", "Runs spread wide for a large", "area target", 0, false, 1.6},
    {1, 5, "Reverse Laydown", "Run in from beyond the target", "and egress the way you came", 180, false, 1.0},
    {1, 6, "Tight Laydown", "Runs close together for a", "small target", 15, true, 0.6},
    {2, 0, "Mobile Strike", "Hit the moving target where it is", "and turn away at once", 0, false, 1.0},
    {2, 1, "Mobile Strike Left", "Hit the moving target and break", "to the left", 90, false, 1.0},
    {2, 2, "Mobile Strike Back", "Hit the moving target and turn", "back the way you came", 180, false, 1.0},
    {3, 0, "Stand Off Attack", "Pop up at range and release", "guided weapons from altitude", 0, false, 1.0},
    {3, 1, "Stand Off From The Left", "Approach from the left and", "release at range", -60, false, 1.0},
    {3, 2, "Stand Off From The Right", "Approach from the right and", "release at range", 60, true, 1.0},
    {3, 3, "Long Stand Off", "Release from further out", "against strong defences", 0, false, 1.4},
    {3, 4, "Reverse Stand Off", "Approach from beyond the target", "and release at range", 180, false, 1.0},
    {4, 0, "Defence Suppression", "Anti-radar missiles fired on", "the defences, then clear away", 0, false, 1.0},
    {4, 1, "Suppression From The Left", "Fire on the defences from the", "left and clear away", -50, false, 1.0},
    {4, 2, "Suppression From The Right", "Fire on the defences from the", "right and clear away", 50, true, 1.0},
    {4, 3, "Wide Suppression", "Fire from further out on a", "large air defence site", 0, false, 1.5},
    {4, 4, "Reverse Suppression", "Approach from beyond the", "defences and clear away", 180, false, 1.0},
    {5, 0, "Sea Strike", "Anti-ship missiles fired at sea", "level, turn away after release", 0, false, 1.0},
    {5, 1, "Sea Strike Left", "Attack the ships from the left", "and turn away", -40, false, 1.0},
    {5, 2, "Sea Strike Right", "Attack the ships from the right", "and turn away", 40, true, 1.0},
    {5, 3, "Long Sea Strike", "Fire from the edge of the", "missiles' reach", 0, false, 1.3},
    {5, 4, "Sea Strike Astern", "Attack the ships from astern", "and turn away", 180, false, 1.0},
    {6, 0, "Defence Suppression", "Anti-radar missiles fired on", "the defences, then clear away", 0, false, 1.0},
    {6, 1, "Suppression From The Left", "Fire on the defences from the", "left and clear away", -50, false, 1.0},
    {6, 2, "Suppression From The Right", "Fire on the defences from the", "right and clear away", 50, true, 1.0},
    {6, 3, "Wide Suppression", "Fire from further out on a", "large air defence site", 0, false, 1.5},
    {6, 4, "Reverse Suppression", "Approach from beyond the", "defences and clear away", 180, false, 1.0},
};

// Gives the keyword written after ATTACK_PATTERN; the table covers kinds 0 to 6, with an empty
// word at 0, and kVariants only uses 1 to 6.
const char* kind_word(int kind)
{
    // The words stand in the order of the kind numbers, so words[4] is CG_ALARM_ATTACK and
    // words[6] is ALARM_ATTACK.
    static const char* words[] = {"", "LAYDOWN_ATTACK", "MOBILE_ATTACK", "STAND_OFF_ATTACK", "CG_ALARM_ATTACK",
                                  "SEA_MISSILE_ATTACK", "ALARM_ATTACK"};
    return words[kind];
}

// Builds one variant's route from a built-in route node by node: scale both offsets by spread,
// negate x when mirror is set, then rotate by turn degrees about the target at the origin. The
// order matters: with turn 45 and mirror, (100, 0) becomes (-100, 0) and then (-71, -71), while
// turning first and mirroring after would give (-71, 71). Node count, order, altitude and action
// are kept.
Route transform(const Route& r, const Variant& v)
{
    // The turn is converted to radians once per route: 30 degrees gives about 0.524, -45 about
    // -0.785.
    const double a = v.turn * M_PI / 180.0;
    Route out;
    for (const Node& n : r) {
        // Spread multiplies both axes alike, so each run moves in or out along its own bearing
        // from the target.
        double x = n.x * v.spread, y = n.y * v.spread;
        // Negating x reflects the node across the line x = 0 through the target, exchanging left
        // and right before any turn.
        if (v.mirror) x = -x;
        // The usual counterclockwise rotation by a. With turn 90 and (100, 0), rx = 100·cos 90° ≈
        // 0 and ry = 100·sin 90° = 100, so the node moves to (0, 100); with turn 0, cos is exactly
        // 1 and sin exactly 0.
        const double rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
        // lround rounds halves away from zero, so -70.71 gives -71 and 2.5 gives 3. Every variant
        // 0 in kVariants has turn 0, no mirror and spread 1.0, so rx and ry are the exact input
        // integers and variant 0 is written with the built-in routes unchanged.
        out.push_back({int(std::lround(rx)), int(std::lround(ry)), n.alt, n.action});
    }
    return out;
}

}  // namespace

// Returns two lists per kVariants entry: {kind, variant} and five fingerprint numbers. Routes 1
// and 2 are the built-in routes 0 and 1, put through the same transform that attack_patterns_text
// uses, so each key equals what the written file holds for that entry.
std::vector<std::vector<std::vector<int>>> attack_pattern_keys()
{
    // Per pattern: kind, variant, node count of route 1 and the x of nodes 0
    // and 1 of routes 1 and 2 (what the program tells variants apart by).
    std::vector<std::vector<std::vector<int>>> keys;
    // Walks kVariants in the order attack_patterns_text writes it, so key i and pattern block i
    // belong to the same entry.
    for (const Variant& v : kVariants) {
        // Both routes are rebuilt for every entry; since r1[1] and r2[1] are read below, routes 0
        // and 1 of each kind need at least two nodes.
        const Route r1 = transform(builtin_route(v.kind, 0), v), r2 = transform(builtin_route(v.kind, 1), v);
        // The node count of route 1 is unchanged by transform, so it is the built-in count; the x
        // values move with turn, mirror and spread, which is where the variants of one kind differ
        // from each other.
        keys.push_back({{v.kind, v.variant}, {int(r1.size()), r1[0].x, r1[1].x, r2[0].x, r2[1].x}});
    }
    return keys;
}

// NAME, DESC0 and DESC1 lines end right after their last word (no trailing
// blank): the reader joins the words and must not keep the line end; the
// generator leaves nothing there that could depend on it.
std::string attack_patterns_text()
{
    // Builds the whole library in memory and returns it as one string; every line, header comments
    // included, ends in \r\n.
    std::ostringstream o;
    // Both header lines begin with ';' and carry no pattern data.
    o << "; Varnok Command attack patterns: six routes a pattern, offsets from the target,\r\n";
    o << "; y up, 687 units to the mile.\r\n";
    // One block per kVariants entry, 30 in all, in table order: pattern keyword, variant number,
    // picture, the three text lines, then six routes.
    for (const Variant& v : kVariants) {
        // Kinds 4 and 6 have entries that read alike but come out under different keywords,
        // CG_ALARM_ATTACK and ALARM_ATTACK.
        o << "ATTACK_PATTERN " << kind_word(v.kind) << "\r\n";
        // The variant number is written as stored, so the ATTACK_PATTERN and ATTACK_VARIANT pair
        // matches the {kind, variant} that attack_pattern_keys puts first.
        o << "ATTACK_VARIANT " << v.variant << "\r\n";
        // Every pattern names the same picture file.
        o << "PCX PT_ATTK.PCX\r\n";
        o << "NAME " << v.name << "\r\n";
        o << "DESC0 " << v.desc0 << "\r\n";
        o << "DESC1 " << v.desc1 << "\r\n";
        // All six built-in routes of the kind are put through the same variant parameters, so the
        // six aircraft keep their places relative to each other; routes 0 and 1 here are the ones
        // attack_pattern_keys fingerprints.
        for (int i = 0; i < 6; ++i) {
            const Route r = transform(builtin_route(v.kind, i), v);
            // The count comes from the transformed route, which has one node for each built-in
            // node, so it always equals the number of ATTACK_NODE lines that follow.
            o << "ATTACK_ROUTE " << r.size() << "\r\n";
            // Each node line holds x, y and alt, then three literal zeros, then the action word,
            // e.g. "ATTACK_NODE -71 -71 500 0 0 0 STRIKE".
            for (const Node& n : r)
                o << "ATTACK_NODE " << n.x << " " << n.y << " " << n.alt << " 0 0 0 " << action_word(n.action) << "\r\n";
        }
    }
    return o.str();
}

namespace {

// One topic of the help file: the keyword written after HELP_CONTEXT and the text that help_text
// splits into pages and lines.
struct HelpSection {
    const char* keyword;
    // On output each two-character tag line turns into "<B> ", "<F> " and so on; every other line
    // is copied as it stands.
    const char* text;   // pages separated by "\f"; lines by "\n"; "#B", "#F", "#R", "#H", "#N" tag lines
};

// The help pages. Lines stay short enough for the help font (about 90
// characters); a section keeps to a page where it can.
const HelpSection kHelp[] = {
    {"HLP_ADV_AIR",
     "#B\nAdvisors\n#F\n"
     "An advisor reviews the plan of one side, or of every side in turn, and shows each thing it\n"
     "finds in a box of its own: a mission to build, a flight or aircraft to add, or a base, port or\n"
     "mission that needs your attention. The air, sea and ground advisors look for weak defences\n"
     "and for targets in reach; the supply advisor for bases short of supply.\n\n"
     "Start an advisor from the Advisors menu and choose the side to review, \"All but Russian\"\n"
     "or \"All\". Then answer each box:\n"
     "  Yes (or Enter) builds what the box proposes, with the units and supplies the side has now;\n"
     "  No passes on to the next finding;\n"
     "  Cancel (or Esc) ends the review.\n"
     "A box that offers to show a site or mission brings its window to the front on Yes, and the\n"
     "review ends there. The air, sea and ground advisors end each side's review with a box.\n"
     "#R\nProposals are only advice: check the routes and the targets before you save the plan.\n"},
    {"HLP_AIR_BASES",
     "#B\nAir Base Control\n#F\n"
     "The window shows one airbase at a time: its name, side and damage state, and the aircraft\n"
     "based there by type, each with the total, the number available and the number in reserve.\n"
     "The Missions list gives the take-offs reserved at the base, and the Air Traffic Control line\n"
     "every take-off and landing of the next eight hours. Beside them stand the operating runways\n"
     "with a diagram, the supply held against the base's capacity, and the aircraft out on sorties.\n\n"
     "The small map shows every airbase as a dot in its side's colour: click a dot to show that base.\n"
     "The Reserves button moves single aircraft between service and reserve; the Damage Detail\n"
     "button shows the base's structures and lets you repair or raze them.\n"},
    {"HLP_AIR_WPT_CTRL",
     "#B\nAir Mission Details\n#F\n"
     "The Flight Control window lists the flights of the chosen air mission and the waypoints of the\n"
     "selected flight. Click a flight to select it; click a waypoint to edit its altitude, speed,\n"
     "time and action.\n\n"
     "Waypoints can also be dragged on the Theatre Map. The mission's timing follows its slowest\n"
     "flight. Use the Targeting button to choose what each aircraft of a strike flight attacks.\n"},
    {"HLP_ALLIANCES",
     "#B\nAlliances\n#F\n"
     "The table shows how each side (its row) stands towards every other side (its column): strong\n"
     "alliance, friendly, neutral, hostile or full war. A left click on a cell raises that side's\n"
     "attitude by one level, a right click lowers it; the levels wrap round. Each direction is set\n"
     "on its own: the row side's view of the column side.\n\n"
     "The attitudes decide which sides fight each other in the campaign, which sides the advisors\n"
     "count as enemies, and which sides the mission lists and the Order of Battle show as friendly,\n"
     "neutral or enemy. The window is used in campaign mode only.\n"},
    {"HLP_VICTORY",
     "#B\nSetting Victory Conditions\n#F\n"
     "Each of the two blocs, NATO and Russia, has its own list of conditions for victory; a condition\n"
     "names a site and the side that must hold it. The window shows one list at a time: choose the\n"
     "bloc and the category of sites the map shows. The sites of the list stand as rings in the colour\n"
     "of the side that must hold them, and the list stands beside the map as text, with the share of\n"
     "its conditions already met.\n\n"
     "Click a site on the map (or type its name) to select it, check the side that must hold it, and\n"
     "press Add Condition; Del Condition takes the selected site's condition out again. A list holds\n"
     "at most ten conditions. The conditions are written with the campaign when you save.\n"},
    {"HLP_ADD_AIR_MISS",
     "#B\nCreating Air Missions\n#F\n"
     "The Add Mission button of the Air Mission Control window starts the air mission wizard, a row of\n"
     "questions and map pickers; Cancel or Esc at any step leaves the plan as it was.\n"
     "  1. the side of the mission (only sides with aircraft that can fly it are offered);\n"
     "  2. the kind of mission: strike, patrol, escort, supply, ferry and so on;\n"
     "  3. the airbase the flights start from, picked on the map;\n"
     "  4. the target, the patrol area or the destination, picked on the map;\n"
     "  5. in a campaign, the time the mission is to start;\n"
     "  6. the flights to include besides the main one (\"Flights to Include?\").\n\n"
     "The wizard then takes the aircraft and pilots at the base, loads their stores, reserves their\n"
     "take-offs and landings and lays the route.\n"
     "\f#B\nCreating Air Missions\n#F\n"
     "The target picker offers only targets within reach of the start base's aircraft, with a tanker\n"
     "where one can refuel them. Choose a category of targets with the buttons above the map.\n\n"
     "When the mission is built, a box gives its number, and it stands selected in the Air Mission\n"
     "Control window; its flights, waypoints, stores and targets can be changed in the Flight\n"
     "Control, Mission Profile, Armaments and Flight Targeting windows.\n"
     "#R\nWhen a mission cannot be built, a box says why, and nothing of it is left in the plan.\n"},
    {"HLP_ADD_GRD_MISS",
     "#B\nCreating Ground Missions\n#F\n"
     "The Add Mission button of the Ground Mission Control window asks for the side and the kind of\n"
     "mission (air defence patrol, land supply, point air defence, relocating units or a combat\n"
     "sortie), then for the start on the map: an area of your side's zones, or for land supply the\n"
     "site the supplies come from. The wizard takes the free ground units within five sectors of the\n"
     "point you pick; the panel lists them. Then pick the destination (not for point air defence).\n\n"
     "The route follows the road network. Land supply and combat sorties ask which groups to\n"
     "include. A destination whose zone is at capacity is refused; without free units in the area\n"
     "the box \"Mission Request Failed!\" says so and nothing is built.\n"},
    {"HLP_ADD_SEA_MISS",
     "#B\nCreating Sea Missions\n#F\n"
     "The Add Mission button of the Sea Mission Control window asks for the side (sides with ports)\n"
     "and the kind of mission: patrol, sea supply, air defence or ferry. Then pick the port the ships\n"
     "sail from, and the destination: a port of your side on the same sea lane for supply or ferry,\n"
     "or a point at sea for a patrol or air defence. A point off the start port's water is moved to\n"
     "the nearest node of its lane.\n\n"
     "A sea supply run asks whether an escort sails with the supply ships.\n"
     "\f#B\nCreating Sea Missions\n#F\n"
     "Ships follow the sea lanes: out of the port by its approach, along the lane, and back. A\n"
     "patrol sails round the point, an air defence group stays at it for a day, and supply ships\n"
     "unload at the destination before they return. A route too long for the lane is laid on the\n"
     "outer lane.\n\n"
     "Warships and supply ships are taken from the free ships of the start port; without them the\n"
     "box \"Mission Request Failed!\" says so and nothing is built.\n"},
    {"HLP_FLIGHT_TGT_DLG",
     "#B\nFlight Targeting\n#F\n"
     "Choose what each aircraft of the flight attacks: a structure of the target site, or another\n"
     "flight or group for an intercept or an attack on moving forces.\n\n"
     "The attack pattern sets how the aircraft run in and leave. The Pattern button shows the\n"
     "patterns that suit the flight's stores.\n"},
    {"HLP_ADV_GROUND",
     "#B\nGround Advisor\n#F\n"
     "The ground advisor proposes attacks on enemy zones that your side can reach by road, and the\n"
     "reinforcement of zones under threat. Each proposal names the units it takes and the route.\n"
     "Accept, skip or close as with the other advisors.\n"},
    {"HLP_GRD_WPT_CTRL",
     "#B\nGround Mission Details\n#F\n"
     "The Mission Details dialog shows the selected ground mission one group at a time: its task,\n"
     "its unit type and number of units, and its waypoints. Step through the groups and the\n"
     "waypoints with the arrows. Add Wypt puts a new waypoint after the selected one, Del Wypt\n"
     "removes the selected one, and the action list sets what the group does there. In a campaign\n"
     "a change of the number of units takes units from the pool or gives them back.\n\n"
     "The time of the selected waypoint is shown; times and positions are not set here.\n"},
    {"HLP_RESERVES_DLG",
     "#B\nHandling Reserves\n#F\n"
     "The Manage Reserves dialog lists, for each aircraft type of the base, how many aircraft are\n"
     "available and how many stand in reserve. Select a type: Activate Unit returns one reserve\n"
     "aircraft of it to service at this base, Reserve Unit puts one available aircraft into reserve.\n"
     "Each press moves one aircraft at once; there is nothing to undo.\n"},
    {"HLP_ARMAMENT",
     "#B\nLoading Armament\n#F\n"
     "The picture shows the aircraft of the selected flight with a marker at each station. Choose a\n"
     "store in the list and click a station to load it; click a loaded station to empty it.\n\n"
     "Only stores the aircraft can carry at that station are accepted. The table shows the load\n"
     "against the aircraft's limit; an overloaded flight cannot take off.\n"},
    {"HLP_WPT_PROF",
     "#B\nMission Profile\n#F\n"
     "The profile shows the altitude of the selected flight along its route against time. Drag a\n"
     "waypoint up or down to change its altitude. Fuel is shown as a line: where it falls to zero\n"
     "the flight cannot return.\n"},
    {"HLP_OCCUPATION",
     "#B\nOccupation\n#F\n"
     "The map shows which side holds each zone. Choose a side and a paint mode: the brush paints\n"
     "the zones under the mouse while the button is held, the fill repaints a whole connected area.\n"
     "In a campaign a side's zones must stay one connected area; a change that cuts it apart is\n"
     "refused.\n\n"
     "A zone that changes hands takes its sites with it: the missions based at those sites, or\n"
     "landing there, are deleted.\n"},
    {"HLP_OOB_DTL_DLG",
     "#B\nOrder of Battle Details\n#F\n"
     "The dialog lists the unit types the chosen side can field, each with the number of its units.\n"
     "Select a type: each press of the arrows adds one unit of it to the side or removes one.\n"},
    {"HLP_OOB",
     "#B\nOrder of Battle\n#F\n"
     "Three bar charts compare the sides' aircraft, ground units and ships. Choose a side with its\n"
     "button: its figures stand in the counters below. Stepping Aircraft, Ground Units or Ships adds\n"
     "or removes that many units of the side, in the proportions of its present forces; Percent\n"
     "Class 1 converts aircraft between the two fighter classes. The Detail button changes single\n"
     "unit types.\n"},
    {"HLP_CONFIG_DLG",
     "#B\nProgram Configuration\n#F\n"
     "The Preferences dialog (File, Preferences) sets how the program works:\n\n"
     "Reserves Usage: whether the wizards and the campaign take aircraft and units out of reserve\n"
     "as necessary, freely, or never.\n\n"
     "Startup Options: what the program opens at the next start, when the command line names\n"
     "nothing: an empty file, the campaign, or a simulator mission.\n\n"
     "KORVAN Working Directory: the simulator's folder, where the saved simulator mission and its\n"
     "briefing are copied when the program ends.\n\n"
     "OK keeps the settings (and writes KOVA.CFG when there is none yet); Save writes them to\n"
     "KOVA.CFG for the next start and leaves the dialog open; Cancel puts them back as they were.\n"
     "\f#B\nProgram Configuration\n#F\n"
     "General Configuration:\n"
     "  Do Not Adjust KORVAN Supplies: a campaign load adds no supply aircraft and runs no analysis\n"
     "  between turns, and a save writes no damage estimate.\n"
     "  Autoload Previous Simulator File: start with the simulator mission used last.\n"
     "  Use UK Spellings: \"Theatre\" for \"Theater\" and the like.\n"
     "  Restore Desktop On Startup: open the windows as the saved desktop left them.\n\n"
     "Data Display Options:\n"
     "  Do Not Show Enemy Info, Do Not Show Neutral Info: the windows leave out the missions and\n"
     "  forces of the sides that are enemies, or neutral, to NATO.\n"},
    {"HLP_ADV_SEA",
     "#B\nSea Advisor\n#F\n"
     "The sea advisor proposes patrols off your coasts, escorts for supply convoys and strikes on\n"
     "enemy ports within reach of your ships. Accept, skip or close as with the other advisors.\n"},
    {"HLP_SEA_WPT_CTRL",
     "#B\nSea Mission Details\n#F\n"
     "The Mission Details dialog shows the selected sea mission one group at a time: its task, its\n"
     "ship type and number of ships, and its waypoints along the sea lanes. Add Wypt puts a new\n"
     "waypoint after the selected one, Del Wypt removes the selected one, and the action list sets\n"
     "what the group does there. In simulator missions the start spot in the port can be set.\n"},
    {"HLP_AIR_SCAN",
     "#B\nSelecting Air Missions\n#F\n"
     "The Air Mission Control window lists the air missions of the plan. Click a mission to select\n"
     "it: the map shows its route and the other windows show its details. Use the buttons to add,\n"
     "copy or delete missions, and to make a flight the one you fly yourself.\n"},
    {"HLP_GRD_SCAN",
     "#B\nSelecting Ground Missions\n#F\n"
     "The Ground Mission Control window lists the ground missions. Click one to select it and show\n"
     "its route on the map; use the buttons to add or delete missions.\n"},
    {"HLP_SEA_SCAN",
     "#B\nSelecting Sea Missions\n#F\n"
     "The Sea Mission Control window lists the sea missions. Click one to select it and show its\n"
     "route on the map; use the buttons to add or delete missions.\n"},
    {"HLP_SET_PLAYER_AC_DLG",
     "#B\nSetting Your Aircraft\n#F\n"
     "You can only fly an aircraft of the type the simulator provides for the player. Choose a\n"
     "flight of that type in the Air Mission Control window and make it the player flight.\n"},
    {"HLP_SIM_VICT_DLG",
     "#B\nSimulator Victory Conditions\n#F\n"
     "Set what the simulator must see for the player's mission to count as accomplished: up to five\n"
     "conditions, all of which must hold, each a share of a flight or group of a mission that must\n"
     "be destroyed, on target, landed or launched. Choose whether the simulation ends as soon as\n"
     "they hold, and the weather and the time of day it starts with.\n"},
    {"HLP_DAMAGE_DLG",
     "#B\nSite Damage\n#F\n"
     "The picture shows the structures of the site as they stand, and the list gives each one's\n"
     "strength. Click a structure or a line of the list to select it. Repair sets the selected\n"
     "structure to full strength and Raze destroys it; with the right mouse button both act on every\n"
     "structure of the site at once. The site's damage state follows when the dialog closes.\n"},
    {"HLP_ADV_SUPPLY",
     "#B\nSupply Advisor\n#F\n"
     "The supply advisor looks at the airbases and ports of a side that are short of supply and have\n"
     "too little on its way. For an airbase it proposes an airlift from the side's airbase with the\n"
     "most supply to spare, or else a convoy from its nearest port or depot with trucks. For a port\n"
     "it proposes supply ships from a harbour of the side outside the theatre on the same sea lane;\n"
     "when there is none it offers to show the port in the Site Status window.\n"
     "Answer each box as with the other advisors.\n"},
    {"HLP_SUPPLY_WIN",
     "#B\nSupply\n#F\n"
     "The map shows every base and site as a gauge in its side's colours: the height of the column\n"
     "is the supply it holds. The routes of the supply missions under way can be drawn over it, by\n"
     "air, by sea and by road, each in its own colours; choose which with the boxes at the right.\n\n"
     "The panels beside the map give each side's total and average supply, and the name, side,\n"
     "kind, state and supply of the selected site.\n"
     "\f#B\nSupply\n#F\n"
     "Click a gauge to select its site; the Air Base Control and Site Status windows follow.\n\n"
     "The counters change the supply of the selected site, or the total of a whole side, which is\n"
     "then spread over its sites. The campaign works out the supplies between turns; what you set\n"
     "here overrides them until the next turn.\n"},
    {"HLP_MAP",
     "#B\nTheatre Map\n#F\n"
     "The map shows the theatre with the sites, the units and the routes of the missions in their\n"
     "sides' colours. Scroll with the bars or the arrows of the frame; zoom in and out with the\n"
     "frame's buttons.\n\n"
     "The feature button of the frame opens the map menu; each item steps one setting:\n"
     "  Map: the picture of the theatre (seven drawings in turn);\n"
     "  SAMs and Radar: the circles of the missile sites and radars;\n"
     "  Sites: the site icons; Scale: the scale bar;\n"
     "  Icn Prpties: a right click on a waypoint shows its details;\n"
     "  Auto-Follow: the map follows the selected mission.\n"
     "\f#B\nTheatre Map\n#F\n"
     "Each side draws in its own colour; the routes of the selected mission are drawn brighter.\n"
     "Air, sea and ground waypoints carry icons of their own; a right click on one (with Icn\n"
     "Prpties on) shows its details and lets you look for friendly flights crossing there.\n\n"
     "The Window menu brings the other windows forward; the help of each is under F1 while it is\n"
     "in front.\n"},
    {"HLP_GET_BASE_SOURCE",
     "#B\nChoosing the Starting Base\n#F\n"
     "Click the airbase the flight takes off from. Only your side's bases with aircraft that suit\n"
     "the mission are marked. Press Esc to cancel.\n"},
    {"HLP_GET_BASE_TARGET",
     "#B\nChoosing the Target\n#F\n"
     "Click the target of the mission. Only targets within reach of the chosen base are marked.\n"
     "Press Esc to cancel.\n"},
    {"HLP_GET_PORT_SOURCE",
     "#B\nChoosing the Starting Port\n#F\n"
     "Click the port the ships sail from. Only your side's ports with free ships are marked.\n"},
    {"HLP_GET_PORT_TARGET",
     "#B\nChoosing the Destination\n#F\n"
     "Click the destination port, or a point of open water for a patrol. The destination must lie\n"
     "on the same sea as the starting port.\n"},
    {"HLP_HELP",
     "#B\nUsing Help\n#F\n"
     "Press F1 for the help of the window in front; a dialog's Help button shows its own help. The\n"
     "Help menu lists the topics, and a topic chosen there shows every passage of it.\n\n"
     "A topic of more than one page shows \"Page 1 of 2\" at the foot: turn the pages with the < and\n"
     "> buttons, the Right, Down or Page Down keys and the Left, Up or Page Up keys. OK, Enter or\n"
     "Esc closes the help.\n"},
    {"HLP_MAP_AIR",
     "#B\nSite Status\n#F\n"
     "The window shows one site: its side, its kind, its supplies, its local air defences and the\n"
     "state of its structures. The map shows where it lies. Step through the sites with the arrows\n"
     "or choose a category of sites.\n"},
    {"HLP_MAP_GRD",
     "#B\nGround Positions\n#F\n"
     "Click a zone on the map to choose where the ground units gather or go.\n"},
    {"HLP_MAP_SEA",
     "#B\nSetting the Start Spot\n#F\n"
     "Choose where in the port the ships start. Each spot is a berth of the port.\n"},
    {"HLP_MISS_DTL_DLG",
     "#B\nFriendly Collisions\n#F\n"
     "The box lists the flights of the same side that pass close to this waypoint shortly before\n"
     "the flight reaches it, one line each, or says there are none. Change the time or the route\n"
     "of one of them if they crowd each other.\n"},
    {"HLP_TARGETS",
     "#B\nDifficulty\n#F\n"
     "Choose how hard the new campaign is: the forces, supplies and skills given to the sides the\n"
     "computer plays depend on it.\n"},
    {"HLP_CMPN_GEN",
     "#B\nArea Over Capacity\n#F\n"
     "One or more zones hold more mission units than they can take. The plan can still be saved,\n"
     "but the simulator may leave units out. Move or shorten missions to stay within capacity.\n"},
    {"HLP_OVR_CAP",
     "#B\nPlayer Performance\n#F\n"
     "Choose whether your own results in the simulator change the course of the campaign.\n"},
    {"HLP_USR_AFFCT",
     "#B\nScenario\n#F\n"
     "Choose the scenario of the new campaign: who is allied with whom at the start and how the\n"
     "forces stand. Standard and Practice suit a first campaign.\n"},
    {"HLP_CMPN_SCEN",
     "#B\nNon Contiguous Area\n#F\n"
     "The change would leave the side's zones in more than one piece. A side's zones must form one\n"
     "connected area: change a zone next to the side's area instead.\n"},
    {"HLP_e", "#B\nAttack Patterns\n#F\n"
              "The picture shows the routes of the six aircraft of the chosen pattern around the target.\n"
              "Choose a variant in the list; the description tells when it suits.\n"},
    {"HLP_f", "#B\nAttack Patterns\n#F\n"
              "The picture shows the routes of the six aircraft of the chosen pattern around the target.\n"},
    {"HLP_g",
     "#B\nAttack Patterns\n#F\n"
     "The picture shows the route of each aircraft of the flight around the target: where it comes\n"
     "in (INGRESS), where it releases its weapons and where it leaves (EGRESS). The bar shows the\n"
     "distance. Choose a variant in the list; the description below the list says when it suits.\n"
     "#R\nThe patterns offered suit the stores the flight carries.\n"},
};

}  // namespace

// Writes every kHelp section in table order: HELP_CONTEXT with the keyword, PAGES with the page
// count, then for each page a NEWPAGE line followed by its lines, each ended by \r\n.
std::string help_text()
{
    std::ostringstream o;
    o << "; Varnok Command help text\r\n";
    for (const HelpSection& s : kHelp) {
        // Starts with one empty page, so a text without a form feed is a single page and each \f
        // opens one more: HLP_ADD_AIR_MISS, with one \f, gives PAGES 2. A \f at the very end would
        // leave an empty last page that still gets its NEWPAGE line.
        std::vector<std::string> pages(1);
        for (const char* c = s.text; *c; ++c) {
            // The \f itself is dropped; every other character, newlines included, goes into the
            // current page.
            if (*c == '\f') pages.emplace_back();
            else pages.back() += *c;
        }
        // Tag lines and NEWPAGE carry one trailing blank, so that their first
        // word is the bare tag however a reader treats the line end.
        o << "HELP_CONTEXT " << s.keyword << "\r\n";
        // The count is taken after the split, so it always matches the NEWPAGE lines written
        // below.
        o << "PAGES " << pages.size() << "\r\n";
        for (const std::string& page : pages) {
            // NEWPAGE precedes every page, the first included, so a one-page topic has exactly one
            // NEWPAGE after PAGES 1.
            o << "NEWPAGE \r\n";
            // getline splits the page on \n and drops it; a page's final \n adds no empty line,
            // while the blank line that "\n\n" makes comes out as a bare \r\n.
            std::istringstream lines(page);
            std::string line;
            while (std::getline(lines, line)) {
                // Only a line of exactly two characters starting with '#' becomes a tag: "#B" is
                // written as "<B> " with its trailing blank, while a longer line that starts with
                // '#' is copied as text.
                if (line.size() == 2 && line[0] == '#') o << "<" << line[1] << "> \r\n";
                else o << line << "\r\n";
            }
        }
    }
    // The caller receives the whole help file as one string; nothing is written to disk here.
    return o.str();
}

}  // namespace world
