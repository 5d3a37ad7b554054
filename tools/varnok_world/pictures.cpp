// The pictures of the world, each at the size and with the placement its
// window expects, all in the one palette of the title picture.
#include "maps.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

constexpr double kBigMapScale = 5.159780;   // 1.2 to the ninth power

// Farmland seen from above: strips of fields of varying size and crop,
// with hedges between them. Deterministic: sizes and crops follow the
// field's place.
void fields(Picture& p, int seed)
{
    int y = 0, row = 0;
    while (y < p.h) {
        const int hgt = 34 + int((row * 37 + seed * 11) % 29);
        int x = -int((row * 53 + seed) % 40), col = 0;
        while (x < p.w) {
            const int wid = 45 + int((col * 71 + row * 29 + seed * 5) % 50);
            const uint8_t crop = uint8_t(ink::kLand0 + (col * 7 + row * 3 + seed) % 4);
            p.fill_rect(x, y, x + wid - 1, y + hgt - 1, crop);
            p.fill_rect(x, y, x, y + hgt - 1, ink::kLand0 + 5);
            x += wid;
            ++col;
        }
        p.fill_rect(0, y, p.w - 1, y, ink::kLand0 + 5);
        y += hgt;
        ++row;
    }
}

// The masks: colour 15 marks the valid sectors. (The program's per-cell land
// table, if it is ever built, is to be derived from GD_LND.PCX: a cell holding
// any 15 is land.)
Picture mask_picture(const World& w, bool water)
{
    Picture m(400, 400, 0);
    // Sector (x, y) is the pixel at column x, row 400 - y; row 0 repeats y 399.
    for (int row = 0; row < 400; ++row)
        for (int x = 0; x < 400; ++x) {
            const int y = row == 0 ? 399 : 400 - row;
            const bool land = w.terrain.land(x, y);
            m.at(x, row) = (water ? !land : land) ? 15 : 0;
        }
    auto mark = [&](double x0, double y0, double x1, double y1) {
        const double len = std::hypot(x1 - x0, y1 - y0);
        const int steps = std::max(1, int(len * 4));
        for (int i = 0; i <= steps; ++i) {
            const double x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = int(std::lround(x)) + dx, sy = int(std::lround(y)) + dy;
                    if (std::hypot(sx - x, sy - y) > 1.0) continue;
                    if (sx >= 0 && sx < 400 && sy >= 1 && sy < 400) m.at(sx, 400 - sy) = 15;
                }
        }
    };
    if (!water) {
        const auto& nodes = road_nodes();
        for (const auto& [a, b] : road_legs())
            mark(nodes[size_t(a)].x, nodes[size_t(a)].y, nodes[size_t(b)].x, nodes[size_t(b)].y);
        for (const SiteDef& s : w.sites)
            if (s.kind != 5 && s.y >= 1) m.at(s.x, 400 - s.y) = 15;
    } else {
        for (const auto& lane : sea_lanes())
            for (size_t i = 0; i + 1 < lane.size(); ++i) mark(lane[i].x, lane[i].y, lane[i + 1].x, lane[i + 1].y);
        for (const SiteDef& s : w.sites) {
            for (size_t i = 0; i + 1 < s.approach.size(); ++i)
                mark(s.approach[i].x, s.approach[i].y, s.approach[i + 1].x, s.approach[i + 1].y);
            // Ships put to sea from their port's own sector.
            if (s.kind == TGT_KIND_PORT && s.y >= 1) m.at(s.x, 400 - s.y) = 15;
        }
    }
    return m;
}

// The Occupation window's map: only colours 0 (tinted with the owner's
// tile by the window), 79, 110, 4 and 24 survive there.
Picture occupation_picture(const World& w)
{
    Picture p(320, 320, 79);
    const View v{0.8, 0, 0.8, 320};
    for (int py = 0; py < 320; ++py)
        for (int px = 0; px < 320; ++px)
            if (w.terrain.at(v.tx(px), v.ty(py)) < 0) p.at(px, py) = 0;
    Picture q = p;
    for (int py = 0; py < 320; ++py)
        for (int px = 0; px < 320; ++px) {
            if (p.get(px, py) != 0) continue;
            for (int d = 0; d < 4; ++d) {
                const int qx = px + (d == 0) - (d == 1), qy = py + (d == 2) - (d == 3);
                if (qx >= 0 && qy >= 0 && qx < 320 && qy < 320 && p.get(qx, qy) == 79) q.at(px, py) = 110;
            }
        }
    // The zone grid, dotted over the land, so the cells can be told apart.
    for (int k = 8; k < 320; k += 8)
        for (int i = 0; i < 320; i += 2) {
            if (q.get(k, i) == 0) q.at(k, i) = 24;
            if (q.get(i, k) == 0) q.at(i, k) = 24;
        }
    return q;
}

Picture profile_scale()
{
    // The Mission Profile strip: sky above, ground band below, guide lines,
    // the axes, and the label band at the foot.
    Picture p(564, 100, 79);
    p.fill_rect(0, 49, 563, 90, 78);
    for (int r : {3, 18, 33, 48, 63, 75}) p.fill_rect(0, r, 563, r, 80);
    p.fill_rect(0, 0, 0, 91, 0);
    p.fill_rect(0, 91, 563, 91, 0);
    // The label band is light: the program writes its hour labels there in
    // the dark colour 17 and the take-off and landing times raised.
    p.fill_rect(0, 92, 563, 99, 28);
    return p;
}

Picture title_picture(const World& w)
{
    Picture p(640, 400, ink::kSeaDeep);
    const View v{0.95, 262, 0.95, 390};
    Picture map = render_map(w, 640, 400, v, MapStyle::Standard);
    for (int y = 0; y < 400; ++y)
        for (int x = 262; x < 640; ++x) p.at(x, y) = map.get(x, y);
    // A soft edge between the title band and the map.
    for (int y = 0; y < 400; ++y)
        for (int x = 262; x < 272; ++x)
            if ((x + y) % (x - 260) == 0) p.at(x, y) = ink::kSeaDeep;
    const Font& bold = font("WINDOW.FGF");
    const Font& normal = font("NORMAL.FGF");
    draw_text(p, bold, 24 + 2, 132 + 2, "VARNOK", 0, 4);
    draw_text(p, bold, 24, 132, "VARNOK", 15, 4);
    draw_text(p, bold, 24 + 2, 180 + 2, "COMMAND", 0, 3);
    draw_text(p, bold, 24, 180, "COMMAND", 14, 3);
    p.fill_rect(24, 196, 240, 197, 14);
    draw_text(p, normal, 24, 220, "Theatre planning and campaign command", 29);
    draw_text(p, normal, 24, 236, "for the northern front", 29);
    draw_text(p, font("TINY.FGF"), 24, 380, "RELEASE .0053", 27);
    return p;
}

Picture desktop_picture(const World& w)
{
    Picture p(640, 400, ink::kDark0);
    const View v{1.0, 120, 1.0, 400};
    Picture map = render_map(w, 640, 400, v, MapStyle::Dark);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) p.at(x, y) = map.get(x, y);
    // A faint plotting grid over the whole desk.
    for (int y = 0; y < 400; y += 40)
        for (int x = 0; x < 640; x += 2) p.at(x, y) = ink::kDark0 + 2;
    for (int x = 0; x < 640; x += 40)
        for (int y = 0; y < 400; y += 2) p.at(x, y) = ink::kDark0 + 2;
    return p;
}

Picture logo_picture()
{
    Picture p(400, 200, 200);
    p.fill_rect(0, 160, 399, 197, 128);
    p.fill_rect(0, 0, 399, 1, 25);
    p.fill_rect(0, 198, 399, 199, 17);
    // An emblem: a compass rose over a ring.
    for (int r = 0; r < 3; ++r) {
        p.disc(70, 80, 52 - r, r == 0 ? 14 : 200);
    }
    p.disc(70, 80, 48, 1);
    p.polygon({{70, 30}, {78, 80}, {70, 130}, {62, 80}}, 15);
    p.polygon({{20, 80}, {70, 72}, {120, 80}, {70, 88}}, 29);
    p.polygon({{70, 30}, {74, 80}, {70, 80}}, 40);
    const Font& bold = font("WINDOW.FGF");
    draw_text(p, bold, 142, 72, "VARNOK", 15, 3);
    draw_text(p, bold, 142, 112, "COMMAND", 14, 3);
    draw_text(p, font("NORMAL.FGF"), 142, 136, "Planning and campaign command", 29);
    return p;
}

Picture armaments_backdrop()
{
    // A hangar floor: concrete slabs, joints and a painted guide line.
    Picture p(251, 74, 21);
    for (int y = 0; y < 74; ++y)
        for (int x = 0; x < 251; ++x) {
            const int slab = (x / 50 + y / 37) % 2;
            p.at(x, y) = uint8_t(slab ? 21 : 22);
            if (x % 50 == 0 || y % 37 == 0) p.at(x, y) = 19;
        }
    p.fill_rect(0, 35, 250, 36, 14);
    return p;
}

Picture ground_background(int variant)
{
    // The Damage Detail backgrounds: 0 fields, 1 quay, 2 open water, 3 dam.
    Picture p(359, 359, 230);
    fields(p, variant);
    if (variant == 1) {
        p.fill_rect(0, 0, 358, 140, ink::kSea3);
        p.fill_rect(0, 141, 358, 200, 24);
        for (int x = 0; x < 359; x += 30) p.fill_rect(x, 141, x, 200, 21);
        p.fill_rect(0, 141, 358, 142, 28);
        for (int x = 40; x < 359; x += 110) p.fill_rect(x, 60, x + 50, 140, ink::kSea2);
    } else if (variant == 2) {
        for (int y = 0; y < 359; ++y)
            for (int x = 0; x < 359; ++x) {
                p.at(x, y) = ink::kSea2;
                if ((x + 3 * y) % 47 < 2 && (x * 7 + y) % 13 < 6) p.at(x, y) = ink::kSeaShallow;
            }
    } else if (variant == 3) {
        p.fill_rect(0, 0, 358, 150, ink::kSea3);
        p.fill_rect(0, 151, 358, 185, 25);
        p.fill_rect(0, 151, 358, 152, 28);
        for (int x = 60; x < 300; x += 60) p.fill_rect(x, 186, x + 24, 358, ink::kRiver);
    }
    return p;
}

Picture pattern_background()
{
    // The ground under an attack pattern: fields, a river and a road.
    Picture p(299, 195, 229);
    fields(p, 7);
    for (int x = 0; x < 299; ++x) {
        const double y = 150 + 18 * std::sin(x / 40.0);
        p.fill_rect(x, int(y), x, int(y) + 3, ink::kRiver);
    }
    p.line(0, 40, 298, 120, ink::kRoad, 2);
    return p;
}

}  // namespace

std::vector<NamedPicture> make_pictures(const World& w)
{
    std::vector<NamedPicture> out;
    const View theatre{1, 0, 1, 400};
    out.push_back({"dkova2.dat", title_picture(w)});
    out.push_back({"korvann.pcx", desktop_picture(w)});
    out.push_back({"MAPTEST.PCX", render_map(w, 400, 400, theatre, MapStyle::Standard)});
    // The Map menu's six further pictures: the same theatre drawn six other
    // ways, so that each step of the menu's "Map" shows a new one.
    out.push_back({"MAP1.PCX", render_map(w, 400, 400, theatre, MapStyle::Political)});
    out.push_back({"MAP2.PCX", render_map(w, 400, 400, theatre, MapStyle::Relief)});
    out.push_back({"MAP3.PCX", render_map(w, 400, 400, theatre, MapStyle::Outline)});
    out.push_back({"MAP4.PCX", render_map(w, 400, 400, theatre, MapStyle::Grid)});
    out.push_back({"MAP5.PCX", render_map(w, 400, 400, theatre, MapStyle::Dark)});
    out.push_back({"MAP6.PCX", render_map(w, 400, 400, theatre, MapStyle::Chart)});
    const int big = int(400 * kBigMapScale);
    out.push_back({"bigmap3.pcx", render_map(w, big, big, View{kBigMapScale, 0, kBigMapScale, 400 * kBigMapScale},
                                             MapStyle::Standard)});
    out.push_back({"GD_LND.PCX", mask_picture(w, false)});
    out.push_back({"GD_WTR.PCX", mask_picture(w, true)});
    out.push_back({"MAP_ABST.PCX", mask_picture(w, true)});
    // The pickers place this picture at x + 115 or x + 116 (two windows
    // differ): a one-column shift that the 1-pixel theatre tolerates; the
    // picture follows column = x, row = 360 - y.
    out.push_back({"POLIMAP5.PCX", render_map(w, 400, 361, View{1, 0, 1, 360}, MapStyle::Political)});
    out.push_back({"thum.pcx", render_map(w, 101, 101, View{0.25, 0, 0.25, 100}, MapStyle::Political)});
    out.push_back({"thum2.pcx", render_map(w, 199, 200, View{0.5, 1, 0.5, 201}, MapStyle::Political)});
    out.push_back({"newoccu.pcx", occupation_picture(w)});
    // The Supply window draws a theatre point at (x + 0.8 px, y + 320 - 0.8 py)
    // over a picture placed at (x + 3, y + 2): the picture follows the
    // window's own mapping, pixel (0.8 px - 3, 318 - 0.8 py), so routes and
    // gauges fall on their sites.
    out.push_back({"sply3.pcx", render_map(w, 320, 320, View{0.8, -3, 0.8, 318}, MapStyle::Outline)});
    out.push_back({"victory0.pcx", render_map(w, 400, 360, View{1, -1, 1, 360}, MapStyle::Political)});
    out.push_back({"PROFSCAL.PCX", profile_scale()});
    out.push_back({"F111-3.PCX", Picture(252, 74, 0)});
    out.push_back({"ARMBACK2.PCX", armaments_backdrop()});
    out.push_back({"tgtbak.pcx", ground_background(0)});
    out.push_back({"TGT_SHR0.pcx", ground_background(1)});
    out.push_back({"TGT_WTR.pcx", ground_background(2)});
    out.push_back({"TGT_DAM.pcx", ground_background(3)});
    out.push_back({"apttnbk.pcx", pattern_background()});
    out.push_back({"kovalog2.pcx", logo_picture()});
    for (auto& a : aircraft_pictures()) out.push_back(std::move(a));
    return out;
}

}  // namespace world
