// The "Damage Detail" dialog by script: repairs and razes with the left
// button (the selected structure) and the right button (every listed one),
// the site's damage state set on closing, the screen put back, and the
// refusals for off-map and empty sites.
#include "views/dialogs/damage_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/config_file.h"
#include "platform/input.h"
#include "site_windows_fixture.h"

namespace {

// The dialog's places on a 640 x 400 screen.
constexpr int LEFT = 319 - 259, TOP = 199 - 192, RIGHT = LEFT + 519, BOTTOM = TOP + 384;
constexpr int REPAIR_X = RIGHT - 135 + 5, RAZE_X = RIGHT - 73 + 5, BUTTON_Y = BOTTOM - 37 + 4;

class DamageDetail : public SiteWindowTest {
protected:
    void SetUp() override
    {
        SiteWindowTest::SetUp();
        kallax = airbase(0, 100, 100, "KALLAX");
        structure(kallax, 48, 100, 90, 0, 0);   // runway
        structure(kallax, 83, 100, 0, 5, 5);    // AAA spot: never listed
        structure(kallax, 46, 100, 0, 20, 10);  // tower
        structure(kallax, 44, 60, 0, -20, 30);  // hangar, damaged
    }

    static void row(int i) { plat_click(LEFT + 373 + 3, TOP + 51 + 11 * i - 3, 1); }
    static void repair(int button) { plat_click(REPAIR_X, BUTTON_Y, button); }
    static void raze(int button) { plat_click(RAZE_X, BUTTON_Y, button); }
    // A click, and polls enough for the dialog to act on it before the next step.
    static void plat_click(int x, int y, int button) { current->hb.click(x, y, button).polls(20); }

    // Runs the dialog on the airbase with the steps given, closed with Enter.
    int run(const std::function<void()>& steps)
    {
        current = this;
        hb.wait_for(plat::kEventBox);
        steps();
        hb.key(13, 0);
        const int r = damage_dlg(SITE_AIRFIELD, 0);
        EXPECT_TRUE(hb.script_done());
        return r;
    }

    std::vector<int> strengths() const
    {
        return {kallax->strengths[0], kallax->strengths[1], kallax->strengths[2], kallax->strengths[3]};
    }

    base* kallax = nullptr;
    static DamageDetail* current;
};

DamageDetail* DamageDetail::current = nullptr;

TEST_F(DamageDetail, RazeOneThenRepairAllSetsTheStateOnClosing)
{
    kallax->status = 2;
    const std::vector<unsigned char> before = visible_page();
    std::vector<int> after_raze;
    const int r = run([&] {
        row(1);           // the tower
        raze(1);
        hb.marker([&] { after_raze = strengths(); });
        repair(2);        // every listed structure
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(after_raze, (std::vector<int>{100, 100, 0, 60}));
    EXPECT_EQ(strengths(), (std::vector<int>{100, 100, 100, 100}));
    EXPECT_EQ(kallax->status, 1);
    EXPECT_EQ(visible_page(), before) << "the screen under the dialog is put back";
}

TEST_F(DamageDetail, DamageStateByTheListedStrengths)
{
    const struct {
        const char* what;
        std::function<void()> steps;
        int result, status;
        std::vector<int> strengths;
    } cases[] = {
        {"raze all", [] { raze(2); }, 1, -1, {0, 100, 0, 0}},
        {"raze the first", [] { raze(1); }, 1, 2, {0, 100, 100, 60}},
        {"repair an intact one", [] { repair(1); }, 0, 7, {100, 100, 100, 60}},
        {"raze all, repair all", [] { raze(2); repair(2); }, 1, 1, {100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        kallax->strengths[0] = kallax->strengths[1] = kallax->strengths[2] = 100;
        kallax->strengths[3] = 60;
        kallax->status = 7;
        EXPECT_EQ(run(c.steps), c.result) << c.what;
        EXPECT_EQ(kallax->status, c.status) << c.what;
        EXPECT_EQ(strengths(), c.strengths) << c.what;
    }
}

TEST_F(DamageDetail, OffMapAndEmptySitesAreRefused)
{
    const struct {
        int x;
        bool uk;
        bool empty;
        std::vector<std::string> lines;
    } cases[] = {
        {399, false, false, {"This site is a supply base outside the theater.", "There are no targets available."}},
        {0, true, false, {"This site is a supply base outside the theatre.", "There are no targets available."}},
        {100, false, true, {"There are no structures at this site."}},
    };
    const uint8_t flags = File_Config.flags0;
    for (const auto& c : cases) {
        boxes.clear();
        kallax->pos.x = c.x;
        File_Config.flags0 = c.uk ? CFG0_UK_SPELLING : 0;
        if (c.empty)
            for (int i = 0; i < kallax->target_qty; ++i)
                kallax->targets[i]->type = 49;
        hb.wait_for(plat::kEventBox).key(13, 0);
        EXPECT_EQ(damage_dlg(SITE_AIRFIELD, 0), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, c.empty ? "No Targets Found!" : "Site Is Off Map!");
        EXPECT_EQ(boxes[0].lines, c.lines);
    }
    File_Config.flags0 = flags;
}

// A press on a row, with either button, moved over OK and released there
// only chooses the row: the dialog stays open, and the next Raze razes the
// row chosen.
TEST_F(DamageDetail, APressOnARowReleasedOverOkLeavesTheDialogOpen)
{
    constexpr int OK_X = RIGHT - 114 + 5, OK_Y = BOTTOM - 22 + 4;
    for (int button : {1, 2}) {
        kallax->strengths[0] = kallax->strengths[1] = kallax->strengths[2] = 100;
        kallax->strengths[3] = 60;
        const int r = run([&] {
            hb.move(LEFT + 373 + 3, TOP + 51 + 11 * 1 - 3).down(button).polls(5);
            hb.move(OK_X, OK_Y).polls(5).up(button).polls(20);
            raze(1);
        });
        EXPECT_EQ(r, 1) << button;
        EXPECT_EQ(strengths(), (std::vector<int>{100, 100, 0, 60})) << button;
    }
}

// Left open, the dialog rests in each pass that found nothing (as the
// desktop does) instead of polling a whole processor away, and answers the
// next key at once.
TEST_F(DamageDetail, LeftOpenItRestsAndAnswersTheNextKey)
{
    Rests r;
    EXPECT_EQ(run([&] { count_rests(r, 300); }), 0) << "nothing changed";
    EXPECT_GE(r.pumps, 300);
    EXPECT_GE(r.waits, r.pumps / 3 - 2);   // a pass reads two or three times
}

// The open dialog, box and rows, as the user sees it on the airbase with
// a damaged hangar, the second row selected.
TEST_F(DamageDetail, TheOpenDialogMatchesTheGoldenPicture)
{
    const int r = run([&] {
        row(1);
        hb.marker([&] { expect_golden(LEFT, TOP, RIGHT - LEFT + 3, BOTTOM - TOP + 3, "damage_dlg_open"); });
    });
    EXPECT_EQ(r, 0);   // nothing changed
}

}  // namespace
