// The palette of the whole run. It follows the layout of the standard
// 256-colour VGA palette (sixteen basic colours, a grey ramp, nine rings of
// 24 hues), whose places carry the colour roles of the program's screens, and
// overrides only the entries the program needs different and the ring that
// no screen uses (224..247) for the map artwork, plus 201..212 for the side
// tints of the political map.
#include "world.h"

namespace world {

namespace {

void set(std::array<uint8_t, 768>& p, int i, int r, int g, int b)
{
    p[size_t(3 * i)] = uint8_t(r);
    p[size_t(3 * i + 1)] = uint8_t(g);
    p[size_t(3 * i + 2)] = uint8_t(b);
}

}  // namespace

std::array<uint8_t, 768> make_palette()
{
    std::array<uint8_t, 768> p{};
    static const int basic[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                     {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                     {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                     {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) set(p, i, basic[i][0], basic[i][1], basic[i][2]);
    static const int grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) set(p, 16 + i, grey[i], grey[i], grey[i]);
    // Nine rings: three intensities, each at high, moderate and low saturation.
    static const int steps[9][5] = {{0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                    {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                    {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    static const int hue[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                                   {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                                   {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                                   {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    for (int ring = 0; ring < 9; ++ring)
        for (int h = 0; h < 24; ++h)
            set(p, 32 + 24 * ring + h, steps[ring][hue[h][0]], steps[ring][hue[h][1]], steps[ring][hue[h][2]]);
    // 248..255 start black.

    // The program sets 249 itself at start; the same value here keeps the
    // title fade free of a jump.
    set(p, 249, 16, 16, 20);
    // Finland's occupation tile must show.
    set(p, 255, 50, 52, 58);
    // The drop-down arrow glyph must stand out on the window faces.
    set(p, 254, 60, 60, 52);

    // Map artwork (muted, so that the routes and rings in the sides' colours
    // stand out on land and at sea).
    // The sea is kept well lighter than the standard blue (1) of Sweden's
    // routes and rings and the magenta (5) of the Baltics', which would sink
    // into a navy-dark sea.
    set(p, ink::kSeaDeep, 19, 32, 47);
    set(p, ink::kSea2, 22, 36, 50);
    set(p, ink::kSea3, 26, 40, 53);
    set(p, ink::kSeaShallow, 31, 45, 56);
    set(p, ink::kCoastLine, 8, 11, 13);
    // Lowland green through moorland to bare fell: kept darker than the
    // white of Finland's routes and markers.
    static const int land[8][3] = {{26, 33, 19}, {30, 35, 21}, {34, 36, 23}, {37, 36, 25},
                                   {39, 36, 27}, {40, 36, 29}, {42, 38, 32}, {44, 41, 36}};
    for (int i = 0; i < 8; ++i) set(p, ink::kLand0 + i, land[i][0], land[i][1], land[i][2]);
    set(p, ink::kRoad, 50, 42, 26);
    set(p, ink::kRiver, 16, 27, 40);
    set(p, ink::kTown, 52, 45, 38);
    set(p, ink::kGrid, 26, 30, 36);
    set(p, ink::kLabel, 58, 58, 50);
    set(p, ink::kDark0, 4, 7, 12);
    set(p, ink::kDark0 + 1, 9, 12, 9);
    set(p, ink::kDark0 + 2, 13, 16, 12);
    set(p, ink::kDark0 + 3, 18, 16, 11);
    set(p, ink::kIce, 52, 56, 60);
    set(p, ink::kBorder, 44, 18, 18);
    // Side tints of the political map (land of sides 0..5, then hills).
    static const int tint[6][3] = {{22, 34, 22}, {42, 23, 21}, {36, 33, 50}, {44, 45, 48}, {42, 24, 36}, {45, 42, 20}};
    for (int s = 0; s < 6; ++s) {
        set(p, 201 + s, tint[s][0], tint[s][1], tint[s][2]);
        set(p, 207 + s, tint[s][0] * 4 / 5, tint[s][1] * 4 / 5, tint[s][2] * 4 / 5);
    }
    return p;
}

}  // namespace world
