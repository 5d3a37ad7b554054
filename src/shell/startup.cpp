// Start-up and initialisation.
#include "shell/startup.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "files/config_file.h"
#include "files/desktop_file.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/alleg_array.h"
#include "files/ai_allegiances.h"
#include "model/campaign_marker.h"
#include "model/lists.h"
#include "model/roads.h"
#include "model/tables.h"
#include "model/attack_patterns.h"
#include "model/bottlenecks.h"
#include "model/mission_rows.h"
#include "planning/weapons.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "kit/helpers.h"
#include "shell/mainloop.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "shell/sim_commands.h"
#include "views/view_options.h"
#include "files/briefing_file.h"
#include "shell/campaign_load.h"
#include "kit/picture_files.h"
#include "kit/screen.h"
#include "kit/msgbox.h"
#include "kit/file_box.h"
#include "kit/help.h"
#include "views/window_kinds.h"
#include "windows/map_source.h"
#include "windows/mwindow.h"
#include "model/sim_conditions.h"
#include "windows/mem_warn.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "windows/minimised_slots.h"
#include "windows/help_context.h"
#include "files/attack_pattern_file.h"
#include "planning/mission_lists.h"
#include "planning/player_flight.h"

namespace {

// Compares the two words without regard to case, by comparing upper-cased copies, so "/notest"
// matches "/NOTEST".
bool same_word(const char* arg, const char* word)
{
    return upper_case(arg) == upper_case(word);
}

// Pairs a command-line word with the chipset number that is passed to fg_svgainit.
struct chipset_name {
    const char* name;
    int code;
};

// The graphics kit's chipset numbering.
const chipset_name kChipsets[] = {
    {"AheadA", 2},     {"AheadB", 3},     {"ATI18800", 4},   {"ATI18800-1", 5},
    {"ATI28800", 6},   {"C&T82c451", 7},  {"C&T82c452", 8},  {"C&T82c453", 9},
    {"Genoa", 10},     {"Oak067", 11},    {"PVGA1a", 12},    {"WD90C00", 13},
    {"WD90C11", 14},   {"T8800", 15},     {"T8900", 16},     {"ET3000", 17},
    {"ET4000", 18},    {"Video7", 19},    {"CL5400", 20},    {"S3", 21},
    {"NCR", 22},       {"Oak077", 23},    {"Oak087", 24},    {"reserved", 25},
    {"CL6400", 26},    {"AL2000", 27},    {"ARKL1000", 28},  {"ATI32", 29},
    {"ATI64", 30},     {"C&T64000", 31},  {"R3100", 32},     {"MATROX", 33},
    {"SIS", 34},
};

// The first mode and its data (step 10 of start-up).
void choose_mode(const command_line& cl)
{
    // A mission file named on the command line, after /F or SIMULATOR, forces simulator mode
    // whatever the configuration says. If that file cannot be read, the program falls back to no
    // mode at all.
    if (cl.mission_file_named) {
        Global_Mode = 2;
        set_sim_mode(0);
        std::snprintf(simfile, sizeof simfile, "%s", cl.mission_file.c_str());
        if (!read_sim_file(simfile))
            set_no_mode(0);
        return;
    }
    // Global_Mode may already be 2 from the configuration or the command line. The last mission
    // file is loaded automatically only when the configuration asks for it and the file exists and
    // checks as valid. Otherwise the user may pick one, and "NONE" is put in the buffer first so
    // that an unchanged buffer means nothing was chosen and nothing is read.
    if (Global_Mode == 2) {
        set_sim_mode(0);
        bool loaded = false;
        if (File_Config.flags0 & CFG0_AUTOLOAD) {
            std::snprintf(simfile, sizeof simfile, "%s", File_Config.last_sim);
            std::snprintf(sim_brffile, sizeof sim_brffile, "%s", File_Config.last_brf);
            if (file_exists(simfile) != 0 && sim_file_valid(simfile))
                loaded = read_sim_file(simfile) != 0;
        }
        if (!loaded && sim_files_offered()) {
            std::snprintf(simfile, sizeof simfile, "NONE");
            File_Box("*.CFG", simfile, "Select a Simulator File");
            if (std::strcmp(simfile, "NONE") != 0)
                read_sim_file(simfile);
        }
        return;
    }
    // Every other mode, 0 included, starts in campaign mode and reads the campaign's data.
    set_cmpn_mode(0);
    Read_Cmpn_Data();
    set_node_controllers();
}

}  // namespace

// The bands run from the highest bound down, and the first bound that the free memory strictly
// exceeds wins. Memory at or below the last bound keeps the defaults. For example, 6,000,000 bytes
// passes only the 5730305 bound and gets a 1426700-byte buffer, 6 zoom steps and factor 2.985984.
// Each factor, the default 1.728 included, is 1.2 raised to its step count, so a step count and
// its factor must be changed together.
void set_memory_band(unsigned long free_bytes)
{
    struct band {
        unsigned long above;
        long size;
        int steps;
        float factor;
    };
    static const band bands[] = {
        {9420000UL, 4260000L, 9, 5.159780f}, {8430304UL, 2960000L, 8, 4.299817f},
        {7633000UL, 2055000L, 7, 3.583181f}, {5730305UL, 1426700L, 6, 2.985984f},
        {5150000UL, 990800L, 5, 2.488320f},
    };
    MAP_BUFFER_SIZE = 477800L;
    MAX_ZOOM_INT = 3;
    MAX_ZOOMFACTOR = 1.728000f;
    for (const band& b : bands) {
        if (free_bytes > b.above) {
            MAP_BUFFER_SIZE = b.size;
            MAX_ZOOM_INT = b.steps;
            MAX_ZOOMFACTOR = b.factor;
            return;
        }
    }
}

// Words the loop does not recognise are ignored. For the chipset, the last chipset word wins, and
// with none given the default of 1 (VESA) stands.
command_line read_command_line(int argc, char** argv)
{
    command_line cl;
    bool next_is_file = false;
    for (int i = 1; i < argc; ++i) {
        const char* w = argv[i];
        // The word after /F or SIMULATOR is taken as the file name without a continue. The same
        // word is still matched against the keywords below.
        if (next_is_file) {
            next_is_file = false;
            // A name that does not fit the program's name buffer is not taken.
            if (std::strlen(w) < sizeof simfile) {
                cl.mission_file = upper_case(w);
                cl.mission_file_named = true;
            }
        }
        if (same_word(w, "/NOTEST")) {
            TEST = 0;
            continue;
        }
        if (same_word(w, "/F")) {
            next_is_file = true;
            continue;
        }
        bool chipset = false;
        for (const chipset_name& c : kChipsets)
            if (same_word(w, c.name)) {
                cl.chipset = c.code;
                chipset = true;
                break;
            }
        if (chipset)
            continue;
        if (same_word(w, "VESA")) {
            cl.chipset = 1;
        } else if (same_word(w, "AUTO")) {
            cl.chipset = 0;
        } else if (same_word(w, "SIMULATOR")) {
            // SIMULATOR also makes the next word the mission file's name. command_ovrd records
            // that the mode came from the command line.
            Global_Mode = 2;
            command_ovrd = 1;
            next_is_file = true;
        } else if (same_word(w, "CAMPAIGN")) {
            Global_Mode = 1;
            command_ovrd = 1;
        } else if (same_word(w, "NEVER")) {
            // The policy is kept in cl as well as set here, because the configuration is read
            // later inside Initialize_System. program_main then puts cl.sanctity back after that
            // read.
            Global_Reserved_Sanctity = 2;
            cl.sanctity = 2;
        } else if (same_word(w, "FREELY")) {
            Global_Reserved_Sanctity = 1;
            cl.sanctity = 1;
        }
    }
    return cl;
}

int spawn_univbe()
{
    // No display driver is ever run: the graphics layer has every mode the
    // program needs. The mode is tested again by the caller.
    return 1;
}

// The order matters. The video mode is set first, then the picture library and the title fade, the
// mouse, and the desktop picture. After that the tables are cleared and the fonts loaded, and only
// then are the built-in tables built and the configuration read. Any failure along the way ends
// the program with a message.
int Initialize_System(int chipset)
{
    // "NONE" in simfile means no mission file has been chosen yet.
    std::snprintf(simfile, sizeof simfile, "NONE");
    std::snprintf(cmpn_time_str, sizeof cmpn_time_str, " ");
    fg_svgainit(chipset);

    old_mode = fg_getmode();
    // If mode 24 is already current, it is not searched for again. Otherwise 24 is tried, then
    // each mode from 29 down to 20, and the first one supported is used.
    if (old_mode == 24) {
        fg_setmode(-1);
    } else {
        if (!fg_testmode(24, 0))
            spawn_univbe();
        if (fg_testmode(24, 0)) {
            fg_setmode(24);
        } else {
            bool set = false;
            for (int mode = 29; mode >= 20 && !set; --mode) {
                if (fg_testmode(mode, 0)) {
                    fg_setmode(mode);
                    set = true;
                }
            }
            if (!set)
                terminate_prog("Video Mode Not Supported. Load Sci-Tech Display Doctor driver. See Readme.");
        }
    }

    fg_vbinit();
    fgf_justify(-1, -1);
    imagehandle = fgi_open("dkova.dat");
    fadein("dkova2.dat", fg_measure() / 98);
    fg_setrgb(249, 16, 16, 20);

    if (fg_mouseini() < 0)
        abort_program("Cannot Initialize Mouse.");
    mouse = 1;

    // Free memory and free stack are checked on their own; either one below 1,000,000 bytes shows
    // the same warning.
    if (plat::free_memory() < 1000000L)
        corner_write("Low memory condition!");
    if (plat::free_stack() < 1000000L)
        corner_write("Low memory condition!");

    set_mouse(0);
    mouse_to(0);
    mouse_ovrd = -1;

    // The desktop picture.
    char header[128];
    // A return of -1 means the file could not be opened; any other non-zero value means it is not
    // a PCX picture.
    const int head = pcxhead("korvann.pcx", header);
    if (head == -1)
        abort_program("Can't open graphic: korvann.pcx");
    if (head != 0)
        abort_program("Graphic is not a PCX file.");
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    fg_pcxrange(reinterpret_cast<unsigned char*>(header), &minx, &maxx, &miny, &maxy);
    // An extent the screen cannot hold is a damaged header, not a picture.
    if (minx < 0 || miny < 0 || maxx < minx || maxy < miny || maxx > 639 || maxy > 399)
        abort_program("Graphic is not a PCX file.");
    // The buffer from any earlier call is freed first; delete[] on a null pointer does nothing.
    // The size counts from the origin, so it is never smaller than the extent the virtual buffer
    // is defined with. For example, an extent of 0..639 by 0..399 needs 640 × 400 = 256,000 bytes.
    delete[] pcx_buffer;
    pcx_buffer = new char[static_cast<size_t>(maxx + 1) * static_cast<size_t>(maxy + 1)];
    pcx_handle = fg_vbdefine(pcx_buffer, maxx - minx + 1, maxy - miny + 1);
    if (pcx_handle < 0)
        abort_program("Cannot Allocate Virtual Buffer.");
    fg_vbopen(pcx_handle);
    // The picture is loaded from the picture library first and, failing that, from the file
    // itself. The program stops only if both loads fail.
    if (fgi_loadpcx("korvann.pcx", 1, imagehandle) != 0 && fg_loadpcx("korvann.pcx", 1) != 0) {
        fg_vbclose();
        terminate_prog("Problem loading graphic!");
    }
    fg_vbclose();

    // The plan's fixed tables start empty.
    for (auto& p : base_ref) p = nullptr;
    for (auto& p : Target) p = nullptr;
    for (auto& p : Airbase) p = nullptr;
    for (auto& p : Port) p = nullptr;
    for (auto& p : plane_miss) p = nullptr;
    for (auto& p : ship_miss) p = nullptr;
    for (auto& p : ground_miss) p = nullptr;
    for (auto& p : tgt_des) p = nullptr;
    // The three mission-row tables and the three in-use tables are emptied together, one row at a
    // time.
    for (int i = 0; i < MAX_MSSN_ROWS; ++i) {
        air_mssns[i] = grd_mssns[i] = sea_mssns[i] = nullptr;
        in_use_air_mssns[i] = in_use_grd_mssns[i] = in_use_sea_mssns[i] = nullptr;
    }
    for (auto& p : Mobile) p = nullptr;
    for (auto& p : Alleg_Array) p = nullptr;
    // wep_set is emptied by setup_weps below, which frees what it held.
    clear_at_patterns();
    for (SIM_COND_TYPE*& c : sim_cond) c = nullptr;
    for (auto& p : flak_zone) p = nullptr;
    for (auto& a : AI_allegiances) a = 0;
    for (int& h : Hide_Allegiance) h = 0;

    // A holdspot of -1 and a first save_win word of -1 mark a window slot as holding nothing
    // saved.
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        holdspot[i] = -1;
        winbuffer[i] = nullptr;
        image_holder[i] = nullptr;
        Window[i] = nullptr;
        save_win[i].word[0] = -1;
    }
    // These are the six allegiance colours, set by palette index.
    const int colours[6] = {2, 40, 1, 15, 5, 44};
    for (int i = 0; i < 6; ++i)
        alleg_clr[i] = colours[i];

    tiny = fgf_load("TINY.FGF");
    boldsys = fontload("WINDOW.FGF", nullptr);
    regsys = fontload("NORMAL.FGF", nullptr);
    helpsys = fgf_load("ARIAL9.FGF");
    // The message names the font that failed, and the library it comes from.
    const char* failed = tiny == 0      ? "font file TINY.FGF"
                         : boldsys == 0 ? "font WINDOW.FGF from the picture library dkova.dat"
                         : regsys == 0  ? "font NORMAL.FGF from the picture library dkova.dat"
                         : helpsys == 0 ? "font file ARIAL9.FGF"
                                        : nullptr;
    if (failed != nullptr)
        abort_program(("Unable to load " + std::string(failed) + ".").c_str());

    for (int i = 0; i < NUM_WINDOWS; ++i)
        free_spot[i] = 0;
    for (int i = 0; i < 7; ++i) {
        BrightColor[i] = 15;
        DimColor[i] = 26;
    }

    // The attack patterns and the weapon and aircraft tables are built before the configuration is
    // read. Bottleneck ids are raised only when Check_4_Veskaro has set Global_Veskaro.
    read_at_patterns(0);
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    setup_weps();
    read_config(0);
    Check_4_Veskaro();
    if (Global_Veskaro)
        raise_bottleneck_ids();
    get_AI_alls();
    return 1;
}

// Every slot first gets an object and an empty set-up. Slots given no layout below still exist,
// with their contents bound, so code that walks Window finds no null entries after this. This must
// run after the configuration is read, since the map's title depends on a configuration flag.
int Initialize_Windows()
{
    dummyhandle = fg_vbdefine(dummybuffer, 4, 4);
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        Window[i] = new mwindow();
        Window[i]->contents = &contents_of_kind(i);
        Window[i]->init(0, 0, 0, 0, 0, "", -1, -1, -1, "", "", "");
    }
    const char* map_title = (File_Config.flags0 & CFG0_UK_SPELLING) ? "Theatre Map" : "Theater Map";

    // The window set-up puts each background file into the private working
    // directory.
    auto normal = [](int slot, int x, int y, int w, int h, int scrollable, const char* image,
                     int sx, int sy, const char* title, const char* file, const char* spare) {
        Window[slot]->init(x, y, w, h, scrollable, image, slot, sx, sy, title, file, spare);
    };
    // Mission-control windows have no background picture. The three are placed 3 pixels apart
    // vertically (19, 22, 25) over the same area.
    auto list = [](int slot, int x, int y, int w, int h, const char* title, const char* file,
                   const char* spare) {
        Window[slot]->init(x, y, w, h, 0, title, slot, nullptr, file, spare);
    };

    normal(0, 15, 25, 399, 189, 1, "MAPTEST.PCX", 0, 190, map_title, "f.tmp", "6.tmp");
    list(5, 462, 19, 160, 340, "Ground Mission Control", "a.tmp", "1.tmp");
    list(4, 462, 22, 160, 340, "Sea Mission Control", "b.tmp", "2.tmp");
    list(3, 462, 25, 160, 340, "Air Mission Control", "c.tmp", "3.tmp");
    normal(6, 15, 240, 500, 38, 0, "UNDONE.PCX", -1, -1, "Flight Control", "d.tmp", "4.tmp");
    normal(1, 15, 240, 350, 150, 0, "PROFSCAL.PCX", 0, 0, "Mission Profile", "e.tmp", "5.tmp");
    normal(2, 203, 45, 300, 99, 0, "F111-3.PCX", 0, 0, "Armaments", "g.tmp", "7.tmp");
    // Only the Armaments window has a second background picture.
    Window[2]->has_bkgrnd2 = 1;
    std::snprintf(Window[2]->bkgrnd2_name, sizeof Window[2]->bkgrnd2_name, "ARMBACK2.PCX");
    normal(9, 25, 25, 350, 500, 0, "UNDONE.PCX", -1, -1, "Air Base Control", "h.tmp", "8.tmp");
    normal(10, 85, 100, 470, 175, 0, "UNDONE.PCX", -1, -1, "Alliances", "i.tmp", "9.tmp");
    normal(13, 125, 35, 393, 324, 0, "UNDONE.PCX", -1, -1, "Occupation", "j.tmp", "10.tmp");
    normal(15, 125, 35, 393, 324, 0, "UNDONE.PCX", -1, -1, "Order of Battle", "k.tmp", "11.tmp");
    normal(11, 75, 15, 393, 324, 0, "UNDONE.PCX", -1, -1, "Site Status", "l.tmp", "12.tmp");
    normal(12, 75, 35, 393, 324, 0, "UNDONE.PCX", -1, -1, "Supply", "m.tmp", "13.tmp");
    normal(14, 25, 17, 600, 364, 0, "UNDONE.PCX", -1, -1, "Victory Conditions", "n.tmp", "14.tmp");
    return 1;
}

// Everything is drawn on the hidden page and then shown at once. The desktop picture is pasted
// first. Then the map, Air Mission Control and Flight Control open at levels 3, 2 and 1, drawn
// back to front so the front window is drawn last.
int Draw_Wins()
{
    fg_setpage(1 - fg_getvpage());
    fg_vbopen(pcx_handle);
    fg_vbpaste(0, 639, 0, 399, 0, 399);
    fg_vbclose();
    // The top line too (the campaign's clock, the mission file's name): the
    // desktop is not drawn whole again until a window opens or closes.
    draw_top_line();
    struct first { int slot, level; };
    for (first f : {first{0, 3}, first{3, 2}, first{6, 1}}) {
        mwindow* w = Window[f.slot];
        w->set_active(selected);
        w->focus_level = f.level;
        w->draw(0);
        set_help_context();
    }
    // The drawn page becomes the visible one. The mouse is shown only after that, and
    // rebuild_screen is cleared because the screen is now current.
    fg_setvpage(fg_getpage());
    mouse_ovrd = 0;
    set_mouse(0);
    mouse_to(1);
    set_mouse(1);
    rebuild_screen = 0;
    return 1;
}

void delete_tmp_files()
{
    // Only the program's own background pictures: a window never set up
    // still holds its name template, which names no file of ours and may
    // name one of the user's in the campaign folder.
    for (mwindow* w : Window)
        if (w != nullptr && w->bkgrnd_file[0] != 0 && plat::is_working_file(w->bkgrnd_file))
            std::remove(w->bkgrnd_file);
}

// Start-up runs in this order. The memory band is chosen before anything large is allocated. From
// then on a failed new calls mem_warn. TEST is set to 1 before the command line is read, so
// /NOTEST can clear it.
void program_main(int argc, char** argv)
{
    start_mem = static_cast<unsigned long>(plat::free_memory());
    set_memory_band(start_mem);
    std::set_new_handler([] { mem_warn(); });
    run_test_2(0);
    fg_initpm();
    TEST = 1;
    command_line cl = read_command_line(argc, argv);
    Exit_All = 0;
    plat::work_dir_init();
    init_menus();
    Initialize_System(cl.chipset);
    // "NEVER" and "FREELY" on the command line win over the configured
    // reserve policy, as "SIMULATOR" and "CAMPAIGN" win over its mode.
    if (cl.sanctity >= 0)
        Global_Reserved_Sanctity = cl.sanctity;
    Initialize_Windows();
    stuff_mapholder();
    choose_mode(cl);
    set_views();
    reset_scanner_wins();
    Set_Mission_Globals();
    // A simulator with no player aircraft set takes the player's flight from the mission file. A
    // campaign asks the player to choose one. Mode 0 asks for none.
    if (Global_Mode == 2 && !player_ac_set)
        choose_player_flight_of_file();
    else if (Global_Mode != 0 && !player_ac_set)
        choose_player_flight();
    tell_player_flight_lost_at_load();
    // Every window is marked for a full redraw before the first desktop is drawn.
    for (mwindow* w : Window)
        if (w != nullptr)
            w->redraw_flag = 1;
    // If restoring the saved desktop returns 0, the default desktop is drawn instead.
    if (File_Config.flags1 & CFG1_RESTORE_DESKTOP) {
        if (Restore_Desktop() == 0)
            Draw_Wins();
    } else {
        Draw_Wins();
    }
    fg_mousepos(&mousex, &mousey, &mousebuts);
    flushkey();
    main_loop_reset();
    main_loop();
}
