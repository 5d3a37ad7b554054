// Placement and drawing of the structures in the site pictures.
#include "windows/target_pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "model/target.h"
#include "platform/fg.h"

namespace {

// The area used below: centred on (200, 200), 342 pixels a side, so its
// top-left corner is (29, 29) and cell (r, c) has its centre at
// (38 + 18c, 38 + 18r). One site unit is one pixel.
constexpr int CX = 200, CY = 200, W = 342, H = 342;
constexpr quadord ONE_TO_ONE{0, 0, 171, 171};

class TargetPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::reset_graphics();
        fg_setmode(24);
        fg_setclip(0, 639, 0, 399);
        target::ttl_oth_nearby = 0;
    }
    void TearDown() override
    {
        target::ttl_oth_nearby = 0;
        for (target*& t : target::oth_nearby)
            t = nullptr;
        plat::reset_graphics();
    }
    // Places the structures in order as a dialog does.
    void place_all(std::initializer_list<target*> ts, quadord q = ONE_TO_ONE)
    {
        int n = 0;
        for (target* t : ts) {
            target::ttl_oth_nearby = n;
            target_show(t, CX, W, CY, H, q);
            target::oth_nearby[n++] = t;
        }
    }
    static target at(int x, int y, int type = 0)
    {
        target t;
        t.x = x;
        t.y = y;
        t.type = type;
        return t;
    }
};

TEST(TargetPictureCells, TypesWithoutAPictureOfTheirOwnDrawTheGenericBuilding)
{
    const std::pair<int, int> cases[] = {{0, 10}, {13, 0}, {48, 41}, {70, 47}, {84, 44},
                                         {6, 48}, {69, 48}, {-1, 48}, {85, 48}};
    for (auto [type, cell] : cases)
        EXPECT_EQ(get_bigcol_loc(type), cell) << "type " << type;
}

TEST_F(TargetPictures, PlacementCases)
{
    // A point inside square (9, 9) takes that cell; the second structure at
    // the same position goes one cell to the left.
    target a = at(5, -5), b = at(5, -5);
    place_all({&a, &b});
    EXPECT_EQ(a.pic_x, 200);
    EXPECT_EQ(a.pic_y, 200);
    EXPECT_EQ(b.pic_x, 182);
    EXPECT_EQ(b.pic_y, 200);

    // At the left edge the second goes one cell up instead.
    target c = at(-159, -50), d = at(-159, -50);
    place_all({&c, &d});
    EXPECT_EQ(c.pic_x, 38);
    EXPECT_EQ(c.pic_y, 236);
    EXPECT_EQ(d.pic_x, 38);
    EXPECT_EQ(d.pic_y, 218);

    // With nothing recorded as taken, both land on the same cell.
    target e = at(5, -5), f = at(5, -5);
    target::ttl_oth_nearby = 0;
    target_show(&e, CX, W, CY, H, ONE_TO_ONE);
    target_show(&f, CX, W, CY, H, ONE_TO_ONE);
    EXPECT_EQ(e.pic_x, f.pic_x);
    EXPECT_EQ(e.pic_y, f.pic_y);
}

TEST_F(TargetPictures, ACrowdedTopLeftCornerFindsNoPlace)
{
    // (41, 41) lies in square (0, 0); its cell taken, neither move is possible.
    target a = at(-159, 159), b = at(-159, 159);
    testing::internal::CaptureStderr();
    place_all({&a, &b});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a.pic_x, 38);
    EXPECT_EQ(a.pic_y, 38);
    EXPECT_EQ(b.pic_x, -1);
    EXPECT_EQ(b.pic_y, -1);
    EXPECT_NE(err.find("Trouble displaying!!!!"), std::string::npos);
}

TEST_F(TargetPictures, ASpreadOfZeroPlacesAtTheAreasCentre)
{
    target lone = at(1234, 567);
    place_all({&lone}, quadord{1234, 567, 0, 0});
    target centred = at(0, 0);
    target::ttl_oth_nearby = 0;
    target_place(&centred, CX, W, CY, H, ONE_TO_ONE);
    EXPECT_EQ(lone.pic_x, centred.pic_x);
    EXPECT_EQ(lone.pic_y, centred.pic_y);
}

TEST_F(TargetPictures, HiddenTypesAreNeitherPlacedNorDrawnNorHit)
{
    for (int type : {49, 83, 84}) {
        target t = at(5, -5, type);
        t.pic_x = 7;
        t.pic_y = 8;
        place_all({&t});
        EXPECT_EQ(t.pic_x, 7);
        EXPECT_EQ(t.pic_y, 8);
        EXPECT_FALSE(t.hit(7, 8));
        for (int y = 180; y <= 220; ++y)
            for (int x = 180; x <= 220; ++x)
                ASSERT_EQ(fg_getpixel(x, y), 0) << type;
    }
}

TEST_F(TargetPictures, PicturesAndMarksAreDrawnAroundThePicturePosition)
{
    target hosp = at(5, -5, 70);
    place_all({&hosp});
    ASSERT_EQ(hosp.pic_x, 200);
    // The hospital's red cross sits in the middle of its picture.
    EXPECT_EQ(fg_getpixel(200, 200), 4);
    EXPECT_TRUE(hosp.hit(209, 191));
    target_show_targeted(&hosp, CX, W, CY, H, ONE_TO_ONE);
    EXPECT_EQ(fg_getpixel(191, 192), 176);  // the frame's corners
    EXPECT_EQ(fg_getpixel(208, 209), 176);
    target_show_dead_X(&hosp, CX, W, CY, H, ONE_TO_ONE);
    EXPECT_EQ(fg_getpixel(190, 192), 4);     // the cross's corners
    EXPECT_EQ(fg_getpixel(208, 210), 4);
}

}  // namespace
