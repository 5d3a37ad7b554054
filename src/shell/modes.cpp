// The three program modes, the clearing of the plan, and the two ends of the
// program.
#include "shell/modes.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/config_file.h"
#include "files/desktop_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/delete_missions.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "kit/helpers.h"
#include "planning/player_flight.h"
#include "shell/mainloop.h"
#include "shell/menu.h"
#include "kit/screen.h"
#include "kit/msgbox.h"
#include "windows/mwindow.h"
#include "windows/window_hooks.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "shell/save_sequence.h"
#include "windows/map_features.h"

namespace {

// Item and window states of a mode (-1 disabled, 0 enabled). The Theater
// windows follow their items; a mode that leaves an item alone leaves the
// window alone too.
void apply_mode_states(int mode)
{
    const menu_active off = inactive;
    const menu_active on = active;
    set_active(1, mode == 1 ? on : off);               // bar "Advisors"
    set_active(2, mode == 0 ? off : on);               // bar "Missions"
    set_active(3, mode == 0 ? off : on);               // bar "Theater"
    set_active(6, 0, mode == 1 ? off : on);            // "Open Campaign"
    set_active(6, 1, off);                             // "Save Campaign"
    set_active(6, 2, off);                             // "Revert Campaign"
    set_active(6, 3, mode == 1 ? on : off);            // "Backup Campaign..."
    set_active(6, 4, on);                              // "Restore Campaign..."
    set_active(7, 0, on);                              // "New Simulation"
    set_active(7, 1, on);                              // "Open Simulation..."
    for (int item : {2, 3, 4, 5})                      // save, save as, victory, briefing
        set_active(7, item, mode == 2 ? on : off);
    if (mode == 0)
        return;

    // Windows 9, 10, 12, 14 and 15 exist only in campaign mode; 11 and 13 in both.
    for (int w : {9, 10, 12, 14, 15})
        if (Window[w] != nullptr)
            Window[w]->set_active(mode == 1 ? on : off);
    for (int w : {11, 13})
        if (Window[w] != nullptr)
            Window[w]->set_active(on);
}

// Step 1 of every switch: the map's icons and painted routes are forgotten
// and its source picture rebuilt. The simulator switch forgets what was
// painted before the picture is rebuilt, the others after it.
void forget_map(bool painted_first)
{
    clear_images(-1);
    if (painted_first)
        clear_map_painted(0);
    if (Window[0] != nullptr) {
        Window[0]->refresh_sourceimage();
        Window[0]->redraw_flag = 1;
    }
    if (!painted_first)
        clear_map_painted(0);
    rebuild_screen = 1;
}

// Steps 2 and 3 of every switch into a mode: the question about pending work
// and the reset of the counters. False when the user keeps the old mode.
bool ask_before_switch()
{
    if (Global_Mode != 0) {
        if (!offer_to_save_work())
            return false;
        if (Window[6] != nullptr) {
            Window[6]->drawn_once = 0;
            Window[6]->redraw_flag = 1;
        }
    }
    for (int& c : changes)
        c = 0;
    return true;
}

void clear_list_heads()
{
    mis_start = mis_end = nullptr;
    flts_start = flts_end = nullptr;
    grps_start = grps_end = nullptr;
}

// The file name of a DOS path without drive, directory and extension.
std::string stem_of(const std::string& path)
{
    size_t start = path.find_last_of("\\/:");
    start = start == std::string::npos ? 0 : start + 1;
    std::string name = path.substr(start);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Hands the saved mission and its briefing to the simulator's directory.
// false after telling the user which copy failed and why: the simulator
// would otherwise start on the file it had before.
bool hand_over_to_simulator()
{
    std::string dir = path_2_kova;
    if (dir.empty() || dir.back() != '\\')
        dir += '\\';
    std::string why;
    auto copy = [&why](const std::string& from, const std::string& to) {
        if (filecopy(from.c_str(), to.c_str(), &why))
            return true;
        file_message_box({"Copy failed!", "The mission was not handed to the simulator:", why});
        return false;
    };
    if (file_exists(simfile) == 1 && !copy(simfile, dir + "ADDON1.CFG"))
        return false;
    const std::string upper = upper_case(simfile);
    if (upper.find(".CFG") == std::string::npos)
        return true;
    const std::string briefing = stem_of(simfile) + ".BRF";
    if (file_exists(briefing.c_str()) == 1)
        return copy(briefing, dir + "ADDON1.BRF") && copy(briefing, dir + "CFG\\ADDON1.BRF");
    return true;
}

void close_graphics_resources()
{
    if (imagehandle != 0) {
        fgi_close(imagehandle);
        imagehandle = 0;
    }
    fgf_unload(-1);
    fg_mousefin();
}

}  // namespace

int work_pending()
{
    // In no mode, or in campaign mode with no campaign (none yet, its load
    // refused, or none found by Open Campaign), no save can keep anything,
    // so there is no work to ask about; the counts may still hold what a
    // refused load read, or the simulator mission's before Open Campaign.
    if (Global_Mode == 0 || (Global_Mode == 1 && cmpn_loaded == 0))
        return 0;
    if (push_mis_qty != Num_Missions)
        return 1;
    for (int c : changes)
        if (c != 0)
            return 1;
    return 0;
}

bool offer_to_save_work()
{
    if (!work_pending())
        return true;
    beep();
    const int shape = mouse_shape;
    mouse_to(1);
    const char* lines[] = {"Changes Made!", "Do you want to save this", "mission before continuing?"};
    const int answer = OK_Cancel_Box(lines, 3, 1, 1, -1);
    mouse_to(shape);
    if (answer == 0)
        return false;
    return answer != 1 || save_files_to_switch() >= 1;
}

namespace {

// The progress panel of a clearing: opened with its title, one step for each
// unit of work, closed.
struct clearing_panel {
    int show = 0;
    long total = 0;
    long step = 0;

    void open(const char* title, long steps)
    {
        total = steps;
        step = 0;
        if (show)
            progress_box(0, title);
    }
    void tick()
    {
        if (show)
            progress_box(2, ++step, total);
    }
    void close() const
    {
        if (show)
            progress_box(1);
    }
};

// The mission steps of the clearing: 7000 and one for each list row.
long mission_steps()
{
    return static_cast<long>(Total_Air_Flights) + Total_Sea_Groups + Total_Grd_Groups + 7000;
}

// What the program keeps beside the plan's missions: the mission lists'
// scroll positions, the map's following, and the simulator file's flak
// areas, time-out and completion values.
void forget_mission_state()
{
    for (int w : {3, 4, 5})
        if (Window[w] != nullptr)
            Window[w]->list_first = 0;
    Global_Follow_Wypt = 0;
    for (FLAK_ZONE_TYPE*& z : flak_zone) {
        delete z;
        z = nullptr;
    }
    flak_areas = 0;
    tmout_min = tmout_sec = 0;
    exit_on_cond = 0;
    cmplt_pct = 0;
}

constexpr long SITE_STEPS = 900;

// The plan emptied as a switch of mode does it, with the progress panels
// when show is set.
void clear_world(int show)
{
    clearing_panel panel{show};
    plan_clearing_display display;
    display.step = [&panel] { panel.tick(); };
    display.missions_begin = [&panel] {
        set_mouse(0);
        panel.open("Clearing Missions", mission_steps());
    };
    display.missions_end = [&panel] {
        forget_mission_state();
        panel.close();
        set_mouse(0);
    };
    display.sites_begin = [&panel] { panel.open("Clearing Memory", SITE_STEPS); };
    display.sites_end = [&panel] { panel.close(); };
    clear_plan(display);
}

// The start of a switch into either mode: the map is forgotten, the user may
// refuse the switch (false), then every mission, site and victory condition
// goes.
bool clear_world_for_switch(bool painted_first, int show)
{
    forget_map(painted_first);
    if (!ask_before_switch())
        return false;
    clear_world(show);
    return true;
}

}  // namespace

int set_cmpn_mode(int show)
{
    if (!clear_world_for_switch(false, show))
        return 0;
    cmpn_loaded = 0;
    Qty_Pl_Ms = Qty_Sh_Ms = Qty_Gr_Ms = 0;
    clear_list_heads();
    Global_Mode = 1;
    apply_mode_states(1);
    return 1;
}

int set_sim_mode(int show)
{
    if (!clear_world_for_switch(true, show))
        return 0;
    cmpn_loaded = 0;
    set_sites_for_sim_mode(show);
    // Capital units: no unit type is one, so there is no allowance to set.
    for (int& v : world_status_conf)
        v = 0;
    clear_list_heads();
    for (int i = 0; i < mis_file_rems_used && i < MAX_REMARKS; ++i)
        mis_file_rems[i][0] = 0;
    Global_Mode = 2;
    push_mis_qty = 0;
    apply_mode_states(2);
    return 1;
}

int set_no_mode(int)
{
    forget_map(false);
    cmpn_loaded = 0;
    Global_Mode = 0;
    apply_mode_states(0);
    return 1;
}

int delete_all_sites(int show)
{
    clearing_panel panel{show};
    panel.open("Clearing Memory", SITE_STEPS);
    clear_sites([&panel] { panel.tick(); });
    panel.close();
    return 1;
}

int delete_all_missions(int ask, int show)
{
    if (ask) {
        beep();
        const char* lines[] = {"Delete All Missions?", "If you press \"OK\" all existing",
                               "missions will be deleted!."};
        if (OK_Cancel_Box(lines, 3, 1) == 0)
            return 0;
    }
    set_mouse(0);
    // The player's flight goes with every mission: told once the questions
    // are answered, whatever the answer to the second.
    player_role_watch role;
    clearing_panel panel{show};
    panel.open("Clearing Missions", mission_steps());
    clear_missions([&panel] { panel.tick(); });
    forget_mission_state();
    if (ask)
        Broadcast();
    panel.close();
    auto told = [&role, ask](int result) {
        if (ask)
            role.tell_if_moved({"was deleted with every mission."});
        return result;
    };

    if (ask) {
        beep();
        const char* lines[] = {"Delete All Mobiles?", "If you press \"OK\" all existing",
                               "mobiles will be deleted!."};
        if (OK_Cancel_Box(lines, 3, 1) == 0)
            return told(0);
    }
    set_mouse(0);
    clear_units();
    if (ask)
        Broadcast();
    return told(1);
}

void terminate_prog(const char* msg)
{
    if (Global_Mode == 2 && (File_Config.flags0 & CFG0_AUTOLOAD))
        save_config_last_files(simfile, sim_brffile);

    change_flag = work_pending();

    bool handed_over = true;
    if (Global_Mode == 2 && change_flag == 0 && std::strstr(simfile, "NONE") == nullptr)
        handed_over = hand_over_to_simulator();

    if (File_Config.flags0 & CFG0_SAVE_DESKTOP)
        Save_Desktop();

    // After the file work, whose failures are told in boxes that need the
    // fonts.
    close_graphics_resources();

    fg_setpage(0);
    fg_erase();
    fg_setvpage(0);
    if (Global_Mode == 0)
        fg_setmode(3);
    delete_tmp_files();
    plat::work_dir_remove();
    fg_setmode(3);
    fg_erase();
    fg_reset();

    if (msg != nullptr && std::strcmp(msg, "NONE") != 0) {
        std::fputs(msg, stdout);
        std::fflush(stdout);
    }
    plat::program_exit(rtn_2_kv && handed_over ? Global_Mode : 0);
}

void terminate_prog()
{
    terminate_prog("NONE");
}

void abort_program(const char* msg)
{
    close_graphics_resources();
    fg_setmode(old_mode);
    fg_erase();
    fg_reset();
    plat::work_dir_remove();
    std::printf("\n%s\n", msg != nullptr ? msg : "");
    std::fflush(stdout);
    plat::program_exit(1);
}

int filecopy(const char* from, const char* to, std::string* why)
{
    FILE* in = plat::open_existing(from, "rb");
    if (in == nullptr) {
        if (why != nullptr)
            *why = std::string(from) + ": " + std::strerror(errno);
        return 0;
    }
    plat::SafeWriter out(to);
    char buffer[3072];
    bool ok = out.ok();
    while (ok) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > 0 && !out.write(buffer, n))
            ok = false;
        if (n < sizeof buffer) {
            if (std::ferror(in))
                ok = false;
            break;
        }
    }
    std::fclose(in);
    if (ok)
        ok = out.commit();
    if (!ok) {
        const std::string reason = out.error().empty() ? std::string(from) + ": read failed" : out.error();
        std::fprintf(stderr, "Copy of %s to %s failed: %s\n", from, to, reason.c_str());
        if (why != nullptr)
            *why = reason;
        return 0;
    }
    return 1;
}

void print_mem()
{
    char bytes[64];
    std::snprintf(bytes, sizeof bytes, "Bytes: %ld", plat::free_memory());
    const char* lines[] = {"Memory Status", bytes};
    OK_Box(lines, 2, 1);
    set_mouse(0);
}
