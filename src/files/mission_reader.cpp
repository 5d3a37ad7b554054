// The reader of the simulator's mission file. It reads in one pass and adds
// the missions, groups and flights to the plan as it meets them; everything
// else the file sets (header values, conditions, remarks, bases, flak areas,
// occupation) is gathered on the side and put in place only when the whole
// file was read. A file that breaks a bound, ends inside a record or cannot be
// matched is refused: the missions already made are deleted again, so a
// refused file leaves the plan without missions and unchanged otherwise.
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/text_lines.h"
#include "files/tokenizer.h"
#include "files/vocabulary.h"
#include "model/delete_missions.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "platform/dos.h"
#include "kit/helpers.h"

int world_status_mssn[4] = {};
int push_mis_qty = 0;
int tmout_min = 0;
int tmout_sec = 0;
int exit_on_cond = 0;
int cmplt_pct = 0;
int32_t winchester_array[21] = {};
char mis_file_rems[MAX_REMARKS][REMARK_SIZE] = {};
int mis_file_rems_used = 0;
FLAK_ZONE_TYPE* flak_zone[MAX_FLAK_ZONES] = {};
int flak_areas = 0;
int8_t Alleg_Mtx[ALLEG_ROWS][ALLEG_COLS] = {};
int redo_allegiances = 0;
int Global_Veskaro = 1;

namespace {

// The lines of the last file read that gave each flight and its pilots.
struct flight_lines {
    int flight = 0;
    std::array<int, 6> pilots{};
};
std::unordered_map<const flight*, flight_lines> read_flight_lines;
// The numbers the last file read gave its missions, in order, when it was
// renumbered densely; empty when its numbers already ran from 0.
std::vector<int> read_gapped_numbers;

constexpr int MAX_WORDS = 60;
constexpr int MEDIUM_NONE = -1;

struct refusal {
    std::string why;
    std::vector<std::string> next;  // what the user can do, when told
};

// A base record as the file gives it, applied when the whole file was read.
struct file_base {
    base* theatre = nullptr;  // campaign mode: the base it names
    int kind = SITE_AIRFIELD;
    std::string name;
    int allegiance = -1;      // -1: the side word matched nothing
    int number = 0;
    int supply = 0;
    float sim_real = 0;
    int capacity = 0;
    THR_POS_TYPE pos;
    std::vector<TIMESLOT_TYPE> tslots;
};

class mission_reader {
public:
    explicit mission_reader(const char* name) : name_(name) {}
    int run();

private:
    // ---- lines and words ----
    bool read_raw(std::string& out);
    bool next_line(std::string& out);
    void need_line(std::string& out, const char* what);
    void split(const std::string& line);
    const char* word(int i) const { return i < nw_ ? w_[i] : ""; }
    int n(int i) const { return text_number(word(i)); }
    // A number of a 32-bit field: one that does not fit refuses the file.
    int n32(int i, const char* what) const;
    // A record keyword met in place of the line a record awaits: the record
    // is shorter (or longer) than its counts say, and the line belongs to
    // what follows it. Refuses the file.
    void refuse_record_word(const char* awaited) const;
    bool is(int i, const char* k) const { return std::strcmp(word(i), k) == 0; }
    bool has(int i, const char* k) const { return std::strstr(word(i), k) != nullptr; }
    bool pos_word_exact() const { return is(0, "3DP") || is(0, "3D_POSITION") || is(0, "POSITION3D"); }
    bool pos_word_contains() const { return has(0, "3DP") || has(0, "3D_POSITION") || has(0, "POSITION3D"); }
    void marker(const char* m) const;
    [[noreturn]] void refuse(const std::string& why, std::vector<std::string> next = {}) const;
    int pooled(const value_pool& pool, int i, const char* mark) const;
    THR_POS_TYPE position(int first, bool sim_offsets, const char* what) const;

    // ---- records ----
    void handle(const std::string& line, bool from_rule2);
    bool count_ok() const;
    void rec_mission();
    void rec_group(bool ground);
    void rec_flight();
    void read_waypoint(FULL_WYPT_TYPE*& slot, int i, const value_pool& pool, const char* mark);
    void target_area(flight* f);
    void attack_pattern(flight* f);
    void rec_base();
    void rec_flak();
    void occupation();
    void vc_line(const std::string& line);
    mission* current_mission() const;
    void end_mission();
    void rollback();
    void number_densely();
    void every_base_numbered();
    void commit();
    void match_file_bases();

    std::string name_;
    FILE* f_ = nullptr;
    int line_no_ = 0;
    bool have_pending_ = false;
    std::string pending_;
    std::vector<char> buf_;
    std::array<char*, MAX_WORDS> w_{};
    int nw_ = 0;

    int medium_ = MEDIUM_NONE;
    int next_grd_ = 0, next_sea_ = 0, next_flt_ = 0;
    int missions_read_ = 0;
    bool count_seen_ = false;
    bool at_end_ = false;  // the whole file was read
    int count_line_ = 0;
    int mission_line_ = 0;  // the line of the last MISSION record
    int num_bases_line_ = 0;

    // Gathered on the side.
    std::array<int, 4> world_{};
    bool world_set_ = false;
    int tm_[5] = {};
    bool completion_set_ = false;
    int exit_on_cond_ = -1;
    std::vector<SIM_COND_TYPE> conds_;
    std::array<int32_t, 21> winchester_{};
    bool winchester_set_ = false;
    std::vector<std::string> remarks_;
    std::vector<file_base> bases_;
    std::vector<std::pair<int, std::string>> base_refs_;
    std::vector<FLAK_ZONE_TYPE> flak_;
    bool flak_set_ = false;
    int num_bases_ = 0;
    bool num_bases_set_ = false;
    std::array<int8_t, ALLEG_ROWS * ALLEG_COLS> alleg_{};
    bool alleg_set_ = false;
};

// ---------------------------------------------------------------------------------
// Lines and words

bool mission_reader::read_raw(std::string& out)
{
    out.clear();
    int c;
    bool any = false;
    // The stream is this reader's alone: no lock for each byte.
    while ((c = getc_unlocked(f_)) != EOF) {
        any = true;
        if (c == '\n') {
            out.push_back('\n');
            break;
        }
        out.push_back(static_cast<char>(c));
        if (out.size() > static_cast<size_t>(MAX_FILE_LINE) + 1) {
            ++line_no_;
            refuse("a line longer than " + std::to_string(MAX_FILE_LINE) + " characters");
        }
    }
    if (!any)
        return false;
    ++line_no_;
    // Either line end is read: the carriage return goes before the words are
    // made, the line feed stays with the last word.
    if (!out.empty() && out.back() == '\n') {
        out.pop_back();
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
        out.push_back('\n');
    } else if (!out.empty() && out.back() == '\r') {
        out.pop_back();
    }
    if (out.size() > static_cast<size_t>(MAX_FILE_LINE) + 1)
        refuse("a line longer than " + std::to_string(MAX_FILE_LINE) + " characters");
    // A NUL would cut the line where the file goes on, and the cut line may
    // not read back once written.
    if (out.find('\0') != std::string::npos)
        refuse("a NUL byte in the line");
    return true;
}

bool mission_reader::next_line(std::string& out)
{
    if (have_pending_) {
        have_pending_ = false;
        out = pending_;
        return true;
    }
    return read_raw(out);
}

void mission_reader::need_line(std::string& out, const char* what)
{
    if (!read_raw(out))
        refuse(std::string("the file ends inside ") + what);
}

void mission_reader::split(const std::string& line)
{
    // The words point into buf_, so line may be reused afterwards.
    buf_.assign(line.begin(), line.end());
    buf_.push_back('\0');
    nw_ = ssplit(buf_.data(), w_.data(), MAX_WORDS);
}

void mission_reader::marker(const char* m) const
{
    // Marker 21 has its blank before the line break.
    const char* lead = std::strcmp(m, "21") == 0 ? " \nUnexpected Condition " : "\nUnexpected Condition ";
    corner_write(line_no_, (std::string(lead) + m + "!").c_str());
}

void mission_reader::refuse(const std::string& why, std::vector<std::string> next) const
{
    throw refusal{why, std::move(next)};
}

int mission_reader::n32(int i, const char* what) const
{
    if (!text_number_fits(word(i)))
        refuse(std::string(what) + " beyond 32 bits");
    return n(i);
}

void mission_reader::refuse_record_word(const char* awaited) const
{
    static const char* const record_words[] = {"WAYPOINT", "TARGET", "WP_ROUTE", "GROUP", "FLIGHT", "MISSION"};
    for (const char* k : record_words)
        if (is(0, k))
            refuse(std::string("a ") + k + " line where " + awaited + " belongs");
}

int mission_reader::pooled(const value_pool& pool, int i, const char* mark) const
{
    const int v = pool_match(pool, word(i));
    if (v == NO_MATCH && mark != nullptr)
        marker(mark);
    return v;
}

THR_POS_TYPE mission_reader::position(int first, bool sim_offsets, const char* what) const
{
    THR_POS_TYPE p;
    p.x = n(first);
    p.y = n(first + 1);
    p.alt = n32(first + 2, "an altitude");
    p.x_off = n(first + 3);
    p.y_off = n(first + 4);
    p.extra = n32(first + 5, "a position value");
    if (sim_offsets) {
        p.x_off -= 1024;
        p.y_off -= 1024;
    }
    if (!theatre_point_ok(p.x, p.x_off) || !theatre_point_ok(p.y, p.y_off))
        refuse(std::string("a position outside the theatre (") + what + ")");
    return p;
}

// ---------------------------------------------------------------------------------
// The frame

mission* mission_reader::current_mission() const
{
    switch (medium_) {
    case MEDIUM_AIR: return Qty_Pl_Ms >= 0 ? plane_miss[Qty_Pl_Ms] : nullptr;
    case MEDIUM_SEA: return Qty_Sh_Ms >= 0 ? ship_miss[Qty_Sh_Ms] : nullptr;
    case MEDIUM_GROUND: return Qty_Gr_Ms >= 0 ? ground_miss[Qty_Gr_Ms] : nullptr;
    default: return nullptr;
    }
}

// The record that ends the current mission's members (another mission, a
// base, the end of the file). A campaign's mission with fewer flights or
// groups than its line gives leaves the others empty: the units that claim
// them would stay orphaned, and the turn would take the mission for another
// one. Refused at the mission's line.
void mission_reader::end_mission()
{
    const mission* m = current_mission();
    const int read = medium_ == MEDIUM_AIR ? next_flt_ : medium_ == MEDIUM_SEA ? next_sea_ : next_grd_;
    if (Global_Mode != 2 && m != nullptr && read < m->count) {
        const int line = line_no_;
        line_no_ = mission_line_;
        const char* what = medium_ == MEDIUM_AIR ? " flight" : " group";
        refuse("a mission of " + std::to_string(m->count) + what + (m->count == 1 ? "" : "s") + ", but " +
               (at_end_ ? std::string("the file ends") : "line " + std::to_string(line) + " ends it") + " after " +
               std::to_string(read));
    }
    medium_ = MEDIUM_NONE;
}

// Records need the mission count first. A campaign may hold no mission at all
// (its count line then says 0); a simulator mission needs at least one.
bool mission_reader::count_ok() const
{
    if (Global_Mode == 2)
        return Num_Missions != 0;
    return count_seen_;
}

int mission_reader::run()
{
    file_progress(0, 0, 0, "Reading Mission Data");
    read_gapped_numbers.clear();
    // A file that cannot be opened leaves the plan as it was, counts included.
    errno = 0;
    f_ = plat::open_existing(name_, "rb");
    if (f_ == nullptr) {
        const std::string why = errno != 0 ? std::strerror(errno) : "no such file";
        file_progress(1, 0, 0, nullptr);
        file_message_box({"Request Failed!", "Cannot open the specified file.", name_ + ": " + why + "."});
        return 0;
    }
    Qty_Pl_Ms = -1;
    Qty_Sh_Ms = -1;
    Qty_Gr_Ms = -1;
    Num_Missions = 0;
    read_flight_lines.clear();

    try {
        std::string line;
        while (next_line(line))
            handle(line, false);
        at_end_ = true;
        end_mission();
        if (!count_ok())
            refuse(Global_Mode == 2 ? "the mission count is 0 or missing" : "the mission count is missing");
        // The count is of airbases, ports and the extra bases of missions
        // that start away from both: no more than the three tables hold.
        if (num_bases_set_ && (num_bases_ < 0 || num_bases_ > 3 * MAX_BASE_TABLE))
            refuse("a base count of " + std::to_string(num_bases_) + ", outside 0 to " +
                   std::to_string(3 * MAX_BASE_TABLE));
        // A campaign's base the file lost keeps no number, and the next save
        // would write it as base -1, which no load reads.
        if (Global_Mode != 2 && num_bases_set_ && static_cast<long>(bases_.size()) < num_bases_) {
            line_no_ = num_bases_line_;
            refuse("a base count of " + std::to_string(num_bases_) + ", but the file holds " +
                   std::to_string(bases_.size()) + (bases_.size() == 1 ? " base" : " bases"));
        }
        if (Global_Mode != 2)
            every_base_numbered();
        std::fclose(f_);
        f_ = nullptr;
        ++Qty_Pl_Ms;
        ++Qty_Sh_Ms;
        ++Qty_Gr_Ms;

        const int total = Qty_Pl_Ms + Qty_Sh_Ms + Qty_Gr_Ms;
        number_densely();
        if (Global_Mode == 2 && total == 0)
            refuse("the file holds no mission");
        // A campaign's file that stops before its count has lost missions
        // whose units still claim them: no part of it is taken.
        if (Global_Mode != 2 && total < Num_Missions) {
            line_no_ = count_line_;
            refuse("a mission count of " + std::to_string(Num_Missions) + ", but the file holds " +
                   std::to_string(total) + (total == 1 ? " mission" : " missions"));
        }
        if (Num_Missions != total)
            corner_write(line_no_, "The mission count differs from the missions read.");
        Num_Missions = total;
        push_mis_qty = total;

        commit();
        if (Global_Mode == 2)
            match_file_bases();
        Link_Attkrs2MobTgts();
        Link_Attkrs2StaTgts();
        file_progress(1, 0, 0, nullptr);
        return 1;
    } catch (const refusal& r) {
        if (f_ != nullptr) {
            std::fclose(f_);
            f_ = nullptr;
        }
        rollback();
        file_progress(1, 0, 0, nullptr);
        std::vector<std::string> box = {"Request Failed!", "The specified file is not", "a valid KORVAN Mission.",
                                        name_ + ", line " + std::to_string(line_no_) + ":", r.why + "."};
        box.insert(box.end(), r.next.begin(), r.next.end());
        file_message_box(box);
        return 0;
    }
}

void mission_reader::rollback()
{
    read_flight_lines.clear();
    read_gapped_numbers.clear();
    delete_mission_tables();
    push_mis_qty = 0;
}

void mission_reader::handle(const std::string& line, bool from_rule2)
{
    if (!from_rule2 && Global_Mode == 2 && line.find(";DKOVA_OCCUPATION") != std::string::npos) {
        occupation();
        return;
    }
    if (line.find(";DKOVA_VC") != std::string::npos) {
        vc_line(line);
        return;
    }
    if (line.find(';') != std::string::npos) {
        // Remark lines are kept for the writer: the first ten that fit a row.
        if (remarks_.size() + static_cast<size_t>(mis_file_rems_used) < MAX_REMARKS &&
            line.size() < static_cast<size_t>(REMARK_SIZE))
            remarks_.push_back(line);
        return;
    }
    split(line);
    if (nw_ == 1)
        return;

    auto guard = [&] {
        if (!count_ok())
            refuse("a record before the mission count");
    };
    const bool sim = Global_Mode == 2;
    if (sim && is(0, "COMPLETION")) {
        guard();
        for (int i = 0; i < 5; ++i)
            tm_[i] = n(i + 1);
        if (tm_[2] < 0 || tm_[2] > MAX_SIM_COND)
            refuse("a condition count outside 0 to 6");
        exit_on_cond_ = tm_[3];
        completion_set_ = true;
    } else if (sim && is(0, "CONDITION")) {
        guard();
        if (conds_.size() >= static_cast<size_t>(MAX_SIM_COND))
            refuse("more than 6 conditions");
        SIM_COND_TYPE c;
        c.kind = -1;  // no kind word: none
        if (is(1, "NO_AMMO")) {
            c.kind = 4;
            for (int i = 0; i < 21; ++i)
                winchester_[static_cast<size_t>(i)] = n(i + 2);
            winchester_set_ = true;
        } else {
            c.mission = n(2);
            c.index = n(3);
            c.percent = n(4);
            if (is(1, "KILLED"))
                c.kind = 0;
            else if (is(1, "TARGET"))
                c.kind = 1;
            else if (is(1, "LANDED"))
                c.kind = 2;
            else if (is(1, "TAKEN_OFF"))
                c.kind = 3;
        }
        conds_.push_back(c);
    } else if (is(0, "WORLD_STATUS")) {
        guard();
        for (int i = 0; i < 4; ++i)
            world_[static_cast<size_t>(i)] = n(i + 1);
        world_set_ = true;
        end_mission();
        if (sim)
            exit_on_cond_ = is(5, "INCLUDE_COMPLETION") ? 1 : 0;
    } else if (is(0, "NUM_MISSIONS")) {
        const int count = n(1);
        if (count < 0 || count > 3 * MAX_MISS_TABLE)
            refuse("a mission count outside 0 to 3000");
        Num_Missions = count;
        push_mis_qty = count;
        count_seen_ = true;
        count_line_ = line_no_;
        end_mission();
    } else if (is(0, "NUM_BASES")) {
        guard();
        num_bases_ = n32(1, "the base count");
        num_bases_set_ = true;
        num_bases_line_ = line_no_;
        end_mission();
    } else if (is(0, "BASE")) {
        guard();
        rec_base();
    } else if (is(0, "FLAK")) {
        guard();
        rec_flak();
    } else if (is(0, "MISSION")) {
        guard();
        rec_mission();
    } else if (is(0, "GROUP") && (medium_ == MEDIUM_GROUND || medium_ == MEDIUM_SEA)) {
        rec_group(medium_ == MEDIUM_GROUND);
    } else if (is(0, "FLIGHT") && medium_ == MEDIUM_AIR) {
        rec_flight();
    } else {
        guard();  // an unrecognised line is ignored
    }
}

void mission_reader::vc_line(const std::string& line)
{
    mission* m = current_mission();
    if (m == nullptr) {
        corner_write(line_no_, "Trouble with vg token!");
        return;
    }
    const int code = pool_match(pool_vc_code, line.c_str());
    if (code != NO_MATCH)
        m->vc_gen = code;
}

// ---------------------------------------------------------------------------------
// Missions, groups and flights

void mission_reader::rec_mission()
{
    end_mission();
    next_grd_ = next_sea_ = next_flt_ = 0;
    mission_line_ = line_no_;
    int med = MEDIUM_NONE;
    if (is(1, "GBASED"))
        med = MEDIUM_GROUND;
    else if (is(1, "SHIP"))
        med = MEDIUM_SEA;
    else if (is(1, "PLANE"))
        med = MEDIUM_AIR;
    if (med == MEDIUM_NONE) {
        // A mission of no known medium would be a mission without groups
        // under a number of its own making: the record is passed over.
        marker("09");
        return;
    }

    mission* m = nullptr;
    int* qty = med == MEDIUM_AIR ? &Qty_Pl_Ms : med == MEDIUM_SEA ? &Qty_Sh_Ms : &Qty_Gr_Ms;
    if (*qty + 1 >= MAX_MISS_TABLE)
        refuse("more than 1000 missions of one medium");
    ++*qty;
    if (med == MEDIUM_AIR)
        m = plane_miss[*qty] = new plane_mission();
    else if (med == MEDIUM_SEA)
        m = ship_miss[*qty] = new ship_mission();
    else
        m = ground_miss[*qty] = new ground_mission();
    medium_ = med;
    ++missions_read_;
    file_progress(2, missions_read_, Num_Missions, nullptr);

    const int side = pooled(pool_mission_side, 2, "10");
    const int purpose = pooled(pool_purpose, 3, "11");
    const int status = pooled(pool_status, 4, "12");
    if (side != NO_MATCH)
        m->allegiance = side;
    m->medium = med;
    m->mis_type = purpose == NO_MATCH ? -1 : purpose;
    if (status != NO_MATCH)
        m->status = status;
    // The start site (or the simulator's base number) is carried as read: it
    // names a base through a search, never as an index.
    const int site = n(5);
    if (Global_Mode == 2)
        m->sim_base = site;
    else
        m->start_site = site;
    m->number = n(6);

    const int asked = n(7);
    for (int i = 0; i < std::min(asked, MAX_MEMBERS); ++i) {
        if (auto* pm = dynamic_cast<plane_mission*>(m))
            pm->create_new_flight();
        else if (auto* sm = dynamic_cast<ship_mission*>(m))
            sm->create_new_group();
        else if (auto* gm = dynamic_cast<ground_mission*>(m))
            gm->create_new_group();
    }
    if (m->count != asked)
        marker(med == MEDIUM_GROUND ? "12CC" : "12AA");
}

void mission_reader::read_waypoint(FULL_WYPT_TYPE*& slot, int i, const value_pool& pool,
                                   const char* mark)
{
    FULL_WYPT_TYPE w;
    w.index = i;
    const THR_POS_TYPE p = position(2, Global_Mode == 2, "waypoint");
    w.x = p.x;
    w.y = p.y;
    w.alt = p.alt;
    w.x_off = p.x_off;
    w.y_off = p.y_off;
    const int action = pooled(pool, 7, mark);
    w.action = action == NO_MATCH ? (slot != nullptr ? slot->action : 0) : action;
    w.hour = n32(8, "a waypoint's hour");
    w.minute = n32(9, "a waypoint's minute");
    w.second = n32(10, "a waypoint's second");
    // Times beyond a route's hours would overflow the program's counts of
    // hours and seconds (and the situation file would refuse them).
    if (!route_time_ok(w.hour, w.minute, w.second))
        refuse("a waypoint time of " + std::to_string(w.hour) + ":" + std::to_string(w.minute) + ":" +
               std::to_string(w.second) + ", beyond a route's hours -" + std::to_string(MAX_ROUTE_HOUR) + " to " +
               std::to_string(MAX_ROUTE_HOUR));
    if (slot == nullptr)
        slot = new FULL_WYPT_TYPE();
    *slot = w;
}

void mission_reader::rec_group(bool ground)
{
    mission* m = current_mission();
    int& next = ground ? next_grd_ : next_sea_;
    group* g = mission_group(m, next);
    if (g == nullptr || next >= m->count)
        refuse("more groups than the mission line gives");
    const int sim = Global_Mode == 2;

    const int count = n(1);
    if (count < 0 || count > MAX_GROUP_UNITS)
        refuse("a unit count outside 0 to 9");
    g->count = count;
    g->allegiance = m->allegiance;
    int type = ground ? pooled(pool_ground_unit, 2, "13") : pooled(pool_ship, 2, "18");
    if (ground && (m->allegiance == 1 || m->allegiance == 3 || m->allegiance == 4)) {
        if (type == 49)
            type = 63;
        else if (type == 60)
            type = 70;
    }
    if (type != NO_MATCH)
        g->unit_type = type;
    const int task = ground ? pooled(pool_ground_task, 3, "14") : pooled(pool_sea_task, 3, "19");
    if (task != NO_MATCH)
        g->task = task;
    const int status = pooled(pool_status, 4, ground ? "15" : "20");
    if (status != NO_MATCH)
        g->status = status;

    std::string line;
    need_line(line, "a group");
    split(line);
    if (ground ? !pos_word_exact() : !pos_word_contains())
        marker(ground ? "17" : "21");
    g->pos = position(1, sim, "group");

    need_line(line, "a group");
    split(line);
    if (ground ? !is(0, "WP_ROUTE") : !has(0, "WP_ROUTE")) {
        refuse_record_word("the group's WP_ROUTE line");
        marker(ground ? "18" : "22");
    }
    const int wcount = n(1);
    if (wcount < 0 || wcount > MAX_WPTS)
        refuse("a route of more than 30 waypoints");
    g->wpt_count = wcount;
    g->route_arg1 = n32(2, "a route value");
    g->cur_wpt = n(3);
    g->index = next;
    if (!ground) {
        if (sim)
            g->sim_base = m->sim_base;
        else
            g->Airbase_Number = m->start_site;
    }

    for (int i = 0; i < wcount; ++i) {
        need_line(line, "a route");
        split(line);
        if (!is(0, "WAYPOINT")) {
            refuse_record_word("a waypoint of the route");
            marker("18A");
        }
        if (ground && sim && n(1) == 99) {
            // The writer's filler after a route of two waypoints: only as the
            // last line of the route, or the route would have a hole.
            if (i != wcount - 1)
                refuse("a filler waypoint inside a route");
            g->wpt_count = wcount - 1;
            continue;
        }
        if (n(1) != i)
            corner_write(line_no_, "Trouble with Waypoints-kvread line 1268!");
        read_waypoint(g->wpts[i], i, ground ? pool_ground_action : pool_sea_action, "18B");
    }
    if (g->cur_wpt < 0 || (g->cur_wpt > 0 && g->cur_wpt >= g->wpt_count))
        refuse("a staging waypoint outside the route");

    need_line(line, "a group");
    split(line);
    if (!is(0, "TARGET")) {
        refuse_record_word("the group's TARGET line");
        marker("18C");
    }
    if (ground ? !is(1, "MISSION") : !has(1, "MISSION"))
        marker("18D");
    if (ground ? !is(3, "GROUP") : !has(3, "GROUP"))
        marker("18E");
    g->tgt_mission = n(2);
    g->tgt_index = n(4);
    ++next;

    if (read_raw(line)) {
        split(line);
        if (is(0, "MISSION") || is(0, "GROUP") || is(0, ";DKOVA_OCCUPATION") || is(0, "NUM_BASES")) {
            have_pending_ = true;
            pending_ = line;
        }
    }
}

void mission_reader::rec_flight()
{
    auto* m = static_cast<plane_mission*>(current_mission());
    flight* f = mission_flight(m, next_flt_);
    if (f == nullptr || next_flt_ >= m->count)
        refuse("more flights than the mission line gives");
    const bool sim = Global_Mode == 2;

    read_flight_lines[f] = flight_lines{line_no_, {}};
    f->allegiance = m->allegiance;
    const int count = n(1);
    if (count < 0 || count > 6)
        refuse("an aircraft count outside 0 to 6");
    f->count = count;
    const int type = pooled(pool_aircraft, 2, "23");
    if (type != NO_MATCH)
        f->ac_type = type;
    const int task = pooled(pool_flight_task, 3, "24");
    if (task != NO_MATCH)
        f->task = task;
    const int status = pooled(pool_status, 4, "25");
    if (status != NO_MATCH)
        f->status = status;

    std::string line;
    for (int i = 0; i < NUM_PYLONS; ++i) {
        need_line(line, "a flight's pylons");
        split(line);
        if (!is(0, "PYLON"))
            marker("26");
        if (n(1) != i)
            corner_write(line_no_, "Trouble with Weapons-kvread line 1595!");
        const int store = pooled(pool_store, 2, "25A");
        if (store != NO_MATCH)
            f->pylons[i] = static_cast<int8_t>(store);
    }

    need_line(line, "a flight");
    split(line);
    if (!pos_word_exact())
        marker("26");
    f->pos = position(1, sim, "flight");

    // The writer's marks of a patrol loop.
    bool patrol = false;
    int loop = 0;
    need_line(line, "a flight");
    if (line.find(";DKOVA FW CODE 1") != std::string::npos) {
        patrol = true;
        need_line(line, "a flight");
    } else if (line.find(";DKOVA FW CODE 2") != std::string::npos) {
        patrol = true;
        need_line(line, "a flight");
        split(line);
        loop = n(1);
        if (loop < 0 || loop >= MAX_WPTS)
            refuse("a patrol loop outside 0 to 29");
        need_line(line, "a flight");
    }
    split(line);
    if (!is(0, "WP_ROUTE")) {
        refuse_record_word("the flight's WP_ROUTE line");
        marker("27");
    }
    long wcount = n(1);
    if (patrol)
        wcount = loop != 0 ? loop + 1L : wcount + 1L;
    if (wcount < 0 || wcount > MAX_WPTS)
        refuse("a route of more than 30 waypoints");
    f->wpt_count = static_cast<int>(wcount);
    f->route_arg1 = n32(2, "a route value");
    f->cur_wpt = n(3);
    f->index = next_flt_;
    if (sim)
        f->sim_base = m->sim_base;
    else
        f->home_base = m->start_site;
    f->tgt_area_type = -1;
    if (f->cur_wpt < 0 || (f->cur_wpt > 0 && f->cur_wpt >= f->wpt_count))
        refuse("a staging waypoint outside the route");

    for (int i = 0; i < f->wpt_count; ++i) {
        need_line(line, "a route");
        split(line);
        if (!has(0, "WAYPOINT")) {
            refuse_record_word("a waypoint of the route");
            marker("27A");
        }
        if (n(1) != i)
            corner_write(line_no_, "Trouble with Waypoints-kvread line 1704!");
        read_waypoint(f->wpts[i], i, pool_air_action, "27B");
    }

    bool ended = !read_raw(line);
    if (!ended && loop == 0) {
        split(line);
        if (is(0, "WAYPOINT"))
            refuse("a WAYPOINT line past the route's count");
    }
    if (!ended && loop != 0) {
        while (line.find("WAYPOINT") != std::string::npos) {
            if (!read_raw(line)) {
                ended = true;
                break;
            }
        }
    }
    if (!ended) {
        split(line);
        if (is(0, "ATTACK_PATTERN")) {
            attack_pattern(f);
        } else if (is(0, "TARGET")) {
            if (!is(1, "MISSION"))
                marker("27D");
            if (!is(3, "GROUP"))
                marker("27E");
            f->tgt_mission = n(2);
            f->tgt_index = n(4);
        }
    }

    // Pilots: one record per aircraft; the simulator gets its default crew.
    for (int i = 0; i < f->count; ++i) {
        if (f->pilots[i] == nullptr)
            f->pilots[i] = new PILOT_MISSNFILE_TYPE();
        if (sim) {
            PILOT_MISSNFILE_TYPE p;
            std::strcpy(p.name, "trovlen");
            const uint8_t v[6] = {19, 12, 18, 1, 4, 0};
            std::memcpy(p.values, v, 6);
            *f->pilots[i] = p;
        }
    }
    int next_pilot = 0;

    // The trailer: target area, attack pattern and pilot lines, until the
    // next flight or mission.
    while (!ended) {
        if (!read_raw(line))
            break;
        split(line);
        if (!sim && (is(0, "PIL") || is(0, "PILOT"))) {
            if (next_pilot >= f->count)
                continue;
            const char* pname = word(1);
            const size_t len = std::strlen(pname);
            if (len >= 15)
                corner_write(line_no_, "Trouble with pilot name -kvread line 1841!");
            if (len >= sizeof(PILOT_MISSNFILE_TYPE{}.name))
                refuse("a pilot name of more than 19 characters");
            PILOT_MISSNFILE_TYPE p;
            std::memcpy(p.name, pname, len);
            for (int k = 0; k < 6; ++k)
                p.values[k] = static_cast<uint8_t>(n(7 + k));
            *f->pilots[next_pilot] = p;
            read_flight_lines[f].pilots[static_cast<size_t>(next_pilot)] = line_no_;
            if (++next_pilot == f->count)
                break;
        } else if (is(0, "TARGET_AREA")) {
            target_area(f);
        } else if (is(0, "ATTACK_PATTERN")) {
            attack_pattern(f);
        } else if (is(0, "MISSION") || is(0, "FLIGHT") || is(0, ";DKOVA_OCCUPATION") ||
                   is(0, "NUM_BASES")) {
            have_pending_ = true;
            pending_ = line;
            break;
        }
    }
    ++next_flt_;
}

void mission_reader::target_area(flight* f)
{
    const int kind = pooled(pool_site_kind, 1, "28");
    f->tgt_area_specified = 1;
    // "STRIKE" names both strike tasks; the one with a target area is the
    // strike of a site. Every other task stays as its FLIGHT line names it.
    if (f->task == TASK_MOB_STRK)
        f->task = TASK_STRIKE;
    f->tgt_area_type = kind == NO_MATCH ? -1 : kind;
    const std::string area_name = word(2);
    delete[] f->tgt_area_name;
    f->tgt_area_name = new char[area_name.size() + 1];
    std::memcpy(f->tgt_area_name, area_name.c_str(), area_name.size() + 1);

    std::string line;
    need_line(line, "a target area");
    split(line);
    if (!pos_word_exact())
        marker("29");
    const THR_POS_TYPE p = position(1, false, "target area");
    delete f->tgt_area_pos;
    f->tgt_area_pos = new THR_POS_TYPE(p);

    static const char* const place_marks[] = {"29A", "29B", "29C", "29D", "29E", "29F"};
    for (int i = 0; i < f->count; ++i) {
        need_line(line, "a target area");
        split(line);
        if (!is(0, position_word(i)))
            marker(place_marks[i]);
        target t;
        if (Global_Mode == 2) {
            t.type = gettgt(word(3));
        } else {
            t.type = gettgt(word(2));
            if (std::strlen(word(3)) <= 2 && n(9) != -1) {
                std::snprintf(t.name, sizeof t.name, "%s", word(3));
            } else {
                f->launch_state = 2;
            }
        }
        int v[6];
        if (f->launch_state == 2) {
            std::string first = word(3);
            std::vector<char> b(first.begin(), first.end());
            b.push_back('\0');
            strip(b.data(), "\"");
            if (!text_number_fits(b.data()))
                refuse("an aircraft's target beyond 32 bits");
            v[0] = text_number(b.data());
            for (int k = 1; k < 6; ++k)
                v[k] = n32(3 + k, "an aircraft's target");
        } else {
            for (int k = 0; k < 6; ++k)
                v[k] = n32(4 + k, "an aircraft's target");
        }
        t.x = v[0];
        t.y = v[1];
        t.z = v[2];
        t.extra1 = v[3];
        t.extra2 = v[4];
        t.extra3 = v[5];
        f->Set_Assigned_Tgt(i, match_target_pointer(*f->tgt_area_pos, t));
    }
}

void mission_reader::attack_pattern(flight* f)
{
    const int kind = pooled(pool_attack_kind, 1, "30");
    f->attk_pattern_specified = 1;
    if (kind != NO_MATCH)
        f->attk_kind = kind;
    const int routes = n(2);
    if (routes < 0 || routes > 6)
        refuse("an attack pattern of more than 6 routes");
    f->attk_routes_qty = routes;
    std::string line;
    for (int r = 0; r < routes; ++r) {
        need_line(line, "an attack pattern");
        split(line);
        if (!is(0, "ATTACK_ROUTE"))
            marker("30A");
        ATTK_ROUTE_TYPE route;
        route.qty_nodes = n(1);
        if (route.qty_nodes < 0 || route.qty_nodes > 10)
            refuse("an attack route of more than 10 nodes");
        for (int k = 0; k < route.qty_nodes; ++k) {
            need_line(line, "an attack route");
            split(line);
            if (!is(0, "ATTACK_NODE"))
                marker("32");
            ATTK_NODE_TYPE& node = route.node[k];
            node.x = n32(1, "an attack node");
            node.y = n32(2, "an attack node");
            node.alt = n32(3, "an attack node");
            node.p3 = n32(4, "an attack node");
            node.p4 = n32(5, "an attack node");
            node.p5 = n32(6, "an attack node");
            const int action = pooled(pool_node_action, 7, "33");
            node.action = action == NO_MATCH ? 0 : action;
        }
        if (f->attk_routes[r] == nullptr)
            f->attk_routes[r] = new ATTK_ROUTE_TYPE();
        *f->attk_routes[r] = route;
    }
}

// ---------------------------------------------------------------------------------
// Bases, flak areas, occupation

void mission_reader::rec_base()
{
    end_mission();
    const bool sim = Global_Mode == 2;
    const int number = n(4);
    if (number < 0 || number >= MAX_BASE_TABLE)
        refuse("a base number outside 0 to 149");
    const std::string bname = word(3);
    if (bname.size() > 20)
        refuse("a base name of more than 20 characters");
    base_refs_.emplace_back(number, bname);

    file_base b;
    if (has(2, "AIRFIELD")) {
        b.kind = SITE_AIRFIELD;
    } else if (has(2, "PORT")) {
        b.kind = SITE_PORT;
    } else {
        marker("35");
        return;
    }
    if (!sim) {
        base** table = b.kind == SITE_AIRFIELD ? Airbase : Port;
        const int qty = b.kind == SITE_AIRFIELD ? airbase_qty : port_qty;
        for (int i = 0; i < qty && i < MAX_BASE_TABLE && b.theatre == nullptr; ++i)
            if (table[i] != nullptr && bname == table[i]->name)
                b.theatre = table[i];
        if (b.theatre == nullptr) {
            corner_write(line_no_, b.kind == SITE_AIRFIELD ? "Trouble with site!!99" : "Trouble with site!!98");
            refuse(std::string("no ") + (b.kind == SITE_AIRFIELD ? "airbase" : "port") + " is named " + bname);
        }
        // Each theatre base is numbered by one record, under a number no
        // other base has: airbases and ports share the one table of base
        // numbers (0 to 149), which a base's number indexes. A base named
        // twice would be written once under a count that still holds the
        // second record, and a number given to two would show one base's
        // name for the other and send the missions and units of one base
        // to the other at the next save.
        auto kind_of = [](int k) { return k == SITE_AIRFIELD ? "airbase " : "port "; };
        const char* kind = kind_of(b.kind);
        for (const file_base& o : bases_) {
            if (o.theatre == b.theatre)
                refuse(std::string("a second BASE record for ") + kind + bname);
            if (o.number == number)
                refuse(std::string(kind) + bname + " numbered " + std::to_string(number) + ", as " + kind_of(o.kind) +
                           o.name + " is",
                       {"Restore a backup (File, Campaign,", "Restore Campaign...), or give the base",
                        "on that line a number no other base has."});
        }
    } else {
        int same = 0;
        for (const file_base& o : bases_)
            same += o.kind == b.kind;
        if (same >= MAX_BASE_TABLE)
            refuse("more than 150 airbases or ports");
    }
    b.name = bname;
    const int side = pooled(pool_base_side, 1, "36");
    b.allegiance = side == NO_MATCH ? -1 : side;
    b.number = number;
    b.supply = n32(5, "a base's supply");
    b.sim_real = std::strtof(word(6), nullptr);
    b.capacity = n32(7, "a base's capacity");

    std::string line;
    for (;;) {
        need_line(line, "a base");
        split(line);
        if (pos_word_contains())
            break;
    }
    b.pos = position(1, sim, "base");

    need_line(line, "a base");
    split(line);
    if (!has(0, "TIMESLOTS"))
        marker("38");
    const int count = n(1);
    if (count < 0 || count > MAX_TSLOTS)
        refuse("more than 240 timeslots at a base");
    const bool airfield = b.kind == SITE_AIRFIELD;
    for (int i = 0; i < count; ++i) {
        need_line(line, "a base's timeslots");
        split(line);
        if (!is(0, "TIMESLOT"))
            marker("39");
        TIMESLOT_TYPE t;
        t.day = static_cast<int8_t>(n(1));
        t.hour = static_cast<int8_t>(n(2));
        t.minute = static_cast<int8_t>(n(3));
        const int action = airfield ? pooled(pool_airbase_action, 4, "39A") : pooled(pool_port_action, 4, "41");
        t.action = action == NO_MATCH ? 0 : action;
        const int type = airfield ? pooled(pool_airbase_purpose, 5, sim ? "40  " : "40")
                                  : pooled(pool_port_purpose, 5, "42");
        t.mis_type = type == NO_MATCH ? 0 : type;
        t.mission = n(6);
        t.index = static_cast<int8_t>(n(7));
        b.tslots.push_back(t);
    }
    bases_.push_back(std::move(b));
}

void mission_reader::rec_flak()
{
    const int count = n(1);
    if (count < 0 || count > MAX_FLAK_ZONES)
        refuse("more than 1000 flak areas");
    flak_.clear();
    flak_set_ = true;
    std::string line;
    for (int i = 0; i < count; ++i) {
        need_line(line, "the flak areas");
        split(line);
        FLAK_ZONE_TYPE z;
        z.x1 = n(0);
        z.y1 = n(1);
        z.x2 = n(2);
        z.y2 = n(3);
        const bool inside = z.x1 >= 0 && z.x2 <= 399 && z.y2 >= 0 && z.y1 <= 399;
        if (!inside || z.x1 >= z.x2 || z.y2 >= z.y1)
            refuse("a flak area that is no rectangle inside the theatre");
        z.width = z.x2 - z.x1;
        z.height = z.y1 - z.y2;
        z.center_x = z.x1 + z.width / 2;
        z.center_y = z.y2 + z.height / 2;
        flak_.push_back(z);
    }
}

void mission_reader::occupation()
{
    std::string line;
    for (int r = 0; r < ALLEG_ROWS; ++r) {
        need_line(line, "the occupation block");
        split(line);
        // Each row is ";" followed by the 40 values. A cell holds a side, 0
        // to 5, or 6 for none; any other value means none as well (as in the
        // target data), so no side table is ever indexed by it.
        if (nw_ < ALLEG_COLS + 1)
            refuse("an occupation row of fewer than 40 values");
        for (int c = 0; c < ALLEG_COLS; ++c) {
            const int8_t v = static_cast<int8_t>(n(c + 1));
            alleg_[static_cast<size_t>(r * ALLEG_COLS + c)] = v < 0 || v > 6 ? 6 : v;
        }
    }
    alleg_set_ = true;
    if (read_raw(line))
        handle(line, true);
}

// ---------------------------------------------------------------------------------
// Putting in place what was gathered

// Missions are named by number across the plan, and the plan's numbers run
// from 0 without gaps. A file whose numbers have gaps or start above 0 is
// renumbered in the numbers' order (the smallest becomes 0), and every
// number the file stores for a mission goes along: targets, conditions and
// reservations. A stored number that names no mission of the file is no
// target and no condition's mission; a reservation keeps it. A repeated or
// negative number cannot be placed and refuses the file.
void mission_reader::number_densely()
{
    std::vector<mission*> all;
    for (int i = 0; i < Qty_Pl_Ms; ++i) all.push_back(plane_miss[i]);
    for (int i = 0; i < Qty_Sh_Ms; ++i) all.push_back(ship_miss[i]);
    for (int i = 0; i < Qty_Gr_Ms; ++i) all.push_back(ground_miss[i]);
    std::vector<int> numbers;
    for (const mission* m : all) {
        if (m->number < 0)
            refuse("mission number " + std::to_string(m->number) + " is negative");
        numbers.push_back(m->number);
    }
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] == numbers[i - 1])
            refuse("mission number " + std::to_string(numbers[i]) + " is repeated");
    if (numbers.empty() || numbers.back() == static_cast<int>(numbers.size()) - 1)
        return;

    // The new number of a stored number, -1 when it names no mission.
    auto dense = [&numbers](int n) {
        const auto it = std::lower_bound(numbers.begin(), numbers.end(), n);
        return it != numbers.end() && *it == n ? static_cast<int>(it - numbers.begin()) : -1;
    };
    auto retarget = [&](int& tgt_mission, int& tgt_index) {
        if (tgt_mission == 0 && tgt_index == 0)
            return;
        tgt_mission = dense(tgt_mission);
        if (tgt_mission < 0)
            tgt_mission = tgt_index = 0;
    };
    for (mission* m : all) {
        for (int k = 0; k < MAX_MEMBERS; ++k) {
            if (flight* f = mission_flight(m, k))
                retarget(f->tgt_mission, f->tgt_index);
            if (group* g = mission_group(m, k))
                retarget(g->tgt_mission, g->tgt_index);
        }
    }
    for (SIM_COND_TYPE& c : conds_)
        if (c.kind != 4 && c.mission >= 0)
            c.mission = dense(c.mission);
    for (file_base& b : bases_)
        for (TIMESLOT_TYPE& t : b.tslots)
            if (const int n = dense(t.mission); n >= 0)
                t.mission = n;
    for (mission* m : all)
        m->number = dense(m->number);
    read_gapped_numbers = numbers;
}

// Campaign mode: a theatre base takes its number from the BASE record that
// names it. One that no record names and that has no number yet would be
// written as base -1 at the next save, which no load reads: the file is
// refused at its base count's line (at its end when it has none).
void mission_reader::every_base_numbered()
{
    for (const bool airfields : {true, false}) {
        base* const* table = airfields ? Airbase : Port;
        const int qty = airfields ? airbase_qty : port_qty;
        for (int i = 0; i < qty && i < MAX_BASE_TABLE; ++i) {
            const base* b = table[i];
            if (b == nullptr || (b->site_id >= 0 && b->site_id < MAX_BASE_TABLE))
                continue;
            const bool named = std::any_of(bases_.begin(), bases_.end(),
                                           [b](const file_base& fb) { return fb.theatre == b; });
            if (named)
                continue;
            if (num_bases_set_)
                line_no_ = num_bases_line_;
            refuse(std::string("no BASE record for ") + (airfields ? "airbase " : "port ") +
                   std::string(b->name, strnlen(b->name, sizeof b->name)));
        }
    }
}

void mission_reader::commit()
{
    if (world_set_)
        std::copy(world_.begin(), world_.end(), world_status_mssn);
    if (completion_set_) {
        tmout_min = tm_[0];
        tmout_sec = tm_[1];
        num_cond = tm_[2];
        cmplt_pct = tm_[4];
    }
    if (exit_on_cond_ != -1)
        exit_on_cond = exit_on_cond_;
    for (size_t i = 0; i < conds_.size(); ++i) {
        delete sim_cond[i];
        sim_cond[i] = new SIM_COND_TYPE(conds_[i]);
    }
    if (!conds_.empty())
        sim_vic_cond_set = 1;
    if (winchester_set_)
        std::copy(winchester_.begin(), winchester_.end(), winchester_array);
    if (completion_set_ && num_cond > static_cast<int>(conds_.size())) {
        // Every counted condition must exist: the writer and the briefing
        // walk the first num_cond slots.
        int held = 0;
        while (held < MAX_SIM_COND && sim_cond[held] != nullptr)
            ++held;
        if (num_cond > held) {
            corner_write(line_no_, "Fewer conditions than the completion line counts.");
            num_cond = held;
        }
    }
    for (const std::string& r : remarks_) {
        std::snprintf(mis_file_rems[mis_file_rems_used], REMARK_SIZE, "%s", r.c_str());
        ++mis_file_rems_used;
    }
    // The base records are indexed by a base's id, the number a campaign
    // file gives its bases. A simulator file numbers its bases its own way
    // (the missions name them by that number only until the file's bases
    // are matched with the theatre's), so its numbers would put one base's
    // name in another's record: the theatre's records stay.
    for (const auto& [number, bname] : base_refs_) {
        if (Global_Mode != 2) {
            delete base_ref[number];
            base_ref[number] = new BASE_REF_TYPE();
            base_ref[number]->number = number;
            std::snprintf(base_ref[number]->name, sizeof base_ref[number]->name, "%s", bname.c_str());
        }
    }
    if (num_bases_set_)
        Num_Bases = num_bases_;
    if (flak_set_) {
        for (int i = 0; i < MAX_FLAK_ZONES; ++i) {
            delete flak_zone[i];
            flak_zone[i] = nullptr;
        }
        for (size_t i = 0; i < flak_.size(); ++i)
            flak_zone[i] = new FLAK_ZONE_TYPE(flak_[i]);
        flak_areas = static_cast<int>(flak_.size());
    }
    if (alleg_set_) {
        bool changed = false;
        for (int r = 0; r < ALLEG_ROWS; ++r)
            for (int c = 0; c < ALLEG_COLS; ++c) {
                const int8_t v = alleg_[static_cast<size_t>(r * ALLEG_COLS + c)];
                changed |= Alleg_Mtx[r][c] != v;
                Alleg_Mtx[r][c] = v;
            }
        if (changed)
            redo_allegiances = 1;
    }
    if (Global_Mode != 2) {
        // Campaign mode: each record updates the base it names, in file order.
        for (const file_base& fb : bases_) {
            base* b = fb.theatre;
            if (fb.allegiance != -1)
                b->allegiance = static_cast<int8_t>(fb.allegiance);
            b->site_id = fb.number;
            b->supply = std::min(fb.supply, b->max_supply);
            b->sim_real = fb.sim_real;
            b->capacity = fb.capacity;
            b->pos = fb.pos;
            if (fb.kind == SITE_PORT) {
                b->edge = pos_off_map(fb.pos.x, fb.pos.y);
                b->max_supply = 32767;
            }
            b->tslot_qty = static_cast<int>(fb.tslots.size());
            for (size_t i = 0; i < fb.tslots.size(); ++i) {
                if (b->tslots[i] == nullptr)
                    b->tslots[i] = new TIMESLOT_TYPE();
                *b->tslots[i] = fb.tslots[i];
            }
        }
    }
}

// Simulator-mission mode: each base of the file stands for the theatre base
// in its sector; the missions that name its number start there.
void mission_reader::match_file_bases()
{
    for (const bool airfields : {true, false}) {
        base** table = airfields ? Airbase : Port;
        const int qty = airfields ? airbase_qty : port_qty;
        for (const file_base& fb : bases_) {
            if ((fb.kind == SITE_AIRFIELD) != airfields)
                continue;
            base* b = nullptr;
            for (int i = 0; i < qty && i < MAX_BASE_TABLE && b == nullptr; ++i)
                if (table[i] != nullptr && table[i]->pos.x == fb.pos.x && table[i]->pos.y == fb.pos.y)
                    b = table[i];
            if (b == nullptr)
                continue;
            b->sim_num = fb.number;
            if (fb.allegiance != -1)
                b->allegiance = static_cast<int8_t>(fb.allegiance);
            // The file's base held at most the 6500 of a new base.
            b->supply = std::min(std::min(fb.supply, 6500), b->max_supply);
            b->sim_real = fb.sim_real;
            b->capacity = fb.capacity;
            b->tslot_qty = static_cast<int>(fb.tslots.size());
            for (size_t i = 0; i < fb.tslots.size(); ++i) {
                if (b->tslots[i] == nullptr)
                    b->tslots[i] = new TIMESLOT_TYPE();
                *b->tslots[i] = fb.tslots[i];
            }
            if (airfields) {
                for (int i = 0; i < Qty_Pl_Ms; ++i) {
                    plane_mission* m = plane_miss[i];
                    if (m->sim_base != fb.number)
                        continue;
                    m->start_site = b->site_id;
                    for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k)
                        if (flight* f = m->flights[k]) {
                            f->home_base = b->site_id;
                            f->sim_base = fb.number;
                        }
                }
            } else {
                for (int i = 0; i < Qty_Sh_Ms; ++i) {
                    ship_mission* m = ship_miss[i];
                    if (m->sim_base != fb.number)
                        continue;
                    m->start_site = b->site_id;
                    for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k)
                        if (group* g = m->groups[k]) {
                            g->Airbase_Number = b->site_id;
                            g->sim_base = fb.number;
                        }
                }
            }
        }
    }
}

}  // namespace

int read_mission_file(const char* name)
{
    mission_reader reader(name != nullptr ? name : "");
    return reader.run();
}

int mission_number_read_as(int n)
{
    // Once the plan holds other missions than the file gave, the
    // renumbering no longer describes it.
    const size_t held = static_cast<size_t>(std::max(Qty_Pl_Ms, 0) + std::max(Qty_Sh_Ms, 0) + std::max(Qty_Gr_Ms, 0));
    if (read_gapped_numbers.empty() || read_gapped_numbers.size() != held)
        return n;
    const auto it = std::lower_bound(read_gapped_numbers.begin(), read_gapped_numbers.end(), n);
    return it != read_gapped_numbers.end() && *it == n ? static_cast<int>(it - read_gapped_numbers.begin()) : -1;
}

int flight_line_of(const flight* f)
{
    const auto it = read_flight_lines.find(f);
    return it != read_flight_lines.end() ? it->second.flight : 0;
}

int pilot_line_of(const flight* f, int slot)
{
    const auto it = read_flight_lines.find(f);
    if (it == read_flight_lines.end() || slot < 0 || slot >= 6)
        return 0;
    return it->second.pilots[static_cast<size_t>(slot)];
}
