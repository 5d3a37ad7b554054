// Plan views of the aircraft for the Armaments window: each type's wings lie
// under the station-marker points the program places on its picture.
#include "world.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

enum class Shape { Fighter, Attack, Bomber, Stealth, Transport, Radar, Heli, TopView };

struct AircraftDef {
    const char* file;
    Shape shape;
    Pt far_tip, near_tip, centre;   // the type's layout points (or our own)
    uint8_t body;                   // grey of the airframe
    Pt marker_centre{-1, -1};       // a centre point of the markers off the picture
};

// Layout points of the types that have them; the others get points of
// their own shape.
const AircraftDef kAircraft[] = {
    {"A10.PCX", Shape::Attack, {170, 30}, {60, 64}, {100, 46}, 23},
    {"C17.PCX", Shape::Transport, {205, 16}, {45, 68}, {118, 42}, 22},
    {"Chinook.PCX", Shape::Heli, {150, 40}, {60, 60}, {100, 50}, 23},
    {"Cobra.PCX", Shape::Heli, {57, 47}, {30, 60}, {38, 52}, 22},
    {"E767.PCX", Shape::Radar, {205, 18}, {45, 68}, {120, 44}, 26},
    {"SLX.PCX", Shape::Fighter, {168, 36}, {60, 62}, {95, 48}, 24},
    {"F14.PCX", Shape::Fighter, {193, 23}, {63, 65}, {96, 46}, 25},
    {"F15.PCX", Shape::Fighter, {149, 39}, {78, 61}, {89, 46}, 24},
    {"F16.PCX", Shape::Fighter, {152, 38}, {80, 63}, {93, 50}, 25},
    {"F18.PCX", Shape::Fighter, {147, 34}, {68, 61}, {94, 50}, 24},
    {"F22.PCX", Shape::Fighter, {164, 37}, {74, 64}, {93, 53}, 23},
    {"F111.PCX", Shape::Bomber, {192, 22}, {77, 62}, {108, 46}, 24, {108, 98}},
    {"F117A.PCX", Shape::Stealth, {165, 30}, {70, 64}, {100, 47}, 19},
    {"Harrier.PCX", Shape::Attack, {151, 36}, {69, 64}, {82, 44}, 22},
    {"Hercules.PCX", Shape::Transport, {200, 18}, {50, 68}, {118, 43}, 23},
    {"J767.PCX", Shape::Transport, {205, 18}, {45, 68}, {120, 44}, 26},
    {"Jas39.PCX", Shape::Fighter, {168, 43}, {102, 64}, {115, 53}, 24},
    {"R767.PCX", Shape::Transport, {205, 18}, {45, 68}, {120, 44}, 25},
    {"Tornado.PCX", Shape::Bomber, {174, 23}, {76, 57}, {93, 44}, 23},
    {"Sea_Harr.PCX", Shape::Attack, {133, 41}, {74, 61}, {84, 48}, 25},
    {"A50.PCX", Shape::Radar, {205, 18}, {45, 68}, {120, 44}, 23},
    {"Il76.PCX", Shape::Transport, {205, 16}, {45, 68}, {118, 42}, 24},
    {"Il78.PCX", Shape::Transport, {205, 16}, {45, 68}, {118, 42}, 25},
    {"Mi24.PCX", Shape::Heli, {95, 50}, {60, 60}, {76, 54}, 22},
    {"AAAMIG.PCX", Shape::TopView, {145, 47}, {87, 62}, {125, 47}, 24},
    {"MiG27.PCX", Shape::Bomber, {179, 19}, {67, 62}, {100, 49}, 22},
    {"MiG29.PCX", Shape::Fighter, {170, 40}, {88, 64}, {109, 54}, 23},
    {"MiG31.PCX", Shape::Fighter, {175, 33}, {75, 63}, {105, 49}, 22},
    {"Su25.PCX", Shape::Attack, {146, 11}, {31, 58}, {75, 45}, 23},
    {"Su27.PCX", Shape::Fighter, {157, 43}, {89, 64}, {97, 51}, 24},
    {"Su33.PCX", Shape::Fighter, {158, 41}, {87, 62}, {100, 53}, 25},
    {"Su34.PCX", Shape::Fighter, {152, 42}, {83, 61}, {94, 51}, 23},
    {"Su35.PCX", Shape::Fighter, {155, 39}, {83, 61}, {96, 50}, 24},
    {"Tu16.PCX", Shape::Transport, {200, 20}, {50, 66}, {115, 44}, 23},
    {"Tu26.PCX", Shape::Bomber, {162, 35}, {74, 63}, {100, 49}, 22},
};

// Outline: every body pixel next to the background gets the dark edge. The
// Armaments window outlines its own drawing in 29 in one place and 15 in
// another; the pictures use neither (greys 17 to 28 and a dark blue), so
// either outline shows on them.
void outline(Picture& p)
{
    Picture q = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!p.get(x, y)) continue;
            bool edge = x == 0 || y == 0 || x == p.w - 1 || y == p.h - 1;
            for (int d = 0; d < 4 && !edge; ++d) {
                const int qx = x + (d == 0) - (d == 1), qy = y + (d == 2) - (d == 3);
                if (!p.get(qx, qy)) edge = true;
            }
            if (edge) q.at(x, y) = 17;
        }
    p = q;
}

void wing(Picture& p, const Pt& root, const Pt& tip, double root_chord, double tip_chord, uint8_t c)
{
    p.polygon({{root.x - root_chord * 0.35, root.y}, {tip.x - tip_chord * 0.5, tip.y},
               {tip.x + tip_chord * 0.5, tip.y}, {root.x + root_chord * 0.65, root.y}},
              c);
    // The fill leaves the tip's own row open; the station marker placed on
    // the tip point must still sit on the wing.
    p.disc(tip.x, tip.y, 1.5, c);
}

Picture draw(const AircraftDef& a)
{
    Picture p(252, 74, 0);
    const uint8_t far_shade = uint8_t(a.body - 2), near_shade = uint8_t(a.body + 1), light = uint8_t(std::min(a.body + 3, 28));
    const Pt c = a.centre;
    const double y = c.y;
    switch (a.shape) {
    case Shape::TopView: {
        // Seen straight from above, nose up: a delta wing across the picture.
        p.polygon({{125, 6}, {148, 28}, {184, 42}, {184, 56}, {66, 56}, {66, 42}, {102, 28}}, a.body);
        p.polygon({{121, 2}, {129, 2}, {131, 68}, {119, 68}}, near_shade);
        p.polygon({{125, 56}, {144, 70}, {106, 70}}, far_shade);
        p.disc(125, 20, 3, 126);
        outline(p);
        static const int stations[6][2] = {{74, 46}, {176, 46}, {86, 49}, {165, 49}, {96, 49}, {155, 49}};
        for (const auto& s : stations) p.set(s[0], s[1], 44);
        return p;
    }
    case Shape::Heli: {
        const double nose = std::max(6.0, c.x - 30), tail = std::min(245.0, c.x + 120);
        p.polygon({{nose, y - 6}, {c.x + 20, y - 9}, {tail, y - 2}, {tail, y + 2}, {c.x + 20, y + 7}, {nose, y + 5}},
                  a.body);
        p.polygon({{tail - 10, y - 14}, {tail, y - 14}, {tail, y}, {tail - 14, y}}, far_shade);
        wing(p, {c.x, y}, a.far_tip, 10, 6, near_shade);
        if (a.near_tip.x > 0) wing(p, {c.x, y + 2}, a.near_tip, 10, 6, near_shade);
        p.disc(nose + 8, y - 2, 4, 126);
        outline(p);
        // Rotor disc, seen edge-on.
        p.line(c.x - 70, y - 14, c.x + 90, y - 18, 19);
        p.line(c.x + 10, y - 16, c.x + 10, y - 8, 17);
        return p;
    }
    default: break;
    }
    double nose_len = 62, tail_len = 80, half = 6, chord = 70, tip_chord = 8;
    switch (a.shape) {
    case Shape::Transport: case Shape::Radar: nose_len = 95; tail_len = 100; half = 9; chord = 50; tip_chord = 12; break;
    case Shape::Bomber: nose_len = 70; tail_len = 85; half = 7; chord = 70; tip_chord = 10; break;
    case Shape::Attack: chord = 40; tip_chord = 20; nose_len = 55; tail_len = 75; break;
    case Shape::Stealth: chord = 110; tip_chord = 4; nose_len = 60; tail_len = 50; half = 8; break;
    default: break;
    }
    const double nose = std::max(3.0, c.x - nose_len), tail = std::min(248.0, c.x + tail_len);
    // Far wing first, then the body, then the near wing over it.
    wing(p, {c.x, y - 2}, a.far_tip, chord, tip_chord, far_shade);
    p.polygon({{tail - 22, y - 2}, {tail - 6, y - 16}, {tail + 1, y - 16}, {tail - 4, y - 2}}, far_shade);
    p.polygon({{nose, y}, {nose + 18, y - half}, {tail - 8, y - half + 2}, {tail, y - 1}, {tail, y + 2},
               {tail - 8, y + half - 1}, {nose + 18, y + half}},
              a.body);
    p.fill_rect(int(nose + 20), int(y - half + 2), int(tail - 12), int(y - half + 2), light);
    wing(p, {c.x, y + 2}, a.near_tip, chord, tip_chord, near_shade);
    if (a.marker_centre.x > 0) {
        // The type's markers step from the tips towards a centre point below
        // the picture: glove pylons along those ways, as far as the picture
        // reaches.
        for (const Pt& tip : {a.far_tip, a.near_tip}) {
            const double t = std::min(1.0, (p.h - 1 - tip.y) / (a.marker_centre.y - tip.y));
            const Pt end{tip.x + (a.marker_centre.x - tip.x) * t, tip.y + (a.marker_centre.y - tip.y) * t};
            p.line(tip.x, tip.y, end.x, end.y, near_shade, 4);
        }
    }
    // Tailplane and fin.
    p.polygon({{tail - 24, y + 1}, {tail - 14, y + 14}, {tail - 6, y + 14}, {tail - 4, y + 1}}, near_shade);
    p.polygon({{tail - 20, y - 3}, {tail - 10, y - 22}, {tail - 3, y - 22}, {tail - 2, y - 3}}, a.body);
    if (a.shape == Shape::Radar) {
        p.polygon({{c.x + 20, y - 14}, {c.x + 60, y - 14}, {c.x + 55, y - 10}, {c.x + 25, y - 10}}, 19);
        p.line(c.x + 40, y - 10, c.x + 40, y - 6, 19, 2);
    }
    if (a.shape != Shape::Stealth && a.shape != Shape::Transport && a.shape != Shape::Radar)
        p.polygon({{nose + 14, y - 3}, {nose + 24, y - half - 3}, {nose + 40, y - half - 3}, {nose + 44, y - 3}}, 126);
    else if (a.shape != Shape::Stealth)
        p.fill_rect(int(nose + 6), int(y - 3), int(nose + 12), int(y - 2), 126);
    outline(p);
    return p;
}

}  // namespace

std::vector<NamedPicture> aircraft_pictures()
{
    std::vector<NamedPicture> out;
    for (const AircraftDef& a : kAircraft) out.push_back({a.file, draw(a)});
    return out;
}

}  // namespace world
