// The campaign load: the target data, "MISSION.CFG" and "CAMPAIGN.CG" read
// into an empty plan, units, pilots, flights and bases tied together, the
// turn between two sorties, the victory and player-flight files, and the
// mission lists rebuilt. A load that fails leaves an empty plan in no mode.
#include "shell/campaign_load.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <time.h>

#include "campaign/situation.h"
#include "campaign/turn.h"
#include "files/campaign_file.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "files/text_lines.h"
#include "model/campaign_marker.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/site_grid.h"
#include "model/site_supply.h"
#include "model/time_distance.h"
#include "model/supply_ledger.h"
#include "model/unit_creation.h"
#include "model/units.h"
#include "model/zone.h"
#include "planning/mission_lists.h"
#include "planning/player_flight.h"
#include "platform/dos.h"
#include "shell/modes.h"
#include "shell/save_sequence.h"

int cmpn_loaded = 0;
bool load_follows_restore_without_player_flight = false;

namespace {

// What the last load told of the player's flight it lost, until it is told.
std::vector<std::string> player_flight_lost_at_load;
// The name of that lost flight as the lists showed it before the turn.
std::string player_flight_lost_name;
// Why the last load had no player's flight to keep (its file names none, or
// none of the player's), told with the flight chosen in its place, if any.
std::vector<std::string> player_flight_found_at_load;

// Whether the turn killed every unit of a flight: crew, the units it had
// before the turn (looked up again in the pool, which may have let some go).
bool all_lost(const std::vector<FULL_MOBILE_TYPE*>& crew)
{
    if (crew.empty())
        return false;
    for (FULL_MOBILE_TYPE* u : crew) {
        bool dead = false;
        for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
            if (Mobile[i] == u) {
                dead = u->status == UNIT_DEAD;
                break;
            }
        if (!dead)
            return false;
    }
    return true;
}

int refuse_load(const std::vector<std::string>& lines)
{
    if (!lines.empty())
        file_message_box(lines);
    clear_plan();
    set_no_mode(0);
    cmpn_loaded = 0;
    return 0;
}

// What stands under a campaign file's name when it is no plain file (a
// directory, a device); empty when it is a file or nothing is there.
std::string not_a_file(const char* name)
{
    const auto path = plat::resolve_existing(name);
    if (!path || plat::file_exists_any_case(name))
        return {};
    std::error_code ec;
    return std::string(name) + (std::filesystem::is_directory(*path, ec) ? " is a directory." : " is not a plain file.");
}

// Every route hour of m lowered by `back` hours, held to the hours a route
// carries. A waypoint stored as a time of the next day (before the
// take-off's: a patrol's landing after midnight) is first read on that day,
// so that it keeps its time.
void lower_route_hours(mission* m, long long back)
{
    auto lower = [back](FULL_WYPT_TYPE* const* wpts, int count) {
        const long take_off = count > 0 && wpts[0] != nullptr ? wpt_digital(wpts[0]) : 0;
        for (int k = 0; k < count && k < MAX_WPTS; ++k)
            if (FULL_WYPT_TYPE* w = wpts[k]) {
                const long long next_day = k > 0 && wpt_digital(w) < take_off ? 24 : 0;
                w->hour = static_cast<int32_t>(
                    std::clamp<long long>(w->hour + next_day - back, -MAX_ROUTE_HOUR, MAX_ROUTE_HOUR));
            }
    };
    for (int j = 0; j < m->count && j < MAX_MEMBERS; ++j) {
        if (m->medium == MEDIUM_AIR) {
            if (flight* f = mission_flight(m, j))
                lower(f->wpts, f->wpt_count);
        } else if (group* g = mission_group(m, j)) {
            lower(g->wpts, g->wpt_count);
        }
    }
}

// A carried mission's route counted from the clock's day, as the turn
// counts the routes it takes from the situation: its waypoint hours lowered
// by the days from its own day to the clock's, which becomes its day. Its
// start and end hours stay; the mission file saved from it then counts from
// the day that the marker of that save gives the next load. The hour it was
// made counts from the new day as well, so it stays an hour of an earlier
// day: the supply adjustment charges only missions made this hour, and a
// carried mission was paid for when it was made.
void count_route_from_clock_day(mission* m)
{
    const int day = world_status_conf[0];
    const long long back = 24LL * (static_cast<long long>(day) - m->created_at[0]);
    if (back <= 0)
        return;
    lower_route_hours(m, back);
    m->created_at[0] = day;
    m->created_at[1] = static_cast<int>(std::clamp<long long>(m->created_at[1] - back, -MAX_ROUTE_HOUR, MAX_ROUTE_HOUR));
}

// Whether the campaign's last save was made at the clock: no sortie has
// flown since.
bool saved_at_clock()
{
    const int i = dead_swede_subsc;
    if (i < 0 || i >= Num_Mobiles || i >= MAX_MOBILES || !is_campaign_marker(Mobile[i]))
        return false;
    return last_save_day() == world_status_conf[0] &&
           (Mobile[i]->pilot.values[1] & 0xFF) == (world_status_conf[1] & 0xFF);
}

// In a campaign carried on from an earlier save, the missions of the file
// that no turn carries, whose route is over by the clock (its last landing
// at or before it, read on its own day), end as the sortie ends a mission
// flown to its end: their units free, an aircraft at the airbase of its
// flight (homed there when the launch left it without a home), a ship or
// vehicle where its route ends; their reservations go. What they cost and
// carried stays spent. The mission numbers above them follow.
void end_missions_over_by_clock()
{
    // A new campaign's missions are the scenario's, placed as they stand; a
    // campaign loaded again at the clock it was saved at (no sortie since)
    // is the plan as saved.
    if (continuing_cmpn == 0 || saved_at_clock())
        return;
    const long long now = world_status_conf[1] * 3600LL + world_status_conf[2] * 60LL;
    std::vector<mission*> over;
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        long long end = 0;
        if (!keeps_moving(m->mis_type) && route_end_seconds(m, &end) && end <= now)
            over.push_back(m);
    }
    // Where each unit stands once free; placed after the ending, which takes
    // the units' weight off the zones they stand in now, counted as they
    // stand.
    std::vector<std::pair<FULL_MOBILE_TYPE*, std::pair<int, int>>> places;
    for (mission* m : over) {
        for (int j = 0; j < m->count && j < MAX_MEMBERS; ++j) {
            if (m->medium == MEDIUM_AIR) {
                flight* f = mission_flight(m, j);
                const base* home = f != nullptr ? f->home_base_ptr : nullptr;
                for (int i = 0; f != nullptr && home != nullptr && i < f->count && i < 6; ++i) {
                    FULL_MOBILE_TYPE* u = f->aircraft[i];
                    if (u == nullptr || u->status == UNIT_DEAD)
                        continue;
                    if (static_cast<uint8_t>(u->home_site) == 0xFF && home->allegiance == u->allegiance)
                        u->home_site = static_cast<int8_t>(home->site_id);
                    if (homed_at(*u, home->site_id))
                        places.push_back({u, {home->pos.x, home->pos.y}});
                }
            } else if (group* g = mission_group(m, j); g != nullptr && g->wpt_count > 0) {
                const FULL_WYPT_TYPE* w = g->wpts[g->wpt_count - 1];
                for (int i = 0; w != nullptr && i < g->count && i < MAX_GROUP_UNITS; ++i)
                    if (FULL_MOBILE_TYPE* u = g->units[i]; u != nullptr && u->status != UNIT_DEAD)
                        places.push_back({u, {w->x, w->y}});
            }
        }
    }
    if (over.empty())
        return;
    reset_zone_array();
    end_missions(over);
    for (const auto& [u, at] : places) {
        u->pilot.pos.x = at.first;
        u->pilot.pos.y = at.second;
    }
}

// A situation file beside a campaign that carries no marker belongs to no
// save of it: the turn starts the campaign afresh and deletes the file.
// That is told, naming the file, with the way back to the campaign it
// belonged to: a backup restores the campaign files with their situation.
void tell_situation_passed_over()
{
    const auto path = plat::resolve_existing("campaign.sit");
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return;
    const std::string name = path->substr(path->find_last_of('/') + 1);
    file_message_box({"Situation Passed Over!", "CAMPAIGN.CG carries no mark of an earlier",
                      "save, so the campaign starts afresh: the", "situation file " + name + " beside it",
                      "is not read, and is deleted.", "If it was this campaign's, restore the",
                      "campaign from a backup (File, Campaign,", "Restore Campaign...)."});
}

// The box of a set that may be of two saves, which no load reads: a backup
// restored replaces it; without one, OK here makes a new campaign in its
// place, as the load does where there is no campaign. The new campaign
// replaces the campaign's files and its first turn removes the situation
// and battle results, so only a click on OK gives it: Enter and Escape
// answer Cancel, which changes nothing. True when the new campaign's files
// are in place (its choices in *difficulty and *performance); false when
// the user cancelled or it failed (told), and the files are as they were.
bool new_campaign_offered(const std::vector<std::string>& told, int* difficulty, int* performance)
{
    return file_question_box(with_lines(told, {"Cancel (Enter) changes nothing: restore a backup",
                                               "then (File, Campaign, Restore Campaign...). OK",
                                               "starts a new campaign: CAMPAIGN.CG, MISSION.CFG",
                                               "replaced, CAMPAIGN.SIT and RESULTS.DAT removed,",
                                               "and this campaign is lost: nothing is kept aside."}),
                             0, -1, 0) == 1 &&
           generate_new_campaign(2, difficulty, performance) == 1;
}

void count_carried_routes_from_clock_day()
{
    for (dblink* d = mis_start; d != nullptr; d = d->next)
        if (auto* m = static_cast<mission*>(d); keeps_moving(m->mis_type))
            count_route_from_clock_day(m);
}

// The folder held by a load, and the messages the load tells meanwhile,
// which wait until it lets go: another copy of the program that needs the
// folder waits while files are read, never while a box waits for the user.
class LoadHold {
public:
    LoadHold() = default;
    ~LoadHold() { let_go(); }
    LoadHold(const LoadHold&) = delete;
    LoadHold& operator=(const LoadHold&) = delete;

    // The hold to take; what is told from here on waits.
    plat::FolderHold* hold()
    {
        hold_messages(&told_);
        return &hold_;
    }
    void note_read() { hold_.note_read(); }
    // The campaign's files read from here on are read whole at their open,
    // and noted as read (see plat::FolderHold::watch_reads).
    void watch_reads() { hold_.watch_reads(); }
    bool changed_while_read() { return hold_.changed_while_read(); }
    std::string read_failure() const { return hold_.read_failure(); }
    // Lets go of the folder and shows what was told meanwhile.
    void let_go()
    {
        hold_.release();
        hold_messages(nullptr);
        const std::vector<std::vector<std::string>> told = std::move(told_);
        told_.clear();
        for (const std::vector<std::string>& lines : told)
            file_message_box(lines);
    }
    // What was told so far is dropped: the files are read again, and what
    // that read finds is told instead.
    void forget() { told_.clear(); }
    // How many messages were told so far, and what was told after the
    // first `kept` of them dropped (a read that failed, told otherwise).
    size_t told() const { return told_.size(); }
    void forget_after(size_t kept)
    {
        if (told_.size() > kept)
            told_.resize(kept);
    }
    // More lines for the last message told, or a message of their own
    // where that has no room for them.
    void add_to_last(const std::vector<std::string>& lines)
    {
        if (!told_.empty() && told_.back().size() + lines.size() <= MAX_BOX_LINES)
            told_.back() = with_lines(told_.back(), lines);
        else
            told_.push_back(with_lines({"Problem!"}, lines));
    }

private:
    static constexpr size_t MAX_BOX_LINES = 12;
    plat::FolderHold hold_;
    std::vector<std::vector<std::string>> told_;
};

// Whether one of the campaign's files read by a load was modified within
// the last two seconds, or carries a time still to come: another program
// (the simulator, which takes no lock) may be between its writes of them.
bool files_written_a_moment_ago()
{
    timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const timespec since{now.tv_sec - 2, now.tv_nsec};
    for (const char* name : {"MISSION.CFG", "CAMPAIGN.CG", "DKOVAFLT.DAT"}) {
        const auto path = plat::resolve_existing(name);
        struct stat st {};
        if (!path || ::stat(path->c_str(), &st) != 0)
            continue;
        if (st.st_mtim.tv_sec > since.tv_sec ||
            (st.st_mtim.tv_sec == since.tv_sec && st.st_mtim.tv_nsec >= since.tv_nsec))
            return true;
    }
    return false;
}

// The plan emptied as the switch into campaign mode leaves it, for the
// files to be read again.
void clear_for_read_again()
{
    clear_plan();
    Qty_Pl_Ms = Qty_Sh_Ms = Qty_Gr_Ms = 0;
    mis_start = mis_end = nullptr;
    flts_start = flts_end = nullptr;
    grps_start = grps_end = nullptr;
}

// The target data, "MISSION.CFG", "CAMPAIGN.CG" and "DKOVAFLT.DAT" read
// into the empty plan, and its units, pilots, flights and bases tied
// together. Nothing when they were; else the lines of the box that refuses
// them (empty when a reader has told which file, line and why).
std::optional<std::vector<std::string>> read_and_tie_files(int difficulty, int performance, int* player_mission,
                                                           int* player_flight)
{
    mis_file_rems_used = 0;
    cmpn_file_rems_used = 0;
    hi_strt = -1;
    // Without the target data (told by its reader) every base of the
    // campaign's files would be refused as unknown: the load stops here.
    if (read_tgt_data(Global_Veskaro != 0 ? "VESKARO.BIN" : "TGTDAT.BIN") == 0)
        return std::vector<std::string>{};
    set_airbase_rwys();
    if (read_mission_file("MISSION.CFG") == 0 || read_campaign_file("CAMPAIGN.CG") == 0)
        return std::vector<std::string>{};
    // "DKOVAFLT.DAT" numbers the player's mission as the mission file did.
    *player_mission = -1;
    *player_flight = -1;
    read_player_flight_file(*player_mission, *player_flight);
    *player_mission = mission_number_read_as(*player_mission);
    if (std::vector<std::string> damage = campaign_claims_damage(); !damage.empty())
        return damage;
    if (difficulty != -1)
        Global_Diff = difficulty;
    if (performance != -1)
        Global_Perf1 = performance;
    match_flts_grps_2_bases();
    Set_Cptl_Units_Allwd();
    set_cmpn_time_str();
    chk_4_dead_swede();
    // The missions were made while the mission file was read, before the
    // campaign file set the clock. The ones the campaign situation carries
    // from turn to turn are the campaign's, made at its clock, and run for
    // the hours of their routes, which the last save wrote for its own day:
    // a sortie since may have moved the clock into the next. They count from
    // that day. A turn that continues from the situation compares these
    // routes with the saved ones and then counts them from the clock's day;
    // without a situation to read they count from the clock's day at once,
    // as they would after that turn. The others keep the clock they were
    // made at, so that the turn's supply adjustment does not take every
    // mission of the file for one planned this hour and charge it anew at
    // every turn.
    const int saved_day = last_save_day();
    const bool adjust = (File_Config.flags1 & CFG1_NO_SUPPLY_ADJUST) == 0;
    const bool situation_dates = adjust && turn_reads_situation();
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        if (keeps_moving(m->mis_type)) {
            m->date_at_clock();
            m->created_at[0] = saved_day;
            if (!situation_dates)
                count_route_from_clock_day(m);
            date_by_route(m, false, m->created_at[0]);
        } else if (saved_day < world_status_conf[0]) {
            // Its route's hours count from the day of the save that wrote
            // the file: counted from the clock's day, they keep the times
            // they fall on (a mission due before midnight stays due then).
            lower_route_hours(m, 24LL * (world_status_conf[0] - saved_day));
        }
    }
    {
        const site_grid grid;
        for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
            Mobile[i]->set_owning_site(grid);
    }
    if (match_missions_2_pilots(0) == 0)
        return std::vector<std::string>{"Error Matching Pilots to Missions!", "There is a discrepancy between",
                                        "the mission.cfg & campaign.cg files."};
    if (std::vector<std::string> damage = campaign_seats_damage(); !damage.empty())
        return damage;
    for (dblink* d = flts_start; d != nullptr; d = d->next)
        if (static_cast<flight*>(d)->task == TASK_SUPPLY)
            mark_dest_site(static_cast<flight*>(d));
    for (dblink* d = grps_start; d != nullptr; d = d->next)
        if (static_cast<group*>(d)->task == TASK_SUPPLY)
            mark_dest_site(static_cast<group*>(d));
    purge_bad_cptl_units();
    set_mobs_still_assigned();
    reset_zone_array();
    return std::nullopt;
}

}  // namespace

void tell_player_flight_lost_at_load()
{
    // Taken before it is shown: told once, whatever the box meets.
    std::vector<std::string> lost;
    lost.swap(player_flight_lost_at_load);
    if (!lost.empty() && Global_Mode == 1)
        file_message_box(player_flight_changed_lines(lost, true, player_flight_lost_name));
    std::vector<std::string> found;
    found.swap(player_flight_found_at_load);
    if (!found.empty() && Global_Mode == 1 && player_ac_set != 0)
        file_message_box(player_flight_changed_lines(found, true));
}

flight* player_flight_made_again(const std::string& text, const std::vector<FULL_MOBILE_TYPE*>& crew)
{
    auto flown_by_crew = [&crew](const flight* f) {
        for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
            if (Mobile[i] != nullptr && Mobile[i]->flight == f &&
                std::find(crew.begin(), crew.end(), Mobile[i]) != crew.end())
                return true;
        return false;
    };
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_mission* m = plane_miss[i])
            for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k)
                if (flight* f = m->flights[k]; f != nullptr && flight_text(f) == text && verify_flight_flyable(f) &&
                                               flown_by_crew(f))
                    return f;
    return nullptr;
}

int Read_Cmpn_Data()
{
    player_flight_lost_at_load.clear();
    player_flight_lost_name.clear();
    player_flight_found_at_load.clear();
    int difficulty = -1;
    int performance = -1;
    cmpn_loaded = 0;
    // A save stopped while it replaced the files is finished before any is read.
    // When another program (the simulator) rewrote a file of that save
    // since, its files are the newer ones: the rest of the save is dropped
    // rather than put over them, and the load reads the files as they are,
    // once the user has been told which file it was. When a file's new copy
    // is gone, the save cannot be finished: the finish puts back the files
    // it replaced, the load says so and reads the campaign as it was before
    // that save; a put-back stopped by a failure is told as one, and the
    // next load goes on with it. Only when what it replaced is gone as well
    // are the files of two saves: the load names the new copy and the kept
    // copy that are gone, and reads nothing, and so does every load after
    // it until a restore or a new campaign replaces the files; as for a
    // damaged journal beside files a stopped save left. The box offers the
    // new campaign to a user without a backup.
    // From the look for a stopped save until the last file is read, the
    // folder is held: no other program's save is put in place between two
    // reads, so that the files read are one save's. A program that holds
    // it for more than a few seconds makes the load refused as busy. No
    // box that waits for the user is shown while it is held: the load lets
    // go before each, and takes it again, looking afresh, where it goes on.
    LoadHold held;
    auto refuse = [&held](const std::vector<std::string>& lines) {
        held.let_go();
        return refuse_load(lines);
    };
    bool told_restored = false, told_superseded = false, made_new = false, asked_new = false;
    // Whether a finish here put a stopped save's files in place: a load
    // refused after that has changed the folder, and says so.
    bool finished_a_save = false;
    for (;;) {
        std::string why, superseded;
        plat::FinishFault fault = plat::FinishFault::none;
        const bool finished = plat::finish_saved_set("", &why, &superseded, &fault, held.hold());
        finished_a_save = finished_a_save || plat::last_finish_placed_files();
        if (fault == plat::FinishFault::busy)
            return refuse({"Folder In Use!", why.substr(0, why.rfind(": ")) + ":",
                           "another copy of the program is using", "this campaign, so it was not loaded.",
                           "Close that copy's box, or let it", "finish, then open the campaign again:",
                           "File, Campaign, Open Campaign."});
        if (fault == plat::FinishFault::torn || fault == plat::FinishFault::damaged) {
            // Past a set of two saves only with a new campaign in its place.
            const std::vector<std::string> told =
                fault == plat::FinishFault::torn
                    ? std::vector<std::string>{"Save Not Finished!",
                                               why.substr(0, why.find(": ")) + " of the last save is gone,",
                                               "and so is the copy kept of the old",
                                               kept_copy_gone(why) + ": the campaign's files",
                                               "are neither that save's nor those", "before it, and were not read."}
                    : with_lines({"Save Not Finished!"},
                                 box_lines("The last save in " + why.substr(0, why.rfind(": ")) +
                                               " was stopped, and its journal is damaged: the campaign's"
                                               " files may be of two saves, and were not read.",
                                           36));
            if (made_new)
                return refuse(told);
            held.let_go();
            if (!new_campaign_offered(told, &difficulty, &performance))
                return refuse_load({});
            made_new = true;
            continue;
        }
        if (fault == plat::FinishFault::restoring)
            return refuse(with_lines(with_lines({"Save Not Finished!", "The last save could not be finished,",
                                                 "and putting back the files it", "replaced stopped:"},
                                                box_lines(why)),
                                     {"Mend the cause and load again: the", "load puts the rest back."}));
        std::vector<std::vector<std::string>> to_tell;
        if (fault == plat::FinishFault::restored) {
            // Told once; its mark goes once the folder is held again.
            if (told_restored)
                plat::put_back_told("");
            else
                to_tell.push_back({"Save Not Finished!", why.substr(0, why.find(": ")) + " of the last save is gone,",
                                   "so that save was not finished:", "the campaign is as it was before it."});
            told_restored = true;
        } else if (!finished && last_save_of_other_version(why)) {
            return refuse(with_lines(
                with_lines({"Save Not Finished!"},
                           box_lines("The last save in " + why.substr(0, why.rfind(": ")) +
                                         " was made by another version of the program, which must finish it:"
                                         " the campaign was not read.",
                                     36)),
                {"Open it once with that version,", "then open it here again."}));
        } else if (!finished) {
            return refuse(with_lines(
                with_lines({"Save Not Finished!", "The last save's files could not", "all be put in place:"},
                           box_lines(why)),
                {"Mend the cause and load again: the", "load puts the rest in place."}));
        }
        if (!superseded.empty() && !told_superseded) {
            to_tell.push_back({"Save Not Finished!", superseded + " was changed by", "another program since the last",
                               "save: the rest of that save", "was dropped, and the files are", "read as they are now.",
                               "If that is not the file you want,", "put the right one back before the",
                               "next save, or restore a backup."});
            told_superseded = true;
        }
        if (!to_tell.empty()) {
            held.let_go();
            for (const std::vector<std::string>& lines : to_tell)
                file_message_box(lines);
            continue;
        }
        // Something that is there but no file is no missing campaign: it is
        // told, and no new campaign is offered over it.
        for (const char* name : {"CAMPAIGN.CG", "MISSION.CFG"})
            if (const std::string what = not_a_file(name); !what.empty())
                return refuse({"Can't open file!", what});
        if (!asked_new && (!plat::file_exists_any_case("CAMPAIGN.CG") || !plat::file_exists_any_case("MISSION.CFG"))) {
            asked_new = true;
            held.let_go();
            const int made = generate_new_campaign(1, &difficulty, &performance);
            if (made == 0)
                return refuse_load({});
            if (made == 2) {
                // Another program made a campaign here while the user was
                // asked: it is read, not replaced, with the choices it has.
                // A file of one it changed without leaving a campaign is
                // asked about again, as the folder is now.
                difficulty = performance = -1;
                if (plat::file_exists_any_case("CAMPAIGN.CG") && plat::file_exists_any_case("MISSION.CFG"))
                    file_message_box({"Campaign Found!", "Another program made a campaign in",
                                      "this folder while you were asked:", "it is loaded, and no new campaign",
                                      "was made."});
                else
                    asked_new = false;
            }
            continue;
        }
        break;
    }
    // Each file is read whole once, and what was read is what the load
    // holds. The files are read again whenever one of them changed while
    // they were read, whether or not they agree: the simulator, which
    // takes no lock, replaces them one by one, a few milliseconds apart,
    // and an old mission file beside a new campaign file may yet agree. So
    // are files that do not agree (the refusals that name both files'
    // ties, not a reader's own) while one of them was written a moment
    // ago: a read that fell wholly between two of those writes changes
    // nothing while it reads. A few tries within about a second; files
    // that still change, or still do not agree, are refused, and when they
    // were still changing, or written a moment ago, the box says so. A
    // file that cannot be read is no change: the load is refused, naming
    // it and why, and nothing is changed.
    constexpr int READS = 5;
    int player_mission = -1, player_flight = -1;
    // A file that cannot be read refuses the load. The box says what the
    // load changed before it: a stopped save it finished, files its turn
    // removed (`removed`). What the turn told (the first `kept` messages
    // held) is about the user's files and is shown with it; what the
    // failed read told is dropped.
    auto read_failed = [&held, &refuse, &finished_a_save](const std::vector<std::string>& removed,
                                                          size_t kept) -> std::optional<int> {
        const std::string failed = held.read_failure();
        if (failed.empty())
            return std::nullopt;
        held.forget_after(kept);
        std::string done;
        if (finished_a_save)
            done = "The last save, stopped on the way, was finished first: its files are in place.";
        if (!removed.empty()) {
            std::string list;
            for (size_t i = 0; i < removed.size(); ++i)
                list += (i == 0 ? "" : i + 1 == removed.size() ? " and " : ", ") + removed[i];
            done += (done.empty() ? "" : " ") + ("The load's turn removed " + list + ".");
        }
        if (done.empty())
            return refuse(with_lines(with_lines({"Can't read file!"}, box_lines(failed, 36)),
                                     {"Nothing was changed: mend the cause", "and load again."}));
        return refuse(with_lines(with_lines(with_lines({"Can't read file!"}, box_lines(failed, 36)),
                                            box_lines(done, 36)),
                                 {"Mend the cause and load again."}));
    };
    for (int read = 1;; ++read) {
        held.watch_reads();
        const std::optional<std::vector<std::string>> refused =
            read_and_tie_files(difficulty, performance, &player_mission, &player_flight);
        const bool changed = held.changed_while_read();
        if (const std::optional<int> r = read_failed({}, 0))
            return *r;
        if (!refused && !changed)
            break;
        const bool recent = !changed && !refused->empty() && files_written_a_moment_ago();
        if ((changed || recent) && read < READS) {
            held.forget();
            clear_for_read_again();
            std::this_thread::sleep_for(std::chrono::milliseconds(100 * read));
            continue;
        }
        if (!changed && !recent)
            return refuse(*refused);
        const std::vector<std::string> way_on =
            changed ? std::vector<std::string>{"The files changed while they were read:",
                                               "another program is writing them. Load",
                                               "again once it has finished."}
                    : std::vector<std::string>{"A file was written a moment ago:",
                                               "another program may be writing them.",
                                               "Load again once it has finished."};
        if (refused && !refused->empty())
            return refuse(with_lines(*refused, way_on));
        if (!refused)
            return refuse(with_lines({"Campaign Not Loaded!"}, way_on));
        held.add_to_last(way_on);
        return refuse({});
    }
    const bool adjust = (File_Config.flags1 & CFG1_NO_SUPPLY_ADJUST) == 0;
    // The player's flight is chosen before the turn: the turn ends missions
    // and lowers the numbers above them, and the player's mission number
    // follows as every stored mission number does. Chosen after, the old
    // number would name another flight.
    if (load_follows_restore_without_player_flight)
        player_mission = player_flight = -1;
    set_player_flight(player_mission, player_flight);
    // A turn's rule that deletes the player's mission before it is flown
    // (its base unusable, or unable to pay for it) notes why.
    player_mission_deleted_why = nullptr;
    // The files a turn may remove, as they are before it.
    const char* const removable[] = {"CAMPAIGN.SIT", "RESULTS.DAT"};
    bool there_before[2] = {};
    for (int i = 0; i < 2; ++i)
        there_before[i] = plat::file_exists_any_case(removable[i]);
    // The flight the player's-flight file names, and why it cannot be the
    // player's when it cannot. A file of another plan (one kept beside a
    // backup restored without its own) may name a flight of another
    // aircraft or side: that is no player's flight of this campaign, and
    // the load takes it for a file that names none.
    flight* named = player_mission < 0 ? nullptr : mission_flight(find_mission(player_mission), player_flight);
    const bool foreign = named != nullptr && (named->ac_type != 5 || named->allegiance != 0);
    const std::string named_player_flight = foreign ? std::string() : flight_text(named);
    // A flight of the player's that cannot be flown before the turn may
    // only wait for the turn to bring its hours to the clock (a carried
    // mission of the last period, handed back by the sortie): it is
    // followed through the turn as the player's flight, as one that can be
    // flown is, and judged once the turn is done.
    if (player_ac_set == 0 && named != nullptr && !foreign) {
        plane_mission::player_mission = player_mission;
        flight::player_flight = player_flight;
        for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
            if (plane_miss[i] == named->mission)
                plane_mission::player_mission_subscrpt = i;
        player_ac_set = 1;
    }
    const bool set_before_turn = player_ac_set != 0;
    // Whether a sortie was flown since the save: only then can a mission
    // the file names have been flown and left the files.
    const bool sortie_since_save = continuing_cmpn != 0 && !saved_at_clock();
    // A mission the sortie flew to its end, or whose aircraft it lost, is
    // no longer in the files the simulator wrote.
    std::string why_lost =
        named == nullptr && player_mission >= 0 ? "its mission was flown and has left the campaign's files" : "";
    std::vector<FULL_MOBILE_TYPE*> crew;
    if (set_before_turn)
        for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i)
            if (Mobile[i] != nullptr && Mobile[i]->flight == named)
                crew.push_back(Mobile[i]);
    if (adjust) {
        // A campaign the user has just had made (a difficulty was chosen)
        // is new by the user's word: its situation goes without a box.
        if (continuing_cmpn == 0 && difficulty == -1)
            tell_situation_passed_over();
        if (continuing_cmpn == 0)
            add_cargo_units();
        // A turn that did not run (its situation unreadable, or later than
        // the clock) leaves the plan as loaded; the bases' capacities, which
        // only a turn computes, are set all the same, and the carried routes
        // count from the clock's day as a turn would have left them.
        if (analyze_situation(1) != 1) {
            set_site_capacities(1);
            count_carried_routes_from_clock_day();
        }
    } else {
        set_site_capacities(1);
    }
    end_missions_over_by_clock();
    mark_absolute_end_times(keeps_moving);
    const size_t told_by_turn = held.told();
    Read_Vctry_Data();
    // A file the turn could not read is told as at the read above, with
    // what the turn has done to the files already.
    std::vector<std::string> removed;
    for (int i = 0; i < 2; ++i)
        if (there_before[i] && !plat::file_exists_any_case(removable[i]))
            removed.push_back(removable[i]);
    if (const std::optional<int> r = read_failed(removed, told_by_turn))
        return *r;
    // A save of this plan compares the files with what the load read: a
    // file another program wrote since it was read is that program's work,
    // and the save asks first.
    held.note_read();
    // What the turn told is shown once the folder is free.
    held.let_go();
    // The player's flight the last save named is lost when the turn ended
    // it, or when it still cannot be flown once the turn has brought the
    // plan to the clock: the role goes to another flight, which is then
    // told, and the briefing describes another flight.
    if (player_ac_set != 0 && verify_player_mission() == 0) {
        why_lost = why_not_flyable(current_player_flight());
        player_flight_lost();
    } else if (set_before_turn && player_ac_set == 0) {
        // A turn that made the player's mission again (a carried mission
        // rebuilt from the situation) leaves the same flight in its place:
        // it stays the player's, and nothing is told.
        if (const flight* again = player_flight_made_again(named_player_flight, crew))
            set_player_flight(again->mission->number, again->index);
        else
            why_lost = player_mission_deleted_why != nullptr ? player_mission_deleted_why
                       : all_lost(crew)                      ? "its aircraft were lost"
                                                             : "its mission was flown to its end";
    }
    if (named == nullptr && player_mission >= 0 && !sortie_since_save && player_ac_set == 0) {
        // No sortie since the save: the file itself names a flight the
        // campaign never held.
        player_flight_lost_at_load = box_lines("The player's-flight file names Ms " +
                                                   std::to_string(player_mission + 1) + " Flt " +
                                                   std::to_string(player_flight + 1) +
                                                   ", which the campaign does not hold.",
                                               36);
        briefing_due_for_player_flight();
    } else if (player_mission >= 0 && !foreign && player_ac_set == 0) {
        player_flight_lost_name = named_player_flight;
        player_flight_lost_at_load = with_lines(
            named_player_flight.empty()
                ? std::vector<std::string>{"The player's flight of the last save"}
                : std::vector<std::string>{"The player's flight of the last save,", named_player_flight + ","},
            no_longer_flown_lines(why_lost, 36));
        briefing_due_for_player_flight();
    } else if (player_ac_set == 0 &&
               (load_follows_restore_without_player_flight || plat::file_exists_any_case("DKOVAFLT.DAT"))) {
        // The file names no flight of the player's, or the restored backup
        // held none: a flight the load finds for the role is told.
        player_flight_found_at_load =
            load_follows_restore_without_player_flight
                ? std::vector<std::string>{"The restored backup holds", "no player's flight."}
            : foreign ? std::vector<std::string>{"The player's-flight file names", "a flight the player cannot fly."}
                      : std::vector<std::string>{"No flight was the player's", "at the last save."};
        briefing_due_for_player_flight();
    }
    reset_scanner_wins();
    cmpn_loaded = 1;
    return 1;
}
