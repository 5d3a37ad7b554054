// The built-in pictures of the theatre map.
#include <gtest/gtest.h>

#include <string>

#include "windows/map_pictures.h"

// The strike waypoint's marker: the four corners of the 10 x 10 tile, each
// a bar of three pixels along both edges, alike in every corner so that it
// frames the tile's number without covering it.
TEST(MapPictures, TheStrikeMarkerMarksTheFourCornersAlike)
{
    const unsigned char* p = mp_strkovr();
    auto at = [p](int x, int y) { return p[y * 10 + x]; };
    int inked = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const bool edge = x == 0 || x == 9 || y == 0 || y == 9;
            const bool near_corner = (x <= 2 || x >= 7) && (y <= 2 || y >= 7);
            EXPECT_EQ(at(x, y), edge && near_corner ? 40 : 0);
            EXPECT_EQ(at(x, y), at(9 - x, y));
            EXPECT_EQ(at(x, y), at(x, 9 - y));
            inked += at(x, y) != 0;
        }
    }
    EXPECT_EQ(inked, 20);
}
