// The desktop file: which windows are open, where, minimised or not, in which
// order, written and read back through the real window objects.
#include <cstring>
#include <filesystem>

#include "files/desktop_file.h"
#include "model/plan_types.h"
#include "shell/globals.h"
#include "kit/helpers.h"
#include "support/fake_shell.h"
#include "windows/mwindow.h"
#include "windows/window_boxes.h"
#include "support/window_fixture.h"
#include "kit/requests.h"
#include "windows/minimised_slots.h"

namespace {

using DesktopFile = WindowTest;

// Finds word w of record `record` as a 4-byte integer: records lie back to back,
// DESKTOP_RECORD_SIZE bytes each, so word(file, 1, 3) reads from byte DESKTOP_RECORD_SIZE + 12.
int32_t word(const std::vector<unsigned char>& file, int record, int w)
{
    return get_i32(file.data() + record * DESKTOP_RECORD_SIZE + 4 * w);
}

// The level given to open() shows in words 12 and 20, x and y in words 2 and 3, and the slot's own
// number in word 0.
TEST_F(DesktopFile, SaveWithOnlyTheMapOpen)
{
    open(WIN_THEATRE_MAP, 1);
    mwindow& map = *Window[WIN_THEATRE_MAP];
    map.x = 40;
    map.y = 60;
    ASSERT_EQ(Save_Desktop(), 1);
    auto file = read_bytes("KOVAD.CFG");
    ASSERT_EQ(file.size(), DESKTOP_FILE_SIZE);
    EXPECT_EQ(word(file, 0, 0), 0);
    EXPECT_EQ(word(file, 0, 2), 40);
    EXPECT_EQ(word(file, 0, 3), 60);
    EXPECT_EQ(word(file, 0, 12), 1);
    EXPECT_EQ(word(file, 0, 20), 1);
    float zoom;
    // The zoom is kept as the raw bit pattern of a float in a 32-bit word, so it is copied out
    // with memcpy rather than converted.
    int32_t zw = word(file, 0, 13);
    std::memcpy(&zoom, &zw, 4);
    EXPECT_FLOAT_EQ(zoom, 1.0f);
    EXPECT_EQ(word(file, 0, 21), -1);  // the map has no boxes
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data() + 188), "Theater Map");
    // Records of windows that are not open start with -1, the value a record needs to be skipped
    // on restore.
    for (int r = 1; r < 17; ++r)
        EXPECT_EQ(word(file, r, 0), -1) << r;
}

// After the save, the layout is changed in every way the file covers, plus a scroll offset, so
// that each check shows what Restore_Desktop puts back.
TEST_F(DesktopFile, RestoreReopensTheSavedLayout)
{
    open(WIN_THEATRE_MAP, 2);
    open(WIN_FLIGHT_CONTROL, 1);
    Window[WIN_THEATRE_MAP]->x = 40;
    ASSERT_EQ(Save_Desktop(), 1);
    open(WIN_ALLIANCES, 1);
    Window[WIN_FLIGHT_CONTROL]->focus_level = 3;
    Window[WIN_THEATRE_MAP]->focus_level = 2;
    Window[WIN_THEATRE_MAP]->x = 200;
    Window[WIN_THEATRE_MAP]->scroll_x = 77;
    // Cleared first, so that the 1 checked at the end can only come from Restore_Desktop.
    rebuild_screen = 0;
    ASSERT_EQ(Restore_Desktop(), 1);
    // A window that is open now but has no record in the file is closed and sent to BACK_LEVEL.
    EXPECT_EQ(Window[WIN_ALLIANCES]->state, WIN_CLOSED);
    EXPECT_EQ(Window[WIN_ALLIANCES]->focus_level, BACK_LEVEL);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->state, WIN_OPEN);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->x, 40);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->scroll_x, 77);  // scroll offsets are not restored
    EXPECT_EQ(Window[WIN_FLIGHT_CONTROL]->focus_level, 1);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 2);
    EXPECT_EQ(rebuild_screen, 1);
}

TEST_F(DesktopFile, MinimisedWindowComesBackInItsSlot)
{
    open(WIN_THEATRE_MAP, 1);
    open(WIN_ALLIANCES, 2);
    Window[WIN_ALLIANCES]->minimise_to_box();  // slot 0
    Window[WIN_ALLIANCES]->focus_level = BACK_LEVEL;
    open(WIN_SUPPLY, 3);
    Window[WIN_SUPPLY]->minimise_to_box();  // slot 1
    Window[WIN_SUPPLY]->focus_level = BACK_LEVEL;
    ASSERT_EQ(Save_Desktop(), 1);
    Window[WIN_ALLIANCES]->restore_from_box();
    Window[WIN_SUPPLY]->restore_from_box();
    Window[WIN_SUPPLY]->set_active(WIN_CLOSED);
    // Wiped so that the "Supply" checked below has to come from the restore.
    std::strcpy(Window[WIN_SUPPLY]->short_title, " ");  // as after set-up, never minimised
    ASSERT_EQ(Restore_Desktop(), 1);
    mwindow& sup = *Window[WIN_SUPPLY];
    EXPECT_TRUE(sup.minimized);
    EXPECT_STREQ(sup.short_title, "Supply");  // the box shows its title
    EXPECT_EQ(sup.icon_slot, 1);
    EXPECT_EQ(sup.x, 100);
    // Slot 1 puts the box at x 100, slot 0 at x 5 (next test); both share y 382.
    EXPECT_EQ(sup.y, 382);
    // Restored boxes mark their slots as taken, so a box minimised later gets slot 2.
    EXPECT_EQ(free_spot[0], 1);
    EXPECT_EQ(free_spot[1], 1);
    EXPECT_EQ(get_free_spot(), 2);  // the restored slots are not offered again
}

// Close All gives a box's slot back, so that restoring the desktop again and
// again puts the box in its own first slot; the windows stay closed, not out
// of use, so that each opens again from its menu.
TEST_F(DesktopFile, CloseAllAndRestoreKeepTheBoxInItsSlot)
{
    open(WIN_THEATRE_MAP, 1);
    open(WIN_ALLIANCES, 2);
    Window[WIN_ALLIANCES]->minimise_to_box();  // slot 0
    Window[WIN_ALLIANCES]->focus_level = BACK_LEVEL;
    ASSERT_EQ(Save_Desktop(), 1);
    // Seven rounds check that the slot does not drift: each Close_All_Windows must free slot 0
    // before the next restore asks for it.
    for (int round = 0; round < 7; ++round) {
        Close_All_Windows();
        mwindow& all = *Window[WIN_ALLIANCES];
        EXPECT_EQ(all.state, WIN_CLOSED) << round;
        EXPECT_FALSE(all.minimized) << round;
        EXPECT_EQ(free_spot[0], 0) << round;
        EXPECT_EQ(Window[WIN_THEATRE_MAP]->state, WIN_CLOSED) << round;
        ASSERT_EQ(Restore_Desktop(), 1);
        EXPECT_TRUE(all.minimized) << round;
        EXPECT_EQ(all.icon_slot, 0) << round;
        EXPECT_EQ(all.x, 5) << round;
        EXPECT_EQ(all.y, 382) << round;
        EXPECT_EQ(free_spot[1], 0) << round;
    }
}

// The restore must take back everything the save wrote, or the second save would differ.
TEST_F(DesktopFile, WriteReadWriteIsByteIdentical)
{
    open(WIN_THEATRE_MAP, 2);
    open(WIN_AIR_MISSIONS, 1);
    ASSERT_EQ(Save_Desktop(), 1);
    auto first = read_bytes("KOVAD.CFG");
    ASSERT_EQ(Restore_Desktop(), 1);
    ASSERT_EQ(Save_Desktop(), 1);
    EXPECT_EQ(read_bytes("KOVAD.CFG"), first);
}

TEST_F(DesktopFile, ShortFileLeavesTheMissingRecordsAsTheyWere)
{
    open(WIN_THEATRE_MAP, 1);
    open(WIN_ALLIANCES, 2);
    ASSERT_EQ(Save_Desktop(), 1);  // records 0 and 10 in memory and on disk
    auto file = read_bytes("KOVAD.CFG");
    // Keeps record 0 whole and 100 bytes of record 1. Restore still succeeds, and records beyond
    // the cut keep what the last save left in memory, such as the alliances window's record 10.
    file.resize(DESKTOP_RECORD_SIZE + 100);  // record 0 and part of record 1
    write_bytes("KOVAD.CFG", file);
    ASSERT_EQ(Restore_Desktop(), 1);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->state, WIN_OPEN);
    EXPECT_EQ(Window[WIN_ALLIANCES]->state, WIN_OPEN);  // from the record in memory
}

// Every record starts at -1 (unused). Records 0, 7, 10 and 12 are then damaged one way each, and
// only the ones naming a real window of their own slot reopen.
TEST_F(DesktopFile, DamagedRecordsAreHeldToTheirRanges)
{
    std::vector<unsigned char> file(DESKTOP_FILE_SIZE, 0);
    for (int r = 0; r < 17; ++r)
        put_i32(file.data() + r * DESKTOP_RECORD_SIZE, -1);
    auto rec = [&](int r) { return file.data() + r * DESKTOP_RECORD_SIZE; };
    // Slot 0 names another slot: not reopened.
    put_i32(rec(0), 3);
    // Slot 7 holds no window: not reopened.
    put_i32(rec(7), 7);
    // Slot 10: absurd geometry, level and a title without its zero.
    put_i32(rec(10), 10);
    // Out-of-range words are not refused: the window opens with x, y and level pulled back to the
    // values checked below.
    put_i32(rec(10) + 4 * 2, -5000);
    put_i32(rec(10) + 4 * 3, 90000);
    put_i32(rec(10) + 4 * 12, 999);
    put_i32(rec(10) + 4 * 20, -3);
    // 24 bytes with no zero: the restored title is cut to 23 characters.
    std::memset(rec(10) + 188, 'A', 24);
    // Slot 12: minimised in a slot that does not exist.
    put_i32(rec(12), 12);
    // Slot 40 does not exist, so the box is put in slot 0 instead and goes to BACK_LEVEL.
    put_i32(rec(12) + 4 * 1, 1);
    put_i32(rec(12) + 4 * 18, 1);
    put_i32(rec(12) + 4 * 19, 40);
    write_bytes("KOVAD.CFG", file);
    ASSERT_EQ(Restore_Desktop(), 1);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->state, WIN_CLOSED);
    EXPECT_EQ(Window[7]->state, WIN_NOT_IN_USE);
    mwindow& al = *Window[WIN_ALLIANCES];
    EXPECT_EQ(al.state, WIN_OPEN);
    EXPECT_EQ(al.x, 13 + 2);
    EXPECT_EQ(al.y, 399 + 12 - 3);
    EXPECT_EQ(al.focus_level, 1);
    EXPECT_EQ(std::strlen(al.title), 23u);
    mwindow& sup = *Window[WIN_SUPPLY];
    EXPECT_TRUE(sup.minimized);
    EXPECT_EQ(sup.icon_slot, 0);
    EXPECT_EQ(sup.focus_level, BACK_LEVEL);
}

TEST_F(DesktopFile, NoFileChangesNothing)
{
    open(WIN_THEATRE_MAP, 1);
    EXPECT_EQ(Restore_Desktop(), 0);
    EXPECT_EQ(Window[WIN_THEATRE_MAP]->state, WIN_OPEN);
}

// Each case must fail as a whole: return 0, show a single message and leave the open map exactly
// as it was.
TEST_F(DesktopFile, ADamagedFileIsReportedAndChangesNothing)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"shorter than one record", std::vector<unsigned char>(DESKTOP_RECORD_SIZE - 1, 0)},
        {"no record names its own window", std::vector<unsigned char>(DESKTOP_FILE_SIZE, 0x7F)},
        {"the one record naming its own slot has no window", std::vector<unsigned char>(DESKTOP_FILE_SIZE, 0x7F)},
    };
    // 0x7F bytes make every word 0 a large number that names no slot. Here one record is made to
    // name its own slot 7, but no window lives there, so the file still fails.
    put_i32(cases[2].bytes.data() + 7 * DESKTOP_RECORD_SIZE, 7);  // slot 7 holds no window
    for (const Case& c : cases) {
        open(WIN_THEATRE_MAP, 1);
        // Cleared in each case, so that the size check counts only this case's message.
        fake_ok_boxes.clear();
        write_bytes("KOVAD.CFG", c.bytes);
        EXPECT_EQ(Restore_Desktop(), 0) << c.what;
        EXPECT_EQ(Window[WIN_THEATRE_MAP]->state, WIN_OPEN) << c.what;
        EXPECT_EQ(Window[WIN_THEATRE_MAP]->focus_level, 1) << c.what;
        ASSERT_EQ(fake_ok_boxes.size(), 1u) << c.what;
        EXPECT_EQ(fake_ok_boxes[0][0], "Can't restore the desktop!") << c.what;
    }
}

TEST_F(DesktopFile, FailedSaveTellsTheUser)
{
    // A directory with the file's name makes opening it for writing fail.
    std::filesystem::create_directory("KOVAD.CFG");
    open(WIN_THEATRE_MAP, 1);
    EXPECT_EQ(Save_Desktop(), 0);
    ASSERT_EQ(fake_ok_boxes.size(), 1u);
    EXPECT_EQ(fake_ok_boxes[0][0], "Can't open file!");
    EXPECT_EQ(fake_ok_boxes[0][1], "Can't open the file KOVAD.CFG.");
    // The records in memory are filled before the file is opened, so they hold the layout even
    // though the write failed.
    EXPECT_EQ(save_win[0].word[0], 0);  // the records in memory are filled all the same
}

}  // namespace

namespace {

TEST_F(DesktopFile, BoxStatesGoBothWays)
{
    mwindow& site = *Window[WIN_SITE_STATUS];
    open(WIN_SITE_STATUS, 1);
    // Sets a box state after opening. The save copies the box states into the site window's
    // record, and the restore pushes them back into cat_boxes, undoing the special_act(0, ...)
    // made after the save.
    site.special_act(2, 0, 0);
    ASSERT_EQ(Save_Desktop(), 1);
    auto file = read_bytes("KOVAD.CFG");
    EXPECT_EQ(word(file, WIN_SITE_STATUS, 37), 0);
    EXPECT_EQ(word(file, WIN_SITE_STATUS, 39), 1);
    EXPECT_EQ(word(file, WIN_SITE_STATUS, 43), 0);
    EXPECT_EQ(word(file, WIN_SITE_STATUS, 31), -1);  // no allegiance boxes
    site.special_act(0, 0, 0);
    ASSERT_EQ(Restore_Desktop(), 1);
    EXPECT_EQ(box_state(site.cat_boxes[2]), 1);
    EXPECT_EQ(box_state(site.cat_boxes[0]), 0);
}

}  // namespace
