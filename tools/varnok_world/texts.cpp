// The text files of the world: the attack-pattern library and the help.
// Both are written with CRLF line ends, as the simulator's DOS files are.
#include "world.h"

#include "model/attack_patterns.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace world {

namespace {

struct Node {
    int x, y, alt, action;   // action 0 PASS, 1 STRIKE, 2 STRIKE_THEN_TURN
};
using Route = std::vector<Node>;

const char* action_word(int a) { return a == 1 ? "STRIKE" : a == 2 ? "STRIKE_THEN_TURN" : "PASS"; }

// The program's built-in route of a kind and variant 0..5; variant 0 of the
// library carries these as its six routes, so that flights the program
// targets itself carry exactly the library's variant 0.
Route builtin_route(int kind, int v)
{
    const ATTK_ROUTE_TYPE r = Get_Attk_Route(kind, v);
    Route out;
    for (int i = 0; i < r.qty_nodes; ++i) out.push_back({r.node[i].x, r.node[i].y, r.node[i].alt, r.node[i].action});
    return out;
}

struct Variant {
    int kind, variant;
    const char* name;
    const char* desc0;
    const char* desc1;
    int turn;        // degrees the whole pattern is turned about the target
    bool mirror;     // left and right exchanged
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

const char* kind_word(int kind)
{
    static const char* words[] = {"", "LAYDOWN_ATTACK", "MOBILE_ATTACK", "STAND_OFF_ATTACK", "CG_ALARM_ATTACK",
                                  "SEA_MISSILE_ATTACK", "ALARM_ATTACK"};
    return words[kind];
}

Route transform(const Route& r, const Variant& v)
{
    const double a = v.turn * M_PI / 180.0;
    Route out;
    for (const Node& n : r) {
        double x = n.x * v.spread, y = n.y * v.spread;
        if (v.mirror) x = -x;
        const double rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
        out.push_back({int(std::lround(rx)), int(std::lround(ry)), n.alt, n.action});
    }
    return out;
}

}  // namespace

std::vector<std::vector<std::vector<int>>> attack_pattern_keys()
{
    // Per pattern: kind, variant, node count of route 1 and the x of nodes 0
    // and 1 of routes 1 and 2 (what the program tells variants apart by).
    std::vector<std::vector<std::vector<int>>> keys;
    for (const Variant& v : kVariants) {
        const Route r1 = transform(builtin_route(v.kind, 0), v), r2 = transform(builtin_route(v.kind, 1), v);
        keys.push_back({{v.kind, v.variant}, {int(r1.size()), r1[0].x, r1[1].x, r2[0].x, r2[1].x}});
    }
    return keys;
}

// NAME, DESC0 and DESC1 lines end right after their last word (no trailing
// blank): the reader joins the words and must not keep the line end; the
// generator leaves nothing there that could depend on it.
std::string attack_patterns_text()
{
    std::ostringstream o;
    o << "; Varnok Command attack patterns: six routes a pattern, offsets from the target,\r\n";
    o << "; y up, 687 units to the mile.\r\n";
    for (const Variant& v : kVariants) {
        o << "ATTACK_PATTERN " << kind_word(v.kind) << "\r\n";
        o << "ATTACK_VARIANT " << v.variant << "\r\n";
        o << "PCX PT_ATTK.PCX\r\n";
        o << "NAME " << v.name << "\r\n";
        o << "DESC0 " << v.desc0 << "\r\n";
        o << "DESC1 " << v.desc1 << "\r\n";
        for (int i = 0; i < 6; ++i) {
            const Route r = transform(builtin_route(v.kind, i), v);
            o << "ATTACK_ROUTE " << r.size() << "\r\n";
            for (const Node& n : r)
                o << "ATTACK_NODE " << n.x << " " << n.y << " " << n.alt << " 0 0 0 " << action_word(n.action) << "\r\n";
        }
    }
    return o.str();
}

namespace {

struct HelpSection {
    const char* keyword;
    const char* text;   // pages separated by "\f"; lines by "\n"; "#B", "#F", "#R", "#H", "#N" tag lines
};

// The help pages. Lines stay short enough for the help font (about 90
// characters); a section keeps to a page where it can.
const HelpSection kHelp[] = {
    {"HLP_ADV_AIR",
     "#B\nAdvisors\n#F\n"
     "An advisor looks at the situation of one side and proposes missions for it: the air advisor\n"
     "strikes and patrols, the sea advisor sea missions, the ground advisor ground attacks and the\n"
     "supply advisor supply runs between sites.\n\n"
     "The dialog shows the proposals one at a time. Accept a proposal to add it to the plan, skip it\n"
     "to see the next one, or close the dialog to stop. Proposals use the bases, units and supplies\n"
     "the side has now; accepting one takes those forces from later proposals.\n"
     "#R\nProposals are only advice: check the routes and the targets before you save the plan.\n"},
    {"HLP_AIR_BASES",
     "#B\nAir Base Control\n#F\n"
     "The window shows one airbase at a time: its side, its runways and whether they can be used,\n"
     "its supplies and the aircraft based there by type, with the number ready and in reserve.\n\n"
     "The small map shows where the base lies; the dots mark the other bases in their sides'\n"
     "colours. Use the arrows to step through the bases, or click a dot to jump to that base.\n"
     "The Reserves button opens the base's reserve aircraft.\n"},
    {"HLP_AIR_WPT_CTRL",
     "#B\nAir Mission Details\n#F\n"
     "The Flight Control window lists the flights of the chosen air mission and the waypoints of the\n"
     "selected flight. Click a flight to select it; click a waypoint to edit its altitude, speed,\n"
     "time and action.\n\n"
     "Waypoints can also be dragged on the Theatre Map. The mission's timing follows its slowest\n"
     "flight. Use the Targeting button to choose what each aircraft of a strike flight attacks.\n"},
    {"HLP_ALLIANCES",
     "#B\nAlliances\n#F\n"
     "The table shows how each side stands towards every other side: strong alliance, friendly,\n"
     "neutral, hostile or full war. Click a cell to change the relation; both directions change.\n\n"
     "Sides in a strong alliance fight as one bloc. Hostile sides and sides at full war attack each\n"
     "other's sites and intercept each other's supplies.\n"},
    {"HLP_VICTORY",
     "#B\nSetting Victory Conditions\n#F\n"
     "The map shows the sites that decide the campaign. A ring marks each victory site in the colour\n"
     "of the side that must take it. Click a site to add it to the conditions or to remove it.\n\n"
     "A side wins when it holds every site set for it at the end of a turn.\n"},
    {"HLP_ADD_AIR_MISS",
     "#B\nCreating Air Missions\n#F\n"
     "The air mission wizard takes you through a new mission step by step:\n"
     "  1. choose the kind of mission (strike, patrol, escort, supply and so on);\n"
     "  2. pick the base the flight starts from on the map;\n"
     "  3. pick the target or the patrol point on the map;\n"
     "  4. choose the aircraft type and the number of aircraft.\n\n"
     "Only targets within reach of the chosen base and aircraft are offered. The new mission appears\n"
     "in the Air Mission Control window, where its details can be changed.\n"},
    {"HLP_ADD_GRD_MISS",
     "#B\nCreating Ground Missions\n#F\n"
     "Pick a point in one of your side's zones: the wizard gathers the free ground units near it.\n"
     "Then pick the destination. The route follows the road network; a destination that no road\n"
     "reaches cannot be chosen.\n\n"
     "A zone that is full cannot take another mission until units leave it.\n"},
    {"HLP_ADD_SEA_MISS",
     "#B\nCreating Sea Missions\n#F\n"
     "Choose the port the ships sail from, then the destination port or the patrol point. Ships\n"
     "follow the sea lanes; a destination must lie on the same sea as the starting port.\n\n"
     "Warships and supply ships are taken from the free ships of the starting port.\n"},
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
     "The dialog lists the units of the ground mission and the waypoints of its route. Change the\n"
     "time of a waypoint to hold the group, or its action to attack or defend on arrival.\n"},
    {"HLP_RESERVES_DLG",
     "#B\nHandling Reserves\n#F\n"
     "Aircraft in reserve stay at their base and fly no missions. Move aircraft between ready and\n"
     "reserve with the arrows; the base's supplies limit how many can be kept ready.\n"},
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
     "The map shows which side holds each zone. Choose a side and click a zone to give it to that\n"
     "side, or drag to fill an area. A side's zones must stay one connected area; a change that\n"
     "would cut it apart is refused.\n"},
    {"HLP_OOB_DTL_DLG",
     "#B\nOrder of Battle Details\n#F\n"
     "The dialog lists every unit of the chosen type and side: its name, where it is, its strength\n"
     "and the mission it belongs to, if any.\n"},
    {"HLP_OOB",
     "#B\nOrder of Battle\n#F\n"
     "The window counts the forces of each side: aircraft by type, ships and ground units, with\n"
     "those lost so far. Double-click a line for the details of that type.\n"},
    {"HLP_CONFIG_DLG",
     "#B\nProgram Configuration\n#F\n"
     "Here you set how the program starts, which sides the computer plays, the simulator's\n"
     "directory, the editor used for briefings and the display options such as the map scale and\n"
     "UK spelling. The settings are kept in KOVA.CFG and used from the next start.\n"},
    {"HLP_ADV_SEA",
     "#B\nSea Advisor\n#F\n"
     "The sea advisor proposes patrols off your coasts, escorts for supply convoys and strikes on\n"
     "enemy ports within reach of your ships. Accept, skip or close as with the other advisors.\n"},
    {"HLP_SEA_WPT_CTRL",
     "#B\nSea Mission Details\n#F\n"
     "The dialog lists the ships of the sea mission and the waypoints of its route along the sea\n"
     "lanes. Change the time of a waypoint to hold the ships there.\n"},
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
     "Set what the player's mission must achieve: the targets that must be destroyed, the losses\n"
     "that may be taken and the time by which the flight must be home.\n"},
    {"HLP_DAMAGE_DLG",
     "#B\nSite Damage\n#F\n"
     "The picture shows the structures of the site. A red mark shows a destroyed structure. Click a\n"
     "structure to select it; the buttons repair or destroy the selected structure.\n"},
    {"HLP_ADV_SUPPLY",
     "#B\nSupply Advisor\n#F\n"
     "The supply advisor proposes runs by air, sea and road from sites with a surplus to sites in\n"
     "need, front airfields first. Accept, skip or close as with the other advisors.\n"},
    {"HLP_SUPPLY_WIN",
     "#B\nSupply\n#F\n"
     "The map shows the supply of every base as a gauge and the supply routes between sites: air\n"
     "routes, sea routes and road convoys in their own colours. Red gauges are low; green gauges\n"
     "hold more than the base needs. Click a base for its figures.\n"},
    {"HLP_MAP",
     "#B\nTheatre Map\n#F\n"
     "The map shows the theatre with the sites, the units and the routes of the missions in their\n"
     "sides' colours. Scroll with the bars or the arrow keys; zoom in and out with the buttons.\n\n"
     "Click a site or a unit for its details. The Map menu chooses what is drawn: sites, units,\n"
     "routes, radar and missile circles, and the map picture itself.\n"},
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
     "Press F1 for help on the window in front. The Help menu lists every topic. In the help panel,\n"
     "use the arrow keys or the < and > buttons to turn the pages; Enter or Esc closes it.\n"},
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
     "Two or more of your flights pass the same place at the same time and height. Change the time\n"
     "or the altitude of one of them, or accept the risk.\n"},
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

std::string help_text()
{
    std::ostringstream o;
    o << "; Varnok Command help text\r\n";
    for (const HelpSection& s : kHelp) {
        std::vector<std::string> pages(1);
        for (const char* c = s.text; *c; ++c) {
            if (*c == '\f') pages.emplace_back();
            else pages.back() += *c;
        }
        // Tag lines and NEWPAGE carry one trailing blank, so that their first
        // word is the bare tag however a reader treats the line end.
        o << "HELP_CONTEXT " << s.keyword << "\r\n";
        o << "PAGES " << pages.size() << "\r\n";
        for (const std::string& page : pages) {
            o << "NEWPAGE \r\n";
            std::istringstream lines(page);
            std::string line;
            while (std::getline(lines, line)) {
                if (line.size() == 2 && line[0] == '#') o << "<" << line[1] << "> \r\n";
                else o << line << "\r\n";
            }
        }
    }
    return o.str();
}

}  // namespace world
