// The Campaign menu's Open, Save, Backup and Restore commands. Backups are
// compressed copies of the campaign files under a name the user chooses
// (".CBK" the campaign file, ".MBK" the mission file, ".SBK" the situation
// file, ".PBK" the player's-flight file, ".VBK" the victory file); a restore
// expands all of them before it replaces any campaign file.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "files/compression.h"
#include "files/file_services.h"
#include "files/tokenizer.h"
#include "model/delete_missions.h"
#include "model/lists.h"
#include "model/mission_rows.h"
#include "model/roads.h"
#include "planning/mission_lists.h"
#include "planning/player_flight.h"
#include "platform/dos.h"
#include "shell/campaign_load.h"
#include "shell/menu.h"
#include "shell/menu_commands.h"
#include "shell/modes.h"
#include "shell/save_sequence.h"
#include "shell/sim_commands.h"
#include "kit/file_box.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/requests.h"

namespace {

// The player's-flight file, and the extension of its copy in a backup.
constexpr const char* PLAYER_FLIGHT_FILE = "DKOVAFLT.DAT";
constexpr const char* PLAYER_FLIGHT_BACKUP = ".PBK";
// The victory file, and the extension of its copy in a backup.
constexpr const char* VICTORY_NODES_FILE = "KOVANODE.DAT";
constexpr const char* VICTORY_BACKUP = ".VBK";

// The campaign's files a backup carries beside the campaign and mission
// files when the campaign has them, each with the extension of its copy:
// the situation; the player's flight, which goes with the plan it names;
// the victory conditions, which go with the campaign they were set for.
struct backup_part {
    const char* file;
    const char* copy;
};
constexpr backup_part BACKUP_PARTS[] = {
    {"CAMPAIGN.SIT", ".SBK"}, {PLAYER_FLIGHT_FILE, PLAYER_FLIGHT_BACKUP}, {VICTORY_NODES_FILE, VICTORY_BACKUP}};

void box(bool with_beep, const std::vector<std::string>& lines)
{
    if (with_beep)
        beep();
    std::vector<const char*> text;
    for (const std::string& l : lines)
        text.push_back(l.c_str());
    OK_Box(text.data(), static_cast<int>(text.size()), 1);
}

bool ask_to_go_on(const std::vector<std::string>& lines)
{
    beep();
    std::vector<const char*> text;
    for (const std::string& l : lines)
        text.push_back(l.c_str());
    return OK_Cancel_Box(text.data(), static_cast<int>(text.size()), 1) == 1;
}

void hourglass_forced()
{
    mouse_to(0);
    mouse_ovrd = 1;
}

void release_cursor()
{
    mouse_ovrd = 0;
    mouse_to(1);
}

// The program's state once a campaign was loaded.
void after_load()
{
    set_node_controllers();
    reset_scanner_wins();
    Set_Mission_Globals();
    // The player's flight the files named stays the player's; only one
    // lost is replaced, and the user told.
    if (player_ac_set == 0)
        choose_player_flight();
    tell_player_flight_lost_at_load();
}

// After a campaign load that was refused (its box told why), the
// simulation open before it is opened again from its file, as last saved:
// its unsaved work was saved or dropped at the user's answer before the
// load. A simulation never saved comes back empty and unnamed, as New
// Simulation leaves it.
void reopen_simulation(const std::string& file, int old_save_as)
{
    if (set_sim_mode(1) == 0)
        return;
    if (file != "NONE" && plat::file_exists_any_case(file) && sim_file_valid(file.c_str()) != 0 &&
        open_sim_mission(file.c_str()) != 0) {
        std::snprintf(simfile, sizeof simfile, "%s", file.c_str());
        save_as = old_save_as;
        return;
    }
    name_new_simulation();
}

bool ends_in_cbk(const std::string& name)
{
    return name.size() > 4 && upper_text(name.substr(name.size() - 4)) == ".CBK";
}

// The name a backup is written under: a name of this folder that ends in
// ".CBK" (any case) as it is, one without an extension with ".CBK" added.
// Any other name is no backup's (empty): the campaign's own files, the
// backups' ".MBK" and ".SBK" files and every other extension would be
// compressed over a file that is not a backup, or make one that no restore
// lists; a folder part would part the ".CBK" from the ".MBK" and ".SBK"
// that are written and looked for in this folder.
std::string backup_file_name(const std::string& typed)
{
    if (typed.find_first_of("/\\:") != std::string::npos)
        return {};
    const std::string stem = file_stem(typed);
    if (stem.empty() || stem[0] == '.')
        return {};
    if (stem == typed)
        return typed + ".CBK";
    return ends_in_cbk(typed) ? typed : std::string{};
}

}  // namespace

std::string default_backup_name(int year, int month, int day)
{
    const int yy = year <= 2000 ? year - 1900 : year - 2000;
    std::string stem = "S";
    stem += std::to_string(month) + std::to_string(day) + std::to_string(yy);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string name = stem + letter;
        if (!plat::file_exists_any_case(name + ".CBK"))
            return name;
    }
    return stem + "Z";
}

bool campaign_to_open()
{
    // Something that stands under the name but is no file (a directory) is
    // opened too: the load then says what it is.
    return plat::resolve_existing("CAMPAIGN.CG").has_value();
}

int menu_cmpn_open()
{
    Hide_Menu();
    // Without a campaign in the folder nothing is switched: the simulation
    // (or whatever was open) stays open with its windows and unsaved work.
    if (!campaign_to_open()) {
        box(true, {"Can't open campaign file!", "There appears to be no active", "campaign. Please begin a campaign",
                   "in KORVAN"});
        return -2;
    }
    hourglass_forced();
    const bool from_simulation = Global_Mode == 2;
    const std::string simulation = simfile;
    const int simulation_save_as = save_as;
    // Cancel on "Changes Made!", or a save that did not succeed, keeps the
    // mode and the plan as they were: falling back to no mode would grey
    // the save of the very work the user chose to keep.
    if (set_cmpn_mode(1) == 1) {
        if (Read_Cmpn_Data() == 1)
            after_load();
        else if (from_simulation)
            reopen_simulation(simulation, simulation_save_as);
    }
    release_cursor();
    Broadcast();
    return -2;
}

int menu_cmpn_save()
{
    Hide_Menu();
    save_files(0);
    return -2;
}

int menu_cmpn_bkp()
{
    Hide_Menu();
    for (const char* file : {"CAMPAIGN.CG", "MISSION.CFG"})
        if (!plat::file_exists_any_case(file)) {
            box(true, {"Problem!", std::string("Cannot locate ") + file, "in the current directory."});
            return -2;
        }
    // Unsaved work is offered for saving first: the backup copies the
    // files, and without a save they are the last save's.
    if (!offer_to_save_work())
        return -2;
    const bool unsaved = work_pending() != 0;
    const plat::DosDate today = plat::current_date();
    char name[260];
    std::snprintf(name, sizeof name, "%s.CBK", default_backup_name(today.year, today.month, today.day).c_str());
    File_Box("*.CBK", name, "Name for Backup File?");
    if (std::string(name) == "NONE")
        return -2;
    // Refused before anything is asked or written.
    const std::string backup = backup_file_name(name);
    if (backup.empty()) {
        box(true, {"Problem!", "A backup's name must end in .CBK,", "or have no extension (.CBK is then",
                   "added), and name no folder.", "Nothing was written."});
        return -2;
    }
    if (plat::file_exists_any_case(backup) &&
        !ask_to_go_on({"OK to Overwrite?", "Is it ok to overwrite the ", "existing file?"}))
        return -2;
    const std::string stem = file_stem(backup);
    // A put-back not told yet is told, not taken for a failure of the copy:
    // the backup copies the files as it brought them back.
    tell_last_save_put_back();
    // The campaign's files are read with the folder held, so that no other
    // copy of the program puts a save in place between two reads: the
    // backup's files are one save's. Its boxes come once the folder is
    // free again.
    enum class Backup { done, busy, not_compressed, partial, not_placed };
    std::string not_placed;
    std::string partial_file, partial_copy;
    const Backup made = [&] {
        plat::FolderHold hold;
        if (!hold.take(""))
            return Backup::busy;
        // The copies are put in place together, once all were written.
        plat::SaveSet set;
        const bool done = manip_files("CAMPAIGN.CG", backup.c_str(), 1) != 0 &&
                          manip_files("MISSION.CFG", (stem + ".MBK").c_str(), 1) != 0;
        if (!done)
            return Backup::not_compressed;
        // The other copies do not decide the backup, but a missing one is
        // not kept from the user. A backup without a copy takes away an
        // older one of its name, with its other files: a restore would put
        // that file of another period beside them.
        for (const backup_part& part : BACKUP_PARTS) {
            const bool there = plat::file_exists_any_case(part.file);
            const bool copied = there && manip_files(part.file, (stem + part.copy).c_str(), 1) != 0;
            if (!copied)
                plat::remove_when_published(stem + part.copy);
            if (there && !copied && partial_file.empty()) {
                partial_file = part.file;
                partial_copy = stem + part.copy;
            }
        }
        if (!partial_file.empty()) {
            set.publish();  // the two that decide the backup are kept
            return Backup::partial;
        }
        if (!set.publish()) {
            not_placed = set.error();
            return Backup::not_placed;
        }
        return Backup::done;
    }();
    switch (made) {
    case Backup::done:
        break;
    case Backup::busy:
        box(true, {"Folder In Use!", "Another copy of the program is using", "this campaign. Nothing was backed up:",
                   "close that copy's box, or let it", "finish, then back up again."});
        return -2;
    case Backup::not_compressed:
        box(true, {"Problem!", "A problem occurred during", "compression. Campaign not backed up!"});
        return -2;
    case Backup::partial:
        box(true, {"Problem!", "Partial backup: " + partial_file + " could", "not be compressed into " + partial_copy + "."});
        return -2;
    case Backup::not_placed:
        box(true, {"Problem!", "The backup files could not", "be put in place.", not_placed});
        return -2;
    }
    if (unsaved)
        box(false, {"Process Completed.", "The Campaign has been", "successfully backed up",
                    "as it was last saved: the unsaved", "changes are not in the backup."});
    else
        box(false, {"Process Completed.", "The Campaign has been", "successfully backed up."});
    return -2;
}

int menu_cmpn_rstr()
{
    Hide_Menu();
    char chosen[260] = "NONE";
    File_Box("*.CBK", chosen, "File to Restore?");
    std::string name = chosen;
    if (name == "NONE")
        return -2;
    name = upper_text(name);
    if (name.find("DATA.DAT") != std::string::npos) {
        box(true, {"Problem!", "Cannot process this file!"});
        return -2;
    }
    const std::string stem = file_stem(name);
    if (name.find(".CBK") == std::string::npos || !plat::file_exists_any_case(stem + ".MBK")) {
        box(true, {"Problem!", "Cannot locate the mission backup", "file in the current directory."});
        return -2;
    }
    // Unsaved work is offered for saving before anything is replaced: once
    // the restore has begun, the plan in memory is no longer the folder's.
    if (!offer_to_save_work())
        return -2;
    // The question names the backup, so that the one chosen is the one seen.
    if (plat::file_exists_any_case("CAMPAIGN.CG") &&
        !ask_to_go_on({"Warning!", "By proceeding you will overwrite", "the existing campaign files!", name}))
        return -2;
    // Every copy is expanded before any campaign file is replaced: a damaged
    // backup changes nothing. Each shows its progress.
    std::vector<std::pair<std::string, std::string>> pairs = {{name, "CAMPAIGN.CG"}, {stem + ".MBK", "MISSION.CFG"}};
    const bool with_situation = plat::file_exists_any_case(stem + ".SBK");
    if (with_situation)
        pairs.emplace_back(stem + ".SBK", "CAMPAIGN.SIT");
    // The backup's own player's flight, when it carries one. A backup made
    // without holds none: the folder's file names a flight of the plan
    // before, which the restored one may not have, and goes with the
    // restored files; the load then chooses a player's flight and tells it.
    const bool with_player_flight = plat::file_exists_any_case(stem + PLAYER_FLIGHT_BACKUP);
    if (with_player_flight)
        pairs.emplace_back(stem + PLAYER_FLIGHT_BACKUP, PLAYER_FLIGHT_FILE);
    // The backup's own victory conditions, when it carries them. A backup
    // made without keeps the folder's: the campaign has goals, today's, and
    // the closing box says so.
    const bool with_victory = plat::file_exists_any_case(stem + VICTORY_BACKUP);
    if (with_victory)
        pairs.emplace_back(stem + VICTORY_BACKUP, VICTORY_NODES_FILE);
    // A backup without a situation leaves none of the replaced campaign's
    // behind: its situation and battle results belong to another campaign,
    // and go with the restored files.
    std::vector<std::string> removes;
    if (!with_situation)
        removes = {"CAMPAIGN.SIT", "RESULTS.DAT"};
    if (!with_player_flight)
        removes.push_back(PLAYER_FLIGHT_FILE);
    bool completes_later = false, not_written = false;
    std::string why;
    const bool expanded = expand_files_together(pairs, &why, removes, &completes_later, true, &not_written) != 0;
    // Once the set's journal is in place the backup's files are the folder's
    // campaign, some or all of them already replaced: the campaign in memory
    // is no longer the folder's, and saved it would put the campaign from
    // before the restore over the restored files. It is not offered for
    // saving, and unloaded when the restored one cannot be loaded now.
    if (expanded || completes_later)
        cmpn_loaded = 0;
    if (!expanded) {
        if (completes_later) {
            if (Global_Mode == 1) {
                clear_plan();
                set_no_mode(0);
                Broadcast();
            }
            box(true, {"Problem!", "The campaign's files were not all", "replaced, and no campaign is loaded.",
                       "Open Campaign (File, Campaign) tries", "to put the rest in place and load it;",
                       "or restore the backup again.", why});
        } else if (not_written) {
            box(true, not_written_box("Problem!", why, "The backup was not restored, and no campaign file changed."));
        } else {
            box(true, {"Problem!", "The backup could not be expanded.", "No campaign file was changed.", why});
        }
        return -2;
    }
    hourglass_forced();
    if (set_cmpn_mode(1) == 0) {
        set_no_mode(0);
        release_cursor();
        box(true, {"Problem!", "Error Setting Campaign mode."});
        return -2;
    }
    load_follows_restore_without_player_flight = !with_player_flight;
    const int loaded = Read_Cmpn_Data();
    load_follows_restore_without_player_flight = false;
    if (loaded == 1)
        after_load();
    release_cursor();
    Broadcast();
    // A restored campaign that does not load has told the user why.
    if (loaded == 1 && with_victory)
        box(false, {"Process Completed.", "The Campaign has been", "successfully restored."});
    else if (loaded == 1)
        box(false, {"Process Completed.", "The Campaign has been", "successfully restored.",
                    "The backup holds no victory", "conditions: they are today's."});
    return -2;
}
