// The rules the world keeps for the program's built-in data, checked on the
// world as it is written. A broken rule stops the generator.
#include "world.h"
#include "kit/kit_globals.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace world {

// Each entry k is read by the last rule of check_world: k[0][0] is the kind, k[0][1] is the
// variant number, and k[1] holds the values that must differ between variants of one kind.
std::vector<std::vector<std::vector<int>>> attack_pattern_keys();

namespace {

// Returns the first picture whose name matches exactly, or null. check_world treats any null as
// one failure and returns at once.
const Picture* find(const std::vector<NamedPicture>& pics, const std::string& name)
{
    for (const NamedPicture& p : pics)
        if (p.name == name) return &p.pic;
    return nullptr;
}

// True only for the four inks that sea_ink in maps.cpp gives to water.
bool is_sea_ink(uint8_t c)
{
    return c == ink::kSeaDeep || c == ink::kSea2 || c == ink::kSea3 || c == ink::kSeaShallow;
}

// Calls f(x, y) for the whole sectors along a leg, one sample a quarter sector.
template <class F>
void along(double x0, double y0, double x1, double y1, F f)
{
    // The leg is sampled four times per sector of length, with at least one step, and both ends
    // are included. For example, a leg of length 2.5 gives 10 steps and 11 samples, each rounded
    // to the nearest whole sector.
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, int(len * 4));
    for (int i = 0; i <= steps; ++i)
        f(int(std::lround(x0 + (x1 - x0) * i / steps)), int(std::lround(y0 + (y1 - y0) * i / steps)));
}

std::string upper(std::string s)
{
    // Each char goes through unsigned char, so bytes above 127 never reach toupper as negative
    // values. The result feeds the case-blind name test further down.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::vector<std::string> check_world(const World& w, const std::vector<NamedPicture>& pics)
{
    // Every rule adds one message per breach instead of stopping at the first, so an empty result
    // means the world passes.
    std::vector<std::string> bad;
    const Picture* lnd = find(pics, "GD_LND.PCX");
    const Picture* wtr = find(pics, "GD_WTR.PCX");
    const Picture* abst = find(pics, "MAP_ABST.PCX");
    const Picture* map = find(pics, "MAPTEST.PCX");
    if (!lnd || !wtr || !abst || !map) return {"a map picture is missing"};
    // World y counts up from the bottom and picture rows count down, so y=399 reads row 1 and y=1
    // reads row 399. A y of 0 or less is clamped to 1, so row 400 is never read.
    auto px = [](const Picture* p, int x, int y) { return p->get(x, 400 - std::max(1, y)); };

    // 1. Roads on land.
    const auto& nodes = road_nodes();
    // A road sample passes only where GD_LND holds 15 and the map shows no sea ink. Samples below
    // y=1 are skipped.
    for (const auto& leg : road_legs()) {
        // Plain copies: clang before 16 cannot capture a structured binding in a lambda.
        const int a = leg.first, b = leg.second;
        along(nodes[size_t(a)].x, nodes[size_t(a)].y, nodes[size_t(b)].x, nodes[size_t(b)].y, [&](int x, int y) {
            if (y < 1) return;
            if (px(lnd, x, y) != 15 || is_sea_ink(px(map, x, y)))
                bad.push_back("road " + std::to_string(a) + "-" + std::to_string(b) + " at sea at " +
                              std::to_string(x) + "," + std::to_string(y));
        });
    }
    // 2. Sea lanes and port approaches at sea.
    auto sea_leg = [&](const Pt& p, const Pt& q, const std::string& what, bool strict_map) {
        // A sea sample must hold 15 in both GD_WTR and MAP_ABST. When strict_map is set it must
        // also show sea ink on the map: lanes set it, port approaches do not.
        along(p.x, p.y, q.x, q.y, [&](int x, int y) {
            if (y < 1) return;
            if (px(wtr, x, y) != 15 || px(abst, x, y) != 15 || (strict_map && !is_sea_ink(px(map, x, y))))
                bad.push_back(what + " on land at " + std::to_string(x) + "," + std::to_string(y));
        });
    };
    // Lanes are checked leg by leg between consecutive nodes. No leg back from the last node to
    // the first is checked.
    for (size_t l = 0; l < sea_lanes().size(); ++l)
        for (size_t i = 0; i + 1 < sea_lanes()[l].size(); ++i)
            sea_leg(sea_lanes()[l][i], sea_lanes()[l][i + 1], "sea lane " + std::to_string(l), true);

    // 3. Sites.
    std::map<std::string, int> kinds_seen;
    std::set<int> kinds;
    for (size_t i = 0; i < w.sites.size(); ++i) {
        const SiteDef& s = w.sites[i];
        const std::string id = "site " + std::to_string(i) + " " + s.name;
        kinds.insert(s.kind);
        const bool edge = s.x == 0 || s.y == 0 || s.x == 399 || s.y == 399;
        // A y that is a multiple of 10, such as 120, lies on a zone-row border; render_map's grid
        // draws a line every 10 sectors.
        if (s.y % 10 == 0) bad.push_back(id + ": y on a zone border");
        // Only ports may lie on the border, and not on the bottom line y=0.
        if (edge && !(s.kind == TGT_KIND_PORT && s.y != 0)) bad.push_back(id + ": on the edge of the theatre");
        if (!edge && s.y > 355) bad.push_back(id + ": north of the map pickers");
        if (s.side > 5) bad.push_back(id + ": no side");
        // The zone cell index is row*40+col in the 40x40 alleg grid. Sites on the edge skip this
        // test.
        if (!edge && w.alleg[size_t(cell_row(s.y) * 40 + cell_col(s.x))] != s.side)
            bad.push_back(id + ": its zone cell holds another side");
        // Kind 5 is exempt from the land test.
        if (s.kind != 5 && px(lnd, s.x, s.y) != 15) bad.push_back(id + ": not on land");
        if (s.kind == TGT_KIND_PORT) {
            if (px(wtr, s.x, s.y) != 15) bad.push_back(id + ": ships cannot leave the port");
            for (size_t k = 0; k + 1 < s.approach.size(); ++k)
                sea_leg(s.approach[k], s.approach[k + 1], id + " approach", false);
            // Ports on circuit 1 may have at most 2 approach points; ports on any other circuit
            // may have 3.
            const size_t most = s.circuit == 1 ? 2 : 3;
            if (approach_points(s).size() > most) bad.push_back(id + ": too many approach points");
            // A route gives the lane node, the approach points and the port
            // in a row: no two of them alike, or the ships would wait there.
            std::vector<Pt> path = approach_points(s);
            // The port's circuit and junction must index a node of sea_lanes. Points are compared
            // after truncation, so (12.3,40.9) and (12.8,40.1) count as the same point.
            path.insert(path.begin(), sea_lanes()[size_t(s.circuit)][size_t(s.junction)]);
            path.push_back({double(s.x), double(s.y)});
            for (size_t k = 0; k + 1 < path.size(); ++k)
                if (int(path[k].x) == int(path[k + 1].x) && int(path[k].y) == int(path[k + 1].y))
                    bad.push_back(id + ": its channel gives one point twice");
        }
        if (s.kind == TGT_KIND_AIRFIELD) {
            int runways = 0, towers = 0;
            for (const auto& t : s.structures) {
                runways += t.kind == 48;
                towers += t.kind == 46;
            }
            // An airfield passes with one or two structures of kind 48 and at least one of kind
            // 46.
            if (!runways || runways > 2 || !towers) bad.push_back(id + ": an airfield needs a runway and a tower");
        }
        std::set<std::array<int, 3>> spots, drawn;
        for (const auto& t : s.structures) {
            if (!spots.insert({t.x, t.y, t.z}).second) bad.push_back(id + ": two structures on one spot");
            // Spots are keyed by x, y and z together. Kinds 49, 83 and 84 do not count towards the
            // two drawable structures.
            if (t.kind != 49 && t.kind != 83 && t.kind != 84) drawn.insert({t.x, t.y, t.z});
        }
        if (drawn.size() < 2) bad.push_back(id + ": fewer than two drawable structures");
        // Each pair of sites is compared once, with j below i. Same-side sites within 3 sectors on
        // both axes are flagged. The name test is case-blind, so "ODA" is flagged against "Boda".
        for (size_t j = 0; j < i; ++j) {
            const SiteDef& o = w.sites[j];
            if (o.side == s.side && std::abs(o.x - s.x) <= 3 && std::abs(o.y - s.y) <= 3)
                bad.push_back(id + ": too close to " + o.name);
            const std::string a = upper(s.name), b = upper(o.name);
            if (a.find(b) != std::string::npos || b.find(a) != std::string::npos)
                bad.push_back(id + ": its name and " + o.name + " contain one another");
        }
    }
    // Each bottleneck index must name an existing site of kind 3.
    for (int index : bottleneck_records())
        if (index >= int(w.sites.size()) || w.sites[size_t(index)].kind != 3)
            bad.push_back("record " + std::to_string(index) + " is no choke point");
    // Each kind from 0 to 18 must appear on at least one site.
    for (int k = 0; k <= 18; ++k)
        if (!kinds.count(k)) bad.push_back("no site of kind " + std::to_string(k));

    // 5. Sea supply between ports of one side on one lane stays within the
    // waypoints a route can hold.
    for (const SiteDef& a : w.sites)
        for (const SiteDef& b : w.sites)
            if (&a < &b && a.kind == TGT_KIND_PORT && b.kind == TGT_KIND_PORT && a.circuit == b.circuit) {
                // Take hs=3, hd=2 and junctions 5 and 20. The ferry count is 2+3+2+15+1=23, which
                // passes. Same-side supply is 2+6+4+2*16+2=46, which reaches 30 and fails.
                const int hs = int(approach_points(a).size()), hd = int(approach_points(b).size());
                // A ferry run between any two ports of one lane.
                if (2 + hs + hd + std::abs(a.junction - b.junction) + 1 > 30)
                    bad.push_back("ferry " + a.name + " to " + b.name + " too long");
                if (a.side != b.side) continue;
                const int supply = 2 + 2 * hs + 2 * hd + 2 * (std::abs(a.junction - b.junction) + 1) + 2;
                if (supply >= 30) bad.push_back("sea supply " + a.name + " to " + b.name + " too long");
            }

    // Every side's navy can sail between two of its own ports on one lane.
    for (int side = 0; side < 6; ++side) {
        // Ports are counted per circuit for this side; the side passes if any one circuit holds
        // two or more.
        std::map<int, int> per_lane;
        for (const SiteDef& s : w.sites)
            if (s.kind == TGT_KIND_PORT && s.side == side) ++per_lane[s.circuit];
        bool two = false;
        for (const auto& [lane, n] : per_lane) two = two || n >= 2;
        if (!two) bad.push_back("side " + std::to_string(side) + " has no two ports on one lane");
    }

    // 6. The victory and defeat nodes, held by their sides.
    const std::pair<const char*, int> nodes6[] = {{"KRISTIANSAND", NATO}, {"RYGGE", NATO},     {"BERGEN", NATO},
                                                  {"SEVERMORSK", RUSSIA},  {"APATITY", RUSSIA}, {"ALAKURTTI", RUSSIA}};
    // Each named site must exist, matched by exact case-sensitive name, and belong to the given
    // side.
    for (const auto& node : nodes6) {
        const char* const name = node.first;
        const int side = node.second;
        auto it = std::find_if(w.sites.begin(), w.sites.end(), [&](const SiteDef& s) { return s.name == name; });
        if (it == w.sites.end() || it->side != side) bad.push_back(std::string(name) + " missing or not held by its side");
    }
    if (w.sites.empty() || w.sites[0].kind != TGT_KIND_AIRFIELD || w.sites[0].side != NATO)
        bad.push_back("the first airbase must be NATO's");

    // Each side's cells form one area (8-neighbours).
    for (int side = 0; side < 6; ++side) {
        // Cells run from 0 to 1599, that is row*40+col.
        std::vector<int> cells;
        for (int i = 0; i < 1600; ++i)
            if (w.alleg[size_t(i)] == side) cells.push_back(i);
        if (cells.empty()) {
            bad.push_back("side " + std::to_string(side) + " holds no zone");
            continue;
        }
        // A depth-first flood fill starts from the side's first cell over all 8 neighbours. The
        // cell itself is already in seen. Reaching fewer cells than the side holds means the
        // side's zones are split.
        std::set<int> seen{cells[0]};
        std::vector<int> todo{cells[0]};
        while (!todo.empty()) {
            const int c = todo.back();
            todo.pop_back();
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = c / 40 + dr, col = c % 40 + dc;
                    if (r < 0 || r >= 40 || col < 0 || col >= 40) continue;
                    const int n = r * 40 + col;
                    if (w.alleg[size_t(n)] == side && seen.insert(n).second) todo.push_back(n);
                }
        }
        if (seen.size() != cells.size()) bad.push_back("side " + std::to_string(side) + " holds more than one area");
    }

    // Attack-pattern variants of one kind can be told apart.
    std::set<std::vector<int>> keys;
    // The kind is put in front of k[1], so two variants of different kinds may share values; only
    // a repeat within one kind is flagged.
    for (const auto& k : attack_pattern_keys()) {
        std::vector<int> key = k[1];
        key.insert(key.begin(), k[0][0]);
        if (!keys.insert(key).second)
            bad.push_back("attack pattern variant " + std::to_string(k[0][1]) + " of kind " + std::to_string(k[0][0]) +
                          " looks like another");
    }
    return bad;
}

}  // namespace world
