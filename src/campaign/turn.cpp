#include "campaign/turn.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "campaign/ai_supply.h"
#include "campaign/battle_results.h"
#include "campaign/mission_advance.h"
#include "campaign/mission_recreate.h"
#include "campaign/results_intake.h"
#include "campaign/site_repair.h"
#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "campaign/turn_index.h"
#include "campaign/unit_losses.h"
#include "files/file_services.h"
#include "kit/helpers.h"
#include "kit/requests.h"
#include "model/campaign_marker.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/site_supply.h"
#include "planning/broke_bases.h"
#include "planning/mission_lists.h"
#include "platform/dos.h"
#include "windows/map_source.h"

namespace {

// The live sites: airbases, then ports, then the other sites.
std::vector<Target_Site*> live_sites()
{
    std::vector<Target_Site*> out;
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr)
            out.push_back(Airbase[i]);
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        if (Port[i] != nullptr)
            out.push_back(Port[i]);
    for (int i = 0; i < other_tgt_qty && i < MAX_OTHER_TGTS; ++i)
        if (Target[i] != nullptr)
            out.push_back(Target[i]);
    return out;
}

int fresh_road(int show)
{
    // No loss is taken in without a situation, but the units the sortie
    // left dead leave their flights and groups all the same: else a dead
    // unit would keep its seat, and a later turn would take a living unit
    // of its mission for that loss.
    drop_dead_units();
    release_missions_of_no_living_unit();
    plat::remove_existing("campaign.sit");
    plat::remove_existing("results.dat");
    set_site_capacities(show);
    set_site_maxsplys(show);
    set_site_supply_values(show);
    if (continuing_cmpn == 0)
        initial_sply_set();
    del_flts_from_broke_bases();
    adjust_KOVA_Flights(show, 0);
    reset_sply_flags();
    gen_AI_sply_mssns(show);
    gen_AI_splyintc_mssns(show);
    return 1;
}

// The size of the situation as the out-of-memory handler reports it.
constexpr long SITUATION_SIZE = 67044;

// The situation of a continued turn: made, owned and freed here, with Sit
// pointing to it only meanwhile; the map's buffer is asked back on every
// way out.
class SituationHold {
public:
    SituationHold()
    {
        mem_req = SITUATION_SIZE;
        sit_ = std::make_unique<situation>();
        Sit = sit_.get();
    }
    ~SituationHold()
    {
        Sit = nullptr;
        sit_.reset();
        manip_map_mem(0);
    }
    SituationHold(const SituationHold&) = delete;
    SituationHold& operator=(const SituationHold&) = delete;

private:
    std::unique_ptr<situation> sit_;
};

// The sortie's losses: the simulator's summary, else the named units of
// the campaign file and the system's own battle results of the period.
void take_in_results()
{
    Sit_updated = 0;
    if (read_results_file() != 0)
        return;
    update_named_mobs_fr_cg_file();
    int h = world_status_conf[1] - 8;
    if (h < 0)
        h += 24;
    read_selfgen_results_file(h * 3600L, true, true);
    Sit_updated = 1;
}

// A campaign time as the desktop shows it: "DAY 2 HOUR 08:00".
std::string time_text(const int* t)
{
    char text[64];
    std::snprintf(text, sizeof text, "DAY %lld HOUR %02d:%02d", static_cast<long long>(t[0]) + 1, t[1], t[2]);
    return text;
}

// The situation file's name as it stands in the folder.
std::string situation_name()
{
    const auto path = plat::resolve_existing("campaign.sit");
    return path ? path->substr(path->find_last_of('/') + 1) : "CAMPAIGN.SIT";
}

// The situation listed missions the turn does not carry: copies of a
// mission and missions of no units. The rest of the turn runs; the user is
// told what was passed over.
void tell_missions_passed_over(const std::vector<passed_over_mission>& missions)
{
    file_message_box(missions_passed_over_lines(situation_name(), missions));
}

int continued_road(int show)
{
    SituationHold hold;
    if (read_situation(show) == 0)
        return 0;
    const int* saved = Sit->sit_time;
    const int* clock = world_status_conf;
    if (clock[0] < saved[0] || (clock[0] == saved[0] && clock[1] < saved[1])) {
        // Nothing of the turn runs, and the user is told so: the sortie's
        // results are not taken in and nothing moves on. The turn can still
        // run from the campaign files saved with that situation, put back
        // before a save replaces it.
        file_message_box({"Turn Passed Over!", "The situation file " + situation_name() + " is later",
                          "(" + time_text(saved) + ") than the campaign's",
                          "clock (" + time_text(clock) + "). No turn is run:",
                          "no sortie results are taken in and no", "mission moves on. The next save replaces",
                          "the situation file.", "To run that turn, restore the files",
                          "saved with it (File, Campaign, Restore", "Campaign...) before the next save."});
        return -1;
    }
    // Loaded again without a sortie: nothing happened since the save, so no
    // loss is taken in (the records are renumbered below, and a kill taken
    // twice would land on another unit) and the battle results stay.
    const bool same_clock = clock[0] == saved[0] && clock[1] == saved[1] && clock[2] == saved[2];
    turn_scope scope;
    if (!same_clock)
        take_in_results();
    repair_sites(show);
    set_site_capacities(show);
    set_site_maxsplys(show);
    supply_restore(show);
    set_site_supply_values(show);

    // Each listing's number as saved: the box names the missions by it.
    std::vector<int> saved_number(static_cast<size_t>(std::clamp(Sit->mssn_qty, 0, MAX_SIT_MISSIONS)), -1);
    for (size_t i = 0; i < saved_number.size(); ++i)
        if (Sit->mssns[i] != nullptr) {
            saved_number[i] = Sit->mssns[i]->mis_num;
            Sit->mssns[i]->mis_num += SAVED_NUMBER_BASE;
        }
    for (int i = 0; i < Sit->mob_qty && i < MAX_SIT_MOBS; ++i)
        if (Sit->mobs[i] != nullptr && Sit->mobs[i]->mission != -1)
            Sit->mobs[i]->mission += SAVED_NUMBER_BASE;
    // A live mission is claimed once per turn; a plan kept in memory from
    // an earlier turn starts unclaimed, as one read from the files does.
    for (dblink* d = mis_start; d != nullptr; d = d->next)
        static_cast<mission*>(d)->restored = 0;
    // What was passed over, by the listing it names: a copy names the
    // listing it copies (the first of its number, or the one alike it).
    std::vector<passed_over_mission> told;
    std::vector<size_t> told_listing;
    for (size_t i = 0; i < saved_number.size(); ++i) {
        if (Sit->mssns[i] == nullptr)
            continue;
        passed_over why = passed_over::none;
        int copy_of = -1;
        recreate_mssn_from_tsit(Sit->mssns[i].get(), &why, &copy_of);
        if (why == passed_over::none)
            continue;
        size_t named = i;
        if (why == passed_over::repeated) {
            if (copy_of >= 0 && static_cast<size_t>(copy_of) < saved_number.size())
                named = static_cast<size_t>(copy_of);
            else
                named = static_cast<size_t>(std::find(saved_number.begin(), saved_number.end(), saved_number[i]) -
                                            saved_number.begin());
        }
        const bool no_units = why == passed_over::no_units;
        size_t k = 0;
        while (k < told.size() && (told_listing[k] != named || told[k].no_units != no_units))
            ++k;
        if (k == told.size()) {
            const mis_info* m = Sit->mssns[i].get();
            told.push_back({saved_number[named], m->alleg, m->mis_type, 0, no_units});
            told_listing.push_back(named);
        }
        ++told[k].copies;
        // Nothing of the turn counts it: no loss, load or move twice.
        Sit->mssns[i].reset();
    }
    if (!told.empty())
        tell_missions_passed_over(told);
    end_ended_missions();
    // Units reported destroyed leave their flights and groups before
    // anything counts their survivors.
    for (int i = 0; i < Sit->mssn_qty && i < MAX_SIT_MISSIONS; ++i)
        if (Sit->mssns[i] != nullptr)
            take_losses(Sit->mssns[i].get());
    // So do dead units of missions the situation does not list (a strike
    // mission is never kept in it): no dead unit keeps its seat.
    drop_dead_units();
    // A mission left with no living unit brings nothing: its destination
    // waits for no supply from it, and its port holds no launch for it.
    release_missions_of_no_living_unit();

    if (same_clock) {
        reset_scanner_wins();
        rebuild_screen = 1;
        return 1;
    }
    for (int i = 0; i < Sit->mssn_qty && i < MAX_SIT_MISSIONS; ++i)
        if (Sit->mssns[i] != nullptr)
            update_sit_mission(Sit->mssns[i].get());
    end_ended_missions();
    supply_update(show);
    adjust_KOVA_Flights(show, 0);
    reset_sply_flags();
    gen_AI_sply_mssns(show);
    gen_AI_splyintc_mssns(show);
    if (verify_mobs_2_flts() == 0)
        corner_write("trob");
    reset_scanner_wins();
    rebuild_screen = 1;
    return 1;
}

}  // namespace

std::vector<std::string> missions_passed_over_lines(const std::string& file,
                                                    const std::vector<passed_over_mission>& missions)
{
    bool copies = false, empty = false;
    int listings = 0;
    for (const passed_over_mission& m : missions) {
        (m.no_units ? empty : copies) = true;
        listings += m.copies;
    }
    std::vector<std::string> lines{"Missions Passed Over!", "The situation file " + file + " lists",
                                   copies && empty ? "copies, and missions with no units:"
                                   : copies        ? "copies of missions:"
                                                   : "missions with no units:"};
    const size_t named = missions.size() <= MISSIONS_NAMED ? missions.size() : MISSIONS_NAMED - 1;
    for (size_t i = 0; i < named; ++i) {
        const passed_over_mission& m = missions[i];
        const std::string what = m.no_units     ? "no units"
                                 : m.copies == 1 ? "a copy"
                                                 : std::to_string(m.copies) + " copies";
        // The number the mission had when saved: the sortie numbers the
        // missions afresh, so the loaded lists may show another there.
        lines.push_back("Saved as mission " + std::to_string(static_cast<long long>(m.number) + 1) + ", " +
                        Alleg_Name(m.side) + " " + Mission_Type(m.kind) + ": " + what);
    }
    if (named < missions.size())
        lines.push_back("and " + std::to_string(missions.size() - named) + " more.");
    const std::string them = listings == 1 ? "it" : "them";
    lines.insert(lines.end(), {"The turn passes " + them + " over and runs on;", "the next save leaves " + them +
                                                                                      " out. If a",
                               "mission is missing, restore a backup."});
    return lines;
}

bool turn_reads_situation()
{
    // Whatever stands under the situation's name is read, so that a
    // directory or a device there is told as unreadable, never taken for a
    // missing situation (the fresh road would delete the battle results and
    // set the supplies afresh).
    return continuing_cmpn == 1 && plat::resolve_existing("campaign.sit");
}

int analyze_situation(int show)
{
    if (!turn_reads_situation())
        return fresh_road(show);
    return continued_road(show);
}

int supply_restore(int)
{
    if (Sit == nullptr)
        return 1;
    const std::vector<Target_Site*> sites = live_sites();
    std::unordered_map<std::string, std::vector<int>> by_name;
    for (size_t i = 0; i < sites.size(); ++i) {
        const std::string name = bare_name(sites[i]->name, sizeof sites[i]->name);
        if (!name.empty())
            by_name[name].push_back(static_cast<int>(i));
    }
    for (int i = 0; i < Sit->site_qty && i < MAX_SIT_SITES; ++i) {
        const SIT_SITE_TYPE* r = Sit->sites[i].get();
        if (r == nullptr)
            continue;
        auto it = by_name.find(bare_name(r->name, sizeof r->name));
        if (it == by_name.end()) {
            corner_write("Trouble!");
            continue;
        }
        // The first of the name from the record's own place on, else the
        // first of the name.
        const std::vector<int>& at = it->second;
        auto from = std::lower_bound(at.begin(), at.end(), i);
        Target_Site* s = sites[static_cast<size_t>(from != at.end() ? *from : at.front())];
        s->supply = r->supply > s->max_supply ? s->max_supply : r->supply;
    }
    return 1;
}

int supply_update(int)
{
    for (Target_Site* s : live_sites()) {
        s->supply += s->supply_rate;
        if (s->supply > s->max_supply)
            s->supply = s->max_supply;
    }
    return 1;
}

int adjust_KOVA_Flights(int show, int)
{
    if (show == 1)
        file_progress(0, 0, 0, "Adjusting Flights to Supply");
    bool deleted = false;
    bool charged = false;
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i) {
        if (Airbase[i] == nullptr)
            continue;
        const int r = Airbase[i]->adjust_sorties_2_supply(1, 0);
        deleted = deleted || r == -1;
        charged = charged || r == 1;
        if (show == 1)
            file_progress(2, i, airbase_qty, " ");
    }
    int shown = 0;
    if (deleted) {
        reset_scanner_wins();
        for (int w : {WIN_FLIGHT_CONTROL, WIN_ARMAMENTS, WIN_AIR_MISSIONS, WIN_THEATRE_MAP})
            shown |= Narrowcast(w);
    }
    if (deleted || charged)
        for (int w : {WIN_SUPPLY, WIN_AIR_BASE, WIN_SITE_STATUS})
            shown |= Narrowcast(w);
    if (shown != 0)
        rebuild_screen = 1;
    if (show == 1)
        file_progress(1, 0, 0, " ");
    return 1;
}
