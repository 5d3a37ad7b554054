#include "campaign/situation_file.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "campaign/file_bytes.h"
#include "campaign/mission_advance.h"
#include "campaign/situation.h"
#include "files/campaign_file.h"
#include "files/file_services.h"
#include "files/text_lines.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/oob_units.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/dos.h"
#include "kit/helpers.h"
#include "kit/requests.h"


namespace {

constexpr size_t MISSION_HEAD_SIZE = 60;
constexpr size_t FLTGRP_FIXED_SIZE = 68;
constexpr long LOW_MEMORY = 1000000;

void map_memory_back()
{
    if (MAX_ZOOM_INT <= 7)
        manip_map_mem(0);
}

// ---- Writing -------------------------------------------------------------------

class Out {
public:
    explicit Out(std::vector<uint8_t>& b) : b_(b) {}
    void i8(int8_t v) { b_.push_back(static_cast<uint8_t>(v)); }
    void i32(int32_t v)
    {
        uint8_t x[4];
        put_i32(x, v);
        b_.insert(b_.end(), x, x + 4);
    }
    void pos(const THR_POS_TYPE& p)
    {
        uint8_t x[THR_POS_SIZE];
        pack(p, x);
        b_.insert(b_.end(), x, x + THR_POS_SIZE);
    }
    void wpt(const FULL_WYPT_TYPE& w)
    {
        uint8_t x[FULL_WYPT_SIZE];
        pack(w, x);
        b_.insert(b_.end(), x, x + FULL_WYPT_SIZE);
    }
    // A fixed-width name: its text up to the terminator, zeros after.
    void name(const char* s, size_t width)
    {
        const size_t len = strnlen(s, width - 1);
        b_.insert(b_.end(), s, s + len);
        b_.insert(b_.end(), width - len, 0);
    }

private:
    std::vector<uint8_t>& b_;
};

void put_site(Out& o, const SIT_SITE_TYPE& s)
{
    o.i32(s.site_type);
    o.name(s.name, sizeof s.name);
    o.i8(s.alleg);
    o.i32(s.supply);
    o.i32(s.tgt_qty);
    o.i8(s.str_state);
    for (int32_t v : s.strength)
        o.i32(v);
    o.i32(s.str_sum);
}

void put_mob(Out& o, const SIT_MOBILE_TYPE& u)
{
    o.name(u.name, sizeof u.name);
    o.i32(u.type);
    o.i32(u.status);
    o.i32(u.alleg);
    o.i8(u.strength);
    o.i8(u.slot);
    o.i32(u.mission);
    o.i8(u.fg_index);
    o.i32(u.home_site);
    o.pos(u.pos);
}

void put_fltgrp(Out& o, const fltgrp& g)
{
    o.i32(g.task);
    o.i32(g.qty);
    o.i32(g.type);
    o.i32(g.status);
    o.pos(g.pos);
    o.i32(g.bneck_qty);
    for (int i = 0; i < g.bneck_qty && i < MAX_BNECKS; ++i)
        o.i32(g.bneck[i]);
    o.i32(g.wp_qty);
    o.i32(g.route_a);
    o.i32(g.route_b);
    for (int i = 0; i < g.wp_qty && i < MAX_WAYPOINTS; ++i)
        o.wpt(g.wp[i]);
    o.i32(g.tgt_mis);
    o.i32(g.tgt_fg);
    o.i32(g.home_base);
}

// On disk the mission's number and times come before its type and status.
void put_mission(Out& o, const mis_info& m)
{
    o.i32(m.medium);
    o.i32(m.alleg);
    o.i32(m.mis_num);
    for (int32_t v : m.strt_time)
        o.i32(v);
    o.i32(m.strt_hour);
    o.i32(m.end_hour);
    o.i32(m.mis_type);
    o.i32(m.status);
    o.i32(m.sply_carried);
    o.i32(m.fg_qty);
    for (int i = 0; i < m.fg_qty && i < MAX_SIT_FLTGRPS; ++i)
        put_fltgrp(o, m.fg[i]);
}

// ---- Reading -------------------------------------------------------------------

class In {
public:
    In(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    size_t left() const { return n_ - at_; }
    bool has(size_t k) const { return left() >= k; }
    int8_t i8() { return get_i8(p_ + at_++); }
    int32_t i32()
    {
        const int32_t v = get_i32(p_ + at_);
        at_ += 4;
        return v;
    }
    void pos(THR_POS_TYPE& p)
    {
        unpack(p_ + at_, p);
        at_ += THR_POS_SIZE;
    }
    void wpt(FULL_WYPT_TYPE& w)
    {
        unpack(p_ + at_, w);
        at_ += FULL_WYPT_SIZE;
    }
    void name(char* s, size_t width)
    {
        std::memcpy(s, p_ + at_, width);
        s[width - 1] = '\0';
        at_ += width;
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

void get_site(In& in, SIT_SITE_TYPE& s)
{
    s.site_type = in.i32();
    in.name(s.name, sizeof s.name);
    s.alleg = in.i8();
    s.supply = in.i32();
    s.tgt_qty = in.i32();
    s.str_state = in.i8();
    for (int32_t& v : s.strength)
        v = in.i32();
    s.str_sum = in.i32();
}

void get_mob(In& in, SIT_MOBILE_TYPE& u)
{
    in.name(u.name, sizeof u.name);
    u.type = in.i32();
    u.status = in.i32();
    u.alleg = in.i32();
    u.strength = in.i8();
    u.slot = in.i8();
    u.mission = in.i32();
    u.fg_index = in.i8();
    u.home_site = in.i32();
    in.pos(u.pos);
}

// A count read from the file, checked against its table and against the
// bytes left for records of at least `each` bytes.
bool count_ok(In& in, int32_t& n, int32_t limit, size_t each, const char* what, std::string& why)
{
    if (!in.has(4)) {
        why = std::string("file ends before the ") + what + " count";
        return false;
    }
    n = in.i32();
    if (n < 0 || n > limit) {
        why = std::string(what) + " count " + std::to_string(n) + " outside 0.." + std::to_string(limit);
        return false;
    }
    if (!in.has(static_cast<size_t>(n) * each)) {
        why = std::string("file ends inside the ") + what;
        return false;
    }
    return true;
}

// Whether v lies in lo..hi; else why names the field and its value. The
// field's name is made only then: the reader checks every value of every
// waypoint, and a file that reads whole builds no refusal text at all.
template <class Name>
bool within(int32_t v, int32_t lo, int32_t hi, const Name& what, std::string& why)
{
    if (v >= lo && v <= hi)
        return true;
    why = what() + " " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi);
    return false;
}

// The name of record i of a kind ("site 3"), with a field's name after it.
std::string named(const char* kind, int i, const char* field = "")
{
    return std::string(kind) + " " + std::to_string(i) + field;
}

// The fields of the situation's records that the turn counts with or
// looks up in its tables: each within what the live plan can hold.
constexpr int32_t LAST_SIDE = 6;  // 0..5 the sides, 6 no side
constexpr int32_t LAST_MISSION_NUMBER = 3 * MAX_MISS_TABLE - 1;
constexpr int32_t LAST_MISSION_TYPE = 23;
constexpr int32_t LAST_TASK = 12;  // the tasks of flights and groups, 0..12

bool site_ok(const SIT_SITE_TYPE& r, int i, std::string& why)
{
    if (r.supply < 0) {
        why = named("site", i) + " (" + std::string(r.name, strnlen(r.name, sizeof r.name)) + "): supply " +
              std::to_string(r.supply) + " below 0";
        return false;
    }
    return within(r.tgt_qty, 0, MAX_SIT_TGTS, [&] { return named("site", i, ": structure count"); }, why) &&
           within(r.site_type, 0, SITE_AIRFIELD, [&] { return named("site", i, ": kind"); }, why) &&
           within(r.alleg, -1, LAST_SIDE, [&] { return named("site", i, ": side"); }, why);
}

// Whether a position lies in the theatre as the readers of the mission and
// campaign files take it; else why names it.
template <class Name>
bool point_ok(const THR_POS_TYPE& p, const Name& what, std::string& why)
{
    if (theatre_point_ok(p.x, p.x_off) && theatre_point_ok(p.y, p.y_off))
        return true;
    why = what() + " outside the theatre (sector " + std::to_string(p.x) + " offset " + std::to_string(p.x_off) +
          ", sector " + std::to_string(p.y) + " offset " + std::to_string(p.y_off) + ")";
    return false;
}

bool mob_ok(const SIT_MOBILE_TYPE& r, int i, std::string& why)
{
    if (r.status != UNIT_OK && r.status != UNIT_DEAD && r.status != UNIT_RESERVED && r.status != UNIT_NO_RESULT) {
        why = named("unit", i, ": status ") + std::to_string(r.status);
        return false;
    }
    if (!within(r.type, 0, NUM_UNIT_TYPES - 1, [&] { return named("unit", i, ": type"); }, why) ||
        !within(r.alleg, 0, LAST_SIDE, [&] { return named("unit", i, ": side"); }, why) ||
        !within(r.mission, -1, LAST_MISSION_NUMBER, [&] { return named("unit", i, ": mission"); }, why))
        return false;
    // The position as the campaign save checks it: a vehicle's offsets are
    // written as 0 there and a ship's as the middle of its sector, so only
    // their sectors count.
    const int medium = oob_medium_of(r.type);
    THR_POS_TYPE p = r.pos;
    if (medium == MEDIUM_GROUND)
        p.x_off = p.y_off = 0;
    else if (medium == MEDIUM_SEA)
        p.x_off = p.y_off = 1024;
    if (!point_ok(p, [&] { return named("unit", i, ": position"); }, why))
        return false;
    // Flight or group and seat count only for a unit on a mission; -1 is
    // none, as the campaign file may give a unit that claims a mission.
    if (r.mission == -1)
        return true;
    return within(r.fg_index, -1, MAX_SIT_FLTGRPS - 1, [&] { return named("unit", i, ": flight or group"); },
                  why) &&
           within(r.slot, -1, medium == MEDIUM_AIR ? 5 : MAX_GROUP_UNITS - 1,
                  [&] { return named("unit", i, ": seat"); }, why);
}

// Member k of mission i.
bool fltgrp_ok(const fltgrp& g, int medium, int i, int k, std::string& why)
{
    auto what = [&](const char* field) { return named("mission", i, ", member ") + std::to_string(k) + field; };
    if (!within(g.task, 0, LAST_TASK, [&] { return what(": task"); }, why) ||
        !within(g.qty, 0, medium == MEDIUM_AIR ? 6 : MAX_GROUP_UNITS, [&] { return what(": count"); }, why) ||
        !within(g.type, 0, NUM_UNIT_TYPES - 1, [&] { return what(": type"); }, why) ||
        !within(g.status, STATUS_RESERVED, STATUS_COMPLETE, [&] { return what(": status"); }, why) ||
        !point_ok(g.pos, [&] { return what(": position"); }, why))
        return false;
    for (int w = 0; w < g.wp_qty && w < MAX_WAYPOINTS; ++w) {
        const FULL_WYPT_TYPE& p = g.wp[w];
        auto at = [&] { return what(", waypoint ") + std::to_string(w); };
        if (!point_ok(extract_pos(p), at, why))
            return false;
        if (!route_time_ok(p.hour, p.minute, p.second)) {
            why = at() + ": time " + std::to_string(p.hour) + ":" + std::to_string(p.minute) + ":" +
                  std::to_string(p.second) + " outside the routes' hours -" + std::to_string(MAX_ROUTE_HOUR) +
                  ".." + std::to_string(MAX_ROUTE_HOUR);
            return false;
        }
    }
    return true;
}

bool mission_ok(const mis_info& m, int i, std::string& why)
{
    auto what = [&](const char* field) { return [=] { return named("mission", i, field); }; };
    // The start day counts the mission's hours from the clock's day 0, as
    // the clock's own day does.
    if (!within(m.medium, MEDIUM_AIR, MEDIUM_SEA, what(": medium"), why) ||
        !within(m.alleg, 0, LAST_SIDE, what(": side"), why) ||
        !within(m.mis_num, 0, LAST_MISSION_NUMBER, what(": number"), why) ||
        !within(m.strt_time[0], 0, MAX_CLOCK_DAY, what(": start day"), why) ||
        !within(m.mis_type, 0, LAST_MISSION_TYPE, what(": type"), why) ||
        !within(m.status, STATUS_RESERVED, STATUS_COMPLETE, what(": status"), why))
        return false;
    for (int k = 0; k < m.fg_qty; ++k)
        if (!fltgrp_ok(m.fg[k], m.medium, i, k, why))
            return false;
    return true;
}

bool get_fltgrp(In& in, fltgrp& g, std::string& why)
{
    g.initialize();
    if (!in.has(40)) {
        why = "file ends inside a flight or group";
        return false;
    }
    g.task = in.i32();
    g.qty = in.i32();
    g.type = in.i32();
    g.status = in.i32();
    in.pos(g.pos);
    int32_t b = 0;
    if (!count_ok(in, b, MAX_BNECKS, 4, "bottleneck", why))
        return false;
    g.bneck_qty = static_cast<int8_t>(b);
    for (int i = 0; i < b; ++i)
        g.bneck[i] = in.i32();
    int32_t w = 0;
    if (!count_ok(in, w, MAX_WAYPOINTS, FULL_WYPT_SIZE, "waypoint", why))
        return false;
    if (!in.has(8 + static_cast<size_t>(w) * FULL_WYPT_SIZE + 12)) {
        why = "file ends inside a flight or group";
        return false;
    }
    g.route_a = in.i32();
    g.route_b = in.i32();
    for (int i = 0; i < w; ++i)
        in.wpt(g.wp[i]);
    g.wp_qty = w;
    g.tgt_mis = in.i32();
    g.tgt_fg = in.i32();
    g.home_base = in.i32();
    return true;
}

bool get_mission(In& in, mis_info& m, std::string& why)
{
    if (!in.has(MISSION_HEAD_SIZE - 4)) {
        why = "file ends inside a mission";
        return false;
    }
    m.fg_qty = 0;
    m.medium = in.i32();
    m.alleg = in.i32();
    m.mis_num = in.i32();
    for (int32_t& v : m.strt_time)
        v = in.i32();
    m.strt_hour = in.i32();
    m.end_hour = in.i32();
    m.mis_type = in.i32();
    m.status = in.i32();
    m.sply_carried = in.i32();
    int32_t g = 0;
    if (!count_ok(in, g, MAX_SIT_FLTGRPS, FLTGRP_FIXED_SIZE, "flight or group", why))
        return false;
    for (int i = 0; i < g; ++i)
        if (!get_fltgrp(in, m.fg[i], why))
            return false;
    m.fg_qty = g;
    return true;
}

int live_site_count()
{
    return airbase_qty + port_qty + other_tgt_qty;
}

int live_mission_count()
{
    return Qty_Pl_Ms + Qty_Sh_Ms + Qty_Gr_Ms;
}

// ---- Capture -------------------------------------------------------------------

// The save panel's bar: before each step is counted, on every 20th, the bar
// shows the count of the total.
class SaveProgress {
public:
    SaveProgress(int show, long total) : show_(show), total_(total) {}
    void step()
    {
        if (show_ == 1 && count_ % 20 == 0)
            file_progress(2, count_, total_, " ");
        ++count_;
    }

private:
    int show_;
    long total_;
    long count_ = 0;
};

bool capture_site(const Target_Site& t, SIT_SITE_TYPE& s)
{
    s.site_type = t.kind;
    std::memset(s.name, 0, sizeof s.name);
    std::memcpy(s.name, t.name, strnlen(t.name, sizeof s.name - 1));
    s.alleg = t.allegiance;
    s.supply = t.supply;
    s.tgt_qty = t.live_qty;
    s.str_state = t.status;
    if (t.live_qty < 0 || t.live_qty > MAX_SIT_TGTS)
        return false;
    s.str_sum = 0;
    for (int i = 0; i < MAX_SIT_TGTS; ++i) {
        s.strength[i] = i < t.live_qty ? t.strengths[i] : -1;
        if (i < t.live_qty)
            s.str_sum += t.strengths[i];
    }
    return true;
}

// The route of a flight or group into the record g (fresh). The record's
// first reserved value carries the delivery mark, never the live
// waypoint's (a view's selection flag).
template <class M>
void capture_route(const M& m, fltgrp& g)
{
    for (int i = 0; i < m.wpt_count && i < MAX_WPTS; ++i)
        if (m.wpts[i] != nullptr)
            g.add_wp(recorded_waypoint(*m.wpts[i]));
    g.task = m.task;
    g.qty = m.count;
    g.status = m.status;
    g.pos = m.pos;
    g.route_a = m.route_arg1;
    g.route_b = m.cur_wpt;
    g.tgt_mis = m.tgt_mission;
    g.tgt_fg = m.tgt_index;
}

// The record of a mission, made in info (whose earlier contents go): one
// record serves every mission of a save, each written before the next.
void capture_mission(const mission& m, mis_info& info)
{
    info.fg_qty = 0;
    // The next flight or group's record, emptied; past the sixth a scratch
    // record, which add_FltGrp's rule then drops with its diagnostic.
    fltgrp spare;
    auto next_record = [&]() -> fltgrp& {
        if (info.fg_qty >= 0 && info.fg_qty < MAX_SIT_FLTGRPS) {
            info.fg[info.fg_qty].initialize();
            return info.fg[info.fg_qty];
        }
        spare = fltgrp();
        return spare;
    };
    auto keep = [&](fltgrp& g) {
        if (&g == &spare)
            info.add_FltGrp(g);
        else
            ++info.fg_qty;
    };
    info.medium = m.medium;
    info.alleg = m.allegiance;
    info.mis_num = m.number;
    std::memcpy(info.strt_time, m.created_at, sizeof info.strt_time);
    info.strt_hour = m.start_hour;
    info.end_hour = m.end_hour;
    info.mis_type = m.mis_type;
    info.status = m.status;
    info.sply_carried = get_sply_qty(&m);
    if (m.medium == MEDIUM_AIR) {
        for (const flight* f : static_cast<const plane_mission&>(m).flights) {
            if (f == nullptr)
                continue;
            fltgrp& g = next_record();
            capture_route(*f, g);
            g.type = f->ac_type;
            g.home_base = f->home_base;
            keep(g);
        }
        return;
    }
    group* const* groups = m.medium == MEDIUM_SEA ? static_cast<const ship_mission&>(m).groups
                                                  : static_cast<const ground_mission&>(m).groups;
    for (int i = 0; i < MAX_MEMBERS; ++i) {
        const group* grp = groups[i];
        if (grp == nullptr)
            continue;
        fltgrp& g = next_record();
        capture_route(*grp, g);
        g.type = grp->unit_type;
        g.home_base = grp->Airbase_Number;
        if (m.medium == MEDIUM_SEA) {
            const int n = grp->blocked_zone_qty < 0 ? 0 : grp->blocked_zone_qty > MAX_BNECKS ? MAX_BNECKS
                                                                                          : grp->blocked_zone_qty;
            for (int k = 0; k < n; ++k)
                g.bneck[k] = grp->blocked_zones[k];
            g.bneck_qty = static_cast<int8_t>(n);
        }
        keep(g);
    }
}

bool moving_type(int t)
{
    return keeps_moving(t);
}

SIT_MOBILE_TYPE capture_unit(const FULL_MOBILE_TYPE& u)
{
    SIT_MOBILE_TYPE r;
    std::memcpy(r.name, u.pilot.name, strnlen(u.pilot.name, sizeof r.name - 1));
    r.type = u.type;
    r.status = u.status;
    r.alleg = u.allegiance;
    r.strength = static_cast<int8_t>(u.strength);
    r.slot = u.seat;
    r.mission = u.mission;
    r.fg_index = u.index;
    r.home_site = u.home_site;
    r.pos = u.pilot.pos;
    return r;
}

// Calls visit(site) for every site, airbases, ports, then the others.
template <class F>
bool each_site(F&& visit)
{
    auto table = [&](auto* const* sites, int qty) {
        for (int i = 0; i < qty; ++i)
            if (sites[i] != nullptr && !visit(static_cast<const Target_Site&>(*sites[i])))
                return false;
        return true;
    };
    return table(Airbase, airbase_qty) && table(Port, port_qty) && table(Target, other_tgt_qty);
}

// Calls visit(mission) for every mission that keeps moving, air, sea, then
// ground; step() for every place of the mission tables on the way.
template <class F, class S>
void each_moving_mission(F&& visit, S&& step)
{
    auto table = [&](auto* const* missions, int qty) {
        for (int i = 0; i < qty; ++i) {
            step();
            if (missions[i] != nullptr && moving_type(missions[i]->mis_type))
                visit(static_cast<const mission&>(*missions[i]));
        }
    };
    table(plane_miss, Qty_Pl_Ms);
    table(ship_miss, Qty_Sh_Ms);
    table(ground_miss, Qty_Gr_Ms);
}

// What the file counts, each table held to the records the file takes.
struct SituationCounts {
    int32_t sites = 0;
    int32_t units = 0;
    int32_t missions = 0;
    int32_t ferry = 0;
    int32_t supply = 0;
};

// Counts what the file will hold, before a byte is written. False (why set)
// when a site's count of structures is outside 0..32: nothing is then
// written. A moving mission past the table's limit is left out with a
// diagnostic, as the situation's table leaves it out.
bool count(SituationCounts& c, SaveProgress& progress, std::string& why)
{
    const bool sites_ok = each_site([&](const Target_Site& t) {
        progress.step();
        SIT_SITE_TYPE r;
        if (!capture_site(t, r)) {
            why = std::string("Site ") + r.name + " has " + std::to_string(t.live_qty) + " structures.";
            return false;
        }
        if (c.sites < MAX_SIT_SITES)
            ++c.sites;
        return true;
    });
    if (!sites_ok)
        return false;

    each_moving_mission(
        [&](const mission& m) {
            if (c.missions >= MAX_SIT_MISSIONS) {
                corner_write("Too many miss!");
                return;
            }
            ++c.missions;
            if (m.mis_type == MT_FERRY)
                ++c.ferry;
            else if (m.mis_type == MT_SEA_SUPPLY || m.mis_type == MT_LAND_SUPPLY)
                ++c.supply;
        },
        [&] { progress.step(); });

    int last = -1;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        if (Mobile[i] == nullptr)
            continue;
        progress.step();
        if (c.units < MAX_SIT_MOBS)
            ++c.units;
        last = i;
    }
    const long free_bytes = plat::free_memory();
    if (free_bytes < LOW_MEMORY) {
        const std::string line = "Memory Low: " + std::to_string(free_bytes) + "  p=" + std::to_string(last) +
                                 "  MobNum=" + std::to_string(last >= 0 ? Mobile[last]->subscript : -1);
        corner_write(line.c_str());
    }
    return true;
}

// The file's bytes as they are made, handed to the writer whenever a chunk
// has gathered: the file (ten megabytes at the limits) never sits in memory
// whole, and neither do its records.
class ChunkedFile {
public:
    static constexpr size_t CHUNK = 64 * 1024;

    explicit ChunkedFile(plat::SafeWriter& out) : out_(out), o_(bytes_)
    {
        // A chunk and the largest record after it: a mission of six
        // routes of 30 waypoints.
        bytes_.reserve(CHUNK + sizeof(mis_info));
    }
    Out& out() { return o_; }
    // After each record: a full chunk goes to the file.
    void record()
    {
        if (bytes_.size() >= CHUNK)
            flush();
    }
    // What is left goes to the file; false when a write failed.
    bool finish()
    {
        flush();
        return ok_;
    }

private:
    void flush()
    {
        ok_ = ok_ && out_.write(bytes_.data(), bytes_.size());
        bytes_.clear();
    }

    plat::SafeWriter& out_;
    std::vector<uint8_t> bytes_;
    Out o_;
    bool ok_ = true;
};

// Writes the live campaign's situation: the records are made one at a time
// as the file takes them, in the order and with the counts of c.
bool write_situation(plat::SafeWriter& file, const SituationCounts& c)
{
    ChunkedFile chunks(file);
    Out& o = chunks.out();
    for (int v : world_status_conf)
        o.i32(v);
    o.i32(c.sites);
    int n = 0;
    each_site([&](const Target_Site& t) {
        if (n >= c.sites)
            return false;
        SIT_SITE_TYPE r;
        capture_site(t, r);
        put_site(o, r);
        chunks.record();
        ++n;
        return true;
    });
    o.i32(c.units);
    n = 0;
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES && n < c.units; ++i) {
        if (Mobile[i] == nullptr)
            continue;
        put_mob(o, capture_unit(*Mobile[i]));
        chunks.record();
        ++n;
    }
    o.i32(c.ferry);
    o.i32(c.supply);
    o.i32(c.missions);
    auto record = std::make_unique<mis_info>();
    n = 0;
    each_moving_mission(
        [&](const mission& m) {
            if (n >= c.missions)
                return;
            capture_mission(m, *record);
            put_mission(o, *record);
            chunks.record();
            ++n;
        },
        [] {});
    return chunks.finish();
}

}  // namespace

// ---- The file ------------------------------------------------------------------

size_t encoded_situation_size(const situation& s)
{
    auto clamp = [](int n, int most) { return static_cast<size_t>(n < 0 ? 0 : n > most ? most : n); };
    size_t n = 44 + SIT_SITE_SIZE * clamp(s.site_qty, MAX_SIT_SITES) + SIT_MOBILE_SIZE * clamp(s.mob_qty, MAX_SIT_MOBS);
    for (int i = 0; i < s.mssn_qty; ++i) {
        const mis_info& m = *s.mssns[i];
        n += MISSION_HEAD_SIZE;
        for (size_t k = 0; k < clamp(m.fg_qty, MAX_SIT_FLTGRPS); ++k)
            n += FLTGRP_FIXED_SIZE + 4 * clamp(m.fg[k].bneck_qty, MAX_BNECKS) +
                 FULL_WYPT_SIZE * clamp(m.fg[k].wp_qty, MAX_WAYPOINTS);
    }
    return n;
}

std::vector<uint8_t> encode_situation(const situation& s)
{
    std::vector<uint8_t> bytes;
    // Reserved whole: a situation at the limits is ten megabytes, and each
    // growth of the buffer would copy it into fresh memory.
    bytes.reserve(encoded_situation_size(s));
    Out o(bytes);
    for (int32_t v : s.sit_time)
        o.i32(v);
    o.i32(s.site_qty);
    for (int i = 0; i < s.site_qty; ++i)
        put_site(o, *s.sites[i]);
    o.i32(s.mob_qty);
    for (int i = 0; i < s.mob_qty; ++i)
        put_mob(o, *s.mobs[i]);
    o.i32(s.ferry_mssn_qty);
    o.i32(s.sply_mssn_qty);
    o.i32(s.mssn_qty);
    for (int i = 0; i < s.mssn_qty; ++i)
        put_mission(o, *s.mssns[i]);
    return bytes;
}

bool decode_situation(const uint8_t* data, size_t n, situation& s, std::string& why, int show)
{
    s.clear();
    In in(data, n);
    auto fail = [&](const std::string& what) {
        if (!what.empty())
            why = what;
        s.clear();
        return false;
    };
    if (!in.has(24))
        return fail("file ends inside the clock");
    for (int32_t& v : s.sit_time)
        v = in.i32();
    // The clock as the campaign file holds it: day, then hour of the day.
    if (s.sit_time[0] < 0 || s.sit_time[1] < 0 || s.sit_time[1] > 23)
        return fail("a clock of day " + std::to_string(s.sit_time[0]) + ", hour " + std::to_string(s.sit_time[1]));

    int32_t n1 = 0;
    if (!count_ok(in, n1, MAX_SIT_SITES, SIT_SITE_SIZE, "site", why))
        return fail("");
    const long live_sites = live_site_count();
    for (int i = 0; i < n1; ++i) {
        if (show == 1 && i % 10 == 0)
            file_progress(2, i, live_sites, " ");
        SIT_SITE_TYPE r;
        get_site(in, r);
        if (!site_ok(r, i, why))
            return fail("");
        s.add_site(r);
    }

    int32_t n2 = 0;
    if (!count_ok(in, n2, MAX_SIT_MOBS, SIT_MOBILE_SIZE, "unit", why))
        return fail("");
    for (int i = 0; i < n2; ++i) {
        SIT_MOBILE_TYPE r;
        get_mob(in, r);
        if (!mob_ok(r, i, why))
            return fail("");
        s.add_mob(r);
    }

    if (!in.has(8))
        return fail("file ends before the mission counts");
    in.i32();  // the ferry and supply counts are counted again as the missions come
    in.i32();
    int32_t n3 = 0;
    if (!count_ok(in, n3, MAX_SIT_MISSIONS, MISSION_HEAD_SIZE, "mission", why))
        return fail("");
    auto m = std::make_unique<mis_info>();
    for (int i = 0; i < n3; ++i) {
        if (!get_mission(in, *m, why) || !mission_ok(*m, i, why))
            return fail("");
        s.add_svd_Missions(*m);
    }
    if (in.left() != 0)
        return fail(std::to_string(in.left()) + " bytes after the last mission");
    return true;
}

std::vector<std::string> situation_save_fault(const char* path)
{
    // A site's supply below 0 (which the mission and campaign files may
    // carry) is refused by the reader.
    auto below_zero = [](auto* const* table, int qty) -> const Target_Site* {
        for (int i = 0; i < qty; ++i)
            if (table[i] != nullptr && table[i]->supply < 0)
                return table[i];
        return nullptr;
    };
    const Target_Site* s = below_zero(Airbase, airbase_qty);
    if (s == nullptr)
        s = below_zero(Port, port_qty);
    if (s == nullptr)
        s = below_zero(Target, other_tgt_qty);
    if (s == nullptr)
        return {};
    return {"Save Failed!",
            "Site " + std::string(s->name, strnlen(s->name, sizeof s->name)) + " holds " +
                std::to_string(s->supply) + " supplies;",
            "the file could not be read again.", path != nullptr ? path : ""};
}

int save_situation(const char* path, int show)
{
    Sit = nullptr;
    // A value the reader refuses would make the file unreadable: nothing is
    // written.
    if (std::vector<std::string> fault = situation_save_fault(path); !fault.empty()) {
        file_message_box(fault);
        return 0;
    }
    auto done = [&](int result) {
        if (show == 1)
            file_progress(1, 0, 0, " ");
        return result;
    };
    if (show == 1)
        file_progress(0, 0, 0, "Saving Campaign Situation 1");
    const long total = 2L * live_site_count() + live_mission_count();
    SaveProgress progress(show, total);

    std::string why;
    SituationCounts counts;
    if (!count(counts, progress, why)) {
        file_message_box({"Problem!", "Cannot save campaign.sit file.", why});
        return done(0);
    }

    plat::SafeWriter out(path);
    if (!out.ok()) {
        file_message_box({"Problem!", "Cannot open campaign.sit file.", out.error()});
        return done(0);
    }
    for (int i = 0; i < counts.sites; ++i)
        progress.step();
    for (int i = 0; i < counts.units; ++i)
        progress.step();
    if (!write_situation(out, counts) || !out.commit()) {
        file_message_box({"Problem!", "Cannot write campaign.sit file.", out.error()});
        return done(0);
    }
    return done(1);
}

int read_situation(int show)
{
    const auto path = plat::resolve_existing("campaign.sit");
    if (!path || Sit == nullptr) {
        map_memory_back();
        return 0;
    }
    if (show == 1)
        file_progress(0, 0, 0, "Reading Campaign Situation");
    auto fail = [&](std::vector<std::string> lines) {
        file_message_box(lines);
        if (show == 1)
            file_progress(1, 0, 0, " ");
        Sit->clear();
        map_memory_back();
        return 0;
    };

    // Only a plain file is read: a directory cannot be, and a device could
    // give anything, or never end.
    const std::string name = path->substr(path->find_last_of('/') + 1);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec))
        return fail({"Problem!", "Cannot open Situation file.",
                     name + (std::filesystem::is_directory(*path, ec) ? " is a directory." : " is not a plain file.")});
    std::vector<uint8_t> bytes;
    const bool read_ok = read_file_bytes(*path, bytes);
    if (!read_ok)
        return fail({"Problem!", "Cannot open Situation file."});

    std::string why;
    auto read = std::make_unique<situation>();
    if (!decode_situation(bytes.data(), bytes.size(), *read, why, show)) {
        return fail({"Problem!", "The Situation file " + name + " is damaged:", why});
    }
    *Sit = std::move(*read);
    if (show == 1)
        file_progress(1, 0, 0, " ");
    return 1;
}
