#pragma once

#include "world.h"

namespace world {

// Placement of the theatre in a picture: column = sx * x + ox,
// row = oy - sy * y (y grows north, rows grow down).
struct View {
    double sx = 1, ox = 0, sy = 1, oy = 400;
    double px(double x) const { return sx * x + ox; }
    double py(double y) const { return oy - sy * y; }
    double tx(double col) const { return (col - ox) / sx; }
    double ty(double row) const { return (oy - row) / sy; }
};

// Chart: flat land, the sea shaded by depth and the sea lanes dotted.
enum class MapStyle { Standard, Political, Relief, Outline, Grid, Dark, Chart };

Picture render_map(const World& w, int width, int height, const View& v, MapStyle style);
std::vector<std::vector<Pt>> rivers(const Terrain& t);

}  // namespace world
