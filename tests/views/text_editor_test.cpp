// The briefing editor: its text buffer (wrap, split, join, the bounds of
// 20 lines), a scripted edit that saves, and the external editor.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dialog_fixture.h"
#include "files/config_file.h"
#include "platform/input.h"
#include "views/dialogs/briefing_editor.h"
#include "views/dialogs/text_editor.h"
#include "support/temp_dir.h"

namespace {

using text_edit::buffer;

// Six pixels a character, ten characters a line.
buffer ten_wide()
{
    return buffer([](const std::string& s) { return static_cast<int>(s.size()) * 6; }, 60);
}

class EditorTest : public DialogTest {};

// The box the editor opens, computed as the editor does.
struct editor_geometry {
    int x0, y0, x1, y1, cx;
    editor_geometry()
    {
        fgf_select(boldsys);
        int w = 42 * fgf_width("M", 1) + 30;
        if (122 * fgf_width("i", 1) + 30 > w) w = 122 * fgf_width("i", 1) + 30;
        if (w > fg_getmaxx() - 1) w = fg_getmaxx() - 1;
        int h = 25 * fgf_height("H", 1) + 25;
        if (h > fg_getmaxy() - 1) h = fg_getmaxy() - 1;
        x0 = fg_getmaxx() / 2 - w / 2;
        y0 = fg_getmaxy() / 2 - h / 2;
        x1 = x0 + w;
        y1 = y0 + h;
        cx = x0 + w / 2;
    }
};

int visible_pixel(int x, int y)
{
    return plat::page_pixels(plat::visual_page())[y * plat::kScreenW + x];
}

constexpr int TE_LEFT = 75, TE_RIGHT = 77, BKSP = 8, TE_ENTER = 13, INS = 82;

}  // namespace

TEST(TextBuffer, OpensAtTheStartAndGivesTheSameTextBack)
{
    buffer b = ten_wide();
    b.load("one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(b.lines().size(), 3u);
    EXPECT_EQ(b.row(), 0);
    EXPECT_EQ(b.col(), 0);
    EXPECT_TRUE(b.insert_mode());
    EXPECT_EQ(b.file_text(), "one\ntwo\nthree\n");

    // A long line is wrapped at its last blank and written back whole.
    b.load("alpha beta gamma delta\n");
    ASSERT_EQ(b.lines().size(), 3u);
    EXPECT_EQ(b.lines()[0], "alpha beta");
    EXPECT_EQ(b.lines()[1], "gamma");
    EXPECT_EQ(b.lines()[2], "delta\n");
    EXPECT_EQ(b.file_text(), "alpha beta gamma delta\n");

    // One word wider than the line is cut where it no longer fits, and
    // written back whole; a last line without a line feed is kept.
    b.load("abcdefghijklmn\nlast");
    EXPECT_EQ(b.lines()[0], "abcdefghij");
    EXPECT_EQ(b.lines()[1], "klmn\n");
    EXPECT_EQ(b.lines()[2], "last");
    EXPECT_EQ(b.file_text(), "abcdefghijklmn\nlast");
}

TEST(TextBuffer, SplitJoinAndTheCaretsEdges)
{
    buffer b = ten_wide();
    b.load("aa\nbb\ncc\ndd\n");
    // Backspace at the start of the fourth line takes the third line's line
    // feed: the re-flow joins the two.
    b.place(3, 0);
    EXPECT_TRUE(b.key(BKSP, 0));
    EXPECT_EQ(b.lines().size(), 3u);
    EXPECT_EQ(b.lines()[2], "ccdd\n");
    EXPECT_EQ(b.row(), 2);
    EXPECT_EQ(b.col(), 2);
    // ... and at the very start changes nothing.
    b.place(0, 0);
    EXPECT_TRUE(b.key(BKSP, 0));
    EXPECT_EQ(b.file_text(), "aa\nbb\nccdd\n");

    // Enter splits at the caret.
    b.place(1, 1);
    EXPECT_TRUE(b.key(TE_ENTER, 0));
    EXPECT_EQ(b.file_text(), "aa\nb\nb\nccdd\n");
    EXPECT_EQ(b.row(), 2);
    EXPECT_EQ(b.col(), 0);

    // Overwrite at a line's end replaces its line feed: the lines join.
    b.place(0, 2);
    EXPECT_TRUE(b.key(0, INS));
    EXPECT_FALSE(b.insert_mode());
    EXPECT_TRUE(b.key('x', 0));
    EXPECT_EQ(b.lines()[0], "aaxb\n");

    // Right at the last character of the last line: column 0 of that line;
    // Left at column 0 goes to the end of the line above.
    const int last = static_cast<int>(b.lines().size()) - 1;
    ASSERT_EQ(b.lines()[last], "ccdd\n");
    b.place(last, 5);
    b.key(0, TE_RIGHT);
    EXPECT_EQ(b.row(), last);
    EXPECT_EQ(b.col(), 0);
    b.key(0, TE_LEFT);
    EXPECT_EQ(b.row(), last - 1);
    EXPECT_EQ(b.col(), 1);  // before the line feed, never after it
}

TEST(TextBuffer, TypingWrapsAndTheTextNeverPassesTwentyLines)
{
    buffer b = ten_wide();
    b.load("abcd efgh\n");
    b.place(0, 9);
    for (char c : std::string(" ij"))
        EXPECT_TRUE(b.key(c, 0));
    // The wrapped word takes the caret along.
    EXPECT_EQ(b.lines()[0], "abcd efgh");
    EXPECT_EQ(b.lines()[1], "ij\n");
    EXPECT_EQ(b.row(), 1);
    EXPECT_EQ(b.col(), 2);

    std::string nineteen;
    for (int i = 0; i < 19; ++i) nineteen += "l\n";
    b.load(nineteen);
    EXPECT_FALSE(b.key(TE_ENTER, 0));  // 19 lines: no split, and said to be full
    EXPECT_TRUE(b.full());
    EXPECT_EQ(b.lines().size(), 19u);
    b.load(nineteen.substr(2));  // 18 lines: split
    b.place(17, 1);
    EXPECT_TRUE(b.key(TE_ENTER, 0));
    EXPECT_FALSE(b.full());
    EXPECT_EQ(b.lines().size(), 19u);
    // A wrap that would make a 21st line is refused.
    b.load(nineteen + "abcdefghij");
    b.place(19, 10);
    EXPECT_FALSE(b.key('k', 0));
    EXPECT_EQ(b.lines().back(), "abcdefghij");
}

// Typing into a full text keeps no part of a word: the letters of the word
// that does not fit go out again, and its later letters are refused (a
// narrow one that would fit too), up to the next blank.
TEST(TextBuffer, AWordThatDoesNotFitAFullTextIsLeftOutWhole)
{
    // Narrow i, wide m: "kilo lima " fills the last line of sixty pixels.
    buffer b([](const std::string& s) {
        int w = 0;
        for (char c : s)
            w += c == 'i' ? 2 : c == 'm' ? 12 : 6;
        return w;
    }, 60);
    std::string nineteen;
    for (int i = 0; i < 19; ++i) nineteen += "l\n";
    b.load(nineteen + "kilo");
    b.place(19, 4);
    std::string refused;
    for (char c : std::string(" lima mike"))
        if (!b.key(c, 0))
            refused += c;
    EXPECT_EQ(b.lines().size(), 20u);
    EXPECT_EQ(b.lines().back(), "kilo lima ");
    EXPECT_EQ(refused, "mike");
    EXPECT_EQ(b.col(), 10);

    // Told once, at the first letter refused: "mi" fits, "mik" does not.
    b.load(nineteen + "ab cde ");
    b.place(19, 7);
    std::vector<bool> told;
    for (char c : std::string("mikex")) {
        EXPECT_EQ(c == 'm' || c == 'i', b.key(c, 0)) << c;
        told.push_back(b.full());
    }
    EXPECT_EQ(told, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(b.lines().back(), "ab cde ");
    EXPECT_EQ(b.col(), 7);
    // A blank ends the refused word, without doubling the blank before it;
    // a letter that fits is taken again, and a blank after it is typed.
    EXPECT_TRUE(b.key(' ', 0));
    EXPECT_EQ(b.lines().back(), "ab cde ");
    EXPECT_TRUE(b.key('i', 0));
    EXPECT_TRUE(b.key(' ', 0));
    EXPECT_EQ(b.lines().back(), "ab cde i ");
}

TEST(TextBuffer, ATextLongerThanTwentyLinesKeepsItsRestUnchanged)
{
    buffer b = ten_wide();
    std::string nineteen;
    for (int i = 0; i < 19; ++i) nineteen += "l\n";
    // Lines 20 to 22 come from one wrapped line: the editor holds its first
    // part, and the rest begins with the blank its wrap dropped.
    const std::string text = nineteen + "abcde fghij klmno\nlast\n";
    b.load(text);
    EXPECT_TRUE(b.cut());
    ASSERT_EQ(b.lines().size(), 20u);
    EXPECT_EQ(b.lines()[19], "abcde");
    EXPECT_EQ(b.file_text(), text);
    // An edit of the lines held leaves the rest as it was.
    b.place(19, 0);
    EXPECT_TRUE(b.key('X', 0));
    EXPECT_EQ(b.file_text(), nineteen + "Xabcde fghij klmno\nlast\n");
    // A text of 20 lines is held whole.
    b.load(nineteen + "x\n");
    EXPECT_FALSE(b.cut());
}

TEST(TextBuffer, OnlyABlankTheWrapDroppedIsPutBack)
{
    // A line cut at 121 characters, words wider than the line (a run of
    // dots, a separator): the file's text comes back as it was, after
    // opening and after an edit elsewhere.
    const auto wide = [](const std::string& s) { return static_cast<int>(s.size()); };
    const struct {
        int limit;
        std::string text;
    } cases[] = {
        {1000, std::string(130, '.') + "\n"},
        {60, std::string(25, '=') + "\nnext line here\n"},
        {60, "a " + std::string(71, '-') + " b\n"},
        {60, "alpha beta gamma delta\n"},
    };
    for (const auto& c : cases) {
        buffer b([&](const std::string& s) { return wide(s) * (c.limit == 1000 ? 1 : 6); }, c.limit);
        b.load(c.text);
        EXPECT_EQ(b.file_text(), c.text) << c.text;
        b.place(0, 0);
        ASSERT_TRUE(b.key('x', 0));
        ASSERT_TRUE(b.key(BKSP, 0));
        EXPECT_EQ(b.file_text(), c.text) << c.text;
    }
}

TEST(TextBuffer, BackspaceAndLeftAtTheStartOfAWrappedLine)
{
    buffer b = ten_wide();
    b.load("alpha beta gamma\n");
    ASSERT_EQ(b.lines()[1], "gamma\n");
    // Backspace deletes the blank the wrap dropped: the words join.
    b.place(1, 0);
    EXPECT_TRUE(b.key(BKSP, 0));
    EXPECT_EQ(b.file_text(), "alpha betagamma\n");
    EXPECT_EQ(b.lines()[b.row()].substr(0, static_cast<size_t>(b.col())), "beta");

    // Left lands after the last letter of the line above; typing there
    // extends that word.
    b.load("alpha beta gamma\n");
    b.place(1, 0);
    b.key(0, TE_LEFT);
    EXPECT_EQ(b.row(), 0);
    EXPECT_EQ(b.col(), 10);
    EXPECT_TRUE(b.key('X', 0));
    EXPECT_EQ(b.file_text(), "alpha betaX gamma\n");
    EXPECT_EQ(b.lines()[b.row()].substr(0, static_cast<size_t>(b.col())), "betaX");
}

TEST_F(EditorTest, MouseColumnAndCaretPosition)
{
    const int w = [] { fgf_select(boldsys); return fgf_width("a", 1); }();
    EXPECT_EQ(get_mouse_offx(10, 20, "abc", boldsys), 0);           // left of the text
    EXPECT_EQ(get_mouse_offx(20 + 3 * w + 5, 20, "abc", boldsys), 3);  // right of its end
    EXPECT_EQ(get_mouse_offx(20 + w + 1, 20, "abc", boldsys), 1);
    const coord c = get_position(2, "abc", 20, 30, 12, 3, boldsys);
    EXPECT_EQ(c.x, 20 + 2 * w);
    EXPECT_EQ(c.y, 66);
}

TEST(TextBuffer, MouseLine)
{
    EXPECT_EQ(get_mouseline(100, 50, 0), 0);
    EXPECT_EQ(get_mouseline(40, 50, 10), 0);
    EXPECT_EQ(get_mouseline(75, 50, 10), 3);
    EXPECT_EQ(get_mouseline(900, 50, 10), 19);
}

// A click puts the caret on the line under the mouse, down to the
// twentieth (line 19), whose rows end 19 line heights below the text origin.
TEST_F(EditorTest, AClickReachesEveryLineDownToTheLast)
{
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line" + std::to_string(i) + "\r\n";
    const editor_geometry g;
    const int lh = [] { fgf_select(boldsys); return fgf_height("ABCgji", 6); }();
    for (int line : {18, 19}) {
        std::ofstream("lines.brf", std::ios::binary) << text;
        char name[] = "lines.brf";
        // The line's first and last pixel rows, left of the text: column 0.
        hb.wait_for(plat::kEventBox);
        for (int y : {g.y0 + 30 + (line - 1) * lh, g.y0 + 30 + line * lh - 1})
            hb.click(g.x0 + 10, y).polls(2).key('X', 0).polls(2);
        hb.click(g.cx - 135 + 4, g.y1 - 25 + 3).polls(4);
        ASSERT_LT(g.y0 + 30 + line * lh, g.y1 - 28);
        EXPECT_EQ(edit_textfile(name), 1);
        std::string expect;
        for (int i = 0; i < 20; ++i)
            expect += (i == line ? "XX" : "") + std::string("line") + std::to_string(i) + "\r\n";
        EXPECT_EQ(read_text_file("lines.brf"), expect) << line;
    }
}

TEST_F(EditorTest, TypingThenSaveAndCloseWritesTheFileAndEscKeepsIt)
{
    std::ofstream("brief.brf", std::ios::binary) << "abc\r\n";
    char name[] = "brief.brf";
    hb.wait_for(plat::kEventBox).key('X', 0).polls(2).key(27, 0);
    EXPECT_EQ(edit_textfile(name), -1);
    EXPECT_STREQ(name, "BRIEF.BRF");
    EXPECT_EQ(read_text_file("brief.brf"), "abc\r\n");

    // The " Save & Close " button.
    const editor_geometry g;
    hb.wait_for(plat::kEventBox).key('X', 0).polls(2).click(g.cx - 135 + 4, g.y1 - 25 + 3).polls(4);
    EXPECT_EQ(edit_textfile(name), 1);
    EXPECT_EQ(read_text_file("brief.brf"), "Xabc\r\n");
}

// A word typed into a full text is left out whole and the user is told the
// text is full; the file saved holds no part of it.
TEST_F(EditorTest, AWordThatDoesNotFitIsLeftOutAndTheTextSaidToBeFull)
{
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    std::ofstream("full.brf", std::ios::binary) << text;
    char name[] = "full.brf";
    std::vector<shown_box> boxes;
    box_record = &boxes;
    const editor_geometry g;
    // The caret to the end of the last line, a blank, and a word one letter
    // too wide for what is left of the line.
    fgf_select(boldsys);
    std::string word;
    while (fgf_width(("line 19 " + word + "w").c_str(), static_cast<int>(word.size()) + 9) <= g.x1 - g.x0 - 30)
        word += 'w';
    word += 'w';
    hb.wait_for(plat::kEventBox).key(0, 81).key(0, 79).polls(2);
    for (char c : " " + word)
        hb.key(static_cast<unsigned char>(c), 0);
    hb.wait_for(plat::kEventBox).key(TE_ENTER, 0).polls(2);
    hb.click(g.cx - 135 + 4, g.y1 - 25 + 3).polls(4);
    EXPECT_EQ(edit_textfile(name), 1);
    box_record = nullptr;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Text Full!");
    const std::string saved = read_text_file("full.brf");
    EXPECT_EQ(saved.find('w'), std::string::npos);
    EXPECT_EQ(saved.substr(0, text.size() - 2), text.substr(0, text.size() - 2));
}

// Enter at the end of a full text is refused and told, as a refused word
// is; the text is saved as it was.
TEST_F(EditorTest, EnterOnAFullTextIsToldTheTextIsFull)
{
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r\n";
    std::ofstream("full.brf", std::ios::binary) << text;
    char name[] = "full.brf";
    std::vector<shown_box> boxes;
    box_record = &boxes;
    const editor_geometry g;
    hb.wait_for(plat::kEventBox).key(0, 81).key(0, 79).polls(2).key(TE_ENTER, 0);
    hb.wait_for(plat::kEventBox).key(TE_ENTER, 0).polls(2);
    hb.click(g.cx - 135 + 4, g.y1 - 25 + 3).polls(4);
    EXPECT_EQ(edit_textfile(name), 1);
    box_record = nullptr;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Text Full!");
    EXPECT_EQ(boxes[0].lines,
              (std::vector<std::string>{"The briefing holds its 20 lines:", "no new line can be begun."}));
    EXPECT_EQ(read_text_file("full.brf"), text);
}

// Left open, the editor rests in each pass that found nothing (as the
// desktop does) instead of polling a whole processor away, and takes the
// next key at once.
TEST_F(EditorTest, LeftOpenItRestsAndTakesTheNextKey)
{
    std::ofstream("rest.brf", std::ios::binary) << "abc\r\n";
    char name[] = "rest.brf";
    Rests r;
    hb.wait_for(plat::kEventBox);
    count_rests(r, 300);
    hb.key(27, 0);
    EXPECT_EQ(edit_textfile(name), -1);
    EXPECT_TRUE(hb.script_done());
    EXPECT_GE(r.pumps, 300);
    EXPECT_GE(r.waits, r.pumps / 3 - 2);   // a pass reads two or three times
}

TEST_F(EditorTest, AnUnreadableFileIsToldAndALongOneEditedInPart)
{
    char missing[] = "NONE.BRF";
    EXPECT_EQ(edit_textfile(missing), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "Cannot Edit!");
    std::string long_text;
    for (int i = 0; i < 25; ++i) long_text += "line\r\n";
    std::ofstream("LONG.BRF", std::ios::binary) << long_text;
    char too_long[] = "LONG.BRF";
    const editor_geometry g;
    hb.wait_for(plat::kEventBox).key('X', 0).polls(2).click(g.cx - 135 + 4, g.y1 - 25 + 3).polls(4);
    EXPECT_EQ(edit_textfile(too_long), 1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1][0], "Long Text!");
    EXPECT_EQ(read_text_file("LONG.BRF"), "X" + long_text);
}

TEST_F(EditorTest, AMissionWithoutANameHasNoBriefingToEdit)
{
    // The campaign's missions have no simulator file: its name stays "NONE".
    EXPECT_EQ(edit_sim_brf("NONE"), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "No Briefing!");
    for (const std::string& line : messages[0])
        EXPECT_EQ(line.find("NONE"), std::string::npos) << line;
    EXPECT_FALSE(plat::file_exists_any_case("NONE"));
}

TEST_F(EditorTest, ExternalEditorGetsTheBriefingNameAsOneArgument)
{
    EXPECT_EQ(editor_command("ed  -s", "A B.BRF"), (std::vector<std::string>{"ed", "-s", "A B.BRF"}));
    std::ofstream("rec.sh") << "printf '%s\\n' \"$#\" \"$1\" > args.txt\n";
    std::ofstream("MY BRF.BRF") << "x\n";
    const uint8_t flags = File_Config.flags2;
    File_Config.flags2 |= CFG2_EXTERNAL_EDITOR;
    std::snprintf(Global_Sim_Editor, sizeof Global_Sim_Editor, "%s", "sh rec.sh");
    EXPECT_EQ(edit_sim_brf("my brf.brf"), 1);
    EXPECT_EQ(read_text_file("args.txt"), "1\nMY BRF.BRF\n");
    EXPECT_TRUE(messages.empty());

    std::snprintf(Global_Sim_Editor, sizeof Global_Sim_Editor, "%s", "no_such_editor_here");
    EXPECT_EQ(edit_sim_brf("my brf.brf"), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "Editor Request Failed!");
    File_Config.flags2 = flags;
    Global_Sim_Editor[0] = '\0';
}

// An editor that does not end with 0 is told in the box's lines for the
// system's error number: a command naming no program (or no command at
// all), a file that is no program, and an editor that ran and failed,
// which has no error number and leaves the lines empty.
TEST_F(EditorTest, AFailedExternalEditorIsToldByTheLinesOfItsErrorNumber)
{
    const std::string no_file_1 = "No such file or directory. The editor ";
    const std::string no_file_2 = "set in config cannot be run as entered.";
    std::ofstream("BADEDIT") << "no program\n";
    std::filesystem::permissions("BADEDIT", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    std::ofstream("fail.sh") << "exit 1\n";
    std::ofstream("B.BRF") << "x\n";
    struct editor_case {
        const char* command;
        std::string first, second;
    };
    const editor_case cases[] = {
        {"no_such_edit", no_file_1, no_file_2},
        {"", no_file_1, no_file_2},
        {"./BADEDIT", "Exec format error. Internal error.", ""},
        {"sh fail.sh", "", ""},
    };
    const uint8_t flags = File_Config.flags2;
    File_Config.flags2 |= CFG2_EXTERNAL_EDITOR;
    for (const editor_case& c : cases) {
        SCOPED_TRACE(c.command);
        messages.clear();
        std::snprintf(Global_Sim_Editor, sizeof Global_Sim_Editor, "%s", c.command);
        EXPECT_EQ(edit_sim_brf("b.brf"), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], (std::vector<std::string>{"Editor Request Failed!", c.first, c.second}));
    }
    File_Config.flags2 = flags;
    Global_Sim_Editor[0] = '\0';

    // The errors no editor here can be made to give.
    plat::RunResult r;
    r.error_number = ENOMEM;
    EXPECT_EQ(editor_failure_lines(r),
              std::make_pair(std::string("Not enough memory. The editor set in"), std::string("config uses too much memory.")));
    r.error_number = E2BIG;
    EXPECT_EQ(editor_failure_lines(r), std::make_pair(std::string("Argument list too long. Internal error."), std::string()));
    r.error_number = EACCES;
    EXPECT_EQ(editor_failure_lines(r), std::make_pair(std::string(), std::string()));
}

// With no editor command there is no program to run: the briefing is never
// run in its place, even when it could be, and the failure is told.
TEST_F(EditorTest, WithNoEditorCommandTheBriefingItselfIsNeverRun)
{
    std::ofstream("RUNS.BRF") << "#!/bin/sh\necho ran > RAN.TXT\n";
    std::filesystem::permissions("RUNS.BRF", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    const uint8_t flags = File_Config.flags2;
    File_Config.flags2 |= CFG2_EXTERNAL_EDITOR;
    Global_Sim_Editor[0] = '\0';
    EXPECT_EQ(edit_sim_brf("./runs.brf"), 1);
    File_Config.flags2 = flags;
    EXPECT_FALSE(std::filesystem::exists("RAN.TXT"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][0], "Editor Request Failed!");
}

TEST_F(EditorTest, CaretBlinksEverySevenTicksAndEraseClearsIt)
{
    // Thick caret from y - 10 to y; the blink state is the program's, so the
    // first blink may draw or erase.
    const int x = 100, y = 100;
    chk_n_tgl_crsr(x, y, 10, EDIT_OVERWRITE);
    hb.ticks(7);
    const int s1 = chk_n_tgl_crsr(x, y, 10, EDIT_OVERWRITE);
    ASSERT_TRUE(s1 == 0 || s1 == 1);
    const int c1 = s1 == 0 ? 15 : 249;
    for (auto [px, py] : {std::pair{x, y}, {x, y - 10}, {x - 1, y - 5}})
        EXPECT_EQ(fg_getpixel(px, py), c1) << px << "," << py;
    for (auto [px, py] : {std::pair{x, y - 11}, {x, y + 1}, {x + 1, y}, {x - 2, y}})
        EXPECT_EQ(fg_getpixel(px, py), 0) << px << "," << py;

    // Not before seven ticks have passed; then the other colour.
    EXPECT_EQ(chk_n_tgl_crsr(x, y, 10, EDIT_OVERWRITE), -1);
    hb.ticks(6);
    EXPECT_EQ(chk_n_tgl_crsr(x, y, 10, EDIT_OVERWRITE), -1);
    hb.ticks(1);
    EXPECT_EQ(chk_n_tgl_crsr(x, y, 10, EDIT_OVERWRITE), 1 - s1);
    EXPECT_EQ(fg_getpixel(x, y), s1 == 0 ? 249 : 15);
    EXPECT_EQ(fg_getpixel(x - 1, y), s1 == 0 ? 249 : 15);

    // Erasing paints the background colour at once; the thin caret of insert
    // mode with a negative height stands centred on y by the height of "H".
    fg_setcolor(15);
    fg_clprect(150, 160, 80, 120);
    fgf_select(boldsys);
    erase_crsr(155, y, -1, EDIT_INSERT);
    const int hh = fgf_height("H", 1);
    EXPECT_EQ(fg_getpixel(155, y - hh + 2), 249);
    EXPECT_EQ(fg_getpixel(155, y + hh - 2), 249);
    EXPECT_EQ(fg_getpixel(155, y - hh + 1), 15);
    EXPECT_EQ(fg_getpixel(154, y), 15);
}

TEST_F(EditorTest, EditorCaretBlinksAndIsErasedBeforeTheTextChanges)
{
    std::ofstream("blink.brf", std::ios::binary) << "abc\r\n";
    char name[] = "blink.brf";
    // The blink state is the program's: bring it to "erased" first, so that
    // the editor's first blink draws the caret.
    chk_n_tgl_crsr(0, 20, 10, EDIT_INSERT);
    hb.ticks(7);
    if (chk_n_tgl_crsr(0, 20, 10, EDIT_INSERT) == 0) {
        hb.ticks(7);
        chk_n_tgl_crsr(0, 20, 10, EDIT_INSERT);
    }
    const editor_geometry g;
    // The caret before column 0 of line 0: one pixel left of the text, its
    // lowest pixel one below the line's bottom.
    const int cx = g.x0 + 14, cy = g.y0 + 31;
    std::vector<int> seen;
    auto look = [&] { seen.push_back(visible_pixel(cx, cy)); };
    hb.wait_for(plat::kEventBox).polls(4).marker(look);
    for (int i = 0; i < 3; ++i)
        hb.ticks(7).polls(4).marker(look);
    // A key while the caret shows: its old place is blank before the next blink.
    hb.key('X', 0).polls(1).marker(look).key(27, 0);
    EXPECT_EQ(edit_textfile(name), -1);
    EXPECT_EQ(seen, (std::vector<int>{249, 15, 249, 15, 249}));
}
