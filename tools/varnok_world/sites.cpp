// The sites of the theatre: airbases, ports and the other sites, their
// names, sides, positions and structures, and the occupation matrix.
#include "world.h"

#include "model/bottlenecks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace world {

namespace {

uint64_t mix(uint64_t v)
{
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
}

// A deterministic pick from a few integers (not the program's random numbers:
// the world must come out the same whatever the program does).
uint32_t pick(uint64_t a, uint64_t b = 0, uint64_t c = 0)
{
    return uint32_t(mix(mix(mix(a) ^ b) ^ c) >> 16);
}

double road_distance(double x, double y)
{
    const auto& nodes = road_nodes();
    double best = 1e9;
    for (const auto& [a, b] : road_legs()) {
        const Pt p0{double(nodes[size_t(a)].x), double(nodes[size_t(a)].y)};
        const Pt p1{double(nodes[size_t(b)].x), double(nodes[size_t(b)].y)};
        const double dx = p1.x - p0.x, dy = p1.y - p0.y;
        double t = ((x - p0.x) * dx + (y - p0.y) * dy) / (dx * dx + dy * dy);
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p0.x + t * dx - x, p0.y + t * dy - y));
    }
    return best;
}

// The side that holds the land of a movement zone; the south-west corner
// is Denmark's.
int side_of_node(const RoadNode& n)
{
    if (n.x <= 125 && n.y <= 72) return DENMARK;
    switch (movement_zone(n.x, n.y)) {
    case 0: return BALTICS;
    case 1: return FINLAND;
    case 2: return RUSSIA;
    case 6: return SWEDEN;
    default: return NATO;
    }
}

// ---- Names -------------------------------------------------------------------

struct NameParts {
    std::vector<const char*> head, tail;
};

const NameParts& name_parts(int side)
{
    static const NameParts parts[6] = {
        {{"Brat", "Hol", "Lill", "Skar", "Tro", "Mos", "Stor", "Vest", "Ny", "Fjell", "Hal", "Kvin", "Sand",
          "Os", "Dal", "Lar", "Ask", "Fla", "Gjo", "Hov", "Ler", "Rak", "Sol", "Tin", "Ul", "Vin", "Ber",
          "Eid", "Fos", "Grim", "Hamar", "Kong", "Lyng", "Mel", "Nord", "Rye", "Sel", "Tyn", "Vard"},
         {"vik", "dal", "nes", "stad", "heim", "berg", "fjord", "sund", "oy", "moen", "land", "rud", "haug",
          "li", "voll", "seter", "stein", "kjer", "bu", "sjo", "vag"}},
        {{"Kand", "Mur", "Kov", "Zapol", "Pech", "Ser", "Tum", "Lov", "Umb", "Kir", "Olen", "Pol", "Ter",
          "Vor", "Zel", "Kem", "Belo", "Nik", "Kol", "Kuz", "Rev", "Lop", "Shon", "Vys", "Yag", "Dal",
          "Gor", "Ust", "Chal", "Pin", "Sosn", "Tul", "Yen", "Var", "Kam"},
         {"sk", "ovo", "ino", "ogorsk", "ovka", "any", "ets", "aya", "oye", "ograd", "ny", "ozero", "ovsk",
          "inka", "ichi", "ukha", "ostrov", "yarvi", "ma", "ga"}},
        {{"Ar", "Bor", "Ed", "Fal", "Gus", "Hel", "Kar", "Lin", "Mal", "Nor", "Ost", "Sala", "Tim", "Upp",
          "Vas", "Yst", "Alm", "Bjur", "Kal", "Ljus", "Mor", "Ron", "Sko", "Tran", "Ulv", "Vim", "Ham",
          "Fin", "Gran", "Hog", "Jar", "Kil", "Lek", "Mjol", "Nas", "Orsa", "Ram"},
         {"sta", "by", "holm", "koping", "hult", "torp", "ryd", "boda", "vika", "fors", "berga", "ange",
          "dalen", "nas", "sjo", "hammar", "lund", "ared", "bro", "tuna"}},
        {{"Ki", "Lah", "Ou", "Pori", "Sal", "Tamp", "Vaa", "Joen", "Kuo", "Hyvi", "Ima", "Iisal", "Kaja",
          "Raa", "Sei", "Kem", "Ruo", "Lie", "Ala", "Ilo", "Juu", "Kar", "Lap", "Myr", "Nur", "Pel", "Puo",
          "Rau", "Sav", "Suo", "Tai", "Uts", "Val", "Yli"},
         {"jarvi", "koski", "lahti", "salo", "niemi", "vaara", "maki", "lampi", "ranta", "saari", "linna",
          "kyla", "vesi", "joki", "harju", "suo", "metsa", "kangas", "nummi", "pera"}},
        {{"Val", "Lie", "Tal", "Par", "Rak", "Kur", "Jel", "Sia", "Ven", "Tuk", "Kul", "Ruj", "Dob", "Aiz",
          "Sal", "Kel", "Mad", "Pal", "Ogr", "Bau", "Ces", "Dun", "Gulb", "Jur", "Lim", "Plun", "Rez",
          "Tel", "Uten", "Vilk", "Zar", "Ank", "Bir"},
         {"miera", "paja", "gava", "ule", "ene", "iai", "ava", "rva", "saare", "kula", "pils", "vere",
          "ste", "mes", "uva", "nai", "aste", "jumi", "uzi", "dava"}},
        {{"Aal", "Ros", "Ska", "Hel", "Hor", "Kol", "Vej", "Fre", "Sil", "Tis", "Ran", "Nyk", "Gre", "Hob",
          "Ler", "Bil", "Ebel", "Fak", "Gud", "Hals", "Jels", "Karr", "Lem", "Mar", "Nak", "Od", "Pran"},
         {"borg", "kilde", "lund", "sted", "ager", "rup", "strup", "bjerg", "havn", "holme", "by", "lev",
          "ing", "skov", "toft", "bol", "lose", "dam"}},
    };
    return parts[side];
}

std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class NameBook {
public:
    // Takes a given name; false when it would clash.
    void reserve(const std::string& name)
    {
        used_.push_back(upper(name));
        reserved_.push_back(upper(name));
    }
    bool take(const std::string& name)
    {
        const std::string u = upper(name);
        if (std::find(reserved_.begin(), reserved_.end(), u) != reserved_.end()) {
            reserved_.erase(std::find(reserved_.begin(), reserved_.end(), u));
            return true;
        }
        if (name.size() > TGT_MAX_NAME || name.find(' ') != std::string::npos) return false;
        for (const std::string& o : used_)
            if (o.find(u) != std::string::npos || u.find(o) != std::string::npos) return false;
        used_.push_back(u);
        return true;
    }
    // A new place name of the side: no name contains another.
    std::string make(int side, uint64_t seed)
    {
        const NameParts& p = name_parts(side);
        for (uint64_t k = 0;; ++k) {
            const uint32_t r = pick(uint64_t(side) + 17, seed, k);
            std::string n = std::string(p.head[r % p.head.size()]) + p.tail[(r / 97) % p.tail.size()];
            if (k > 200) n += char('a' + (r / 7) % 26);
            if (n.size() >= 5 && take(n)) return n;
        }
    }

private:
    std::vector<std::string> used_;
    std::vector<std::string> reserved_;
};

// ---- Structures --------------------------------------------------------------

// Places the drawable structures of a site on a spread grid of distinct
// points, one structure to a grid point.
struct StructureSet {
    std::vector<tgt_structure_rec> list;
    int drawn = 0;
    void add(int kind, uint64_t seed)
    {
        static const int grid[][2] = {{0, 0},  {2, 1},   {-2, -1}, {1, -2}, {-1, 2}, {3, -1}, {-3, 1},
                                      {2, -3}, {-2, 3},  {0, 3},   {0, -3}, {3, 2},  {-3, -2}, {4, 0},
                                      {-4, 0}, {1, 4},   {-1, -4}, {4, -3}, {-4, 3}, {3, 4},  {-3, -4},
                                      {2, 2},  {-2, -2}, {4, 3},   {-4, -3}, {1, 1}, {-1, -1}, {0, 4}};
        const int i = drawn++ % int(std::size(grid));
        const int jx = int(pick(seed, uint64_t(i)) % 21) - 10;
        const int jy = int(pick(seed, uint64_t(i), 1) % 21) - 10;
        list.push_back({uint8_t(kind), grid[i][0] * 60 + jx, grid[i][1] * 60 + jy, 0, {}});
    }
    // Runways carry length, width and heading (degrees) in their three
    // further values: the heading gives the window's runway designators and
    // diagram; the first value is kept as the runway length, whichever of the
    // first two a reader takes for it.
    void runway(int heading, int length)
    {
        const int i = drawn++;
        list.push_back({48, i == 0 ? 0 : 90, i == 0 ? 0 : -40, 0, {length, 150, heading}});
    }
    // AAA and terminal locations are in-sector offsets, never drawn.
    void spot(int kind, int ox, int oy) { list.push_back({uint8_t(kind), ox, oy, 0, {}}); }
};

std::vector<tgt_structure_rec> structures_for(int kind, uint64_t seed)
{
    StructureSet s;
    auto some = [&](std::initializer_list<int> kinds) {
        for (int k : kinds) s.add(k, seed);
    };
    switch (kind) {
    case TGT_KIND_AIRFIELD: {
        const int heading = 10 * int(1 + pick(seed, 3) % 17);
        s.runway(heading, 8000 + 500 * int(pick(seed, 4) % 5));
        if (pick(seed, 5) % 2) s.runway((heading + 60) % 180, 6500);
        some({46, 47, 43, 44, 45, 25, 12, 13, 22, 35});
        s.spot(83, 300, 700);
        s.spot(83, 1700, 900);
        s.spot(83, 1000, 1800);
        some({49});
        break;
    }
    case TGT_KIND_PORT:
        some({63, 65, 66, 62, 64, 35, 13});
        s.spot(84, 600, 400);
        s.spot(84, 1100, 450);
        s.spot(84, 1600, 500);
        s.spot(83, 900, 1500);
        break;
    case 0: some({0, 1, 2, 3, 8}); break;
    case 1: some({4, 5, 6, 7}); break;
    case 2: some({10, 11, 12, 13, 14, 15}); break;
    case 3: {
        static const int crossings[][2] = {{17, 23}, {16, 24}, {18, 23}, {19, 20}, {17, 24}};
        const auto& c = crossings[pick(seed, 9) % 5];
        some({c[0], c[1]});
        break;
    }
    case 4: some({26, 27, 28, 29, 31, 32, 33, 70, 71}); break;
    case 5: some({37, 64, 38, 39}); break;
    case 6: some({30, 40, 41, 42}); break;
    case 7: some({50, 2, 53}); s.spot(83, 1024, 1024); break;
    case 8: some({76, 78, 75, 79, 80, 77}); break;
    case 9: some({59, 74, 73, 82, 72}); break;
    case 10: some({68, 72, 6}); break;
    case 11: some({54, 55, 6}); break;
    case 13: some({67, 69}); break;
    case 14: some({34, 35, 36, 39, 22}); break;
    case 15: some({56, 57}); s.spot(83, 1024, 1024); break;
    case 16: some({51, 52, 2}); s.spot(83, 900, 1100); break;
    case 17: some({72, 15, 68}); break;
    default: some({26, 27}); break;
    }
    return s.list;
}

// ---- Placement ---------------------------------------------------------------

struct Placer {
    const Terrain& terrain;
    const std::array<uint8_t, 1600>& cells;
    std::vector<SiteDef>& placed;

    int cell_side_at(int x, int y) const { return cells[size_t(cell_row(y) * 40 + cell_col(x))]; }

    bool free_at(int x, int y, double spacing) const
    {
        for (const SiteDef& s : placed)
            if (std::hypot(s.x - x, s.y - y) < spacing) return false;
        return true;
    }
    // Sites keep off the zone rows' borders: the two row rules of the
    // occupation matrix, (400 - y) / 10 and (399 - y) / 10, disagree when y
    // is a multiple of 10 and y = 0 falls outside it; with y never a multiple
    // of 10 every rule gives a site the same cell (the program still guards
    // row 40). Sites also keep off the theatre's edges and below the northern
    // limit of the map pickers (y 360, less the icons' height).
    static bool position_ok(int x, int y) { return x >= 1 && x <= 398 && y >= 1 && y <= 355 && y % 10 != 0; }

    bool land_ok(int x, int y, double margin) const { return terrain.at(x, y) < -margin; }

    // The nearest good spot to (x, y) held by `side`, searched in rings.
    bool snap(int& x, int& y, int side, double spacing, double margin, double max_road, int radius = 25) const
    {
        for (int r = 0; r <= radius; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const int px = x + dx, py = y + dy;
                    if (!position_ok(px, py) || !land_ok(px, py, margin)) continue;
                    if (side != NO_SIDE && cell_side_at(px, py) != side) continue;
                    if (!free_at(px, py, spacing) || road_distance(px, py) > max_road) continue;
                    x = px;
                    y = py;
                    return true;
                }
        return false;
    }
};

// The occupation of every zone cell: sea cells hold no side; a land cell
// holds the side of the road node nearest to its land.
std::array<uint8_t, 1600> make_cells(const Terrain& t)
{
    std::array<uint8_t, 1600> cells{};
    const auto& nodes = road_nodes();
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) {
            double sx = 0, sy = 0;
            int count = 0;
            for (int y = 399 - 10 * r - 9; y <= 399 - 10 * r; ++y)
                for (int x = 10 * c; x < 10 * c + 10; ++x)
                    if (y >= 0 && t.land(x, y)) {
                        sx += x;
                        sy += y;
                        ++count;
                    }
            if (count == 0) {
                cells[size_t(r * 40 + c)] = NO_SIDE;
                continue;
            }
            sx /= count;
            sy /= count;
            size_t best = 0;
            double bd = 1e9;
            for (size_t i = 0; i < nodes.size(); ++i) {
                const double d = std::hypot(nodes[i].x - sx, nodes[i].y - sy);
                if (d < bd) {
                    bd = d;
                    best = i;
                }
            }
            cells[size_t(r * 40 + c)] = uint8_t(side_of_node(nodes[best]));
        }
    // A lone cell among another side's cells joins its neighbours, so that
    // every side holds one connected area.
    for (int pass = 0; pass < 3; ++pass)
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 40; ++c) {
                const uint8_t own = cells[size_t(r * 40 + c)];
                if (own == NO_SIDE) continue;
                int count[7] = {};
                bool alone = true;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        if (!dr && !dc) continue;
                        const int rr = r + dr, cc = c + dc;
                        if (rr < 0 || rr >= 40 || cc < 0 || cc >= 40) continue;
                        const uint8_t o = cells[size_t(rr * 40 + cc)];
                        ++count[o];
                        if (o == own) alone = false;
                    }
                if (!alone) continue;
                int best = -1;
                for (int s = 0; s < 6; ++s)
                    if (count[s] && (best < 0 || count[s] > count[best])) best = s;
                if (best >= 0) cells[size_t(r * 40 + c)] = uint8_t(best);
            }
    return cells;
}

struct BaseDef {
    int side;
    const char* name;
    int x, y;
};

// Airbases: a NATO base first (the campaign marker and the first views use
// airbase 0). Positions are wishes; each is moved to the nearest good spot.
const BaseDef kAirbases[] = {
    {NATO, "RYGGE", 229, 296},     {NATO, "BERGEN", 176, 258},   {NATO, "Bodvik", 260, 262},
    {NATO, "Gardermo", 214, 232},  {NATO, "Sola", 178, 214},     {NATO, "Bardufoss", 290, 232},
    {NATO, "Andenes", 262, 318},
    {RUSSIA, "APATITY", 340, 286}, {RUSSIA, "ALAKURTTI", 326, 236}, {RUSSIA, "Kilpyavr", 365, 302},
    {RUSSIA, "Olenegorsk", 316, 276}, {RUSSIA, "Monchegorsk", 382, 262}, {RUSSIA, "Kandalaksha", 340, 208},
    {SWEDEN, "Visby", 104, 142},   {SWEDEN, "Kallax", 150, 168}, {SWEDEN, "Hagshult", 190, 124},
    {SWEDEN, "Ronneby", 95, 98},   {SWEDEN, "Vidsel", 172, 62},  {SWEDEN, "Satenas", 140, 102},
    {FINLAND, "Rissala", 300, 172}, {FINLAND, "Pirkkala", 352, 178}, {FINLAND, "Tikkakoski", 286, 138},
    {FINLAND, "Kauhava", 350, 142}, {FINLAND, "Utti", 254, 126},
    {BALTICS, "Amari", 300, 92},   {BALTICS, "Lielvarde", 345, 82}, {BALTICS, "Zokniai", 280, 52},
    {BALTICS, "Siauliai_N", 372, 54}, {BALTICS, "Tapa", 322, 24},
    {DENMARK, "Karup", 68, 46},    {DENMARK, "Skrydstrup", 102, 44}, {DENMARK, "Aalborg_S", 116, 66},
};

struct PortDef {
    int side;
    const char* name;
    int circuit, junction;
    int hint_x, hint_y;     // the port lies where the line from the junction towards here meets land
    bool off_map = false;
    int off_x = 0, off_y = 0;
};

const PortDef kPorts[] = {
    {NATO, "KRISTIANSAND", 0, 9, 165, 245},
    {NATO, "Tromvik", 0, 10, 205, 286},
    {NATO, "Hammerfjord", 0, 12, 244, 318},
    {NATO, "Nordkapp", 0, 13, 282, 322},
    {NATO, "Westhaven", 0, 9, 0, 0, true, 0, 262},
    {RUSSIA, "SEVERMORSK", 0, 15, 348, 302},
    {RUSSIA, "Poliarny", 0, 14, 310, 312},
    {RUSSIA, "Teriberka", 0, 17, 0, 0, true, 399, 312},
    {RUSSIA, "Letnyaya", 2, 3, 390, 218},
    {RUSSIA, "Gremikha", 2, 2, 345, 222},
    {SWEDEN, "Lulevik", 1, 4, 180, 90},
    {SWEDEN, "Pitholm", 1, 5, 190, 132},
    {SWEDEN, "Gotvik", 0, 5, 75, 110},
    {SWEDEN, "Stromstad", 0, 6, 110, 148},
    {FINLAND, "Kemiranta", 1, 6, 252, 168},
    {FINLAND, "Oulusaari", 1, 7, 262, 185},
    {FINLAND, "Haminalahti", 2, 0, 386, 185},
    {BALTICS, "Ventava", 1, 2, 265, 44},
    {BALTICS, "Liepene", 1, 1, 250, 14},
    {DENMARK, "Esbjerghavn", 0, 3, 62, 42},
    {DENMARK, "Fanoby", 0, 2, 80, 32},
    // Supply harbours outside the theatre for the sides that reach open
    // water at the edge: emergency airlifts and reinforcements by sea start
    // there, and the supply advisor sends their supply ships to the ports of
    // their lane. (The Baltics' coast lies only on the inner sea, whose open
    // end is the southern edge, where no harbour may stand.) A harbour joins
    // its lane at a node short of the edge, not at the lane's end node where
    // it stands, so that its ships' routes do not give one point twice.
    {SWEDEN, "Vastkust", 0, 5, 0, 0, true, 0, 141},
    {FINLAND, "Vienansatama", 2, 1, 0, 0, true, 399, 198},
    {DENMARK, "Nordsohavn", 0, 3, 0, 0, true, 0, 31},
};

// Choke points guarding the entries into each movement zone: the ids of the
// program's bottleneck table, per zone, and the roads that enter the zone.
//
// Site ids of the other sites: the target-data loader gives every site that
// is not a base its record index as site id, so the bottleneck table and the
// advisors' priority choke points find them. Start-up raises every table id
// above 26 by one (the command-and-control data is always in use): the
// choke point for a stored id n is therefore record n + 1, a kind-3 site on
// a road into that zone; the world holds more than 495 records.
struct Bottleneck {
    int zone;
    std::vector<int> ids;
    std::vector<std::pair<int, int>> roads;
};

const std::vector<Bottleneck>& choke_rows()
{
    static const std::vector<std::pair<int, int>> roads[NUM_BOTTLENECK_ROWS] = {
        {{53, 70}, {59, 62}},
        {{23, 34}, {29, 33}, {29, 45}, {26, 32}},
        {{0, 4}, {4, 11}, {13, 18}, {24, 26}},
        {{1, 6}, {6, 18}, {9, 10}, {14, 19}, {19, 28}},
        {{8, 15}, {14, 16}},
        {{27, 36}, {28, 35}, {30, 35}, {30, 37}},
    };
    static const std::vector<Bottleneck> b = [] {
        std::vector<Bottleneck> out;
        for (int zone = 0; zone < NUM_BOTTLENECK_ROWS; ++zone) {
            Bottleneck row{zone, {}, roads[zone]};
            for (int id : stored_bottlenecks[size_t(zone)])
                if (id != -1) row.ids.push_back(id);
            out.push_back(row);
        }
        return out;
    }();
    return b;
}

}  // namespace

std::vector<int> bottleneck_records()
{
    std::vector<int> out;
    for (const Bottleneck& b : choke_rows())
        for (int id : b.ids) out.push_back(id + 1);
    return out;
}

World build_world()
{
    World w;
    NameBook names;
    // The victory and defeat nodes of the campaign files and the names the
    // supply rules look for are taken first, so no other name contains them.
    for (const char* n : {"KRISTIANSAND", "RYGGE", "BERGEN", "SEVERMORSK", "APATITY", "ALAKURTTI", "Letnyaya", "Visby"})
        names.reserve(n);

    // Ports first, on the coast of the roads-and-lanes terrain.
    const Terrain first = build_terrain({});
    std::vector<SiteDef> ports;
    for (const PortDef& p : kPorts) {
        SiteDef s;
        s.kind = TGT_KIND_PORT;
        s.side = p.side;
        s.name = p.name;
        s.circuit = p.circuit;
        s.junction = p.junction;
        const Pt j = sea_lanes()[size_t(p.circuit)][size_t(p.junction)];
        if (p.off_map) {
            // A supply harbour outside the theatre, at the edge.
            s.x = p.off_x;
            s.y = p.off_y;
            if (j.x != s.x || j.y != s.y) s.approach.push_back(j);
            s.approach.push_back({double(s.x), double(s.y)});
        } else {
            const double dx = p.hint_x - j.x, dy = p.hint_y - j.y;
            const double len = std::hypot(dx, dy);
            int px = int(j.x), py = int(j.y);
            for (double t = 0; t <= len + 60; t += 0.25) {
                const int qx = int(std::lround(j.x + dx * t / len)), qy = int(std::lround(j.y + dy * t / len));
                if (first.at(qx, qy) < -0.5 && qy % 10 != 0) {
                    px = qx;
                    py = qy;
                    break;
                }
            }
            s.x = px;
            s.y = py;
            s.approach = {j, {double(px), double(py)}};
        }
        // One approach point halfway along the channel: routes out of and
        // into the harbour pass it between the lane and the quay.
        const Pt q = s.approach.back();
        if (s.approach.size() == 2 && std::hypot(q.x - j.x, q.y - j.y) >= 4)
            s.approach.insert(s.approach.begin() + 1, Pt{std::round((j.x + q.x) / 2), std::round((j.y + q.y) / 2)});
        if (!names.take(s.name)) std::fprintf(stderr, "varnok_world: port name %s clashes\n", s.name.c_str());
        ports.push_back(s);
    }

    // The final coast: the ports' channels cut into it.
    w.terrain = build_terrain(ports);
    w.alleg = make_cells(w.terrain);

    std::vector<SiteDef> placed = ports;
    Placer placer{w.terrain, w.alleg, placed};

    std::vector<SiteDef> airbases;
    for (const BaseDef& b : kAirbases) {
        SiteDef s;
        s.kind = TGT_KIND_AIRFIELD;
        s.side = b.side;
        s.name = b.name;
        s.x = b.x;
        s.y = b.y;
        if (!placer.snap(s.x, s.y, b.side, 12, 3, 8))
            std::fprintf(stderr, "varnok_world: no room for airbase %s\n", b.name);
        if (!names.take(s.name)) std::fprintf(stderr, "varnok_world: airbase name %s clashes\n", b.name);
        placed.push_back(s);
        airbases.push_back(s);
    }

    // Choke points on the roads into each zone, spread along those roads.
    std::map<int, SiteDef> chokes;     // by record index
    const auto& nodes = road_nodes();
    for (const Bottleneck& b : choke_rows()) {
        double total = 0;
        std::vector<double> lens;
        for (const auto& [a, c] : b.roads) {
            lens.push_back(std::hypot(nodes[size_t(a)].x - nodes[size_t(c)].x, nodes[size_t(a)].y - nodes[size_t(c)].y));
            total += lens.back();
        }
        std::vector<int> per(b.roads.size(), 1);
        int given = int(b.roads.size());
        while (given < int(b.ids.size())) {
            size_t best = 0;
            for (size_t i = 1; i < per.size(); ++i)
                if (lens[i] / (per[i] + 1) > lens[best] / (per[best] + 1)) best = i;
            ++per[best];
            ++given;
        }
        size_t id_at = 0;
        for (size_t r = 0; r < b.roads.size(); ++r) {
            const RoadNode& a = nodes[size_t(b.roads[r].first)];
            const RoadNode& c = nodes[size_t(b.roads[r].second)];
            for (int k = 0; k < per[r] && id_at < b.ids.size(); ++k) {
                const double t0 = double(k + 1) / (per[r] + 1);
                int x = 0, y = 0;
                // Along the road, away from any site already there.
                for (int tries = 0; tries < 40; ++tries) {
                    const double t = std::clamp(t0 + (tries % 2 ? 1 : -1) * 0.02 * ((tries + 1) / 2), 0.05, 0.95);
                    x = int(std::lround(a.x + (c.x - a.x) * t));
                    y = int(std::lround(a.y + (c.y - a.y) * t));
                    if (y % 10 == 0) ++y;
                    if (placer.free_at(x, y, 5)) break;
                }
                SiteDef s;
                s.kind = 3;
                s.x = x;
                s.y = y;
                s.side = placer.cell_side_at(x, y);
                s.name = names.make(s.side == NO_SIDE ? NATO : s.side, uint64_t(b.ids[id_at]) * 7 + 3);
                placed.push_back(s);
                chokes[b.ids[id_at] + 1] = s;
                ++id_at;
            }
        }
    }

    // Offshore oil platforms, in open water off each coast, in a sea cell
    // next to the side's land (the cell then belongs to the side).
    std::vector<SiteDef> others;
    const int rigs[][3] = {{NATO, 150, 300}, {RUSSIA, 340, 345}, {SWEDEN, 20, 100}, {DENMARK, 30, 10}};
    auto lane_distance = [](double x, double y) {
        double best = 1e9;
        for (const auto& lane : sea_lanes())
            for (size_t i = 0; i + 1 < lane.size(); ++i) {
                const Pt a = lane[i], b = lane[i + 1];
                const double dx = b.x - a.x, dy = b.y - a.y;
                const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
            }
        return best;
    };
    auto next_to_side = [&](int x, int y, int side) {
        const int r = cell_row(y), c = cell_col(x);
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int rr = r + dr, cc = c + dc;
                if ((dr || dc) && rr >= 0 && rr < 40 && cc >= 0 && cc < 40 && w.alleg[size_t(rr * 40 + cc)] == side)
                    return true;
            }
        return false;
    };
    for (const auto& r : rigs) {
        SiteDef s;
        s.kind = 5;
        s.side = r[0];
        bool found = false;
        for (int ring = 0; ring <= 60 && !found; ++ring)
            for (int dy = -ring; dy <= ring && !found; ++dy)
                for (int dx = -ring; dx <= ring && !found; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                    const int x = r[1] + dx, y = r[2] + dy;
                    if (!Placer::position_ok(x, y) || w.terrain.at(x, y) < 3 || lane_distance(x, y) < 5) continue;
                    if (w.alleg[size_t(cell_row(y) * 40 + cell_col(x))] != NO_SIDE || !next_to_side(x, y, r[0]))
                        continue;
                    s.x = x;
                    s.y = y;
                    found = true;
                }
        if (!found) {
            std::fprintf(stderr, "varnok_world: no water for an oil platform of side %d\n", r[0]);
            continue;
        }
        w.alleg[size_t(cell_row(s.y) * 40 + cell_col(s.x))] = uint8_t(s.side);
        s.name = names.make(r[0], uint64_t(9000 + r[1]));
        placed.push_back(s);
        others.push_back(s);
    }

    // Every other site: one attempt per land cell and pass, near the roads,
    // its kind taken in turn from a mix weighted towards towns, dumps and
    // defences, until the records reach 540 (of 552). The cells are visited
    // in a fixed shuffled order, so every side's land fills alike.
    static const int kind_cycle[] = {4, 2, 7, 9, 0, 16, 14, 1, 4, 8, 6, 3, 10, 15, 2, 11, 17, 13, 4, 7, 9, 2, 16, 3};
    const int wanted_others = 540 - int(airbases.size() + ports.size());
    std::vector<int> cell_order;
    for (int i = 4 * 40; i < 1600; ++i) cell_order.push_back(i);
    std::sort(cell_order.begin(), cell_order.end(), [](int a, int b) { return pick(a, 77) < pick(b, 77); });
    int cycle = 0;
    for (int pass = 0; pass < 4 && int(others.size() + chokes.size()) < wanted_others; ++pass)
        for (size_t k = 0; k < cell_order.size() && int(others.size() + chokes.size()) < wanted_others; ++k) {
            const int r = cell_order[k] / 40, c = cell_order[k] % 40;
            const uint8_t side = w.alleg[size_t(r * 40 + c)];
            if (side == NO_SIDE) continue;
            int x = 10 * c + 2 + int(pick(r, c, pass) % 7);
            int y = 399 - 10 * r - 8 + int(pick(c, r, pass + 10) % 7);
            if (!placer.snap(x, y, side, 9, 2.5, 24, 3)) continue;
            SiteDef s;
            s.kind = kind_cycle[cycle++ % int(std::size(kind_cycle))];
            if (s.kind == 3 && road_distance(x, y) > 3) s.kind = 4;
            s.x = x;
            s.y = y;
            s.side = side;
            s.name = names.make(side, uint64_t(x) * 1000 + uint64_t(y));
            placed.push_back(s);
            others.push_back(s);
        }

    // Records: airbases, ports, then the other sites with every choke point
    // of the bottleneck table at its own record index.
    w.sites = airbases;
    w.sites.insert(w.sites.end(), ports.begin(), ports.end());
    size_t next_other = 0;
    const int total = int(airbases.size() + ports.size() + others.size() + chokes.size());
    for (int index = int(w.sites.size()); index < total; ++index) {
        auto it = chokes.find(index);
        if (it != chokes.end()) w.sites.push_back(it->second);
        else if (next_other < others.size()) w.sites.push_back(others[next_other++]);
    }
    for (auto& [index, s] : chokes)
        if (index >= total) std::fprintf(stderr, "varnok_world: choke point index %d beyond the sites\n", index);

    for (size_t i = 0; i < w.sites.size(); ++i) {
        SiteDef& s = w.sites[i];
        s.structures = structures_for(s.kind, i * 31 + 7);
    }
    return w;
}

std::vector<Pt> approach_points(const SiteDef& port)
{
    std::vector<Pt> out = port.approach;
    const Pt j = sea_lanes()[size_t(port.circuit)][size_t(port.junction)];
    if (!out.empty() && out.back().x == port.x && out.back().y == port.y) out.pop_back();
    if (!out.empty() && out.front().x == j.x && out.front().y == j.y) out.erase(out.begin());
    return out;
}

tgt_data_file target_data_of(const World& w)
{
    tgt_data_file f;
    for (const SiteDef& s : w.sites) {
        tgt_site_rec r;
        r.kind = int8_t(s.kind);
        r.allegiance = uint8_t(s.side);
        r.name = s.name;
        r.pos = {s.x, s.y, 0, 0, 0, 0};
        r.live_count = int32_t(s.structures.size());
        r.zone = cell_row(std::clamp(s.y, 0, 399)) * 40 + cell_col(std::clamp(s.x, 0, 399));
        r.structures = s.structures;
        if (s.kind == TGT_KIND_PORT) {
            for (const Pt& p : approach_points(s)) r.approach.push_back({int32_t(p.x), int32_t(p.y), 0, 0, 0});
            r.junction = int8_t(s.junction);
            r.circuit = uint8_t(s.circuit);
        }
        f.sites.push_back(r);
        if (s.kind == TGT_KIND_PORT || s.kind == TGT_KIND_AIRFIELD)
            f.brefs.push_back({int8_t(s.kind), s.name, int8_t(f.brefs.size())});
    }
    f.alleg_mtx = w.alleg;
    return f;
}

}  // namespace world
