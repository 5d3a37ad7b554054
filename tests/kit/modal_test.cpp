// Every loop of the kit that waits for the user, driven by a script that
// runs dry, fails the test instead of hanging; and the limits of the choice
// lists are reported and the list abandoned.
#include <fstream>
#include <functional>

#include "kit/dropbox.h"
#include "kit/file_box.h"
#include "kit/gstring.h"
#include "kit/help.h"
#include "kit/msgbox.h"
#include "ui_fixture.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"

TEST_F(UiTest, EveryModalLoopFailsOnADryScript)
{
    std::ofstream("KVHELP.HLP", std::ios::binary) << "HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\ntext\n";
    const char* lines[] = {"Title", "A line"};
    const char* items[] = {"One", "Two"};
    int s0 = 0, s1 = 1;
    int* states[] = {&s0, &s1};
    char name[260] = "NONE";
    char buffer[40] = {};
    struct Case {
        const char* what;
        bool button_held;   // the left button stays down: the wait for its release
        std::function<void()> run;
    } cases[] = {
        {"OK_Box", false, [&] { OK_Box(lines, 2, 1); }},
        {"OK_Cancel_Box", false, [&] { OK_Cancel_Box(lines, 2, 1); }},
        {"Yes/No/Cancel", false, [&] { OK_Cancel_Box(lines, 2, 1, 1, 3); }},
        {"chkbox_dlg", false, [&] { chkbox_dlg("T", "P", 2, items, states); }},
        {"radio_dlg", false, [&] { radio_dlg("T", "P", 2, items); }},
        {"File_Box", false, [&] { File_Box("*.*", name, "Open"); }},
        {"pick_list_dlg", false, [&] { pick_list_dlg("Pick", buffer, 2, items, 0); }},
        {"help viewer", false, [&] {
             Help::curr_context = 28;
             help.show();
         }},
        {"drop-down list", false, [&] {
             fgf_select(regsys);
             Dropbox d;
             d.init(100, 100, 60, "Kind", 2, items);
             const int avail[] = {1, 1};
             d.update(2, avail, 0);
             d.react();
         }},
        {"text field", false, [&] {
             Gstring g;
             g.init(100, 100, 10, 0, 0, regsys);
             g.get_input();
         }},
        // Last: the button stays down afterwards.
        {"OK_Box, button held", true, [&] { OK_Box(lines, 2, 1); }},
    };
    for (const Case& c : cases) {
        if (c.button_held) hb.polls(6).move(319, 199).down(1);
        EXPECT_THROW(c.run(), plat::headless::ScriptExhausted) << c.what;
        hb.clear_script();
    }
}

// Every box of the kit left open rests in each pass that found nothing (as
// the desktop does), instead of polling a whole processor away, and answers
// the next key at once.
TEST_F(UiTest, EveryBoxLeftOpenRestsAndAnswersTheNextKey)
{
    std::ofstream("KVHELP.HLP", std::ios::binary) << "HELP_CONTEXT HLP_MAP\nPAGES 1\nNEWPAGE\ntext\n";
    const char* lines[] = {"Title", "A line"};
    const char* flashing[] = {"Title", "!A flashing line"};
    const char* items[] = {"One", "Two"};
    int s0 = 0, s1 = 1;
    int* states[] = {&s0, &s1};
    char name[260] = "NONE";
    char buffer[40] = {};
    struct Case {
        const char* what;
        std::function<void()> run;
        bool box = true;   // announces itself as a box; a text field does not
    } cases[] = {
        {"OK_Box", [&] { OK_Box(lines, 2, 1); }},
        {"OK_Cancel_Box, flashing", [&] { OK_Cancel_Box(flashing, 2, 1); }},
        {"chkbox_dlg", [&] { chkbox_dlg("T", "P", 2, items, states); }},
        {"radio_dlg", [&] { radio_dlg("T", "P", 2, items); }},
        {"File_Box", [&] { File_Box("*.*", name, "Open"); }},
        {"pick_list_dlg", [&] { pick_list_dlg("Pick", buffer, 2, items, 0); }},
        {"help viewer", [&] {
             Help::curr_context = 28;
             help.show();
         }},
        {"a box's own loop on box_key", [&] {
             box_opened();
             while (box_key() == 0) {}
             box_closed();
         }},
        {"text field", [&] {
             Gstring g;
             g.init(100, 100, 10, 0, 0, regsys);
             g.get_input();
         }, false},
    };
    for (const Case& c : cases) {
        long waits = 0, pumps = 0;
        if (c.box)
            hb.wait_for(plat::kEventBox);
        else
            hb.polls(3);
        hb.marker([&] {
            waits = hb.waits();
            pumps = hb.pumps();
        });
        hb.polls(300).marker([&] {
            waits = hb.waits() - waits;
            pumps = hb.pumps() - pumps;
        });
        hb.key(27, 0);
        EXPECT_NO_THROW(c.run()) << c.what;
        EXPECT_TRUE(hb.script_done()) << c.what;
        EXPECT_GE(pumps, 300) << c.what;
        EXPECT_GE(waits, pumps / 3 - 2) << c.what;   // a pass reads two or three times
        hb.clear_script();
    }
}

TEST_F(UiTest, TooManyEntriesInAChoiceListIsReportedAndTheListAbandoned)
{
    const char* items[19];
    for (const char*& i : items) i = "entry";
    int s = 0;
    int* states[13];
    for (int*& p : states) p = &s;
    // The report is a message box of its own: Enter answers it.
    hb.polls(6).key(13, 0);
    EXPECT_EQ(chkbox_dlg("T", "P", 13, items, states), -1);
    EXPECT_TRUE(hb.script_done());
    hb.polls(6).key(13, 0);
    EXPECT_EQ(radio_dlg("T", "P", 19, items), -1);
    EXPECT_TRUE(hb.script_done());
    // At the limits the lists open: Escape answers them.
    hb.polls(6).key(27, 0);
    EXPECT_EQ(chkbox_dlg("T", "P", 12, items, states), -1);
    hb.polls(6).key(27, 0);
    EXPECT_EQ(radio_dlg("T", "P", 18, items), -1);
    EXPECT_TRUE(hb.script_done());
    EXPECT_EQ(s, 0);
}
