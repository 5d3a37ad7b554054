// A new campaign from the scenario data: the user's choice of difficulty,
// performance and scenario, and the scenario's two compressed files
// expanded into "CAMPAIGN.CG" and "MISSION.CFG" together. Also the
// missions' absolute start and end hours that the load computes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/campaign_file.h"
#include "files/compression.h"
#include "files/file_services.h"
#include "files/tokenizer.h"
#include "model/campaign_marker.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/time_distance.h"
#include "model/timeslots.h"
#include "platform/dos.h"
#include "platform/save_set.h"
#include "kit/msgbox.h"

int generate_new_campaign(int ask, int* difficulty, int* performance)
{
    int diff = 6;
    int perf = 1;
    int scenario = 0;
    // The campaign's two files as they were when the user was asked.
    const std::string had_campaign = plat::file_state("CAMPAIGN.CG");
    const std::string had_mission = plat::file_state("MISSION.CFG");
    if (ask != 0) {
        if (ask == 1 && file_question_box({"No Active Campaign!", "There appears to be no active",
                                           "campaign. Do you want to generate", "a new one?"},
                                          0, -1) != 1)
            return 0;
        static const char* const levels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        diff = radio_dlg("Campaign Generation", "Please Select A Difficuly Level", 10, levels, 38, 5, -1, -1, 0);
        if (diff < 0)
            return 0;
        const int answer = file_question_box(
            {"Campaign Generation", "Do you want player performance", "to affect the outcome of the campaign?"}, 1,
            40);
        if (answer == 0)
            return 0;
        perf = answer == 1 ? 1 : 0;
        static const char* const scenarios[] = {"Standard",   "Practice",      "Moderate",    "Difficult",
                                                "Impossible", "Three Parties", "Free for All"};
        scenario = radio_dlg("Campaign Generation", "Please Select A Campaign Scenario", 7, scenarios, 41, 0, -1, -1, 0);
        if (scenario < 0 || scenario > 6)
            return 0;
    }
    const std::string mdata = std::to_string(scenario) + "mdata.dat";
    const std::string cdata = std::to_string(scenario) + "cdata.dat";
    if (!plat::file_exists_any_case(mdata) || !plat::file_exists_any_case(cdata)) {
        file_message_box({"Generation Failed!", "Cannot open " + upper_text(mdata), "and/or " + upper_text(cdata)});
        return 0;
    }
    // Both files or neither: a failed expansion leaves the old pair alone.
    // A folder that had no campaign when the user was asked is looked at
    // again, held, once the questions are answered: a campaign there now,
    // or a file of one that another program wrote, removed or changed
    // meanwhile, is never replaced (2: the caller looks again). The folder
    // stays held until the new files are in place; while another copy of
    // the program holds it, nothing is made.
    const std::string unchanged = "No new campaign was made, and no file changed.";
    plat::FolderHold hold;
    if (ask == 1) {
        if (!hold.take("")) {
            file_message_box(not_written_box("Generation Failed!", plat::SAVING_ELSEWHERE, unchanged));
            return 0;
        }
        const bool whole = plat::file_exists_any_case("CAMPAIGN.CG") && plat::file_exists_any_case("MISSION.CFG");
        if (whole || plat::file_state("CAMPAIGN.CG") != had_campaign ||
            plat::file_state("MISSION.CFG") != had_mission)
            return 2;
    }
    std::string why;
    bool completes_later = false, not_written = false;
    if (!expand_files_together({{cdata, "CAMPAIGN.CG"}, {mdata, "MISSION.CFG"}}, &why, {}, &completes_later, false,
                               &not_written)) {
        hold.release();
        // Once the set's journal is in place the new campaign's files are
        // the campaign's, some of them already replaced.
        if (completes_later)
            file_message_box({"Generation Failed!", "The campaign's files were not all",
                              "replaced; the next load or save", "tries to put the rest in place.", why});
        else if (not_written)
            file_message_box(not_written_box("Generation Failed!", why, unchanged));
        else
            file_message_box({"Generation Failed!", "The scenario data could not be expanded.", why});
        return 0;
    }
    if (difficulty != nullptr)
        *difficulty = diff;
    if (performance != nullptr)
        *performance = perf;
    return 1;
}

namespace {

// A mission whose lead has launched keeps its hours in a campaign carried on
// from an earlier save. In a new campaign (no campaign marker) nothing gave
// it any: the mission file holds none, and the load made it at the clock; a
// mission the scenario has already under way takes them from its waypoints
// like one still waiting, or the first turn would end it at once.
bool keeps_hours()
{
    return continuing_cmpn != 0;
}

// The first and last waypoint times of a route, in seconds of its own day. A
// last time before the first is a landing stored as a time of the next day
// (a patrol landing after midnight): it falls a day later.
template <class Member>
bool route_span(const Member* mb, long long* first, long long* last)
{
    if (mb == nullptr || mb->wpt_count < 1 || mb->wpt_count > MAX_WPTS || mb->wpts[0] == nullptr ||
        mb->wpts[mb->wpt_count - 1] == nullptr)
        return false;
    *first = wpt_digital(mb->wpts[0]);
    *last = wpt_digital(mb->wpts[mb->wpt_count - 1]);
    if (*last < *first)
        *last += DAY_SECONDS;
    return true;
}

long long hour_of(long long seconds)
{
    return seconds >= 0 ? seconds / 3600 : -((-seconds + 3599) / 3600);
}

}  // namespace

bool route_end_seconds(const mission* m, long long* end)
{
    if (m->count < 1 || m->count > MAX_MEMBERS)
        return false;
    long long latest = 0;
    for (int j = 0; j < m->count; ++j) {
        long long first = 0, last = 0;
        const bool routed = m->medium == MEDIUM_AIR ? route_span(mission_flight(const_cast<mission*>(m), j), &first, &last)
                                                    : route_span(mission_group(const_cast<mission*>(m), j), &first, &last);
        if (!routed)
            return false;
        if (j == 0 || last > latest)
            latest = last;
    }
    *end = latest;
    return true;
}

bool date_by_route(mission* m, bool keep_launched, int day)
{
    // Counted in 64 bits and held to the 32 of the mission's hours.
    const long long day_hours = 24LL * day;
    long long first = 0, last = 0;
    if (m->medium == MEDIUM_AIR) {
        flight* f = mission_flight(m, 0);
        if (f == nullptr || (f->launch_state != 0 && keep_launched) || !route_span(f, &first, &last))
            return false;
    } else {
        const group* g = mission_group(m, 0);
        if (g == nullptr || (g->launch_state != 0 && keep_launched) || !route_span(g, &first, &last))
            return false;
    }
    auto held = [](long long h) { return static_cast<int>(std::clamp<long long>(h, INT32_MIN, INT32_MAX)); };
    m->start_hour = held(day_hours + hour_of(first));
    m->end_hour = held(day_hours + hour_of(last));
    return true;
}

void mark_absolute_end_times(bool (*carried)(int mis_type))
{
    // A carried mission under way keeps the hours its turn gave it; every
    // other mission runs for the hours of its route, whose hours count from
    // the clock's day, whether or not it has started.
    for (dblink* d = mis_start; d != nullptr; d = d->next) {
        auto* m = static_cast<mission*>(d);
        if (carried != nullptr && carried(m->mis_type))
            date_by_route(m, keeps_hours(), m->created_at[0]);
        else
            date_by_route(m, false, world_status_conf[0]);
    }
}
