#include "shell/save_sequence.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "campaign/extrapolation.h"
#include "campaign/situation_file.h"
#include "files/briefing.h"
#include "files/briefing_file.h"
#include "files/campaign_file.h"
#include "files/compression.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/player_flight_file.h"
#include "files/target_sites.h"
#include "files/text_lines.h"
#include "files/tokenizer.h"
#include "files/zone_check.h"
#include "model/campaign_marker.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/mission_rows.h"
#include "model/sim_conditions.h"
#include "planning/mission_lists.h"
#include "planning/player_flight.h"
#include "planning/sim_briefing.h"
#include "platform/dos.h"
#include "shell/campaign_load.h"
#include "shell/globals.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "shell/sim_conversion.h"
#include "kit/file_box.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/requests.h"
#include "views/dialogs/sim_victory.h"

int save_as = 0;

namespace {

// The bytes of an existing briefing, or nothing when there is none or it
// cannot be read whole.
std::optional<std::string> briefing_bytes(const std::string& name)
{
    FILE* in = plat::open_existing(name, "rb");
    if (in == nullptr)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, n);
    const bool whole = std::ferror(in) == 0;
    std::fclose(in);
    if (!whole)
        return std::nullopt;
    return bytes;
}

constexpr int PLAYER_AC_TYPE = 5;
constexpr int STRIKE_TASK = 2;
// The longest name before ".CFG": the simulator's files have DOS names.
constexpr size_t MAX_SIM_STEM = 8;
// Set while a save runs on the way out of the program (save_files_to_leave).
bool saving_to_leave = false;
// Set while a campaign save runs before a switch out of the campaign's plan
// (save_files_to_switch).
bool saving_to_switch = false;
// Set while a save runs before the simulator is given the files to fly
// (save_files_to_fly).
bool saving_to_fly = false;
// Set while the campaign is saved before Alt+6 turns it into a simulation,
// whose own save follows at once and tells, and refuses, a plan with no
// flight the player can fly.
bool saving_to_convert = false;
// Set when that save has just told that the player's flight it took away
// left no flight the player can fly: the simulator save that follows then
// refuses without saying it again.
bool none_left_told_to_convert = false;

void hourglass()
{
    set_mouse(0);
    mouse_to(0);
    set_mouse(1);
}

void arrow()
{
    set_mouse(0);
    mouse_to(1);
    set_mouse(1);
}

// A message box with the arrow cursor; the hourglass returns after it.
void tell(const std::vector<std::string>& lines)
{
    arrow();
    file_message_box(lines);
    hourglass();
}

// The plan is saved: no counter is left, and the file now holds the
// missions the plan has.
void clear_changes()
{
    for (int& c : changes)
        c = 0;
    change_flag = 0;
    push_mis_qty = Num_Missions;
}

// The file or folder a finish's reason names ("NAME: why" -> "NAME"); a
// folder's name may hold ": " itself.
std::string named_in(const std::string& why, bool folder)
{
    return why.substr(0, folder ? why.rfind(": ") : why.find(": "));
}

// In simulator mode the way out of a box that a restore or a load of the
// campaign would give replaces the simulation on screen: the simulation is
// saved under another name instead. (Its own file is saved past such a
// set: only a simulation named as one of the campaign's files meets it.)
std::vector<std::string> simulation_way_out()
{
    return {"Nothing was saved: save the simulation", "under another name (File, Simulator,",
            "Save Simulation As...)."};
}

// The width of a box's longer texts, broken into lines: at 40 a box of
// twelve lines holds a way on and what it costs.
constexpr size_t WAY_WIDTH = 40;
// The question before a save over another program's work: eleven lines
// under its title at most, whichever question it is, however it came.
constexpr size_t SAVE_OVER_WIDTH = 46;

// In campaign mode, the ways on from a set of two saves: a backup restored,
// or the new campaign that the load offers in their place (Open Campaign is
// greyed in campaign mode, and reached through simulator mode, whose
// switch asks about the changes).
std::vector<std::string> set_of_two_saves_way_out()
{
    return box_lines("Nothing was saved. Restore a backup (File, Campaign, Restore Campaign...), losing what was "
                     "done since it; or, losing this campaign, make a new one: File, Simulator, New Simulation "
                     "(No to saving), File, Campaign, Open Campaign, then OK on its question.",
                     WAY_WIDTH);
}

// The box of a save that met a last save of the folder it could not
// finish; empty when there is none to tell. Each names a way on that the
// current mode offers, and what it costs.
std::vector<std::string> unfinished_save_box(plat::FinishFault fault, const std::string& why)
{
    const bool simulation = Global_Mode == 2;
    switch (fault) {
    case plat::FinishFault::none:
        return {};
    case plat::FinishFault::busy:
        return {"Folder In Use!", named_in(why, true) + ":", "another copy of the program is using",
                "these files. Nothing was saved: close", "that copy's box, or let it finish,", "then save again."};
    case plat::FinishFault::restored:
        return {"Save Not Finished!", named_in(why, false) + " of the last save is gone,",
                "so that save was not finished, and", "its files were put back as they were",
                "before it. Nothing was saved this", "time: save again to save the plan."};
    case plat::FinishFault::torn:
        return with_lines({"Save Not Finished!", named_in(why, false) + " of the last save is gone,",
                           "and so is the copy kept of the old", kept_copy_gone(why) + ": the files are neither",
                           "that save's nor those before it."},
                          simulation ? simulation_way_out() : set_of_two_saves_way_out());
    case plat::FinishFault::restoring:
        return with_lines(with_lines({"Save Not Finished!", "The last save could not be finished,",
                              "and putting back the files it", "replaced stopped:"},
                             box_lines(why)),
                      {"Nothing was saved: mend the cause", "and save again."});
    case plat::FinishFault::changed:
        // Open Campaign is greyed in campaign mode: the load is reached
        // through simulator mode, whose switch asks about the changes.
        return with_lines({"Save Not Finished!", named_in(why, false) + " was changed by another",
                           "program since the last save, which", "is not finished."},
                          simulation ? simulation_way_out()
                                     : std::vector<std::string>{"Nothing was saved. To load the files",
                                                                "as they are now: File, Simulator, New",
                                                                "Simulation (No to saving), then File,",
                                                                "Campaign, Open Campaign. What was",
                                                                "done since the last save is lost."});
    case plat::FinishFault::damaged:
        return with_lines(with_lines({"Save Not Finished!"},
                             box_lines("The last save in " + named_in(why, true) +
                                       " was stopped, and its journal is damaged: the files may be of two saves.",
                                       WAY_WIDTH)),
                          simulation ? simulation_way_out() : set_of_two_saves_way_out());
    case plat::FinishFault::failed:
        break;
    }
    if (last_save_of_other_version(why))
        return with_lines(with_lines({"Save Not Finished!"},
                             box_lines("The last save in " + named_in(why, true) +
                                       " was made by another version of the program, which must finish it.", 36)),
                      simulation ? simulation_way_out()
                                 : std::vector<std::string>{"Nothing was saved: open the campaign",
                                                            "once with that version, then save",
                                                            "here again."});
    return with_lines(with_lines({"Save Not Finished!", "The last save's files could not", "all be put in place:"},
                         box_lines(why)),
                  {"Nothing was saved: mend the cause", "and save again."});
}

// A save of the folder stopped on the way is finished before anything of
// this save is written (a simulation's name is asked first, since the
// check is of the file it names): when it cannot be (another program saves
// here now, its files were put back as they were before it, or it cannot go
// on), this save is refused once with a box that says so and what the user
// can do, and saves nothing. A file of no set (lone_file, the simulator's
// mission file) is saved past a stopped set it cannot touch: one of two
// saves, a damaged journal, or one that gives way to a file another
// program changed, which the campaign's load tells; and past the
// campaign's files put back, told first.
bool last_save_unfinished(const std::string& lone_file = "")
{
    std::string why;
    plat::FinishFault fault = plat::FinishFault::none;
    if (plat::finish_saved_set("", &why, nullptr, &fault))
        return false;
    const bool lone = !lone_file.empty() && !plat::saved_in_sets(lone_file);
    if (lone && (fault == plat::FinishFault::torn || fault == plat::FinishFault::damaged ||
                 fault == plat::FinishFault::changed))
        return false;
    // The campaign's files put back are no failure of the simulation's:
    // told, and the simulation is saved.
    if (lone && fault == plat::FinishFault::restored) {
        tell({"Save Not Finished!", named_in(why, false) + " of the last save is gone,",
              "so that save was not finished, and", "its files were put back as they were", "before it."});
        plat::put_back_told("");
        return false;
    }
    tell(unfinished_save_box(fault, why));
    if (fault == plat::FinishFault::restored)
        plat::put_back_told("");
    return true;
}

// The clock that CAMPAIGN.CG holds now (day and hour): false when it
// cannot be read, or lies outside the range the campaign's reader takes.
// Only its head is read, as the campaign's reader reads it.
bool clock_in_campaign_file(int* day, int* hour)
{
    FILE* f = plat::open_existing("CAMPAIGN.CG", "rb");
    if (f == nullptr)
        return false;
    bool found = false;
    try {
        text_lines in(f);
        std::string line;
        for (int n = 0; !found && n < 64 && in.next(line);) {
            if (line.find(';') != std::string::npos)
                continue;
            ++n;
            const text_words w(line);
            if (std::strstr(w[0], "WORLD_STATUS") != nullptr && w.count() >= 3) {
                *day = w.num(1);
                *hour = w.num(2);
                found = true;
            }
        }
    } catch (const text_refusal&) {
        found = false;
    }
    std::fclose(f);
    return found && *day >= 0 && *day <= MAX_CLOCK_DAY && *hour >= 0 && *hour <= 23;
}

// Whether the simulator's summary of a sortie ("SUM0.TXT") was written
// after "CAMPAIGN.CG": the simulator writes its summary, then the
// campaign's files one by one, so such a summary is a sortie whose
// campaign file (and clock) is not written yet. Every save of the
// campaign writes "CAMPAIGN.CG" after any summary before it.
bool sortie_half_written()
{
    const auto summary = plat::resolve_existing("SUM0.TXT");
    const auto campaign = plat::resolve_existing("CAMPAIGN.CG");
    struct stat s {}, c {};
    if (!summary || !campaign || ::stat(summary->c_str(), &s) != 0 || ::stat(campaign->c_str(), &c) != 0)
        return false;
    return s.st_mtim.tv_sec > c.st_mtim.tv_sec ||
           (s.st_mtim.tv_sec == c.st_mtim.tv_sec && s.st_mtim.tv_nsec > c.st_mtim.tv_nsec);
}

// The question before a save replaces what another program wrote since
// this program loaded or last saved the campaign (`changed`, the first of
// its files that differs). When the files' clock has moved on from the
// plan's, the simulator has flown a period in them: the question names its
// clock as the title bar shows one; a sortie caught between its writes,
// its clock not yet written, is told as a sortie too; else it is another
// program's save. It says what each answer costs and how to take that
// work in.
std::vector<std::string> save_over_question(const std::string& changed)
{
    int day = 0, hour = 0;
    const bool flown = clock_in_campaign_file(&day, &hour) &&
                       static_cast<long long>(day) * 24 + hour >
                           static_cast<long long>(world_status_conf[0]) * 24 + world_status_conf[1];
    std::vector<std::string> lines;
    std::string costs;
    if (!flown && sortie_half_written()) {
        lines = with_lines({"Sortie Flown!"},
                           box_lines("The simulator has begun writing a sortie into this campaign (" + changed +
                                         " so far) since it was loaded or last saved here.",
                                     SAVE_OVER_WIDTH));
        costs = "OK saves this plan over it: what was flown is lost. Cancel (Enter, Esc) saves nothing and keeps "
                "the sortie.";
    } else if (flown) {
        char clock[48];
        std::snprintf(clock, sizeof clock, "DAY %d HOUR %02d:00", day + 1, hour);
        lines = with_lines({"Sortie Flown!"},
                           box_lines(std::string("The simulator has flown this campaign on to ") + clock +
                                         " since it was loaded or last saved here.",
                                     SAVE_OVER_WIDTH));
        costs = "OK saves this plan over it: what was flown is lost. Cancel (Enter, Esc) saves nothing and keeps "
                "the sortie.";
    } else {
        lines = with_lines({"Campaign Saved Elsewhere!"},
                           box_lines("Another program has saved this campaign (" + changed +
                                         ") since it was loaded or last saved here.",
                                     SAVE_OVER_WIDTH));
        costs = "OK saves this plan over it: what that program saved is lost. Cancel (Enter, Esc) saves nothing "
                "and keeps that save.";
    }
    // On the way out the program does not end after a Cancel; before a
    // switch it does not switch.
    if (saving_to_leave)
        costs += " The program stays open.";
    else if (saving_to_switch)
        costs += " The program stays in campaign mode.";
    return with_lines(lines, box_lines(costs + " To take it in: File, Simulator, New Simulation (No to saving), "
                                               "then File, Campaign, Open Campaign; or leave without saving and "
                                               "start again. What was planned since the last save is then lost.",
                                       SAVE_OVER_WIDTH));
}

// Before a campaign save changes the plan or any file: when another
// program changed the campaign's files since this program loaded or last
// saved them, the user is asked first. Enter and Escape keep that work:
// nothing is saved (false). OK, only by a click, takes the files as they
// are now for the ones read, and the save goes on; should they change
// again before it is in place, it gives up and says so.
bool save_over_other_work()
{
    std::string busy;
    const std::string changed = plat::changed_before_save("", &busy);
    if (!busy.empty()) {
        tell(unfinished_save_box(plat::FinishFault::busy, busy));
        return false;
    }
    if (changed.empty())
        return true;
    arrow();
    const int answer = file_question_box(save_over_question(changed), 0, -1, 0);
    hourglass();
    if (answer != 1)
        return false;
    plat::take_changes_as_read("");
    return true;
}

bool has_player_type()
{
    for (dblink* n = flts_start; n != nullptr; n = n->next)
        if (static_cast<flight*>(n)->ac_type == PLAYER_AC_TYPE)
            return true;
    return false;
}

}  // namespace

std::string sim_file_name(std::string typed)
{
    typed = upper_text(typed);
    if (typed.find_first_of("/\\:") != std::string::npos)
        return "";
    const bool has_cfg = typed.size() >= 4 && typed.compare(typed.size() - 4, 4, ".CFG") == 0;
    if (!has_cfg) {
        const size_t dot = typed.find('.');
        if (dot != std::string::npos)
            typed.erase(dot);
        typed += ".CFG";
    }
    const std::string stem = typed.substr(0, typed.size() - 4);
    if (stem.empty() || stem.size() > MAX_SIM_STEM || stem.find('.') != std::string::npos)
        return "";
    return typed;
}

namespace {

// Of the campaign's files, the only one a simulator file's name (".CFG")
// can take; and the file a campaign's load starts from.
constexpr const char* CAMPAIGN_MISSION = "MISSION.CFG";
constexpr const char* CAMPAIGN_FILE = "CAMPAIGN.CG";

// Whether a simulation saved under name would replace the mission file of
// the campaign in this folder (its campaign file is here too): the
// simulator's form of the file has none of the campaign's records, so the
// campaign would no longer load.
bool campaigns_mission_file(const std::string& name)
{
    return upper_text(name) == CAMPAIGN_MISSION && plat::file_exists_any_case(name) &&
           plat::file_exists_any_case(CAMPAIGN_FILE);
}

// The question before a simulation replaces the campaign's mission file,
// in place of the ordinary overwrite question: 1 Yes, -1 No, 0 Cancel.
// Enter answers No, the answer that keeps the campaign.
int campaign_file_question(const std::string& name)
{
    return file_question_box(with_lines({"Campaign File!"},
                                        box_lines(upper_text(name) +
                                                      " is this folder's campaign mission file: saving the "
                                                      "simulation over it leaves a campaign that does not load. "
                                                      "Save the simulation over it? Yes saves it there; No "
                                                      "(Enter) asks for another name; Cancel saves nothing.",
                                                  40)),
                             1, -1, -1);
}

// Asks for the simulator file's name until an acceptable one or a cancel.
// 1 with simfile set; -2 with simfile as it was.
int ask_sim_name()
{
    const std::string remembered = simfile;
    for (;;) {
        char answer[260];
        std::snprintf(answer, sizeof answer, "%s", simfile);
        arrow();
        File_Box("*.CFG", answer, "Save Simulator File As");
        hourglass();
        if (upper_text(answer) == "NONE") {
            std::snprintf(simfile, sizeof simfile, "%s", remembered.c_str());
            return -2;
        }
        const std::string name = sim_file_name(answer);
        if (name.empty()) {
            tell({"Not A Valid Filename!", "A simulator file is named by at most 8",
                  "characters in this directory, no path.", "Please select another Filename."});
            continue;
        }
        std::snprintf(simfile, sizeof simfile, "%s", name.c_str());
        // Any name holding the reserved one is refused: Open Simulation
        // leaves out every such name, so the file could never be opened.
        if (name.find("ADDON1.CFG") != std::string::npos) {
            tell({"Not A Wise Filename!", "The filename \"ADDON1.CFG\" is reserved",
                  "for use with Varnok Command!", "Please select another Filename."});
            std::snprintf(simfile, sizeof simfile, "%s", "NONE");
            continue;
        }
        if (!plat::file_exists_any_case(name))
            return 1;
        const int yes = campaigns_mission_file(name)
                            ? campaign_file_question(name)
                            : file_question_box({"OK to Overwrite?", "Is it ok to overwrite the ", "existing simulator file?"}, 1, -1);
        if (yes == 1)
            return 1;
        if (yes == 0) {
            std::snprintf(simfile, sizeof simfile, "%s", remembered.c_str());
            return -2;
        }
    }
}

// "The player's flight, <text>, can no longer be flown: <why>.", in lines
// the box can show.
std::vector<std::string> lost_flight_lines(const std::string& text, const std::string& why)
{
    return with_lines({"The player's flight, " + text + ","}, no_longer_flown_lines(why, 40));
}

// How far the last simulator save went, for the conversion to a
// simulation: whether the user refused the zone question (a choice, not a
// failure).
bool zone_question_refused = false;

int save_simulation()
{
    zone_question_refused = false;
    // The refusals come first: the reviews that change the plan (ground
    // routes cut, flights moved to their staging waypoints) run only once
    // the save goes ahead.
    if (!has_player_type()) {
        tell({"No Stormlancers!", "Cannot save a mission that has", "no Stormlancers!"});
        return -2;
    }
    if (std::strcmp(simfile, "NONE") == 0)
        save_as = 1;
    // The simulation keeps its name until a file of the new one is written:
    // a save refused or cancelled on the way leaves the name it had.
    const std::string named = simfile;
    auto unnamed = [&named](int result) {
        std::snprintf(simfile, sizeof simfile, "%s", named.c_str());
        return result;
    };
    // The name comes before the check of the folder, which is of the file
    // that name writes: a save under another name is never refused for the
    // file of the name before.
    if (save_as != 0) {
        if (ask_sim_name() != 1)
            return unnamed(-2);
    } else if (campaigns_mission_file(simfile)) {
        // No is the way to another name.
        const int yes = campaign_file_question(simfile);
        if (yes == 0 || (yes == -1 && ask_sim_name() != 1))
            return unnamed(-2);
    }
    if (last_save_unfinished(simfile))
        return unnamed(0);
    // A player's flight that can no longer be flown (its times moved out
    // of the player's hours) gives way to another, and the user is told
    // which; with none to take its place nothing is saved, and the box says
    // why and how to make one.
    const flight* player_before = current_player_flight();
    // Named as the user saw it, before the save puts the player's flight
    // first; and why it cannot be flown, while it is as it was.
    const std::string before_text = flight_text(player_before);
    std::string why_lost;
    bool role_moved = false;
    if (verify_player_mission() == 0) {
        why_lost = why_not_flyable(const_cast<flight*>(player_before));
        player_flight_lost();
    }
    if (player_ac_set == 0) {
        if (choose_player_flight() < 1) {
            if (none_left_told_to_convert)
                return unnamed(-2);
            tell(with_lines(no_player_flight_lines(),
                            {saving_to_leave ? "Nothing was saved; the program stays open." : "Nothing was saved."}));
            return unnamed(-2);
        }
        player_ac_set = 1;
        role_moved = player_before != nullptr;
    }
    // Both named as the lists showed them before the save puts the new one
    // in the simulator's first slot, where the lost one was: the numbers the
    // user saw, and never one name for two flights.
    const std::vector<std::string> moved_lines =
        role_moved ? player_flight_changed_lines(lost_flight_lines(before_text, why_lost), true, before_text)
                   : std::vector<std::string>{};
    set_player_flight_zero();
    if (role_moved)
        tell(moved_lines);
    verify_sim_conds();
    // The briefing of the file's name as it stands: a save that writes a
    // new one and then is not made puts it back, so that the briefing on
    // the disk stays the one of the mission file there.
    const brf_name brf_before = brf_name_for("UNKNOWN");
    const std::optional<std::string> brf_kept =
        brf_before.from_cfg ? briefing_bytes(brf_before.name) : std::nullopt;
    brf_result briefing = BRF_NOT_WRITTEN;
    // What made the briefing due, which writing it clears: a save not made
    // puts it back, so that the next save's question names the same cause.
    int due_for_player = 0, due_for_conds = 0;
    if (sim_vic_cond_set == 0) {
        arrow();
        const int set = Sim_Vict_Dlg();
        hourglass();
        if (set < 1)
            return unnamed(-2);
        sim_vic_cond_set = 1;
        due_for_player = regen_brf_player;
        due_for_conds = regen_brf_conds;
        briefing = generate_sim_brf("UNKNOWN", 0);
    } else if (global_regen_brf != 0) {
        due_for_player = regen_brf_player;
        due_for_conds = regen_brf_conds;
        briefing = generate_sim_brf("UNKNOWN", 2);
    }
    // A briefing written for a mission that then is not saved goes back
    // to the one before and stays due: the next save asks for it again.
    auto not_saved = [briefing, &unnamed, &brf_before, &brf_kept, due_for_player, due_for_conds](int result) {
        if (briefing == BRF_WRITTEN) {
            global_regen_brf = 1;
            regen_brf_player = due_for_player;
            regen_brf_conds = due_for_conds;
            if (brf_kept)
                plat::write_file_safely(brf_before.name, brf_kept->data(), brf_kept->size());
        }
        return unnamed(result);
    };
    // A refused zone trim is a refusal too: it comes before the reviews.
    if (certify_zone_capacities() == 0) {
        zone_question_refused = true;
        return not_saved(0);
    }
    WW_tgt_review();
    Attk_Pttn_review();
    Delete_Xtra_Grd_Wypts();
    Stg_Wpt_review();
    sim_translate_bases(0);
    const int written = write_mission_file(simfile);
    if (written == 0)
        return not_saved(0);
    // The desktop's title names the file: a new name is shown at once.
    if (named != simfile)
        rebuild_screen = 1;
    if (briefing == BRF_FAILED)
        return 0;
    clear_changes();
    return written;
}

// Compressed copies of the campaign's files, put in place as one set: the
// result of the last copy attempted, 0 too when the set could not be put in
// place.
int back_up_campaign()
{
    plat::SaveSet set;
    int r = manip_files("CAMPAIGN.CG", "CAMPAIGN.CBK", 1);
    if (r)
        r = manip_files("MISSION.CFG", "MISSION.MBK", 1);
    if (r && plat::file_exists_any_case("CAMPAIGN.SIT"))
        r = manip_files("CAMPAIGN.SIT", "CAMPAIGN.SBK", 1);
    if (r && plat::file_exists_any_case("DKOVAFLT.DAT"))
        r = manip_files("DKOVAFLT.DAT", "CAMPAIGN.PBK", 1);
    if (r && plat::file_exists_any_case("KOVANODE.DAT"))
        r = manip_files("KOVANODE.DAT", "CAMPAIGN.VBK", 1);
    if (r && !set.publish())
        r = 0;
    if (!r)
        tell({"Error during backup!", "An error occurred during the automatic", "backup of the data files."});
    return r;
}

// The player's flight the campaign's files will name, checked as the load
// and the simulator save check it: one that can no longer be flown (an edit
// moved its hours, its size) gives the role to another, which is told. With
// no player's flight set the first flight that may be the player's takes
// the role, and the box names it, so that the next load keeps it silently.
// With none to take it the box says so and the way to one, and the
// campaign is saved all the same; a save that hands the files to the
// simulator asks first: false when the user stops it there (nothing
// written). Each says it once: not after this save has just told that none
// is left, nor before Alt+6's own save, which tells it (and which says
// nothing more when this save has told it).
bool player_flight_for_campaign_save()
{
    player_role_watch role;
    bool told_none = false;
    if (player_ac_set != 0 && verify_player_mission() == 0) {
        const std::string why = why_not_flyable(current_player_flight());
        player_flight_lost();
        if (const std::vector<std::string> lines = role.moved_lines(no_longer_flown_lines(why, 40)); !lines.empty()) {
            tell(lines);
            told_none = player_ac_set == 0;
            none_left_told_to_convert = told_none && saving_to_convert;
        }
    }
    if (player_ac_set != 0 || told_none)
        return true;
    if (choose_player_flight() == 1) {
        tell(player_flight_changed_lines({"No flight was the player's."}, true));
        return true;
    }
    if (!saving_to_fly) {
        if (!saving_to_convert)
            tell(no_player_flight_lines());
        return true;
    }
    const std::vector<std::string> lines =
        with_lines(no_player_flight_lines(), {"OK gives the simulator the campaign", "with no player's flight."});
    std::vector<const char*> text;
    for (const std::string& l : lines)
        text.push_back(l.c_str());
    arrow();
    beep();
    const int answer = OK_Cancel_Box(text.data(), static_cast<int>(text.size()), 1);
    hourglass();
    return answer == 1;
}

// Every file of the campaign, in order, as one set: the files are read
// together at the next load, so they are replaced together. The first that
// fails ends the save with 0 (the writer has told the user which) and every
// file stays as it was; only when all were written do they replace the old
// ones, through the set's journal, so that a save stopped while they do is
// finished by the next load or save.
int save_campaign(int backup)
{
    // With no campaign loaded (none yet, or a load refused) the plan is no
    // campaign: written out, it would replace the files of one, and a
    // refused campaign's files stay as they are for repair.
    if (cmpn_loaded == 0) {
        tell({"No Campaign Loaded!", "No campaign is loaded, so nothing", "is saved; the campaign's files",
              "stay as they are."});
        return -2;
    }
    if (last_save_unfinished())
        return 0;
    if (!save_over_other_work())
        return 0;
    if (!player_flight_for_campaign_save())
        return -2;
    WW_tgt_review();
    Attk_Pttn_review();
    if (update_dead_swede() == 0)
        tell({"Campaign Marker Not Saved!", "The unit pool is full: there is no room",
              "for the campaign's marker, so the campaign", "cannot be continued from this save."});
    // What the readers of the campaign's own files would refuse is told
    // before any file of the set is written (the mission file's writer
    // checks its own).
    const bool situation = (File_Config.flags1 & CFG1_NO_SUPPLY_ADJUST) == 0;
    for (const std::vector<std::string>& fault :
         {campaign_save_fault("CAMPAIGN.CG"),
          situation ? situation_save_fault("CAMPAIGN.SIT") : std::vector<std::string>{}})
        if (!fault.empty()) {
            tell(fault);
            return 0;
        }
    {
        plat::SaveSet set;
        if (save_mission_file("MISSION.CFG") == 0)
            return 0;
        if (save_campaign_file("CAMPAIGN.CG") == 0)
            return 0;
        if (situation) {
            if (save_situation("CAMPAIGN.SIT", 1) == 0)
                return 0;
            const long h = world_status_conf[1];
            if (extrapolate_damage(h * 3600, h * 3600 + 28800, 1) == 0)
                return 0;
        } else {
            // No situation and no battle results are written: those of an
            // earlier save belong to older files, and a later turn would
            // apply them to these. They go with the new set.
            plat::remove_when_published("CAMPAIGN.SIT");
            plat::remove_when_published("RESULTS.DAT");
        }
        if (save_vctry_data() == 0)
            return 0;
        if (save_player_flight() == 0)
            return 0;
        if (!set.publish()) {
            // Once the set's journal is in place the new files are the
            // campaign's: the next load or save tries to put the rest in
            // place (and leaves it when another program changed a file
            // since).
            if (!set.unreadable().empty())
                tell(with_lines(with_lines({"Save Failed!", "The campaign's files were not replaced."}, box_lines(set.error())),
                            {"A save keeps a copy of each file it", "replaces until the new ones are whole,",
                             "and " + set.unreadable() + " cannot be read.", "Allow reading it (its permissions),",
                             "then save again."}));
            else if (set.error().ends_with(plat::SAVING_ELSEWHERE))
                // Another program held the folder past the wait: the same
                // box, and the same way on, as a stopped save held there.
                tell(unfinished_save_box(plat::FinishFault::busy, set.error()));
            else if (set.changed_elsewhere())
                // Nothing was replaced: a save made again meets that
                // program's work, and asks before it saves over it.
                tell(with_lines(with_lines({"Save Failed!", "The campaign's files were not replaced."},
                                           box_lines(set.error())),
                                {"Nothing was saved: save again, and the", "save asks whether to save over",
                                 "what that program wrote."}));
            else if (set.completes_later())
                tell(with_lines({"Save Failed!", "The campaign's files were not all", "replaced; the next load or save",
                             "tries to put the rest in place."},
                            box_lines(set.error())));
            else
                tell(with_lines({"Save Failed!", "The campaign's files were not replaced."}, box_lines(set.error())));
            return 0;
        }
    }
    int r = 1;
    clear_changes();
    if (backup != 0)
        r = back_up_campaign();
    return r;
}

// The save run with one of its purpose flags set, cleared however it ends.
int save_files_with(bool& purpose)
{
    struct Purpose {
        bool& flag;
        explicit Purpose(bool& f) : flag(f) { flag = true; }
        ~Purpose() { flag = false; }
    } raised(purpose);
    return save_files(0);
}

}  // namespace

int save_files_to_leave()
{
    return save_files_with(saving_to_leave);
}

int save_files_to_switch()
{
    return save_files_with(saving_to_switch);
}

int save_files_to_fly()
{
    struct Purpose {
        Purpose() { saving_to_fly = true; }
        ~Purpose() { saving_to_fly = false; }
    } raised;
    return save_files_to_leave();
}

int save_files(int backup)
{
    hourglass();
    const int r = Global_Mode == 2 ? save_simulation() : save_campaign(backup);
    arrow();
    return r;
}

void Delete_Xtra_Grd_Wypts()
{
    if (Global_Mode != 2)
        return;
    for (dblink* n = grps_start; n != nullptr; n = n->next) {
        auto* g = static_cast<group*>(n);
        if (g->get_medium() != MEDIUM_GROUND || g->wpt_count < 3)
            continue;
        // The group keeps the leg it is on: its staging waypoint and the
        // next one (on its last waypoint, the one before it and that one),
        // renumbered 0 and 1, the staging waypoint on 0. It stays where it
        // stands, heading where it was going.
        const int count = std::min(g->wpt_count, MAX_WPTS);
        const int first = std::clamp(g->cur_wpt, 0, count - 1) == count - 1 ? count - 2 : std::max(g->cur_wpt, 0);
        for (int w = count - 1; w > first + 1; --w)
            g->Del_waypoint(w);
        for (int w = first - 1; w >= 0; --w)
            g->Del_waypoint(w);
        g->cur_wpt = 0;
        rebuild_screen = 1;
    }
}

namespace {

// A place in sectors, its offset (2048 to the sector) as the fraction.
struct sector_point {
    double x, y;
};

sector_point in_sectors(int x, int x_off, int y, int y_off)
{
    return {x + x_off / 2048.0, y + y_off / 2048.0};
}

// How far p lies from the segment a-b, in sectors.
double sectors_off_leg(sector_point p, sector_point a, sector_point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How far from the leg between its staging waypoint and the next a flight
// or group may stand and still count as under way on it, in sectors: the
// campaign places a member on the straight line between the two, and its
// place is rounded to whole offsets.
constexpr double STAGING_LEG_SECTORS = 1.0;

// Whether pos lies within STAGING_LEG_SECTORS of the leg from waypoint cur
// to the next one (on the route's last waypoint, of that waypoint).
bool on_staging_leg(const THR_POS_TYPE& pos, int cur, int count, FULL_WYPT_TYPE* const* wpts)
{
    count = std::clamp(count, 0, MAX_WPTS);
    if (cur < 0 || cur >= count || wpts[cur] == nullptr)
        return false;
    const FULL_WYPT_TYPE& a = *wpts[cur];
    const FULL_WYPT_TYPE& b = cur + 1 < count && wpts[cur + 1] != nullptr ? *wpts[cur + 1] : a;
    return sectors_off_leg(in_sectors(pos.x, pos.x_off, pos.y, pos.y_off), in_sectors(a.x, a.x_off, a.y, a.y_off),
                           in_sectors(b.x, b.x_off, b.y, b.y_off)) <= STAGING_LEG_SECTORS;
}

}  // namespace

int Stg_Wpt_review()
{
    if (Global_Mode != 2)
        return 0;
    // A staging waypoint outside the route (which no file may hold) is
    // brought onto it first: past the end, the route's last waypoint. A
    // member under way on the leg from its staging waypoint to the next (a
    // campaign's group or flight between the waypoint it last passed and
    // the one it heads for) stays where it stands: its route's times put it
    // there, and the simulation goes on from there. Any other stands on its
    // staging waypoint.
    auto to_staging = [](THR_POS_TYPE& pos, int& cur, int count, FULL_WYPT_TYPE* const* wpts) {
        count = std::clamp(count, 0, MAX_WPTS);
        cur = std::clamp(cur, 0, count > 0 ? count - 1 : 0);
        if (cur <= 0 || wpts[cur] == nullptr || on_staging_leg(pos, cur, count, wpts))
            return;
        const FULL_WYPT_TYPE& w = *wpts[cur];
        pos = THR_POS_TYPE{w.x, w.y, 0, w.x_off, w.y_off, 0};
    };
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        for (int k = 0; plane_miss[i] != nullptr && k < MAX_MEMBERS; ++k)
            if (flight* f = plane_miss[i]->flights[k]; f != nullptr)
                to_staging(f->pos, f->cur_wpt, f->wpt_count, f->wpts);
    for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
        for (int k = 0; ship_miss[i] != nullptr && k < MAX_MEMBERS; ++k)
            if (group* g = ship_miss[i]->groups[k]; g != nullptr)
                to_staging(g->pos, g->cur_wpt, g->wpt_count, g->wpts);
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i)
        for (int k = 0; ground_miss[i] != nullptr && k < MAX_MEMBERS; ++k)
            if (group* g = ground_miss[i]->groups[k]; g != nullptr)
                to_staging(g->pos, g->cur_wpt, g->wpt_count, g->wpts);
    return 1;
}

int Attk_Pttn_review(int, int side)
{
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        if (m == nullptr || (side != -1 && m->allegiance != side) || m->allegiance < 0 || m->allegiance > 5)
            continue;
        for (int k = 0; k < MAX_MEMBERS; ++k) {
            flight* f = m->flights[k];
            if (f != nullptr && f->task == STRIKE_TASK && f->attk_pattern_specified == 0)
                f->set_target();
        }
    }
    return 1;
}

int Attk_Pttn_review()
{
    return Attk_Pttn_review(0, -1);
}

int verify_player_mission()
{
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        if (m == nullptr || m->number != plane_mission::player_mission)
            continue;
        const int fi = flight::player_flight;
        if (fi < 0 || fi >= MAX_MEMBERS || m->flights[fi] == nullptr || !verify_flight_flyable(m->flights[fi]))
            return 0;
        plane_mission::player_mission_subscrpt = i;
        return 1;
    }
    return 0;
}

void chk_for_bad_pos()
{
    auto bad = [](const THR_POS_TYPE& p) { return p.x < 0 || p.x > 399 || p.y < 0 || p.y > 399; };
    for (dblink* n = flts_start; n != nullptr; n = n->next)
        if (bad(static_cast<flight*>(n)->pos))
            corner_write("trouble pos!");
    for (dblink* n = grps_start; n != nullptr; n = n->next)
        if (bad(static_cast<group*>(n)->pos))
            corner_write("trouble pos!");
}

namespace {

constexpr const char* TEMP_SIM = "TEMP2.CFG";

// What the user can do after the last conversion failed.
std::vector<std::string> conversion_way;

// What the campaign's save state was before the simulator save cleared it.
struct campaign_state {
    std::string simfile;
    int changes[std::size(::changes)];
    int change_flag;
    int push_mis_qty;
};

campaign_state keep_campaign_state()
{
    campaign_state s{simfile, {}, change_flag, push_mis_qty};
    std::copy(std::begin(changes), std::end(changes), s.changes);
    return s;
}

// Back to campaign mode with the campaign's plan as it was: the player's
// flight exchange undone, the routes, positions, reservations and clocks
// put back as they were before the move to the simulator's clock and the
// save's reviews, its unsaved work still counted: the simulator file is no
// save of the campaign. Units that a zone trim released are not taken
// back: a trim counts as unsaved work, so that it is saved or dropped
// knowingly.
int conversion_failed(const campaign_state& s, const player_flight_undo& undo, const plan_routes_keep& routes)
{
    Global_Mode = 1;
    undo.restore();
    routes.restore();
    std::snprintf(simfile, sizeof simfile, "%s", s.simfile.c_str());
    std::copy(std::begin(s.changes), std::end(s.changes), changes);
    change_flag = s.change_flag;
    push_mis_qty = s.push_mis_qty;
    if (zone_trimmed) {
        note_change(4);
        change_flag = 1;
    }
    return 0;
}

}  // namespace

int cnvrt_cmpn_mis_2_sim()
{
    conversion_way.clear();
    // Only this conversion's saves hear of what its campaign save told.
    struct Told {
        Told() { none_left_told_to_convert = false; }
        ~Told() { none_left_told_to_convert = false; }
    } told;
    // Only a loaded campaign is converted. Open Campaign is advised only
    // where there is a campaign to open; elsewhere it would refuse, and the
    // way that works is to begin one.
    if (Global_Mode != 1 || cmpn_loaded == 0) {
        if (campaign_to_open())
            conversion_way = {"Alt+6 turns a campaign's missions", "into a simulation: open the",
                              "campaign first (File, Campaign,", "Open Campaign)."};
        else
            conversion_way = {"Alt+6 turns a campaign's missions", "into a simulation, and this folder",
                              "holds no campaign. To begin one,", "start the program with the word",
                              "CAMPAIGN: it offers a new one."};
        return 0;
    }
    // Pending campaign work is saved first, when the user wants it: the
    // simulator save below clears the change counters, and the switch of
    // mode would then not ask again.
    if (work_pending()) {
        const int answer = file_question_box({"Changes Made!", "Do you want to save this", "campaign before continuing?"}, 1, -1);
        if (answer == 0)
            return 1;
        if (answer == 1) {
            struct Purpose {
                Purpose() { saving_to_convert = true; }
                ~Purpose() { saving_to_convert = false; }
            } raised;
            if (save_files_to_switch() < 1)
                return 1;
        }
    }
    // TEMP2.CFG is the conversion's own working file: each conversion
    // replaces the one before without a question.
    const campaign_state kept = keep_campaign_state();
    const plan_routes_keep routes;
    const player_flight_undo undo;
    const int old_save_as = save_as;
    zone_trimmed = false;
    Global_Mode = 2;
    // The simulation runs on the simulator's clock, from 00:00.
    move_plan_to_sim_clock();
    std::snprintf(simfile, sizeof simfile, "%s", TEMP_SIM);
    save_as = 0;
    const int saved = save_files(0);
    save_as = old_save_as;
    // Only the file this save wrote is read back, never an older one.
    if (saved < 1) {
        conversion_failed(kept, undo, routes);
        if (saved == -2 || zone_question_refused)
            return 1;
        conversion_way = {"The campaign is loaded as it was.", "Change what the box before named,",
                          "then press Alt+6 again."};
        return 0;
    }
    if (!sim_file_valid(TEMP_SIM)) {
        corner_write("Invalid sim file!");
        conversion_way = {"TEMP2.CFG does not read as a", "simulation; the campaign is loaded",
                          "as it was. Save it (Ctrl+S), then", "press Alt+6 again."};
        return conversion_failed(kept, undo, routes);
    }
    // The plan was just written whole; the switch has nothing left to ask.
    push_mis_qty = Num_Missions;
    if (!set_sim_mode(1))
        return 1;
    if (!read_mission_file(TEMP_SIM)) {
        corner_write("Trouble reading sim file!");
        conversion_way = {"The simulation is empty. The", "campaign's files are as last saved:",
                          "File, Campaign, Open Campaign", "loads the campaign again."};
        return 0;
    }
    if (redo_allegiances)
        match_sites_2_alleg();
    sim_translate_bases(1);
    reset_scanner_wins();
    Set_Mission_Globals();
    Set_Player_AC_Dlg(0);
    Broadcast();
    return 1;
}

std::vector<std::string> conversion_trouble()
{
    std::vector<std::string> lines = {"Trouble!", "Did not properly convert Mission!"};
    lines.insert(lines.end(), conversion_way.begin(), conversion_way.end());
    return lines;
}
