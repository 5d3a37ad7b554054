// Every picture of the theatre: the map and its alternatives, the zoom
// source, the masks and the small maps of the windows. All are drawn from the
// one terrain, each with the placement its window uses.
#include "maps.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

uint8_t sea_ink(float f)
{
    // A field value of 0 or more is sea, and larger values get deeper ink; for example f=10 gives
    // kSea2.
    if (f < 2.5f) return ink::kSeaShallow;
    if (f < 7) return ink::kSea3;
    if (f < 15) return ink::kSea2;
    return ink::kSeaDeep;
}

// The height is spread over eight land inks: h=0.4 gives 3.2, so kLand0+3. Values outside the
// range are clamped to the first or last ink.
uint8_t land_ink(float h) { return uint8_t(ink::kLand0 + std::clamp(int(h * 8.0f), 0, 7)); }

}  // namespace

// Rivers: from high ground down the coast field to the sea.
std::vector<std::vector<Pt>> rivers(const Terrain& t)
{
    static const int sources[][2] = {{150, 235}, {205, 268}, {300, 295}, {350, 262}, {330, 165},
                                     {175, 150}, {140, 120}, {300, 60},  {95, 70},   {262, 150}};
    std::vector<std::vector<Pt>> out;
    for (const auto& s : sources) {
        Pt p{double(s[0]), double(s[1])};
        // A source is used only where the field there is below -4.
        if (t.at(p.x, p.y) >= -4) continue;
        std::vector<Pt> river{p};
        // A river walks at most 400 steps and stops once the field reaches 0.5. The gradient comes
        // from central differences 0.7 apart. bend adds a sideways drift that varies by step and
        // by source x, so each river winds differently.
        for (int step = 0; step < 400 && t.at(p.x, p.y) < 0.5; ++step) {
            // Walk towards the sea (up the field), bending gently.
            const double e = 0.7;
            const double gx = t.at(p.x + e, p.y) - t.at(p.x - e, p.y);
            const double gy = t.at(p.x, p.y + e) - t.at(p.x, p.y - e);
            const double len = std::hypot(gx, gy);
            // On a flat field there is no direction to follow, so the walk stops.
            if (len < 1e-6) break;
            const double bend = 0.35 * std::sin(step / 3.7 + s[0]);
            const double dx = gx / len, dy = gy / len;
            p = {p.x + dx - bend * dy, p.y + dy + bend * dx};
            river.push_back(p);
        }
        // A river that stalls inland would show as a stray squiggle: only
        // those that reach the sea are drawn.
        if (river.size() > 8 && t.at(p.x, p.y) >= 0.5) out.push_back(river);
    }
    return out;
}

Picture render_map(const World& w, int width, int height, const View& v, MapStyle style)
{
    const Terrain& t = w.terrain;
    Picture p(width, height);
    std::vector<uint8_t> land(size_t(width * height));
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const double x = v.tx(px), y = v.ty(py);
            // Points outside the theatre take the field value 30, so they render as deep sea and
            // count as water for the coast pass.
            const bool outside = x < 0 || y < 0 || x > kSectors || y > kSectors;
            const float f = outside ? 30.0f : t.at(x, y);
            land[size_t(py * width + px)] = f < 0;
            uint8_t c;
            if (f >= 0) {
                c = sea_ink(f);
                if (style == MapStyle::Dark) c = ink::kDark0;
                else if (style == MapStyle::Outline) c = ink::kSea2;
            } else {
                const float h = t.height_at(x, y);
                const int xs = std::clamp(int(x), 0, 399), ys = std::clamp(int(y), 0, 399);
                const uint8_t side = w.alleg[size_t(cell_row(ys) * 40 + cell_col(xs))];
                switch (style) {
                case MapStyle::Political:
                    // In the Political style, sides 0 to 5 get ink 201+side, or 207+side on ground
                    // higher than 0.55. Land of any other side keeps the relief ink.
                    c = side < 6 ? uint8_t((h > 0.55f ? 207 : 201) + side) : land_ink(h);
                    break;
                case MapStyle::Relief: c = land_ink(std::min(1.0f, h * 1.25f)); break;
                case MapStyle::Outline: c = ink::kLand0 + 1; break;
                case MapStyle::Dark: c = ink::kDark0 + 1; break;
                case MapStyle::Chart: c = ink::kLand0; break;
                default: c = land_ink(h); break;
                }
            }
            p.at(px, py) = c;
        }
    // Coast line: land touching the sea.
    const uint8_t coast = style == MapStyle::Dark ? uint8_t(ink::kDark0 + 2) : ink::kCoastLine;
    // A land pixel with a 4-neighbour that is sea takes the coast ink. Neighbours outside the
    // picture are ignored.
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            if (!land[size_t(py * width + px)]) continue;
            bool shore = false;
            for (int d = 0; d < 4 && !shore; ++d) {
                const int qx = px + (d == 0) - (d == 1), qy = py + (d == 2) - (d == 3);
                if (qx >= 0 && qy >= 0 && qx < width && qy < height && !land[size_t(qy * width + qx)]) shore = true;
            }
            if (shore) p.at(px, py) = coast;
        }
    const double s = v.sx;
    if (style == MapStyle::Grid) {
        // Zone cells: every 10 sectors.
        for (int k = 0; k <= 40; ++k) {
            // gy uses 400-10k because world y runs up while picture rows run down.
            const double gx = v.px(10.0 * k), gy = v.py(400 - 10.0 * k);
            for (int i = 0; i < std::max(width, height); i += (style == MapStyle::Grid ? 1 : 2)) {
                p.set(int(gx), i, ink::kGrid);
                p.set(i, int(gy), ink::kGrid);
            }
        }
    }
    // Rivers are drawn only at a scale of 0.75 or more and never in Outline. Their width is at
    // least 1 pixel.
    if (s >= 0.75 && style != MapStyle::Outline) {
        const uint8_t river = style == MapStyle::Dark ? ink::kDark0 : ink::kRiver;
        for (const auto& r : rivers(t))
            for (size_t i = 0; i + 1 < r.size(); ++i)
                p.line(v.px(r[i].x), v.py(r[i].y), v.px(r[i + 1].x), v.py(r[i + 1].y), river, std::max(1.0, s * 0.35));
    }
    if (style == MapStyle::Chart)
        for (const auto& lane : sea_lanes())
            for (size_t i = 0; i + 1 < lane.size(); ++i) {
                const double len = std::hypot(lane[i + 1].x - lane[i].x, lane[i + 1].y - lane[i].y);
                // Lanes are dotted, one dot every 3 sectors along each leg.
                for (double t = 0; t < len; t += 3) {
                    const double x = lane[i].x + (lane[i + 1].x - lane[i].x) * t / len;
                    const double y = lane[i].y + (lane[i + 1].y - lane[i].y) * t / len;
                    p.set(int(v.px(x)), int(v.py(y)), ink::kGrid);
                }
            }
    // Roads appear from a scale of 0.45, and town discs at each road node from a scale of 2.
    if (s >= 0.45) {
        const uint8_t road = style == MapStyle::Dark ? uint8_t(ink::kDark0 + 3) : ink::kRoad;
        const auto& nodes = road_nodes();
        for (const auto& [a, b] : road_legs())
            p.line(v.px(nodes[size_t(a)].x), v.py(nodes[size_t(a)].y), v.px(nodes[size_t(b)].x),
                   v.py(nodes[size_t(b)].y), road, std::max(1.0, s * 0.3));
        if (s >= 2)
            for (const auto& n : nodes) p.disc(v.px(n.x), v.py(n.y), s * 0.45, ink::kTown);
    }
    return p;
}

}  // namespace world
