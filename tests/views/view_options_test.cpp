// The side classification towards NATO and the display options that hide
// enemy and neutral sides from the mission lists and the Order of Battle.
#include "views/view_options.h"

#include <array>
#include <vector>

#include "files/config_file.h"
#include "model/alleg_array.h"
#include "model/lists.h"
#include "kit/checkbox.h"
#include "kit/radio.h"
#include "support/window_fixture.h"
#include "windows/mwindow.h"

namespace {

// The four windows whose side checkboxes set_views is expected to gray and uncheck; the tests only
// loop over them.
constexpr int LISTS_AND_OOB[] = {WIN_AIR_MISSIONS, WIN_SEA_MISSIONS, WIN_GROUND_MISSIONS, WIN_ORDER_OF_BATTLE};

// Each test's changes to File_Config, Alleg_Array and Hide_Allegiance are undone in TearDown so
// that later tests start from a clean state; rows is the storage that the Alleg_Array entries
// point into.
class ViewOptions : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        kept_config = File_Config;
        for (auto& row : rows)
            row.fill(0);
    }
    void TearDown() override
    {
        File_Config = kept_config;
        // Alleg_Array entries point into rows, which is destroyed with the fixture, so they are
        // reset to nullptr rather than left dangling.
        for (signed char*& r : Alleg_Array)
            r = nullptr;
        for (int& h : Hide_Allegiance)
            h = 0;
        WindowTest::TearDown();
    }

    // The Order of Battle keeps its side checkboxes in alleg_boxes while the list windows use
    // side_boxes; a window that doesn't exist gives nullptr.
    static Gcheckbox* box(int window, int side)
    {
        mwindow* w = Window[window];
        if (w == nullptr)
            return nullptr;
        return window == WIN_ORDER_OF_BATTLE ? static_cast<Gcheckbox*>(w->alleg_boxes[side]) : w->side_boxes[side];
    }

    // Attitude of side from towards side to.
    void set_attitude(int from, int to, int value)
    {
        // The target side is stored one column to the right, so side 0 lands in column 1; for
        // example, set_attitude(0, 1, 2) writes rows[0][2].
        rows[from][to + 1] = static_cast<signed char>(value);
        // Only sides given an attitude get a row; every other side keeps a null Alleg_Array entry.
        Alleg_Array[from] = rows[from].data();
    }

    FILE_CONFIG_TYPE kept_config;
    std::array<std::array<signed char, ALLEG_ROW>, ALLEG_SIDES> rows{};
};

TEST_F(ViewOptions, SimulatorModeHidesRussiaAsEnemyAndSidesTwoToFiveAsNeutrals)
{
    Global_Mode = 2;
    for (int w : LISTS_AND_OOB)
        ASSERT_NE(box(w, 1), nullptr) << w;
    for (int w : LISTS_AND_OOB)
        for (int s = 0; s < 6; ++s)
            box(w, s)->set_check();

    // Only side 1 is hidden, and its boxes are grayed and unchecked, while sides 0 and 2 to 5 stay
    // ungrayed and keep the check set above.
    File_Config.display = 0x02;  // neutral information shown, enemy not
    set_views();
    EXPECT_EQ(std::vector<int>(Hide_Allegiance, Hide_Allegiance + 6), (std::vector<int>{0, 1, 0, 0, 0, 0}));
    for (int w : LISTS_AND_OOB)
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(box(w, s)->is_grayed(), s == 1 ? 1 : 0) << w << " side " << s;
            EXPECT_EQ(box(w, s)->is_checked(), s == 1 ? 0 : 1) << w << " side " << s;
        }

    // Side 1 is no longer grayed, but this step checks only the gray state, not whether the boxes
    // are checked.
    File_Config.display = 0x01;  // enemy shown, neutrals not
    set_views();
    EXPECT_EQ(std::vector<int>(Hide_Allegiance, Hide_Allegiance + 6), (std::vector<int>{0, 0, 1, 1, 1, 1}));
    for (int w : LISTS_AND_OOB) {
        EXPECT_EQ(box(w, 0)->is_grayed(), 0);
        EXPECT_EQ(box(w, 1)->is_grayed(), 0);
        for (int s = 2; s < 6; ++s)
            EXPECT_EQ(box(w, s)->is_grayed(), 1);
    }

    // Both shown again: nothing stays hidden.
    File_Config.display = 0x03;
    set_views();
    EXPECT_EQ(std::vector<int>(Hide_Allegiance, Hide_Allegiance + 6), (std::vector<int>(6, 0)));
    for (int w : LISTS_AND_OOB)
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ(box(w, s)->is_grayed(), 0);
}

TEST_F(ViewOptions, CampaignClassificationFromBothAttitudes)
{
    Global_Mode = 1;
    struct row {
        int side, a, b;  // a: the side towards NATO, b: NATO towards the side
        int enemy, neutral, friendly;
    };
    // From these rows: a negative attitude in either direction makes an enemy, two zeros make a
    // neutral, two positive values make a friend, and a zero paired with a positive value makes
    // none of the three.
    const row cases[] = {
        {1, -1, 2, 1, 0, 0},  // either hostile: enemy
        {2, 2, -3, 1, 0, 0},
        {3, 0, 0, 0, 1, 0},   // both 0: neutral
        {4, 1, 2, 0, 0, 1},   // both friendly
        {5, 0, 3, 0, 0, 0},   // one 0, one friendly: none of the three
    };
    // NATO's positive attitude towards itself is what makes side 0 friendly below.
    set_attitude(0, 0, 5);
    for (const row& c : cases) {
        set_attitude(c.side, 0, c.a);
        set_attitude(0, c.side, c.b);
    }
    determine_enemy();
    determine_neutral();
    determine_friendly();
    EXPECT_EQ(Friendly_2_NATO[0], 1);
    EXPECT_EQ(Enemy_2_NATO[0] + Neutral_2_NATO[0], 0);
    for (const row& c : cases) {
        EXPECT_EQ(Enemy_2_NATO[c.side], c.enemy) << c.side;
        EXPECT_EQ(Neutral_2_NATO[c.side], c.neutral) << c.side;
        EXPECT_EQ(Friendly_2_NATO[c.side], c.friendly) << c.side;
    }

    // Hiding enemies and neutrals hides sides 1, 2 and 3 only.
    File_Config.display = 0;
    set_views();
    EXPECT_EQ(std::vector<int>(Hide_Allegiance, Hide_Allegiance + 6), (std::vector<int>{0, 1, 1, 1, 0, 0}));
}

TEST_F(ViewOptions, NoAttitudesLoadedCountsEverySideButNatoNeutral)
{
    // The fixture leaves every Alleg_Array entry null, so these results come from having no
    // attitudes at all.
    Global_Mode = 0;
    determine_enemy();
    determine_neutral();
    determine_friendly();
    for (int s = 1; s < 6; ++s) {
        EXPECT_EQ(Enemy_2_NATO[s], 0);
        EXPECT_EQ(Neutral_2_NATO[s], 1);
        EXPECT_EQ(Friendly_2_NATO[s], 0);
    }
    EXPECT_EQ(Friendly_2_NATO[0], 1);
}

TEST_F(ViewOptions, OpenListsAndTheSiteChoicesLoseTheirSelection)
{
    Global_Mode = 2;
    open(WIN_AIR_MISSIONS, 1);
    // The Sea list must be closed here, because the assertion on Global_Sea_Group below depends on
    // it keeping its value.
    ASSERT_EQ(Window[WIN_SEA_MISSIONS]->state, WIN_CLOSED);
    Global_Air_Mission = 4;
    GAM_Subscript = 3;
    Global_Air_Flight = 2;
    Global_Sea_Group = 2;  // the Sea list is closed: its choice stays
    Global_Airbase = GAB_Subscript = 1;
    Global_Port = GP_Subscript = 2;
    Global_Target = GT_Subscript = 3;
    sply_occs_nd_updt = 0;
    rebuild_screen = 0;
    File_Config.display = 0x03;
    // For open lists, set_views clears the mission to -1 and the flight to 0, sets every site
    // choice and subscript to -1, and raises the supply and rebuild flags.
    set_views();
    EXPECT_EQ(Global_Air_Mission, -1);
    EXPECT_EQ(GAM_Subscript, -1);
    EXPECT_EQ(Global_Air_Flight, 0);
    EXPECT_EQ(Global_Sea_Group, 2);
    for (int v : {Global_Airbase, GAB_Subscript, Global_Port, GP_Subscript, Global_Target, GT_Subscript})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(sply_occs_nd_updt, 1);
    EXPECT_EQ(rebuild_screen, 1);
    // The fixture doesn't restore this global, so the test puts it back itself.
    Global_Sea_Group = 0;
}

}  // namespace
