// The preferences dialog.
#include "shell/preferences.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "files/config_file.h"
#include "model/backdoor.h"
#include "model/lists.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/gstring.h"
#include "kit/help.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/radio.h"
#include "kit/requests.h"
#include "shell/sim_commands.h"
#include "views/view_options.h"
#include "windows/help_context.h"

namespace {

// The dialog's width and height in pixels; build centres a box of this size on the screen.
constexpr int W = 410;
constexpr int H = 200;
// The help context set when the dialog opens and again when Help is pressed.
constexpr int HLP_CONFIG_DLG = 17;
// The background colour given to every radio and check box, so that they sit on the dialog's face.
constexpr int FACE = 249;
// The right edge of the directory field's frame, from the dialog's left.
constexpr int FIELD_RIGHT = W - 10;
// OK calls save_config only when no file of this name exists, in any letter case; Save calls it
// every time it is pressed.
constexpr const char* CONFIG_FILE = "KOVA.CFG";

// One check box and the bit it stands for. inverted: the box is checked
// while the bit is clear.
struct option_box {
    Gcheckbox box;
    // Points into File_Config, so a click changes the live configuration at once, and Cancel
    // relies on remembered to undo it.
    uint8_t* byte = nullptr;
    uint8_t bit = 0;
    bool inverted = false;
    bool display = false;  // a data-display option: the windows follow it

    bool bit_set() const { return (*byte & bit) != 0; }
    // Turns the box's state into the stored bit. For an inverted box such as "Do Not Show Enemy
    // Info", checking it gives set false, so CFG_DISPLAY_ENEMY is cleared.
    void write(bool checked)
    {
        const bool set = inverted ? !checked : checked;
        *byte = static_cast<uint8_t>(set ? (*byte | bit) : (*byte & ~bit));
    }
};

// What Cancel puts back.
struct remembered {
    // Each member copies the live value when the object is built, so Config_Dlg builds it before
    // anything can change.
    int sanctity = Global_Reserved_Sanctity;
    int mode = Global_Mode;
    std::string editor = Global_Sim_Editor;
    std::string directory = path_2_kova;
    FILE_CONFIG_TYPE config = File_Config;

    void put_back() const
    {
        // The two strings are copied back with snprintf, which cuts them to the size of the global
        // buffers.
        Global_Reserved_Sanctity = sanctity;
        Global_Mode = mode;
        std::snprintf(Global_Sim_Editor, sizeof Global_Sim_Editor, "%s", editor.c_str());
        std::snprintf(path_2_kova, sizeof path_2_kova, "%s", directory.c_str());
        File_Config = config;
    }
};

struct dialog {
    // L and T are the dialog's top-left corner. rs is the row step, the height of an "H" in the
    // font plus 2.
    int L = 0, T = 0, rs = 0;
    Bevel frame;
    Button ok, cancel, save, helpb;
    Gradio reserves[3];
    Gradio startup[3];
    option_box options[6];
    Gstring directory;
    bool views_changed = false;  // a data-display option was switched

    void build()
    {
        fgf_select(regsys);
        rs = fgf_height("H", 1) + 2;
        // Centring: with a maximum x of 639, L is 639/2 - 205 = 114.
        L = fg_getmaxx() / 2 - W / 2;
        T = fg_getmaxy() / 2 - H / 2;
        frame.init(L, T, W, H, 1, "Configuration Preferences");
        fgf_select(regsys);
        fg_setclip(0, fg_getmaxx(), 0, fg_getmaxy());
        ok.init(L + 75, T + 175, " OK ", 0);
        cancel.init(L + 123, T + 175, " Cancel ", 0);
        save.init(L + 196, T + 175, " Save ", 0);
        helpb.init(L + 255, T + 175, " Help ", 0);

        const char* const reserve_texts[] = {"As Necessary", "Freely", "Never"};
        const char* const startup_texts[] = {"Empty File", "Campaign", "Simulator"};
        // The startup mode is kept in the CFG0_MODE_MASK bits of flags0, shifted down to 0, 1 or 2
        // to match the radios.
        const int start_mode = (File_Config.flags0 & CFG0_MODE_MASK) >> CFG0_MODE_SHIFT;
        for (int i = 0; i < 3; ++i) {
            reserves[i].init(L + 25, T + 50 + i * rs, reserve_texts[i]);
            reserves[i].set_bkcolor(FACE);
            // A value outside 0 to 2 leaves every reserves radio unchecked.
            if (i == Global_Reserved_Sanctity)
                reserves[i].set_check();
            startup[i].init(L + 250, T + 50 + i * rs, startup_texts[i]);
            startup[i].set_bkcolor(FACE);
            if (i == start_mode)
                startup[i].set_check();
        }

        struct box_def {
            const char* text;
            int x, y;
            uint8_t* byte;
            uint8_t bit;
            bool inverted;
            bool display;
        };
        // The four general options sit on rows 4 to 7 under the reserves radios. The two display
        // options sit in the right column.
        const box_def defs[6] = {
            {"Do Not Adjust KORVAN Supplies", L + 25, T + 50 + 4 * rs, &File_Config.flags1, CFG1_NO_SUPPLY_ADJUST, false, false},
            {"Autoload Previous Simulator File ", L + 25, T + 50 + 5 * rs, &File_Config.flags0, CFG0_AUTOLOAD, false, false},
            {"Use UK Spellings", L + 25, T + 50 + 6 * rs, &File_Config.flags0, CFG0_UK_SPELLING, false, false},
            {"Restore Desktop On Startup", L + 25, T + 50 + 7 * rs, &File_Config.flags1, CFG1_RESTORE_DESKTOP, false, false},
            {"Do Not Show Enemy Info", L + 251, T + 102, &File_Config.display, CFG_DISPLAY_ENEMY, true, true},
            {"Do Not Show Neutral Info", L + 251, T + 102 + rs, &File_Config.display, CFG_DISPLAY_NEUTRAL, true, true},
        };
        for (int i = 0; i < 6; ++i) {
            option_box& o = options[i];
            o.box.init(defs[i].x, defs[i].y, defs[i].text);
            o.box.set_bkcolor(FACE);
            o.byte = defs[i].byte;
            o.bit = defs[i].bit;
            o.inverted = defs[i].inverted;
            o.display = defs[i].display;
            // A box starts checked when its bit disagrees with inverted: an inverted box whose bit
            // is clear compares false with true, so it is checked.
            if (o.bit_set() != o.inverted)
                o.box.set_check();
        }

        directory.init(L + 252, T + 159, 20, 1, -1, regsys);
        // 20 of the font's widest letter may not fit: the field then shows
        // fewer and ends inside the dialog's face, as far from its right
        // edge as the face's own margin.
        directory.fit_width(FIELD_RIGHT - 2 - 252);
        directory.setincolors(15, 151);
        directory.take_path_chars(true);
        // It shows 20 characters and holds a whole path.
        directory.hold(MAX_SIM_DIR);
        directory.preset(path_2_kova);
    }

    void draw()
    {
        frame.show();
        fgf_select(regsys);
        fgf_justify(-1, -1);
        printflat(L + 25, T + 34, "Reserves Usage: ");
        printflat(L + 250, T + 34, "Startup Options: ");
        printflat(L + 25, T + 95, "General Configuration: ");
        printflat(L + 250, T + 95, "Data Display Options: ");
        printflat(L + 251, T + 146, "KORVAN Working Directory: ");
        for (int i = 0; i < 3; ++i) {
            reserves[i].show();
            startup[i].show();
        }
        for (option_box& o : options)
            o.box.show();
        directory.show();
        ok.show();
        cancel.show();
        save.show();
        helpb.show();
    }

    // A radio of a group chosen: the only checked one of its group. False
    // when it was checked already.
    static bool choose(Gradio (&group)[3], int i)
    {
        // Unchecks every other radio of the group first, so at most one radio stays checked.
        if (group[i].is_checked())
            return false;
        for (Gradio& r : group)
            if (r.is_checked())
                r.uncheck();
        group[i].check();
        return true;
    }

    void edit_directory()
    {
        wait_buttons_released(3);
        const std::string before = directory.getstring();
        directory.get_input();
        const std::string typed = directory.getstring();
        // An empty path, or one longer than MAX_SIM_DIR, is refused with a beep, and the field
        // gets back what it showed before.
        if (typed.empty() || typed.size() > static_cast<size_t>(MAX_SIM_DIR)) {
            beep();
            directory.preset(before.c_str());
        } else if (typed != before) {
            // Only an edit replaces the directory: the field shows no more
            // than its width, and a click in it must not cut a longer one.
            std::snprintf(path_2_kova, sizeof path_2_kova, "%s", typed.c_str());
        }
        directory.show();
    }

    // One left press; 1 OK, -1 Cancel, 0 on.
    int left_press()
    {
        if (ok.hit()) {
            ok.react();
            // OK writes a configuration file only when none exists; otherwise the choices hold
            // only in memory unless Save was pressed.
            if (!plat::file_exists_any_case(CONFIG_FILE))
                save_config();
            return 1;
        }
        if (cancel.hit()) {
            cancel.react();
            return -1;
        }
        if (helpb.hit()) {
            helpb.react();
            Help::curr_context = HLP_CONFIG_DLG;
            help.show();
            return 0;
        }
        if (save.hit()) {
            save.react();
            save_config();
            return 0;
        }
        for (option_box& o : options) {
            if (!o.box.hit())
                continue;
            // An answer of 1 from react is taken as checked.
            o.write(o.box.react() == 1);
            if (o.display) {
                // The windows are redrawn at once. views_changed tells Config_Dlg that a Cancel
                // must call set_views again after the options are put back.
                backdoor |= BACKDOOR_SPLY_DISPLAY;
                set_views();
                views_changed = true;
            }
            return 0;
        }
        if (directory.hit()) {
            edit_directory();
            return 0;
        }
        for (int i = 0; i < 3; ++i) {
            if (reserves[i].hit()) {
                if (choose(reserves, i)) {
                    Global_Reserved_Sanctity = i;
                    // Only the windows that show reserves usage are told of the change.
                    Narrowcast({WIN_ARMAMENTS, WIN_AIR_MISSIONS, WIN_FLIGHT_CONTROL});
                }
                return 0;
            }
            if (startup[i].hit()) {
                if (choose(startup, i))
                    File_Config.flags0 = static_cast<uint8_t>((File_Config.flags0 & ~CFG0_MODE_MASK) |
                                                              (i << CFG0_MODE_SHIFT));
                return 0;
            }
        }
        return 0;
    }
};

}  // namespace

// Returns 1 for OK and -1 for Cancel. Any other nonzero answer from box_key ends the dialog and
// keeps the changes, as OK does.
int Config_Dlg(int)
{
    // Built before the dialog can change anything, so Cancel restores the state as it was on
    // entry.
    const remembered kept;
    Help::curr_context = HLP_CONFIG_DLG;
    dialog d;
    d.build();
    UnseenDrawing unseen;
    SavedArea saved;
    // The screen under the dialog is saved before the dialog is drawn over it, and it is restored
    // when the dialog closes.
    saved.save(d.L, d.T, W, H);
    d.draw();
    // The dialog is drawn out of sight and then shown, so it appears whole.
    unseen.show();
    flushkey();
    box_opened();

    int result = 0;
    while (result == 0) {
        set_mouse(1);
        fgf_select(regsys);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        if ((mousebuts & 1) != 0) {
            result = d.left_press();
            // Waiting for the release keeps one press from being handled on several passes of the
            // loop.
            wait_buttons_released(1);
            if (result != 0)
                break;
        }
        // Reached only when no left press ended the dialog. A nonzero key answer ends the loop,
        // and -1 is treated as Cancel.
        result = box_key();
    }

    // The screen is restored before the values are put back, so set_views redraws the windows over
    // the restored area.
    saved.restore();
    if (result == -1) {
        kept.put_back();
        // The windows show again what the restored options say.
        if (d.views_changed)
            set_views();
    }
    box_closed();
    // Gives the help context back to whatever is under the dialog.
    set_help_context();
    return result;
}
