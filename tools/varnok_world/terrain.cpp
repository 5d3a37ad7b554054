// The coast: land wherever the roads and the sites are nearer than the sea
// lanes, with a smooth, deterministic wobble that never reaches a road or a
// lane. No random noise: the wobble is a sum of a few sine waves.
#include "world.h"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

struct Seg {
    Pt a, b;
};

double seg_dist(const Pt& p, const Seg& s)
{
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = s.a.x + t * dx - p.x, ey = s.a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

double min_dist(const Pt& p, const std::vector<Seg>& segs)
{
    double best = 1e9;
    for (const Seg& s : segs) best = std::min(best, seg_dist(p, s));
    return best;
}

// A smooth wobble in -1..1.
double wobble(double x, double y)
{
    return 0.45 * std::sin(x / 9.3 + 1.7 * std::sin(y / 23.0)) * std::cos(y / 11.1 + 0.9 * std::sin(x / 17.0)) +
           0.35 * std::sin((x + 2.0 * y) / 14.7) + 0.2 * std::sin((3.0 * x - y) / 5.9);
}

// Smooth hills and a mountain spine for the shading of the land.
double relief(double x, double y)
{
    // A spine running from the north-west coast towards the south-east,
    // like the fells between the northern and the southern coasts.
    const double spine = 0.7 * std::exp(-std::pow((x * 0.55 + y * 0.83 - 250.0) / 45.0, 2));
    const double hills = 0.5 + 0.25 * std::sin(x / 21.0 + std::sin(y / 31.0)) + 0.25 * std::cos(y / 17.0 - x / 43.0);
    return std::clamp(0.55 * spine + 0.45 * hills, 0.0, 1.0);
}

}  // namespace

float Terrain::at(double x, double y) const
{
    x = std::clamp(x, 0.0, double(kSectors));
    y = std::clamp(y, 0.0, double(kSectors));
    const int ix = std::min(int(x), kSectors - 1), iy = std::min(int(y), kSectors - 1);
    const double fx = x - ix, fy = y - iy;
    const int n = kSectors + 1;
    auto f = [&](int a, int b) { return double(field[size_t(b * n + a)]); };
    return float(f(ix, iy) * (1 - fx) * (1 - fy) + f(ix + 1, iy) * fx * (1 - fy) + f(ix, iy + 1) * (1 - fx) * fy +
                 f(ix + 1, iy + 1) * fx * fy);
}

float Terrain::height_at(double x, double y) const
{
    x = std::clamp(x, 0.0, double(kSectors));
    y = std::clamp(y, 0.0, double(kSectors));
    const int ix = std::min(int(x), kSectors - 1), iy = std::min(int(y), kSectors - 1);
    const double fx = x - ix, fy = y - iy;
    const int n = kSectors + 1;
    auto f = [&](int a, int b) { return double(height[size_t(b * n + a)]); };
    return float(f(ix, iy) * (1 - fx) * (1 - fy) + f(ix + 1, iy) * fx * (1 - fy) + f(ix, iy + 1) * (1 - fx) * fy +
                 f(ix + 1, iy + 1) * fx * fy);
}

Terrain build_terrain(const std::vector<SiteDef>& sites)
{
    std::vector<Seg> land, sea;
    const auto& nodes = road_nodes();
    for (const auto& [a, b] : road_legs())
        land.push_back({{double(nodes[size_t(a)].x), double(nodes[size_t(a)].y)},
                        {double(nodes[size_t(b)].x), double(nodes[size_t(b)].y)}});
    for (size_t i = 0; i < nodes.size(); ++i)
        land.push_back({{double(nodes[i].x), double(nodes[i].y)}, {double(nodes[i].x), double(nodes[i].y)}});
    for (const auto& lane : sea_lanes())
        for (size_t i = 0; i + 1 < lane.size(); ++i) sea.push_back({lane[i], lane[i + 1]});
    // The open sea of the far north and of the west.
    sea.push_back({{0, 399}, {399, 399}});
    sea.push_back({{0, 140}, {0, 399}});
    for (const SiteDef& s : sites) {
        if (s.kind == 5) {                       // offshore platforms stand at sea
            sea.push_back({{double(s.x), double(s.y)}, {double(s.x), double(s.y)}});
            continue;
        }
        // Harbours outside the theatre stand on no land of the map.
        const bool off_map = s.x == 0 || s.y == 0 || s.x == 399 || s.y == 399;
        if (!off_map) land.push_back({{double(s.x), double(s.y)}, {double(s.x), double(s.y)}});
        // A port's channel ends just short of its quay so the quay stays ashore.
        for (size_t i = 0; i + 1 < s.approach.size(); ++i) {
            Seg leg{s.approach[i], s.approach[i + 1]};
            if (i + 2 == s.approach.size()) {
                const double dx = leg.b.x - leg.a.x, dy = leg.b.y - leg.a.y;
                const double len = std::sqrt(dx * dx + dy * dy);
                if (len > 2.0) leg.b = {leg.b.x - dx / len * 1.5, leg.b.y - dy / len * 1.5};
            }
            sea.push_back(leg);
        }
    }

    Terrain t;
    const int n = kSectors + 1;
    t.field.resize(size_t(n * n));
    t.height.resize(size_t(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Pt p{double(x), double(y)};
            const double dl = min_dist(p, land), ds = min_dist(p, sea);
            const double f = dl - ds + 0.6 * std::min({dl, ds, 15.0}) * wobble(x, y);
            t.field[size_t(y * n + x)] = float(f);
            // Height grows inland from the coast and follows the relief.
            const double inland = std::clamp(-f / 30.0, 0.0, 1.0);
            t.height[size_t(y * n + x)] = float(f < 0 ? std::clamp(0.15 + 0.85 * inland * relief(x, y) +
                                                                       0.15 * inland, 0.0, 1.0)
                                                      : 0.0);
        }
    return t;
}

}  // namespace world
