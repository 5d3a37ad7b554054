// The sortie stand-in (tools/varnok_sortie) on a campaign begun as its README
// says: the program started with the word CAMPAIGN in a copy of the sample
// world makes a new campaign from the Standard scenario and saves it. The
// stand-in then removes every mission flown to its end by the new clock,
// numbers the rest densely with every reference to them, frees the flown
// missions' units where they end the sortie, and gives no site back what
// they cost and carried. A folder holding no campaign it can advance is
// refused, and nothing is written there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <map>
#include <string>
#include <vector>

#include "files/campaign_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_sites.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "support/headless_test.h"
#include "support/plan_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct member_view {
    int target_mission = 0, target_index = 0;
    std::vector<FULL_WYPT_TYPE> route;
};

struct mission_view {
    int number = -1, medium = 0, side = 0, type = 0;
    std::vector<member_view> members;

    // What names the mission whatever its number: medium, side, type and
    // its routes with their times.
    std::string key() const
    {
        std::string k = std::to_string(medium) + " " + std::to_string(side) + " " + std::to_string(type);
        for (const member_view& m : members) {
            k += " |";
            for (const FULL_WYPT_TYPE& w : m.route)
                k += " " + std::to_string(w.x) + "," + std::to_string(w.y) + "@" + std::to_string(w.hour) + ":" +
                     std::to_string(w.minute) + ":" + std::to_string(w.second);
        }
        return k;
    }
    // Whether its route is flown to its end by t seconds of the route's day.
    bool flown_by(long t) const
    {
        if (members.empty())
            return false;
        for (const member_view& m : members) {
            if (m.route.empty())
                return false;
            const FULL_WYPT_TYPE& w = m.route.back();
            if (w.hour * 3600L + w.minute * 60L + w.second > t)
                return false;
        }
        return true;
    }
};

struct unit_view {
    int medium = 0, status = 0, mission = -1, index = -1, home = -1, x = 0, y = 0;
};

struct slot_view {
    std::string base;
    int day, hour, minute, action, type, mission, index;
    bool operator<(const slot_view& o) const
    {
        return std::tie(base, day, hour, minute, action, type, mission, index) <
               std::tie(o.base, o.day, o.hour, o.minute, o.action, o.type, o.mission, o.index);
    }
    bool operator==(const slot_view& o) const { return !(*this < o) && !(o < *this); }
};

// A campaign as the program's readers take it in.
struct campaign_view {
    int day = -1, hour = -1;
    std::vector<mission_view> missions;  // by number
    std::vector<unit_view> units;        // in pool order
    std::map<std::string, int> supply;   // by site name
    std::map<int, std::pair<int, int>> airbases;  // id: x, y sector
    std::vector<slot_view> slots;
};

template <class Member>
member_view view_of(const Member* m)
{
    member_view v;
    if (m == nullptr)
        return v;
    v.target_mission = m->tgt_mission;
    v.target_index = m->tgt_index;
    for (int i = 0; i < m->wpt_count && i < MAX_WPTS; ++i)
        if (m->wpts[i] != nullptr)
            v.route.push_back(*m->wpts[i]);
    return v;
}

campaign_view read_campaign(const fs::path& dir)
{
    campaign_view c;
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    plan_test::clear_test_plan();
    Global_Mode = 1;
    Global_Veskaro = 1;
    set_file_ui_hook([](const std::vector<std::string>& lines) { ADD_FAILURE() << lines.front(); });
    EXPECT_EQ(read_tgt_data("VESKARO.BIN"), 1);
    set_airbase_rwys();
    EXPECT_EQ(read_mission_file("MISSION.CFG"), 1);
    EXPECT_EQ(read_campaign_file("CAMPAIGN.CG"), 1);
    c.day = world_status_conf[0];
    c.hour = world_status_conf[1];
    for (int n = 0; n < Num_Missions; ++n) {
        mission* m = find_mission(n);
        EXPECT_NE(m, nullptr) << "no mission " << n << " of " << Num_Missions;
        if (m == nullptr)
            continue;
        mission_view v{n, m->medium, m->allegiance, m->mis_type, {}};
        for (int j = 0; j < m->count; ++j) {
            if (auto* pm = dynamic_cast<plane_mission*>(m))
                v.members.push_back(view_of(pm->flights[j]));
            else
                v.members.push_back(view_of(mission_group(m, j)));
        }
        c.missions.push_back(v);
    }
    for (int i = 0; i < Num_Mobiles; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        c.units.push_back({u->medium, u->status, u->mission, u->index, static_cast<uint8_t>(u->home_site),
                           u->pilot.pos.x, u->pilot.pos.y});
    }
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        const auto* s = static_cast<const Target_Site*>(d);
        c.supply[s->name] = s->supply;
    }
    for (int i = 0; i < airbase_qty; ++i)
        c.airbases[Airbase[i]->site_id] = {Airbase[i]->pos.x, Airbase[i]->pos.y};
    for (base* const* table : {static_cast<base* const*>(Airbase), static_cast<base* const*>(Port)})
        for (int i = 0; i < (table == Airbase ? airbase_qty : port_qty); ++i)
            for (int k = 0; k < table[i]->tslot_qty; ++k) {
                const TIMESLOT_TYPE* t = table[i]->tslots[k];
                c.slots.push_back({table[i]->name, t->day, t->hour, t->minute, t->action, t->mis_type, t->mission,
                                   t->index});
            }
    set_file_ui_hook(nullptr);
    plan_test::clear_test_plan();
    fs::current_path(old);
    return c;
}

// The text of a mission file with the target of the first member of
// mission `of` set to member 0 of mission `to`.
std::string retarget(std::string text, int of, int to)
{
    int seen = -1;
    size_t at = 0;
    while ((at = text.find("\nMISSION ", at)) != std::string::npos && ++seen < of)
        ++at;
    at = text.find("TARGET MISSION ", at);
    const size_t end = text.find('\n', at);
    return text.replace(at, end - at, "TARGET MISSION " + std::to_string(to) + " GROUP 0");
}

std::map<std::string, std::vector<uint8_t>> folder(const fs::path& dir)
{
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out[e.path().string()] = e.is_regular_file() ? read_bytes(e.path().string()) : std::vector<uint8_t>{};
    return out;
}

class SortieStandIn : public HeadlessTest {
protected:
    // The campaign the README's road makes, once for all tests: its folder.
    static const fs::path& begun()
    {
        static TempDir tmp{"sortie_standin"};
        static const fs::path dir = [] {
            const fs::path d = tmp.path() / "campaign";
            EXPECT_EQ(shell_test::make_sample_world(d), 0);
            tmp.write_text("new.txt", shell_test::NEW_CAMPAIGN_SCRIPT);
            EXPECT_EQ(shell_test::run_tool("varnok_script", {d.string(), tmp.file("new.txt"),
                                                             (tmp.path() / "new.png").string(), "--", "CAMPAIGN"}),
                      0);
            return d;
        }();
        return dir;
    }

    // A copy of the begun campaign in run/.
    fs::path copy(const std::string& run)
    {
        const fs::path dir = tmp.path() / run;
        fs::copy(begun(), dir, fs::copy_options::recursive);
        return dir;
    }

    TempDir tmp{"sortie_run"};
};

TEST_F(SortieStandIn, FlownMissionsLeaveRenumberedWithTheirReferencesAndFreeTheirUnits)
{
    const fs::path dir = copy("run");
    ASSERT_TRUE(fs::exists(dir / "CAMPAIGN.CG"));
    campaign_view before = read_campaign(dir);
    ASSERT_EQ(before.hour, 8);
    const long now = (before.hour + 8) * 3600L;

    // Which missions are flown by the new clock, and the numbers the others
    // should have after it.
    std::map<int, int> renumbered;
    std::vector<int> flown, kept;
    for (const mission_view& m : before.missions) {
        if (m.flown_by(now)) {
            flown.push_back(m.number);
        } else {
            renumbered[m.number] = static_cast<int>(kept.size());
            kept.push_back(m.number);
        }
    }
    ASSERT_FALSE(flown.empty());
    ASSERT_GE(kept.size(), 3u);
    // A mission whose last waypoint lies exactly at the new clock has been
    // flown; one a second later has not: the boundary is held in the file.
    {
        std::string text = read_text_file((dir / "MISSION.CFG").string());
        ASSERT_GT(kept.back(), flown.front());
        // Two kept missions after a flown one target a later kept mission and
        // a flown mission.
        const int a = kept[kept.size() - 2], b = kept.back();
        text = retarget(text, a, b);
        text = retarget(text, b, flown.front());
        write_text_file((dir / "MISSION.CFG").string(), text);
        before = read_campaign(dir);
        ASSERT_EQ(before.missions[a].members[0].target_mission, b);
        ASSERT_EQ(before.missions[b].members[0].target_mission, flown.front());
    }

    ASSERT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 0);
    const campaign_view after = read_campaign(dir);
    EXPECT_EQ(after.day * 24 + after.hour, before.day * 24 + before.hour + 8);

    // The missions still under way are there, in their order, numbered
    // densely; every one flown to its end is gone.
    ASSERT_EQ(after.missions.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        const mission_view& was = before.missions[kept[i]];
        const mission_view& is = after.missions[i];
        EXPECT_EQ(is.key(), was.key()) << "mission " << was.number << " now " << i;
        // A target names the same mission by its new number; a target on a
        // flown mission is no target (0, 0).
        for (size_t j = 0; j < was.members.size() && j < is.members.size(); ++j) {
            const int t = was.members[j].target_mission;
            const bool none = was.members[j].target_mission == 0 && was.members[j].target_index == 0;
            if (none || renumbered.count(t) == 0) {
                EXPECT_EQ(is.members[j].target_mission, 0) << was.number;
                EXPECT_EQ(is.members[j].target_index, 0) << was.number;
            } else {
                EXPECT_EQ(is.members[j].target_mission, renumbered[t]) << was.number;
                EXPECT_EQ(is.members[j].target_index, was.members[j].target_index) << was.number;
            }
        }
    }
    EXPECT_EQ(after.missions[renumbered[kept[kept.size() - 2]]].members[0].target_mission, renumbered[kept.back()]);

    // The bases' reservations of kept missions follow them; the flown
    // missions' are gone.
    std::vector<slot_view> expected;
    for (slot_view s : before.slots)
        if (renumbered.count(s.mission) != 0) {
            s.mission = renumbered[s.mission];
            expected.push_back(s);
        }
    std::vector<slot_view> got = after.slots;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_TRUE(got == expected) << got.size() << " reservations, " << expected.size() << " expected";

    // Units: a kept mission's follow it; a flown mission's are free, the
    // survivors where they end the sortie: aircraft at their home base (at
    // the route's end without one), ships and ground units where their
    // route ended.
    ASSERT_EQ(after.units.size(), before.units.size());
    int freed = 0, placed_home = 0, placed_end = 0;
    for (size_t i = 0; i < before.units.size(); ++i) {
        const unit_view& was = before.units[i];
        const unit_view& is = after.units[i];
        if (was.mission < 0) {
            EXPECT_EQ(is.mission, -1) << i;
            continue;
        }
        if (renumbered.count(was.mission) != 0) {
            EXPECT_EQ(is.mission, renumbered[was.mission]) << i;
            EXPECT_EQ(is.index, was.index) << i;
            continue;
        }
        ++freed;
        EXPECT_EQ(is.mission, -1) << i;
        EXPECT_EQ(is.index, -1) << i;
        if (is.status == UNIT_DEAD)
            continue;
        const FULL_WYPT_TYPE& end = before.missions[was.mission].members[was.index].route.back();
        std::pair<int, int> want{end.x, end.y};
        if (is.medium == MEDIUM_AIR && before.airbases.count(was.home) != 0) {
            want = before.airbases[was.home];
            ++placed_home;
        } else {
            ++placed_end;
        }
        EXPECT_EQ((std::pair<int, int>{is.x, is.y}), want) << "unit " << i << " medium " << was.medium;
    }
    EXPECT_GT(placed_home, 0);
    EXPECT_GT(placed_end, 0);
    EXPECT_GT(freed, 0);

    // What the flown missions cost and carried stays spent: no site's
    // supply moves in the sortie.
    EXPECT_TRUE(after.supply == before.supply);
}

TEST_F(SortieStandIn, LastWaypointAtTheNewClockIsFlownASecondLaterIsNot)
{
    const fs::path dir = copy("boundary");
    campaign_view before = read_campaign(dir);
    const int new_hour = before.hour + 8;
    // The first kept ground mission with one group: its last waypoint is
    // put at the new clock (flown), in a second copy a second after it
    // (under way).
    int pick = -1;
    for (const mission_view& m : before.missions)
        if (m.medium == MEDIUM_GROUND && m.members.size() == 1 && !m.flown_by(new_hour * 3600L)) {
            pick = m.number;
            break;
        }
    ASSERT_GE(pick, 0);
    const std::string text = read_text_file((dir / "MISSION.CFG").string());
    auto with_end = [&](int second) {
        // The last WAYPOINT line of the mission's block: its hour, minute
        // and second (words 8 to 10) set.
        int seen = -1;
        size_t at = 0;
        while ((at = text.find("\nMISSION ", at)) != std::string::npos && ++seen < pick)
            ++at;
        const size_t next = text.find("\nMISSION ", at + 1);
        const size_t last = text.rfind("\nWAYPOINT ", next);
        const size_t eol = text.find('\n', last + 1);
        std::istringstream in(text.substr(last + 1, eol - last - 1));
        std::vector<std::string> w;
        for (std::string s; in >> s;)
            w.push_back(s);
        w[8] = std::to_string(new_hour);
        w[9] = "0";
        w[10] = std::to_string(second);
        std::string line;
        for (const std::string& s : w)
            line += (line.empty() ? "" : " ") + s;
        std::string out = text;
        return out.replace(last + 1, eol - last - 1, line);
    };
    for (const int second : {0, 1}) {
        SCOPED_TRACE(second);
        const fs::path run = copy("boundary" + std::to_string(second));
        write_text_file((run / "MISSION.CFG").string(), with_end(second));
        before = read_campaign(run);
        ASSERT_EQ(before.missions[pick].members[0].route.back().second, second);
        ASSERT_EQ(shell_test::run_tool("varnok_sortie", {run.string()}), 0);
        const campaign_view after = read_campaign(run);
        bool there = false;
        for (const mission_view& m : after.missions)
            there = there || m.key() == before.missions[pick].key();
        EXPECT_EQ(there, second == 1);
    }
}

// No campaign it can advance: the sample world as it comes (no campaign
// files), and the folder a Save Campaign leaves when no campaign was loaded
// (no units but the campaign marker). Refused, and the folder's files stay
// byte for byte, with no summary written.
TEST_F(SortieStandIn, RefusesAFolderWithoutACampaignAndWritesNothing)
{
    const fs::path world = tmp.path() / "world";
    ASSERT_EQ(shell_test::make_sample_world(world), 0);
    const fs::path empty = tmp.path() / "empty";
    ASSERT_EQ(shell_test::make_sample_world(empty), 0);
    // As such a save writes them: no bases, no sites, no missions, the
    // marker alone in the pool, and the occupation rows.
    write_text_file((empty / "MISSION.CFG").string(),
                    "NUM_MISSIONS 0 INCLUDE_PILOTS\r\n\r\nWORLD_STATUS 0 0 0 0 \r\nNUM_BASES 0\r\n\r\nFLAK 0\r\n");
    std::string campaign =
        "WORLD_STATUS 0 0 0 0 0 0\r\n\r\n\r\nNUM_TARGET_AREAS 0\r\n\r\nNUM_MOBILES 1\r\n"
        "MOB PL A10 DEAD SWEDISH \"DEADSWEDE\" 0 0 0 0 -1 0 0 0 -1 0 0 0 -1 0 0 0 0 0\r\n"
        "PIL \"DEADSWEDE\" 0 0 0 0 0 0 0 0 0 0 0 3DP 0 0 0 1024 1024 0\r\n\r\n\r\n\r\nNUM_ALLEGIANCES 0\r\n\r\n\r\n";
    for (int row = 0; row < 40; ++row) {
        for (int col = 0; col < 40; ++col)
            campaign += " 6";
        campaign += "\r\n";
    }
    write_text_file((empty / "CAMPAIGN.CG").string(), campaign);
    for (const fs::path& dir : {world, empty}) {
        SCOPED_TRACE(dir.filename().string());
        const auto files = folder(dir);
        EXPECT_EQ(shell_test::run_tool("varnok_sortie", {dir.string()}), 1);
        EXPECT_TRUE(folder(dir) == files);
        EXPECT_FALSE(fs::exists(dir / "SUM0.TXT"));
    }
}

}  // namespace
