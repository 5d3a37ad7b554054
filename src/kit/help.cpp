// The help viewer, its contexts and topics, and the help of the front window.
#include "kit/help.h"

#include <string>

#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/file_box.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/screen.h"
#include "kit/widget.h"

// Starts at NUM_HELP_CONTEXTS, which means no context: show() then passes no keyword, and the
// result is the "No Help Available" box, or the missing-file box when the file is not there.
int32_t Help::curr_context = NUM_HELP_CONTEXTS;

Help help;

// Indexed by curr_context; a section is found only when its header's second word equals one of
// these exactly, case included.
const char* const contexts[NUM_HELP_CONTEXTS] = {
    "HLP_ADV_AIR",        "HLP_AIR_BASES",         "HLP_AIR_WPT_CTRL",    "HLP_ALLIANCES",
    "HLP_VICTORY",        "HLP_ADD_AIR_MISS",      "HLP_ADD_GRD_MISS",    "HLP_ADD_SEA_MISS",
    "HLP_FLIGHT_TGT_DLG", "HLP_ADV_GROUND",        "HLP_GRD_WPT_CTRL",    "HLP_RESERVES_DLG",
    "HLP_ARMAMENT",       "HLP_WPT_PROF",          "HLP_OCCUPATION",      "HLP_OOB_DTL_DLG",
    "HLP_OOB",            "HLP_CONFIG_DLG",        "HLP_ADV_SEA",         "HLP_SEA_WPT_CTRL",
    "HLP_AIR_SCAN",       "HLP_GRD_SCAN",          "HLP_SEA_SCAN",        "HLP_SET_PLAYER_AC_DLG",
    "HLP_SIM_VICT_DLG",   "HLP_DAMAGE_DLG",        "HLP_ADV_SUPPLY",      "HLP_SUPPLY_WIN",
    "HLP_MAP",            "HLP_GET_BASE_SOURCE",   "HLP_GET_BASE_TARGET", "HLP_GET_PORT_SOURCE",
    "HLP_GET_PORT_TARGET", "HLP_HELP",             "HLP_MAP_AIR",         "HLP_MAP_GRD",
    "HLP_MAP_SEA",        "HLP_MISS_DTL_DLG",      "HLP_TARGETS",         "HLP_CMPN_GEN",
    "HLP_OVR_CAP",        "HLP_USR_AFFCT",         "HLP_CMPN_SCEN",       "HLP_e",
    "HLP_f",              "HLP_g",
};

const char* idx[NUM_HELP_TOPICS] = {
    "Air Advisor",
    "Air Bases",
    "Air Mission Details",
    "Alliances",
    "Setting Victory Conditions",
    "Creating Air Missions",
    "Creating Ground Missions",
    "Creating Sea Missions",
    "Flight Targeting",
    "Ground Advisor",
    "Ground Mission Details",
    "Handling Reserves",
    "Loading Armament",
    "Mission Profile",
    "Occupation",
    "Order of Battle Details",
    "Order of Battle",
    "Program Configuration",
    "Sea Advisor",
    "Sea Mission Details",
    "Selecting Air Missions",
    "Selecting Ground Missions",
    "Selecting Sea Missions",
    "Setting Your Aircraft",
    "Simulator Victory Conditions",
    "Site Damage",
    "Supply Advisor",
    "Supply",
    "Theater Map",
};

namespace {

constexpr const char* kHelpFile = "KVHELP.HLP";

// Shows the three texts as the lines of one OK box.
void titled_box(const char* a, const char* b, const char* c)
{
    const char* lines[] = {a, b, c};
    OK_Box(lines, 3, 1);
}

// The viewer's open panel: its place, buttons and the text state that
// carries from page to page.
struct Viewer {
    int left = 0, top = 0, W = 0, H = 0;
    int line_height = 0;
    bool all = false;
    // Text state: 0 plain (colour 0), 1 heading, 2 red (colour 4); hiding.
    int style = 0;
    bool hiding = false;
    Button ok, prev, next;

    // Clears the text area and enables < and > unless the page is the first or the last. Lines are
    // drawn from top+10 down and stop within 60 pixels of the bottom. Tag lines only change style
    // or hiding; <F> and <R> also add half a line of space. Hidden lines take no room unless all
    // is set, and an empty text line leaves a blank line. style and hiding are not reset here, so
    // they carry into whichever page is drawn next, including a page turned back to.
    void draw_page(const help_section& s, int page)
    {
        int right = left + W, bottom = top + H;
        fg_setcolor(27);
        fg_clprect(left + 10, right - 20, top + 15, bottom - 10);
        fgf_select(boldsys);
        if (page == 0) prev.set_able(0);
        else prev.set_able(1);
        if (page == s.page_count - 1) next.set_able(0);
        else next.set_able(1);
        ok.show();
        prev.show();
        next.show();

        fgf_select(helpsys);
        int y = top + 10;
        for (const help_line& l : s.pages[static_cast<size_t>(page)]) {
            // With a panel 320 high at top 80, the bottom is 400, so drawing stops once y reaches
            // 340.
            if (bottom - y <= 60) break;
            switch (l.kind) {
            case help_line::BOLD: style = 1; continue;
            case help_line::FLAT: style = 0; y += line_height / 2; continue;
            case help_line::RED: style = 2; y += line_height / 2; continue;
            case help_line::HIDE: hiding = true; continue;
            case help_line::SHOW: hiding = false; continue;
            case help_line::TEXT: break;
            }
            if (hiding && !all) continue;
            y += line_height;
            if (l.text.empty()) continue;
            if (style == 1) {
                fgf_justify(0, 1);
                print3d(left + W / 2, y, l.text.c_str(), 1);
            } else {
                fgf_justify(-1, 1);
                printflat(left + 12, y, l.text.c_str(), style == 2 ? 4 : 0);
            }
        }
        // For example "Page 2 of 3", written near the bottom left.
        std::string label =
            "Page " + std::to_string(page + 1) + " of " + std::to_string(s.page_count);
        fgf_justify(-1, 1);
        printflat(left + 12, bottom - 22, label.c_str(), 0);
    }
};

}  // namespace

Help::Help()
{
    width = 560;
    height = 320;
}

// Does nothing when box_can_show() refuses. The clip is widened to the whole screen, and ClipBack
// puts it back on every return, the error returns included.
void Help::show(bool all)
{
    if (!box_can_show()) return;
    int cminx = 0, cmaxx = 0, cminy = 0, cmaxy = 0;
    fg_getclip(&cminx, &cmaxx, &cminy, &cmaxy);
    fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
    struct ClipBack {
        int a, b, c, d;
        ~ClipBack() { fg_setclip(a, b, c, d); }
    } clip_back{cminx, cmaxx, cminy, cmaxy};

    help_section section;
    std::string why;
    // Any value outside 0..45, NUM_HELP_CONTEXTS among them, reads the file with no keyword.
    const bool context = curr_context >= 0 && curr_context < NUM_HELP_CONTEXTS;
    const help_read_result r =
        read_help_section(kHelpFile, context ? contexts[curr_context] : nullptr, section, &why);
    if (r == HELP_NO_FILE) {
        beep();
        titled_box("Can't Find File!", "The file KVHELP.HLP could not", "be opened.");
        return;
    }
    if (r == HELP_NO_SECTION) {
        titled_box("No Help Available!", "There is no additional help",
                   "available for this context.");
        return;
    }
    if (r == HELP_BAD_SECTION) {
        // The reader's reason goes to the corner of the screen; the box gives only a general
        // message.
        corner_write(("KVHELP.HLP: " + why).c_str());
        beep();
        titled_box("Help File Error!", "The help for this context in", "KVHELP.HLP is damaged.");
        return;
    }

    Viewer v;
    v.all = all;
    v.W = width;
    v.H = height;
    // Centres the panel: with maxx 639 and maxy 479 it sits at left 39 and top 79.
    v.left = (fg_getmaxx()) / 2 - width / 2;
    v.top = (fg_getmaxy()) / 2 - height / 2;
    fgf_select(boldsys);
    v.line_height = fgf_height("H", 1) + 2;

    UnseenDrawing unseen;
    // The screen under the panel is saved first and put back after the loop ends.
    SavedArea saved;
    saved.save(v.left, v.top, v.W, v.H);
    Bevel frame;
    frame.init(v.left, v.top, v.W, v.H, 1, "Varnok Assistance System");
    frame.set_recolor(KC_BEVEL, 27);
    frame.show();
    int centre = v.left + v.W / 2;
    int by = v.top + v.H - 25;
    fgf_select(boldsys);
    v.ok.init(centre - 25, by, " OK ", 0);
    v.prev.init(centre - 53, by, "<", 0);
    v.next.init(centre + 15, by, ">", 0);
    v.ok.repos(centre - 25, by);
    v.prev.repos(centre - 53, by);
    v.next.repos(centre + 15, by);
    int page = 0;
    v.draw_page(section, page);
    unseen.show();

    // A page outside the section beeps and stays put: on the last of 3 pages, > asks for page 3
    // and only beeps. Each turn is drawn through its own UnseenDrawing.
    auto turn = [&](int to) {
        if (to < 0 || to >= section.page_count) {
            beep();
            return;
        }
        page = to;
        UnseenDrawing again;
        v.draw_page(section, page);
        again.show();
    };

    bool done = false;
    box_opened();
    while (!done) {
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Only the left button alone (mousebuts 1) reaches the buttons, and the loop waits for its
        // release before going on.
        if (mousebuts == 1) {
            if (v.ok.hit()) {
                v.ok.react();
                done = true;
            } else if (v.next.hit()) {
                v.next.react();
                turn(page + 1);
            } else if (v.prev.hit()) {
                v.prev.react();
                turn(page - 1);
            }
            wait_buttons_released(1);
            if (done) break;
        }
        fg_intkey(&key, &aux);
        if (key == 0 && aux == 0)
            plat::rest_until_input();
        // Return or Escape closes the panel. Extended codes 77, 80 and 81 turn forward, 75, 72 and
        // 73 turn back, and 126 takes a screen shot.
        if (key == 13 || key == 27) {
            done = true;
        } else if (key == 0) {
            switch (aux) {
            case 77: case 80: case 81: turn(page + 1); break;
            case 75: case 72: case 73: turn(page - 1); break;
            case 126: box_screen_shot(); break;
            default: break;
            }
        }
    }

    // Waits for every button to be released, puts the screen back, and selects regsys as the font.
    wait_buttons_released(3);
    saved.restore();
    box_closed();
    fgf_select(regsys);
}

void file_help_screen()
{
    // Opens the viewer for the current context without the passages that only the full view shows.
    help.show();
}
