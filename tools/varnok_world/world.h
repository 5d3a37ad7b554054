// The sample-world generator: one fictional theatre, written as every data
// file the program reads. Everything here is deterministic: the same run gives
// the same bytes.
#pragma once

#include "files/target_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace world {

constexpr int kSectors = 400;

// ---- Geography -------------------------------------------------------------

struct Pt {
    double x = 0, y = 0;
};

struct RoadNode {
    int x = 0, y = 0;
    std::vector<int> links;
};

// The program's built-in road network (node positions and links).
const std::vector<RoadNode>& road_nodes();
// Undirected roads as node pairs (a < b), each once.
std::vector<std::pair<int, int>> road_legs();

// The program's built-in sea lanes: circuit0, circuit1, circuit2, outer.
const std::vector<std::vector<Pt>>& sea_lanes();

// Movement zone (0..6) of a sector, zones tested in number order.
int movement_zone(int x, int y);

// Sides.
enum Side { NATO = 0, RUSSIA = 1, SWEDEN = 2, FINLAND = 3, BALTICS = 4, DENMARK = 5, NO_SIDE = 6 };

// Occupation cell of a sector: column x/10, row (399 - y)/10 (row 0 north).
inline int cell_col(int x) { return x / 10; }
inline int cell_row(int y) { return (399 - y) / 10; }

// ---- Terrain ---------------------------------------------------------------

// Signed coast field on the corners of the sector grid: negative on land,
// positive at sea. Built from the roads (land), the sea lanes (sea) and the
// sites (land) so that every road and site lies on land and every lane at sea.
struct Terrain {
    std::vector<float> field;       // (kSectors + 1)^2 samples at integer (x, y)
    std::vector<float> height;      // land height 0..1 (0 at the coast), same grid
    float at(double x, double y) const;        // bilinear
    float height_at(double x, double y) const; // bilinear
    bool land(int x, int y) const { return at(x, y) < 0; }
};

struct SiteDef;
Terrain build_terrain(const std::vector<SiteDef>& sites);

// ---- Sites -----------------------------------------------------------------

struct SiteDef {
    int kind = 0;                  // 12 port, 18 airfield, 0..17 other
    int side = NO_SIDE;
    std::string name;
    int x = 0, y = 0;
    std::vector<tgt_structure_rec> structures;
    // Ports.
    int circuit = -1, junction = -1;
    // The channel: the junction's lane node first, the port last, the
    // harbour's approach points between them.
    std::vector<Pt> approach;
};

// The approach points a port's record holds: the channel between its lane
// node and the port itself. A route passes them between the lane and the
// port; neither end is one of them, since a route already stops at both and
// a point given twice in a row is a leg of no length, which a ship spends
// waiting (a day on an as-tasked waypoint).
std::vector<Pt> approach_points(const SiteDef& port);

struct World {
    std::vector<SiteDef> sites;   // airbases, then ports, then other sites
    std::array<uint8_t, 1600> alleg{};   // occupation matrix, row 0 north
    Terrain terrain;
};

World build_world();
// Record indexes that must hold the choke points of the bottleneck table.
std::vector<int> bottleneck_records();
tgt_data_file target_data_of(const World& w);

// ---- Pictures --------------------------------------------------------------

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;       // top row first
    Picture() = default;
    Picture(int w_, int h_, uint8_t fill = 0) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), fill) {}
    uint8_t& at(int x, int y) { return px[static_cast<size_t>(y * w + x)]; }
    uint8_t get(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    void set(int x, int y, uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = c;
    }
    void fill_rect(int x0, int y0, int x1, int y1, uint8_t c);
    void line(double x0, double y0, double x1, double y1, uint8_t c, double width = 1.0);
    void disc(double cx, double cy, double r, uint8_t c);
    void polygon(const std::vector<Pt>& pts, uint8_t c);
};

// The palette of the whole run (768 bytes, 6-bit components).
std::array<uint8_t, 768> make_palette();

// Map colour indexes of our own (outside every role of the program).
namespace ink {
constexpr uint8_t kSeaDeep = 224, kSea2 = 225, kSea3 = 226, kSeaShallow = 227, kCoastLine = 228;
constexpr uint8_t kLand0 = 229;    // 229..236 lowland to mountain
constexpr uint8_t kRoad = 237, kRiver = 238, kTown = 239, kGrid = 240, kLabel = 241;
constexpr uint8_t kDark0 = 242;    // 242..245 dimmed map for the desktop
constexpr uint8_t kIce = 246, kBorder = 247;
}  // namespace ink

// Fonts, read from the committed VKF1 files.
struct Font;
const Font& font(const std::string& file);
void draw_text(Picture& p, const Font& f, int x, int baseline, const std::string& text, uint8_t colour,
               int scale = 1);
int text_width(const Font& f, const std::string& text, int scale = 1);

struct NamedPicture {
    std::string name;
    Picture pic;
};
std::vector<NamedPicture> make_pictures(const World& w);
std::vector<NamedPicture> aircraft_pictures();

// ---- Texts -----------------------------------------------------------------

std::string attack_patterns_text();
std::string help_text();

// ---- The sample simulator mission -------------------------------------------

// Plans the sample mission through the program's plan on the sites of the
// target data already written into `folder` and writes it there as `file`
// through the program's mission-file writer. Empty when written; otherwise
// what went wrong.
std::vector<std::string> write_sample_mission(const std::string& folder, const std::string& file);
// Turns the program's messages to the user into entries of problems.
void report_program_messages(std::vector<std::string>& problems);

// ---- The scenario data of new campaigns -------------------------------------

// Writes "0mdata.dat" .. "6mdata.dat" and "0cdata.dat" .. "6cdata.dat" into
// `folder`, whose target data is already written. Empty when written;
// otherwise what went wrong.
std::vector<std::string> write_scenarios(const std::string& folder, const World& w);

// ---- Checks ----------------------------------------------------------------

// Every rule the world must keep for the program's built-in data; empty when
// all hold.
std::vector<std::string> check_world(const World& w, const std::vector<NamedPicture>& pictures);

}  // namespace world
