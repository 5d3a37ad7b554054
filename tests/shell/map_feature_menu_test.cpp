// The Theatre Map's display-switch menu, chosen by keys.
#include "files/config_file.h"
#include "platform/input.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "kit/kit_globals.h"
#include "shell_fixture.h"
#include "windows/map_features.h"
#include "windows/map_settings.h"

namespace {

class MapFeatureMenu : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        shell_test::write_startup_files();
        boldsys = fgf_load("ARIAL9.FGF");
        regsys = boldsys;
        init_menus();
        mapo = 0;
        File_Config.flags1 = 0;
    }
    void TearDown() override
    {
        mapo = 0;
        File_Config.flags1 = 0;
        init_menus();
        fgf_unload(-1);
        boldsys = regsys = 0;
        ShellTest::TearDown();
    }
    // Chooses item `item` of the menu (Down item times, then Enter).
    int choose(int item)
    {
        hb.polls(5);  // the menu empties the keyboard as it opens
        for (int i = 0; i < item; ++i)
            hb.key(0, plat::scan::Down);
        hb.key(13, 0);
        return map_feature_dlg(200, 40, 300, 0);
    }
};

TEST_F(MapFeatureMenu, SwitchesStepAndReportWhatMustBeRedrawn)
{
    struct {
        int item;
        unsigned short mapo_after;
        int result;
    } steps[] = {
        {2, 1 << 5, 2},             // Radar 1: rebuild
        {2, 2 << 5, 2},             // Radar 2
        {2, 0, 1},                  // Radar 3 becomes 0: a redraw only
        {1, 1 << 3, 2},             // SAMs on
        {4, (1 << 3) | (1 << 7), 2},  // Scale on
        {3, (1 << 3) | (1 << 7) | MAPO_SITES, 1},
        {0, (1 << 3) | (1 << 7) | MAPO_SITES | 1, 2},  // the next map picture
    };
    for (const auto& s : steps) {
        EXPECT_EQ(choose(s.item), s.result) << s.item;
        EXPECT_EQ(mapo, s.mapo_after) << s.item;
    }
    hb.polls(5).key(27, 0);
    EXPECT_EQ(map_feature_dlg(200, 40, 300, 0), 0);  // Esc: nothing changed
}

TEST_F(MapFeatureMenu, IconPropertiesAndAutoFollowGoToTheConfiguration)
{
    EXPECT_EQ(choose(5), 1);
    EXPECT_NE(mapo & MAPO_ICON_PROPS, 0);
    EXPECT_EQ(File_Config.flags1, CFG1_ICON_PROPS);
    EXPECT_EQ(choose(6), 1);
    EXPECT_EQ(File_Config.flags1, CFG1_ICON_PROPS | CFG1_AUTO_FOLLOW);
    EXPECT_EQ(choose(5), 1);
    EXPECT_EQ(File_Config.flags1, CFG1_AUTO_FOLLOW);
    // The configuration is read into the word when the menu opens, each
    // switch from its own bit.
    const struct {
        uint8_t config;
        unsigned short mapo_before;
    } opened[] = {
        {0, MAPO_AUTO_FOLLOW | MAPO_ICON_PROPS},
        {CFG1_ICON_PROPS, MAPO_AUTO_FOLLOW},
        {CFG1_AUTO_FOLLOW, MAPO_ICON_PROPS},
        {CFG1_ICON_PROPS | CFG1_AUTO_FOLLOW, 0},
    };
    for (const auto& o : opened) {
        SCOPED_TRACE(o.config);
        File_Config.flags1 = o.config;
        mapo = o.mapo_before;
        hb.polls(5).key(27, 0);
        map_feature_dlg(200, 40, 300, 0);
        EXPECT_EQ((mapo & MAPO_ICON_PROPS) != 0, (o.config & CFG1_ICON_PROPS) != 0);
        EXPECT_EQ((mapo & MAPO_AUTO_FOLLOW) != 0, (o.config & CFG1_AUTO_FOLLOW) != 0);
    }
}

TEST_F(MapFeatureMenu, MapPictureWrapsAfterSeven)
{
    mapo = 7;
    EXPECT_EQ(f_map_img(), 1);
    EXPECT_EQ(mapo & MAPO_PICTURE_MASK, 0);
    mapo = 3 << 7;
    f_map_scl();
    EXPECT_EQ(mapo, 0);
}

}  // namespace
