// The Victory Conditions window by script: picking sites on the map, adding
// conditions to each list (with the question for a side's own enemy), a
// site's condition replaced, deleted, the limit of ten, and the share met.
#include "views/victory_conditions.h"

#include <cstdio>
#include <string>
#include <vector>

#include "model/lists.h"
#include "model/site.h"
#include "model/victory.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/button.h"
#include "kit/gstring.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/radio.h"
#include "support/plan_fixture.h"
#include "support/window_fixture.h"
#include "windows/content_widgets.h"
#include "windows/mwindow.h"

namespace {

class VictoryWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        plan_test::clear_test_plan();
        made_plan = true;
        Global_Mode = 1;
        rebuild_screen = 0;
        box_record = &boxes;
        write_picture("victory0.pcx", 400, 360, [](int, int) { return 60; });
        open(WIN_VICTORY, 1);
    }
    void TearDown() override
    {
        box_record = nullptr;
        reset_vic_cond();
        WindowTest::TearDown();
    }

    mwindow& win() { return *Window[WIN_VICTORY]; }
    Button& add() { return *win().widgets->buttons[0]; }
    Button& del() { return *win().widgets->buttons[1]; }
    Gradio& list_radio(int i) { return *win().widgets->radios[static_cast<size_t>(i)]; }

    Target_Site* site(int kind, int side, int x, int y, const char* name)
    {
        auto* b = new base();
        b->kind = kind;
        b->site_id = next_id++;
        b->allegiance = static_cast<int8_t>(side);
        b->pos.x = x;
        b->pos.y = y;
        std::snprintf(b->name, sizeof b->name, "%s", name);
        table_append(kind == SITE_PORT ? Port : Airbase, kind == SITE_PORT ? port_qty : airbase_qty,
                     MAX_BASE_TABLE, b);
        return b;
    }

    void draw()
    {
        win().redraw_flag = 1;
        win().draw(0);
    }

    void click_at(int x, int y, bool answer = false, bool ok = true)
    {
        hb.move(x, y).down(1);
        poll();
        hb.up(1);
        if (answer)
            hb.wait_for(plat::kEventBox).key(ok ? 13 : 27, 0);
        win().normal_inside_react_2(mousex, mousey);
        EXPECT_TRUE(hb.script_done());
    }
    // A pick; told: it shows a box, which Enter closes.
    void pick(const Target_Site* s, bool told = false)
    {
        click_at(win().x + 2 + s->pos.x, win().y + 2 + 360 - s->pos.y, told);
    }
    void press(Button& b, bool answer = false, bool ok = true) { click_at(b.x + 3, b.y + 3, answer, ok); }
    void choose(Gradio& r) { click_at(r.x + 3, r.y - 3); }

    // The conditions in use as "list:site:side".
    std::vector<std::string> conditions() const
    {
        std::vector<std::string> out;
        for (const victory_c& v : vic_cond)
            if (v.site != nullptr)
                out.push_back(std::to_string(v.node_kind) + ":" + v.site->name + ":" + std::to_string(v.side));
        return out;
    }

    std::vector<shown_box> boxes;
    int next_id = 0;
};

TEST_F(VictoryWindow, OpensWithDefaultsAndAddsToEachList)
{
    Target_Site* kallax = site(SITE_AIRFIELD, 0, 100, 100, "KALLAX");
    Target_Site* harbour = site(SITE_PORT, 1, 200, 200, "LULEA");
    draw();
    EXPECT_TRUE(list_radio(0).is_checked());
    EXPECT_TRUE(win().cat_boxes[0]->is_checked());
    EXPECT_TRUE(win().alleg_boxes[0]->is_checked());
    // The port is drawn before the airfields and becomes the selected site.
    EXPECT_EQ(win().vctry_site, harbour);
    EXPECT_TRUE(add().is_abled());
    EXPECT_FALSE(del().is_abled());

    pick(kallax);
    EXPECT_EQ(win().vctry_site, kallax);
    const int edits = changes[CHANGE_EDITS];
    press(add());
    EXPECT_EQ(conditions(), (std::vector<std::string>{"0:KALLAX:0"}));
    EXPECT_EQ(changes[CHANGE_EDITS], edits + 1);
    EXPECT_TRUE(del().is_abled());
    EXPECT_FALSE(add().is_abled());
    EXPECT_STREQ(win().widgets->text_fields[0]->getstring(), "KALLAX");
    EXPECT_STREQ(win().widgets->text_fields[1]->getstring(), "Nato");
    // NATO holds Kallax: every condition met shows 99.
    EXPECT_EQ(vic_share_met(0), 99);

    choose(list_radio(1));
    EXPECT_TRUE(win().alleg_boxes[1]->is_checked());
    EXPECT_FALSE(win().alleg_boxes[0]->is_checked());
    // Picking a site checks the side its first condition requires; that
    // condition stands in the other list, and the user is told why the
    // occupation changed.
    pick(kallax, true);
    EXPECT_TRUE(win().alleg_boxes[0]->is_checked());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Occupation Taken from Other List");
    EXPECT_EQ(boxes[0].lines, (std::vector<std::string>{"KALLAX stands in the Nato Victory",
                                                        "list with the occupation Nato,",
                                                        "so \"Nato\" is now checked. Check",
                                                        "the occupation this list needs before",
                                                        "Add Condition."}));
    choose(*win().alleg_boxes[1]);
    press(add());
    EXPECT_EQ(conditions(), (std::vector<std::string>{"0:KALLAX:0", "1:KALLAX:1"}));
    // Now KALLAX stands in both lists: a pick takes the shown list's own
    // condition, whichever comes first, and nothing is told.
    choose(*win().alleg_boxes[2]);
    pick(kallax);
    EXPECT_TRUE(win().alleg_boxes[1]->is_checked());
    choose(list_radio(0));
    choose(*win().alleg_boxes[1]);
    pick(kallax);
    EXPECT_TRUE(win().alleg_boxes[0]->is_checked());
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(VictoryWindow, AnEnemysOccupancyIsAskedForFirst)
{
    Target_Site* kallax = site(SITE_AIRFIELD, 0, 100, 100, "KALLAX");
    site(SITE_AIRFIELD, 1, 200, 200, "OULU");
    draw();
    choose(list_radio(1));
    pick(kallax);
    choose(*win().alleg_boxes[0]);
    press(add(), true, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Nonsensical Condition!");
    EXPECT_EQ(boxes[0].lines[0], "Do you want to add a NATO occupancy");
    EXPECT_EQ(boxes[0].buttons, 2);
    EXPECT_TRUE(conditions().empty());
    press(add(), true, true);
    EXPECT_EQ(conditions(), (std::vector<std::string>{"1:KALLAX:0"}));

    // A Swedish occupancy needs no question, and replaces the site's one.
    choose(*win().alleg_boxes[2]);
    press(add());
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(conditions(), (std::vector<std::string>{"1:KALLAX:2"}));

    // A Russian occupancy in the NATO list asks the other way round. (The
    // pick takes the Swedish occupation of KALLAX's condition in the
    // Russian list, and says so.)
    choose(list_radio(0));
    pick(kallax, true);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].title, "Occupation Taken from Other List");
    EXPECT_EQ(boxes[2].lines[1], "list with the occupation Swedish,");
    choose(*win().alleg_boxes[1]);
    press(add(), true, true);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3].lines[0], "Do you want to add a RUSSIAN occupancy");
}

TEST_F(VictoryWindow, DeleteFreesTheConditionAndTenIsTheLimit)
{
    std::vector<Target_Site*> s;
    for (int i = 0; i < 11; ++i)
        s.push_back(site(SITE_PORT, i % 2, 20 + 30 * i, 50 + 20 * i, ("PORT" + std::to_string(i)).c_str()));
    draw();
    pick(s[3]);
    press(add());
    press(del());
    EXPECT_TRUE(conditions().empty());
    EXPECT_FALSE(del().is_abled());

    for (int i = 0; i < 10; ++i) {
        pick(s[static_cast<size_t>(i)]);
        press(add());
    }
    EXPECT_EQ(conditions().size(), 10u);
    EXPECT_EQ(vic_share_met(0), 50);
    pick(s[10]);
    EXPECT_FALSE(add().is_abled());
    EXPECT_STREQ(win().widgets->text_fields[18]->getstring(), "PORT9");

    // Without a selected site there is nothing to add a condition for.
    reset_vic_cond();
    win().vctry_site = nullptr;
    win().special_validate(0);
    EXPECT_FALSE(add().is_abled());
}

TEST_F(VictoryWindow, ClicksOnOverlappingSitesSelectEachInTurn)
{
    Target_Site* a = site(SITE_PORT, 0, 100, 100, "ALPHA");
    Target_Site* b = site(SITE_PORT, 1, 102, 101, "BRAVO");
    site(SITE_PORT, 2, 300, 300, "CHARLIE");
    draw();
    std::vector<Target_Site*> picks;
    for (int i = 0; i < 3; ++i) {
        pick(a);
        picks.push_back(win().vctry_site);
    }
    EXPECT_EQ(picks, (std::vector<Target_Site*>{b, a, b}));
}

TEST_F(VictoryWindow, ASiteDeletedSinceIsNoLongerTheSelection)
{
    site(SITE_PORT, 0, 100, 100, "OLD");
    draw();
    ASSERT_NE(win().vctry_site, nullptr);
    plan_test::clear_test_plan();
    Target_Site* fresh = site(SITE_PORT, 1, 200, 200, "NEW");
    draw();
    EXPECT_EQ(win().vctry_site, fresh);
}

TEST(VictoryShare, EmptyNoneAndAllMet)
{
    reset_vic_cond();
    EXPECT_EQ(vic_share_met(0), 0);
    Target_Site a, b, c;
    a.allegiance = 0;
    b.allegiance = 1;
    c.allegiance = 0;
    vic_cond[0].site = &a;
    vic_cond[0].side = 1;
    vic_cond[0].node_kind = 0;
    EXPECT_EQ(vic_share_met(0), 0);
    vic_cond[0].side = 0;
    vic_cond[1].site = &b;
    vic_cond[1].side = 1;
    vic_cond[1].node_kind = 0;
    vic_cond[2].site = &c;
    vic_cond[2].side = 0;
    vic_cond[2].node_kind = 0;
    EXPECT_EQ(vic_share_met(0), 99);
    vic_cond[1].side = 0;
    EXPECT_EQ(vic_share_met(0), 66);
    EXPECT_EQ(vic_share_met(1), 0);
    vic_cond[2].node_kind = 5;  // counts for no list
    EXPECT_EQ(vic_share_met(0), 50);
    reset_vic_cond();
}

TEST_F(VictoryWindow, RequiredConditionsTableStaysInsideItsPanel)
{
    draw();
    const int x = win().x, y = win().y;
    for (int n = 0; n < 10; ++n) {
        // A name field's frame ends before the value column's frame, a value
        // field's inside the panel (x + 406 to x + 597).
        EXPECT_LT(x + 413 + win().widgets->text_fields[2 * n]->get_width() + 2, x + 531) << n;
        EXPECT_LE(x + 534 + win().widgets->text_fields[2 * n + 1]->get_width() + 2, x + 597) << n;
    }
    // The panel's right edge and the window's frame beyond it are as they
    // are above the table.
    for (int col = x + 598; col <= x + 604; ++col)
        for (int row = y + 49; row <= y + 185; ++row)
            EXPECT_EQ(pixel(col, row), pixel(col, y + 40)) << col - x << ", " << row - y;
}

TEST_F(VictoryWindow, FixedContentsGolden)
{
    draw();
    expect_golden(win().x, win().y, 601, 365, "victory_conditions_window");
}

}  // namespace
