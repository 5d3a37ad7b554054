#include "campaign/results_intake.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "campaign/battle_results.h"
#include "campaign/situation.h"
#include "campaign/turn_index.h"
#include "files/file_services.h"
#include "kit/helpers.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/units.h"
#include "platform/dos.h"

int Sit_updated = 0;

namespace {

// The current type of the kill pass after a target line whose name is not
// in the table ("Don't recognize" has been written): no record matches it.
constexpr int UNKNOWN_TYPE = -2;

// State kept for the whole run: the last collision time and the success
// rate of the first summary that had targets.
struct RunState {
    int collision_hour = 0;
    int collision_minute = 0;
    float rate = 0;
    bool rate_set = false;
};

RunState& run_state()
{
    static RunState s;
    return s;
}

struct TypeName {
    const char* text;
    int type;
};

// The first text found decides, so the order settles every tie.
constexpr TypeName TYPE_NAMES[] = {
    {"F18", 9},          {"SU35", 33},        {"F22", 10},        {"KORVAN", 5},     {"IL76", 21},
    {"IL78M", 22},       {"HARRIER GR7", 13}, {"SU34", 32},       {"SA 6", 69},      {"SA 11", 68},
    {"TORNADO IDS", 18}, {"PATRIOT", 54},     {"M163", 53},       {"RAPIER", 55},    {"TYPE 42", 38},
    {"A10", 0},          {"C17", 1},          {"CHINOOK", 2},     {"COBRA", 3},      {"E767", 4},
    {"F14", 6},          {"F15", 7},          {"F16", 8},         {"F111", 11},      {"F117", 12},
    {"HERCULES", 14},    {"J767", 15},        {"JAS39", 16},      {"R767", 17},      {"TORNADO", 18},
    {"HARRIER", 19},     {"A50", 20},         {"MI24", 23},       {"MI26", 24},      {"MIG21", 25},
    {"MIG27", 26},       {"MIG29", 27},       {"MIG31", 28},      {"SU25", 29},      {"SU27", 30},
    {"SU33", 31},        {"TU16", 34},        {"TU26", 35},       {"SUPPLY", 36},    {"OIL", 37},
    {"LEANDER", 39},     {"NIMITZ", 40},      {"INVINCIBLE", 41}, {"VANGUARD", 42},  {"UDALOY", 43},
    {"KIROV", 44},       {"SLAVA", 45},       {"NEUTRASHIMY", 46}, {"KUZNETSOV", 47}, {"AKULA", 48},
    {"M198", 50},        {"M110", 51},        {"ROLAND", 52},     {"MLRS", 56},      {"WARRIOR", 57},
    {"CHALENGER", 58},   {"S723", 59},        {"S373", 61},       {"ZSU", 62},       {"D_30", 64},
    {"BMP", 65},         {"M1973", 66},       {"RM70", 67},       {"T80", 71},       {"MOBRIDGE", 60},
    {"BEDFORD", 49},
};

// The decimal integer at the start of a word; 0 when it does not begin
// with one. Values beyond an int are held at its limits.
int number_of(const std::string& w)
{
    size_t i = 0;
    bool negative = false;
    if (i < w.size() && (w[i] == '-' || w[i] == '+'))
        negative = w[i++] == '-';
    long long v = 0;
    for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i)
        if (v <= INT_MAX)
            v = v * 10 + (w[i] - '0');
    if (v > INT_MAX)
        v = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    return static_cast<int>(negative ? -v : v);
}

// A line split into words at single blanks, quoted runs kept whole, as many
// words as the line holds.
std::vector<std::string> words_of(const std::string& line)
{
    std::vector<char> buf(line.begin(), line.end());
    buf.push_back('\0');
    std::vector<char*> words(line.size() + 2);
    const int n = ssplit(buf.data(), words.data(), static_cast<int>(words.size()));
    return std::vector<std::string>(words.begin(), words.begin() + n);
}

bool contains(const std::string& line, const char* text)
{
    return line.find(text) != std::string::npos;
}

// The summary's lines without their line breaks; lines of two characters or
// fewer, the break included, are left out.
std::vector<std::string> summary_lines(FILE* f)
{
    std::vector<std::string> out;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (line.size() + 1 > 2) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
        }
        line.clear();
        any = false;
    }
    if (any && line.size() > 2) {
        if (line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The situation's records that the summary's kills may fall on, gathered
// once per intake: the living records of each mission by type, in record
// order, and among them those whose own unit the campaign file left dead.
// A kill takes the first living record of its mission whose type is of the
// reported kind, one the campaign file left dead before any other, so that
// a loss told in both files is one loss, the one the campaign file names. An
// aircraft or ship is its record's own by its whole name; a vehicle, which
// has no name of its own, by its place in the pool while the records and
// the pool agree (turn_index::unit_for_record). A record only ever dies
// during the intake, so each list is walked forward once over all the kills.
class kill_records {
public:
    kill_records()
    {
        // The aircraft and ships that the campaign file left dead, by name.
        std::unordered_map<std::string, int> dead_named;
        for (dblink* d = mob_start; d != nullptr; d = d->next) {
            const auto* u = static_cast<const FULL_MOBILE_TYPE*>(d);
            if (u->type < FIRST_GROUND_TYPE && u->status == UNIT_DEAD)
                if (std::string name = bare_name(u->pilot.name, sizeof u->pilot.name); !name.empty())
                    dead_named.emplace(std::move(name), u->type);
        }
        index_use idx;
        auto left_dead = [&dead_named, &idx](int i, const SIT_MOBILE_TYPE* r) {
            if (r->type >= FIRST_GROUND_TYPE)
                return idx->vehicle_left_dead(i);
            if (dead_named.empty())
                return false;
            const auto it = dead_named.find(bare_name(r->name, sizeof r->name));
            return it != dead_named.end() && it->second == r->type;
        };
        for (int i = 0; i < Sit->mob_qty && i < MAX_SIT_MOBS; ++i) {
            const SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
            if (r == nullptr || r->mission == -1 || r->status != UNIT_OK)
                continue;
            std::vector<of_type>& types = missions_[r->mission];
            auto it = std::find_if(types.begin(), types.end(), [r](const of_type& t) { return t.type == r->type; });
            if (it == types.end())
                it = types.insert(types.end(), of_type{r->type, {}, {}});
            it->all.records.push_back(i);
            if (left_dead(i, r))
                it->named.records.push_back(i);
        }
    }

    // The record the kill falls on, or null when none of the kind is left.
    SIT_MOBILE_TYPE* take(int mission, int reported_type)
    {
        const auto m = missions_.find(mission);
        if (m == missions_.end())
            return nullptr;
        for (const bool named : {true, false}) {
            int first = -1;
            for (of_type& t : m->second) {
                if (!same_unit_kind(reported_type, t.type))
                    continue;
                const int i = (named ? t.named : t.all).first_living();
                if (i >= 0 && (first < 0 || i < first))
                    first = i;
            }
            if (first >= 0)
                return Sit->mobs[first].get();
        }
        return nullptr;
    }

private:
    struct queue {
        std::vector<int> records;
        size_t next = 0;
        int first_living()
        {
            while (next < records.size() && Sit->mobs[records[next]]->status != UNIT_OK)
                ++next;
            return next < records.size() ? records[next] : -1;
        }
    };
    struct of_type {
        int type;
        queue all;
        queue named;
    };
    std::unordered_map<int, std::vector<of_type>> missions_;
};

}  // namespace

void reset_results_intake()
{
    run_state() = RunState{};
}

WPT_TIME_TYPE last_collision_time()
{
    return WPT_TIME_TYPE{run_state().collision_hour, run_state().collision_minute, 0};
}

int get_mobile_type(const char* text)
{
    std::string up = upper_case(text != nullptr ? text : "");
    const size_t cut = up.find("LAUNCHER");
    const std::string searched = cut == std::string::npos ? up : up.substr(0, cut);
    for (const TypeName& t : TYPE_NAMES)
        if (searched.find(t.text) != std::string::npos)
            return t.type;
    corner_write(("Don't recognize " + up).c_str());
    return -1;
}

WPT_TIME_TYPE deciph_time(const char* text)
{
    std::string s = text != nullptr ? text : "";
    for (char& c : s)
        if (c == ':')
            c = ' ';
    const std::vector<std::string> w = words_of(s);
    WPT_TIME_TYPE t;
    t.hour = w.size() > 0 ? number_of(w[0]) : 0;
    t.minute = w.size() > 1 ? number_of(w[1]) : 0;
    t.second = w.size() > 2 ? number_of(w[2]) : 0;
    return t;
}

int read_results_file()
{
    if (!plat::file_exists_any_case("SUM0.TXT") || Sit == nullptr)
        return 0;
    FILE* f = plat::open_existing("SUM0.TXT", "r");
    if (f == nullptr) {
        file_message_box({"Can't open file!", "Can't open the file SUM0.TXT"});
        return 0;
    }
    const std::vector<std::string> lines = summary_lines(f);
    std::fclose(f);
    RunState& st = run_state();
    const long long clock_abs = world_status_conf[0] * 24LL + world_status_conf[1];

    // The period the summary covers: only the one that has just ended counts.
    size_t at = 0;
    int start_hour = -1;
    for (; at < lines.size(); ++at) {
        if (!contains(lines[at], "Campaign Time"))
            continue;
        const std::vector<std::string> w = words_of(lines[at]);
        if (w.size() < 7)
            continue;  // a line without its day and time counts for nothing
        const long long day = number_of(w[4]);
        const WPT_TIME_TYPE t = deciph_time(w[6].c_str());
        if ((day - 1) * 24 + t.hour + 8 != clock_abs)
            return 0;
        st.collision_hour = t.hour;
        start_hour = t.hour;
        ++at;
        break;
    }
    if (start_hour < 0)
        return 0;

    for (; at < lines.size(); ++at) {
        if (!contains(lines[at], "COLLISION TIME"))
            continue;
        const std::vector<std::string> w = words_of(lines[at]);
        if (w.size() < 9)
            continue;
        int h = number_of(w[6]);
        if (h == 0)
            h = number_of(w[7]);
        const int minute = number_of(w[8]);
        if (h == st.collision_hour) {
            st.collision_minute = minute;
        } else if (h > st.collision_hour) {
            st.collision_hour = h;
            st.collision_minute = minute;
        }
    }

    std::optional<kill_records> records;  // gathered at the first kill
    int kills = 0;
    int targets = 0;
    int cur_mission = -1;
    int cur_type = -1;
    int dead = -1;
    for (const std::string& line : lines) {
        if (contains(line, "TARGET MISSION")) {
            const std::vector<std::string> w = words_of(line);
            if (w.size() < 3)
                continue;
            std::string n;
            for (char c : w[2])
                if (c != '#')
                    n += c;
            cur_mission = number_of(n);
            if (cur_mission != -1)
                ++targets;
        } else if (cur_mission != -1 && contains(line, "TARGET:")) {
            cur_type = get_mobile_type(line.c_str());
            if (cur_type == -1)
                cur_type = UNKNOWN_TYPE;
        } else if (cur_mission != -1 && contains(line, "COLLISION RESULT")) {
            const std::vector<std::string> w = words_of(line);
            if (w.size() < 3)
                continue;
            if (contains(upper_case(w[2].c_str()), "DEAD"))
                dead = 0;
            if (cur_type == -1 || dead == -1)
                continue;
            // A kill of a type not in the table kills nothing, and closes
            // the target all the same: its dead mark is not left over for
            // the next target.
            bool killed = false;
            if (cur_type != UNKNOWN_TYPE) {
                if (!records)
                    records.emplace();
                if (SIT_MOBILE_TYPE* r = records->take(cur_mission, cur_type)) {
                    r->status = UNIT_DEAD;
                    r->strength = 0;
                    r->told_by_sim = true;
                    killed = true;
                }
            }
            if (killed)
                ++kills;
            else if (cur_type != UNKNOWN_TYPE)
                corner_write(("No unit of type " + std::to_string(cur_type) + " left in mission " +
                              std::to_string(cur_mission) + " for a kill")
                                 .c_str());
            cur_mission = cur_type = dead = -1;
        }
    }

    // A summary that stops more than an hour before the period's end leaves
    // the rest to the system's own battle results.
    // Counted in 64 bits: the summary's hours are any number it holds.
    const long long reached = (static_cast<long long>(st.collision_hour) - start_hour + 24) % 24;
    if (reached < 7)
        return read_selfgen_results_file(st.collision_hour * 3600L + st.collision_minute * 60L, false, true);
    if (targets == 0)
        return 0;
    if (!st.rate_set) {
        st.rate = static_cast<float>(kills) / static_cast<float>(targets);
        st.rate_set = true;
    }
    return static_cast<double>(st.rate) > 0.9 ? 1 : 0;
}

int update_named_mobs_fr_cg_file()
{
    if (Sit == nullptr)
        return 0;
    // The first record of each name among aircraft and ships on missions.
    std::unordered_map<std::string, SIT_MOBILE_TYPE*> first_of;
    for (int i = 0; i < Sit->mob_qty && i < MAX_SIT_MOBS; ++i) {
        SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
        if (r == nullptr || r->type >= FIRST_GROUND_TYPE || r->mission == -1)
            continue;
        const std::string name = bare_name(r->name, sizeof r->name);
        if (!name.empty())
            first_of.emplace(name, r);
    }
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        const auto* u = static_cast<const FULL_MOBILE_TYPE*>(d);
        if (u->medium == 1 || u->status != UNIT_DEAD)
            continue;
        auto it = first_of.find(bare_name(u->pilot.name, sizeof u->pilot.name));
        if (it != first_of.end()) {
            it->second->status = UNIT_DEAD;
            it->second->strength = 0;
        }
    }
    return 1;
}

int get_survivors(const mis_info* m, int index)
{
    if (Sit == nullptr || m == nullptr || index < 0 || index >= m->fg_qty || index >= MAX_SIT_FLTGRPS)
        return 0;
    const int wanted = m->fg[index].qty;
    int n = 0;
    index_use idx;
    const std::vector<int> records = idx->records_of(m->mis_num);
    for (int i : records) {
        const SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
        // A unit reported destroyed is no survivor, whatever the pool says.
        if (r->fg_index != index || r->status == UNIT_DEAD)
            continue;
        if (Sit_updated != 0) {
            if (r->status == UNIT_OK)
                ++n;
            if (n == wanted)
                return n;
            continue;
        }
        // Only the record's own unit as the pool tells it (by its place in
        // the pool, or an aircraft's or ship's whole name), wherever the
        // sortie left it: a unit that was not on the mission (a free truck
        // standing at the record's place) is no survivor of it. A unit the
        // pool cannot tell (a vehicle when the records and the pool do not
        // agree) survives as its record says.
        const FULL_MOBILE_TYPE* u = idx->unit_for_record(i);
        if (u != nullptr ? u->status != UNIT_DEAD : r->status == UNIT_OK)
            ++n;
        if (n == wanted)
            return n;
    }
    return n;
}
