// The video director's page bookkeeping: the background page it keeps, the
// patches it copies from there or from the visible page, and the screen
// picture it writes.
#include <gtest/gtest.h>

#include "platform/fg.h"
#include "support/headless_test.h"
#include "support/temp_dir.h"
#include "windows/window_hooks.h"

namespace {

class VideoPages : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        fg_setmode(24);
        VideoDirector::patchcount = 0;
    }

    // Fills the whole of page p with colour c.
    static void fill_page(int p, int c)
    {
        const int active = fg_getpage();
        fg_setpage(p);
        fg_setcolor(c);
        fg_clprect(0, 639, 0, 399);
        fg_setpage(active);
    }
    static int pixel(int page, int x, int y) { return plat::page_pixels(page)[y * 640 + x]; }
};

TEST_F(VideoPages, TheBackgroundPageServesPatchesAndTheHiddenPage)
{
    screen.init_video();
    fill_page(0, 5);
    screen.fill_background_buffer(0);
    fill_page(0, 6);
    fill_page(1, 7);

    // A patch from the background page onto the active page (1), both
    // corners included.
    screen.restore_patch(10, 20, 30, 40);
    EXPECT_EQ(pixel(1, 10, 20), 5);
    EXPECT_EQ(pixel(1, 30, 40), 5);
    EXPECT_EQ(pixel(1, 31, 40), 7);
    EXPECT_EQ(pixel(1, 30, 41), 7);
    EXPECT_EQ(pixel(0, 10, 20), 6);

    // Stored patches: from the background page with 0, from the visible
    // page otherwise; each call forgets them and tells how many there were.
    fill_page(1, 7);
    EXPECT_EQ(screen.set_synch_patch(100, 100, 109, 109), 1);
    EXPECT_EQ(screen.set_synch_patch(200, 100, 209, 109), 1);
    EXPECT_EQ(screen.synch_patches(0), 2);
    EXPECT_EQ(pixel(1, 105, 105), 5);
    EXPECT_EQ(pixel(1, 205, 105), 5);
    EXPECT_EQ(pixel(1, 150, 105), 7);
    EXPECT_EQ(VideoDirector::patchcount, 0);
    EXPECT_EQ(screen.set_synch_patch(100, 100, 109, 109), 1);
    EXPECT_EQ(screen.synch_patches(1), 1);
    EXPECT_EQ(pixel(1, 105, 105), 6);

    // 25 stored at most.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(screen.set_synch_patch(i, 0, i, 0), 1);
    EXPECT_EQ(screen.set_synch_patch(0, 0, 1, 1), 0);
    EXPECT_EQ(screen.synch_patches(0), 25);

    // The whole background page onto the page that is not visible.
    fill_page(1, 7);
    screen.restore_page();
    EXPECT_EQ(pixel(1, 0, 0), 5);
    EXPECT_EQ(pixel(1, 639, 399), 5);
    EXPECT_EQ(pixel(0, 320, 200), 6);
    EXPECT_EQ(fg_getpage(), 1);
}

// The picture is the page shown, not the one drawn on; the pages are as they
// were afterwards. A "screen.pcx" the program did not write is kept; its own
// is written again, and on_hs writes only the first time.
TEST_F(VideoPages, TheScreenPictureIsThePageShown)
{
    TempDir dir("vdshot", TempDir::Enter);
    dir.write_text("screen.pcx", "the user's own");
    screen.init_video();
    fill_page(0, 9);
    fill_page(1, 3);
    EXPECT_EQ(screen.on_s(0), 0);
    EXPECT_EQ(dir.read("screen.pcx").size(), 14u);

    std::filesystem::remove(dir.file("screen.pcx"));
    EXPECT_EQ(screen.on_hs(0), 1);
    EXPECT_EQ(fg_getvpage(), 0);
    EXPECT_EQ(VideoDirector::vpage, 0);
    fill_page(1, 0);
    fg_setpage(1);
    ASSERT_EQ(fg_showpcx("screen.pcx", 1), 0);
    EXPECT_EQ(pixel(1, 0, 0), 9);
    EXPECT_EQ(pixel(1, 639, 399), 9);

    fill_page(0, 4);
    EXPECT_EQ(screen.on_hs(0), 0);
    ASSERT_EQ(fg_showpcx("screen.pcx", 1), 0);
    EXPECT_EQ(pixel(1, 320, 200), 9);
    EXPECT_EQ(screen.on_s(0), 1);
    ASSERT_EQ(fg_showpcx("screen.pcx", 1), 0);
    EXPECT_EQ(pixel(1, 320, 200), 4);
}

}  // namespace
