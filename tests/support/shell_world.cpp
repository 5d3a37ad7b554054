#include "shell_world.h"

#include <fstream>

#include "files/briefing.h"
#include "files/file_services.h"
#include "files/target_data.h"
#include "windows/map_settings.h"
#include <unistd.h>

namespace shell_test {

std::vector<uint8_t> block_font(int width, int ascent, int descent)
{
    plat::FontData f;
    f.first = 32;
    f.last = 126;
    f.ascent = static_cast<uint8_t>(ascent);
    f.descent = static_cast<uint8_t>(descent);
    f.default_advance = static_cast<uint8_t>(width + 1);
    f.flags = 1;
    for (int c = f.first; c <= f.last; ++c) {
        plat::FontGlyph g;
        g.advance = static_cast<uint8_t>(width + 1);
        if (c == ' ') {
            g.width = 0;
        } else {
            g.width = static_cast<uint8_t>(width);
            g.bits.assign(static_cast<size_t>((ascent + descent) * width), 0);
            for (int r = 0; r < ascent; ++r)
                for (int x = 0; x < width; ++x)
                    g.bits[static_cast<size_t>(r * width + x)] = 1;
        }
        f.glyphs.push_back(g);
    }
    return plat::encode_vkf1(f);
}

std::vector<uint8_t> test_palette()
{
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 256; ++i) {
        pal[static_cast<size_t>(i * 3)] = static_cast<uint8_t>(i % 64);
        pal[static_cast<size_t>(i * 3 + 1)] = static_cast<uint8_t>((i / 4) % 64);
        pal[static_cast<size_t>(i * 3 + 2)] = static_cast<uint8_t>(63 - i % 64);
    }
    return pal;
}

std::vector<uint8_t> plain_pcx(int w, int h, uint8_t fill, uint8_t corner)
{
    std::vector<uint8_t> px(static_cast<size_t>(w * h), fill);
    px[0] = corner;
    const std::vector<uint8_t> pal = test_palette();
    return plat::encode_pcx(px.data(), w, h, pal.data());
}

void write_startup_files()
{
    auto put = [](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    put("korvann.pcx", plain_pcx(640, 400, 7));
    put("dkova2.dat", plain_pcx(640, 400, 0));
    put("TINY.FGF", block_font(4, 6, 1));
    put("ARIAL9.FGF", block_font(5, 8, 2));
    put("MAPTEST.PCX", plain_pcx(400, 400, 3));
    put("PROFSCAL.PCX", plain_pcx(587, 101, 25));
    put("F111-3.PCX", plain_pcx(150, 100, 26));
    put("ARMBACK2.PCX", plain_pcx(150, 100, 27));
    put("_KORVAN.EXE", {});  // a simulator of the first version: no version box
    std::string error;
    // A theatre of one site that is no base, and one attack pattern: the
    // program refuses a theatre without sites and tells of an empty library.
    tgt_data_file theatre;
    tgt_site_rec depot;
    depot.name = "DEPOT";
    depot.pos = {200, 200, 0, 0, 0, 0};
    theatre.sites.push_back(depot);
    put("VESKARO.BIN", encode_tgt_data(theatre, error));
    const std::string patterns =
        "ATTACK_PATTERN MOBILE_ATTACK\r\nATTACK_VARIANT 0\r\nNAME Run in\r\n"
        "ATTACK_ROUTE 1\r\nATTACK_NODE 0 0 1000 0 0 0 STRIKE_THEN_TURN\r\n";
    put("ATTKPTTN.DAT", std::vector<uint8_t>(patterns.begin(), patterns.end()));
    // An empty campaign, which the campaign mode of start-up loads.
    const std::string mission = "NUM_MISSIONS 0 INCLUDE_PILOTS\r\n";
    put("MISSION.CFG", std::vector<uint8_t>(mission.begin(), mission.end()));
    std::string campaign = "WORLD_STATUS 0 0 0 0 0 0\r\nNUM_TARGET_AREAS 0\r\nNUM_MOBILES 0\r\n\r\n"
                           "NUM_ALLEGIANCES 0\r\n\r\n";
    for (int r = 0; r < 40; ++r) {
        for (int c = 0; c < 40; ++c)
            campaign += " 0";
        campaign += "\r\n";
    }
    put("CAMPAIGN.CG", std::vector<uint8_t>(campaign.begin(), campaign.end()));
    // Its goals file, as a save writes it for a campaign without goals.
    std::string goals = "VICTORY_NODES\r\n";
    for (int kind = 0; kind < 2; ++kind) {
        if (kind == 1)
            goals += "\r\nDEFEAT_NODES\r\n";
        for (int i = 0; i < 10; ++i)
            goals += "UNSPECIFIED\r\n";
    }
    put("KOVANODE.DAT", std::vector<uint8_t>(goals.begin(), goals.end()));
    plat::write_library("dkova.dat", {{"WINDOW.FGF", block_font(6, 8, 2)},
                                      {"NORMAL.FGF", block_font(5, 8, 2)}});
}

}  // namespace shell_test

#include <cstring>

#include "model/campaign_marker.h"
#include "model/lists.h"
#include "shell/globals.h"
#include "shell/mainloop.h"
#include "shell/menu.h"
#include "shell/modes.h"
#include "support/plan_fixture.h"
#include "windows/mwindow.h"
#include "files/config_file.h"
#include "files/mission_file.h"
#include "shell/campaign_load.h"
#include "shell/save_sequence.h"
#include "kit/requests.h"
#include "kit/kit_globals.h"
#include "planning/base_picker.h"

namespace shell_test {

void reset_program_state()
{
    Global_Mode = 0;
    cmpn_loaded = 0;
    continuing_cmpn = 0;
    dead_swede_subsc = -1;
    command_ovrd = 0;
    Global_Reserved_Sanctity = 0;
    TEST = 1;
    rtn_2_kv = 0;
    change_flag = 0;
    for (int& c : changes)
        c = 0;
    push_mis_qty = 0;
    Num_Missions = 0;
    mouse_ovrd = -1;
    mouse = 0;
    rebuild_screen = 0;
    key = aux = 0;
    std::strcpy(simfile, "NONE");
    save_as = 0;
    for (int& h : Hide_Allegiance)
        h = 0;
    imagehandle = 0;
    pcx_handle = -1;
    // What an earlier run in this process left in the map's switches and the
    // briefing's "update it?" flag; a program starts with both clear.
    mapo = 0;
    global_regen_brf = 0;
    regen_brf_player = 0;
    regen_brf_conds = 0;
    // The patrol point of a patrol pick starts in a direction that turns with
    // every pick of the program's run; a program starts with it pointing right.
    reset_patrol_offset();
    // A test that read files without a screen may have left its message or
    // question hook set; the program shows its boxes and asks the user.
    set_file_ui_hook(nullptr);
    set_file_question_hook(nullptr);
    init_menus();
}

void release_windows()
{
    for (int i = 0; i < NUM_WINDOWS; ++i) {
        delete Window[i];
        Window[i] = nullptr;
        delete[] winbuffer[i];
        winbuffer[i] = nullptr;
        delete[] image_holder[i];
        image_holder[i] = nullptr;
    }
}

void release_program()
{
    plan_test::clear_test_plan();
    release_windows();
    delete[] pcx_buffer;
    pcx_buffer = nullptr;
    Global_Mode = 0;
}

}  // namespace shell_test
