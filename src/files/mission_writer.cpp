// The writer of the simulator's mission file, and the numbering of the bases
// that a simulator mission file names. The text is built with "\n" line ends
// a chunk at a time and written with CRLF through the safe writer, so a
// failed save leaves the old file as it was.
#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/text_lines.h"
#include "files/tokenizer.h"
#include "files/vocabulary.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "model/timeslots.h"
#include "platform/dos.h"
#include "kit/helpers.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "files/zone_check.h"
#include "planning/player_flight.h"

namespace {

// The file's text as it grows: words and numbers are appended in place, with
// no string made for a number or a line on the way. Whenever the text passes
// a chunk's size it is handed to `drain` and the buffer starts again, so the
// whole file never sits in memory.
class text_sink {
public:
    static constexpr size_t CHUNK = 64 * 1024;

    std::string s;
    std::function<void(std::string_view)> drain;

    text_sink() { s.reserve(CHUNK + 4096); }

    text_sink& operator<<(const char* p)
    {
        s.append(p);
        check();
        return *this;
    }
    text_sink& operator<<(std::string_view v)
    {
        s.append(v);
        check();
        return *this;
    }
    // Every integer is written as a decimal number (a signed char too).
    template <std::integral T>
    text_sink& operator<<(T v)
    {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long>(v));
        s.append(buf, r.ptr);
        return *this;
    }
    text_sink& operator<<(char) = delete;  // a blank is written as " "

    // Hands over what is left.
    void flush()
    {
        if (drain)
            drain(s);
        s.clear();
    }

private:
    void check()
    {
        if (s.size() >= CHUNK && drain) {
            drain(s);
            s.clear();
        }
    }
};

// The simulator's offsets inside a sector are 1024 higher than the plan's,
// carried into the next sector above 2048.
void to_sim(int& sector, int& offset)
{
    offset += 1024;
    if (offset > 2048) {
        offset -= 2048;
        sector += 1;
    }
}

class mission_writer {
public:
    text_sink out;

    void run();

private:
    bool sim() const { return Global_Mode == 2; }
    void remark_anchor(const char* anchor, bool surround);
    void completion();
    void write_mission(mission* m);
    void write_group(group* g, bool ground);
    void write_flight(flight* f);
    void write_route(flight* f);
    void waypoint(const FULL_WYPT_TYPE& w, int index, const flight* f, const char* word, mis_record rec,
                  int table);
    void position(THR_POS_TYPE p, bool convert);
    void aircraft_target(const flight* f, int i);
    void bases();
    void base_entry(base* b, bool airfield, int number, bool with_slots);
    void flak();
    void occupation();

    int remark_index_ = 0;
};

// The six numbers of a position, without the line end.
void mission_writer::position(THR_POS_TYPE p, bool convert)
{
    if (convert && sim()) {
        to_sim(p.x, p.x_off);
        to_sim(p.y, p.y_off);
    }
    out << p.x << " " << p.y << " " << p.alt << " " << p.x_off << " " << p.y_off << " " << p.extra;
}

void mission_writer::remark_anchor(const char* anchor, bool surround)
{
    if (remark_index_ >= mis_file_rems_used || remark_index_ >= MAX_REMARKS)
        return;
    const char* line = mis_file_rems[remark_index_];
    if (std::strstr(line, anchor) == nullptr)
        return;
    if (surround)
        out << "\n";
    out << line;
    // A remark read from the file's last line may lack its line end.
    if (line[0] == '\0' || line[std::strlen(line) - 1] != '\n')
        out << "\n";
    if (surround || std::strcmp(anchor, "Conflict generator Mission file") == 0)
        out << "\n";
    ++remark_index_;
}

void mission_writer::completion()
{
    bool kill_remark = false;
    for (int i = 0; i < mis_file_rems_used && i < MAX_REMARKS; ++i)
        kill_remark |= std::strstr(mis_file_rems[i], "<miss to kill>") != nullptr;
    if (!kill_remark) {
        out << "\n;COMPLETION <timeout min> <timeout sec> <num cond> <exit> <complete pcent>\n";
    } else if (mis_file_rems_used > 0 && std::strstr(mis_file_rems[0], "timeout") != nullptr) {
        out << mis_file_rems[0];
        if (mis_file_rems[0][std::strlen(mis_file_rems[0]) - 1] != '\n')
            out << "\n";
        out << "\n";
        ++remark_index_;
    }
    out << "COMPLETION " << tmout_min << " " << tmout_sec << " " << num_cond << " " << exit_on_cond << " "
        << cmplt_pct << "\n\n";

    for (int i = 0; i < num_cond && i < MAX_SIM_COND; ++i) {
        const SIM_COND_TYPE* c = sim_cond[i];
        if (c == nullptr)
            continue;
        if (c->kind != 4) {
            const char* w = condition_kind_word(c->kind);
            out << "CONDITION " << (w != nullptr ? w : "") << " " << c->mission << " " << c->index << " "
                << c->percent << "\n";
            continue;
        }
        if (player_ac_set == 0)
            Set_Player_AC_Dlg(0);
        flight* pf = nullptr;
        if (player_ac_set != 0)
            pf = mission_flight(find_mission(plane_mission::player_mission), flight::player_flight);
        if (pf == nullptr) {
            out << "CONDITION NO_AMMO";
            for (int k = 0; k < 21; ++k)
                out << " -1";
            out << "\n";
            continue;
        }
        for (int k = 0; k < NUM_PYLONS; ++k)
            winchester_array[k] = pf->pylons[k] != 0 ? k : -1;
        winchester_array[20] = -1;
        out << "CONDITION NO_AMMO";
        for (int k = 0; k < 21; ++k)
            out << " " << winchester_array[k];
        out << "\n";
    }
}

void mission_writer::write_mission(mission* m)
{
    const bool air = m->medium == MEDIUM_AIR;
    const bool sea = m->medium == MEDIUM_SEA;
    const int side_table = air ? 16 : sea ? 8 : 1;
    const int purpose_table = air ? 17 : sea ? 9 : 2;
    const int status_table = air ? 18 : sea ? 10 : 3;
    const mis_record rec = air ? mis_record::air : sea ? mis_record::sea : mis_record::ground;
    int site = sim() ? m->sim_base : m->start_site;
    if (sim() && (air || sea) && site == -1)
        corner_write(air ? "Trouble saving plane mission!" : "Trouble saving ship mission!");
    out << "MISSION " << (air ? "PLANE " : sea ? "SHIP " : "GBASED ") << side_text(m->allegiance, side_table)
        << purpose_text(m->mis_type, rec, purpose_table) << status_text(m->status, status_table) << site << " "
        << m->number << " " << m->count << "\n";
    if (const char* vc = vc_code_word(m->vc_gen))
        out << ";DKOVA_VC " << vc << "\n";

    if (auto* pm = dynamic_cast<plane_mission*>(m)) {
        for (int i = 0; i < pm->count && i < MAX_MEMBERS; ++i)
            if (pm->flights[i] != nullptr)
                write_flight(pm->flights[i]);
        return;
    }
    for (int i = 0; i < m->count && i < MAX_MEMBERS; ++i)
        if (group* g = mission_group(m, i))
            write_group(g, !sea);
    out << "\n";
}

// One waypoint line, numbered `index`.
void mission_writer::waypoint(const FULL_WYPT_TYPE& w, int index, const flight* f, const char* word,
                              mis_record rec, int table)
{
    int x = w.x, xo = w.x_off, y = w.y, yo = w.y_off;
    if (sim()) {
        to_sim(x, xo);
        to_sim(y, yo);
    }
    // A stand-off strike, or a laydown of variant 5, aims two sectors east of
    // a strike point that lies on the target area's sector.
    if (f != nullptr && w.action == 8 && f->attk_pattern_specified &&
        (f->attk_kind == 3 || (f->attk_kind == 1 && f->attk_variant == 5)) &&
        f->tgt_area_pos != nullptr && x == f->tgt_area_pos->x && y == f->tgt_area_pos->y)
        x = std::min(x + 2, 399);
    out << word << index << " " << x << " " << y << " " << w.alt << " " << xo << " " << yo << " "
        << action_text(w.action, rec, table) << w.hour << " " << w.minute << " " << w.second << "\n";
}

void mission_writer::write_group(group* g, bool ground)
{
    out << "GROUP " << g->count << " " << (ground ? ground_unit_text(g->unit_type) : ship_text(g->unit_type))
        << group_task_text(g->task, ground ? 5 : 12) << status_text(g->status, ground ? 6 : 13) << "\n";
    out << "3DP ";
    position(g->pos, true);
    out << "\n";
    const int n = std::clamp(g->wpt_count, 0, MAX_WPTS);
    // The count announces the waypoint lines that follow: an empty slot
    // writes no line, and a count above the lines would make the file
    // unreadable.
    int written = 0;
    for (int i = 0; i < n; ++i)
        written += g->wpts[i] != nullptr;
    const bool filler = ground && sim() && written == 2;
    out << "WP_ROUTE " << (filler ? 3 : written) << " " << g->route_arg1 << " " << g->cur_wpt << "\n";
    for (int i = 0; i < n; ++i) {
        if (g->wpts[i] == nullptr)
            continue;
        waypoint(*g->wpts[i], i, nullptr, "WAYPOINT ", ground ? mis_record::ground : mis_record::sea,
                 ground ? 7 : 15);
    }
    if (filler)
        out << "WAYPOINT 99 0 0 0 0 0 NO_ACTION 0 0 0\n";
    out << "TARGET MISSION " << g->tgt_mission << " GROUP " << g->tgt_index << "\n";
}

void mission_writer::write_route(flight* f)
{
    const int n = std::clamp(f->wpt_count, 0, MAX_WPTS);
    auto wpt = [&](int i, const char* word) { waypoint(*f->wpts[i], i, f, word, mis_record::air, 24); };
    for (int i = 0; i < n; ++i)
        if (f->wpts[i] == nullptr)
            return;  // a route with a hole is not a route
    bool loop = false;
    for (int i = 0; i < n; ++i)
        loop |= f->wpts[i]->action == 7;

    if (!sim() || !loop) {
        out << "WP_ROUTE " << n << " " << f->route_arg1 << " " << f->cur_wpt << "\n";
        for (int i = 0; i < n; ++i)
            wpt(i, "WAYPOINT ");
        return;
    }
    if (f->task == 4) {
        // A refuelling patrol is unrolled to a route of 30 waypoints.
        out << ";DKOVA FW CODE 2\n;WPT_LOOP " << n - 1 << "\n";
        std::vector<const FULL_WYPT_TYPE*> patrol;
        for (int i = 0; i < n; ++i)
            if (f->wpts[i]->action == 6 || f->wpts[i]->action == 7)
                patrol.push_back(f->wpts[i]);
        out << "WP_ROUTE 30 " << f->route_arg1 << " " << f->cur_wpt << "\n";
        for (int i = 0; i < n - 1; ++i)
            wpt(i, "WAYPOINT ");
        wpt(n - 1, ";WAYPOINT ");
        size_t k = 0;
        for (int j = n - 1; j < 30; ++j) {
            const FULL_WYPT_TYPE& p = *patrol[k];
            k = (k + 1) % patrol.size();
            int x = p.x, xo = p.x_off, y = p.y, yo = p.y_off;
            to_sim(x, xo);
            to_sim(y, yo);
            out << "WAYPOINT " << j << " " << x << " " << y << " " << p.alt << " " << xo << " " << yo
                << " PATROL 0 0 0\n";
        }
        return;
    }
    out << ";DKOVA FW CODE 1\n";
    out << "WP_ROUTE " << n - 1 << " " << f->route_arg1 << " " << f->cur_wpt << "\n";
    for (int i = 0; i < n - 1; ++i)
        wpt(i, "WAYPOINT ");
    wpt(n - 1, ";WAYPOINT ");
}

// The rest of an aircraft's TARGET line, with its line end.
void mission_writer::aircraft_target(const flight* f, int i)
{
    // An aircraft whose target was not found writes the word of a structure
    // without keyword, not a made-up structure.
    static const target none = [] {
        target t;
        t.type = -1;
        return t;
    }();
    const target& t = f->assigned[i] != nullptr ? *f->assigned[i] : none;
    const char* key = tgt_keyword(t.type);
    const bool long_form = f->launch_state == 2;
    if (sim()) {
        out << site_kind_text(f->tgt_area_type) << "\"" << (key != nullptr ? key : "UNEXP COND!27") << "\""
            << t.name << " ";
    } else {
        if (key != nullptr)
            out << key << " ";
        else
            out << unexp(27);
        if (long_form)
            out << "\"" << t.x << "\"";
        else
            out << (std::strlen(t.name) < 3 ? "\"\"" : t.name);
        out << " ";
    }
    if (long_form)
        out << t.y << " " << t.z << " " << t.extra1 << " " << t.extra2 << " " << t.extra3 << " -1";
    else
        out << t.x << " " << t.y << " " << t.z << " " << t.extra1 << " " << t.extra2 << " " << t.extra3;
    out << "\n";
}

void mission_writer::write_flight(flight* f)
{
    if (f->count < 0)
        corner_write("trouble flt!");
    out << "FLIGHT " << f->count << " " << aircraft_text(f->ac_type) << flight_task_text(f->task)
        << status_text(f->status, 21) << "\n";
    for (int i = 0; i < NUM_PYLONS; ++i)
        out << "PYLON " << i << " " << store_text(f->pylons[i]) << "\n";
    out << "3DP ";
    position(f->pos, true);
    out << "\n";
    write_route(f);
    out << "TARGET MISSION " << f->tgt_mission << " GROUP " << f->tgt_index << "\n";

    const int aircraft = std::clamp(f->count, 0, 6);
    if (f->tgt_area_specified) {
        const char* area = f->tgt_area_name != nullptr ? f->tgt_area_name : "";
        out << "TARGET_AREA " << site_kind_text(f->tgt_area_type) << area;
        if (std::strchr(area, '\n') == nullptr)
            out << "\n";
        out << "3DP ";
        position(f->tgt_area_pos != nullptr ? *f->tgt_area_pos : THR_POS_TYPE{}, false);
        out << "\n";
        for (int i = 0; i < aircraft; ++i) {
            out << position_word(i) << " TARGET ";
            aircraft_target(f, i);
        }
        out << "\n";
    }
    if (f->attk_pattern_specified) {
        const int routes = std::clamp(f->attk_routes_qty, 0, 6);
        out << "ATTACK_PATTERN " << attack_kind_text(f->attk_kind) << routes << "\n";
        for (int r = 0; r < routes; ++r) {
            const ATTK_ROUTE_TYPE* route = f->attk_routes[r];
            const int nodes = route != nullptr ? std::clamp(route->qty_nodes, 0, 10) : 0;
            out << "ATTACK_ROUTE " << nodes << "\n";
            for (int k = 0; k < nodes; ++k) {
                const ATTK_NODE_TYPE& nd = route->node[k];
                out << "ATTACK_NODE " << nd.x << " " << nd.y << " " << nd.alt << " " << nd.p3 << " " << nd.p4
                    << " " << nd.p5 << " " << node_action_text(nd.action);
            }
        }
    }
    if (!sim()) {
        for (int i = 0; i < aircraft; ++i) {
            const PILOT_MISSNFILE_TYPE* p = f->pilots[i];
            if (p == nullptr)
                corner_write("No pilot to Give!");
            char name[sizeof(PILOT_MISSNFILE_TYPE{}.name)] = {};
            if (p != nullptr)
                std::memcpy(name, p->name, sizeof name - 1);
            out << "\nPIL " << name << " 0 0 0 0 0 ";
            for (int k = 0; k < 6; ++k)
                out << (p != nullptr ? static_cast<int8_t>(p->values[k]) : 0) << " ";
            out << "\n";
        }
    }
    out << "\n\n";
}

// The real value with six significant digits; a plain number gets its
// decimals and is padded with zeros to eight characters.
void real_text(text_sink& out, float v)
{
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    const std::string_view s(buf, n > 0 ? static_cast<size_t>(n) : 0);
    out << s;
    if (s.find('e') != std::string_view::npos || s.find("inf") != std::string_view::npos ||
        s.find("nan") != std::string_view::npos)
        return;
    size_t size = s.size();
    if (s.find('.') == std::string_view::npos) {
        out << ".000000";
        size += 7;
    }
    for (; size < 8; ++size)
        out << "0";
}

void mission_writer::base_entry(base* b, bool airfield, int number, bool with_slots)
{
    out << "BASE " << side_text(b->allegiance, airfield ? 30 : 32) << (airfield ? "AIRFIELD " : "PORT ") << b->name
        << " " << number << " " << b->supply << " ";
    real_text(out, b->sim_real);
    out << " " << b->capacity << " \n";
    out << "3DP ";
    position(b->pos, true);
    out << "\n";
    if (!with_slots) {
        out << "TIMESLOTS 0\n\n\n";
        return;
    }
    // Every reservation the plan holds is written, each on its day as an
    // hour of that day: those of a mission flying past the window's end
    // (a landing after midnight, a patrol's landing at the window's end)
    // stay reserved for the next load. A mission's reservations leave the
    // plan only with the mission, once it is over.
    const int qty = std::clamp(b->tslot_qty, 0, MAX_TSLOTS);
    std::vector<const TIMESLOT_TYPE*> kept;
    for (int i = 0; i < qty; ++i)
        if (b->tslots[i] != nullptr)
            kept.push_back(b->tslots[i]);
    out << "TIMESLOTS " << static_cast<long>(kept.size()) << "\n";
    for (const TIMESLOT_TYPE* t : kept) {
        out << "TIMESLOT " << t->day << " " << t->hour << " " << t->minute << " "
            << (airfield ? airbase_tslot_action_text(t->action) : action_text(t->action, mis_record::port_tslot, 0))
            << purpose_text(t->mis_type, airfield ? mis_record::airbase_tslot : mis_record::port_tslot, 0)
            << t->mission << " " << t->index << "\n";
    }
    out << "\n\n";
}

void mission_writer::bases()
{
    std::vector<base*> airbases, ports;
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr && (!sim() || Airbase[i]->tslot_qty > 0))
            airbases.push_back(Airbase[i]);
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
        if (Port[i] != nullptr && (!sim() || Port[i]->tslot_qty > 0))
            ports.push_back(Port[i]);
    const int phantoms = std::clamp(ttl_phantom_bases, 0, MAX_BASE_TABLE);
    const long count = sim() ? static_cast<long>(airbases.size() + ports.size()) + phantoms : Num_Bases;
    out << "NUM_BASES " << count << "\n\n";

    auto number = [&](base* b) { return sim() ? b->sim_num : b->site_id; };
    const int numbered = static_cast<int>(airbases.size() + ports.size());
    for (base* b : airbases)
        base_entry(b, true, number(b), true);
    int extra_airbases = 0;
    if (sim()) {
        for (int k = 0; k < phantoms; ++k)
            if (phantom_base[k] != nullptr && table_find(Airbase, airbase_qty, phantom_base[k]) >= 0) {
                base_entry(phantom_base[k], true, numbered + k, false);
                ++extra_airbases;
            }
    }
    for (base* b : ports)
        base_entry(b, false, number(b), true);
    if (sim() && extra_airbases < phantoms) {
        for (int k = 0; k < phantoms; ++k)
            if (phantom_base[k] != nullptr && table_find(Airbase, airbase_qty, phantom_base[k]) < 0 &&
                table_find(Port, port_qty, phantom_base[k]) >= 0)
                base_entry(phantom_base[k], false, numbered + k, false);
    }
}

void mission_writer::flak()
{
    std::vector<const group*> shilkas;
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i) {
        const ground_mission* m = ground_miss[i];
        if (m == nullptr || m->count < 1 || m->groups[0] == nullptr)
            continue;
        const int type = m->groups[0]->unit_type;
        if (type == 62 || type == 53)
            shilkas.push_back(m->groups[0]);
    }
    out << "FLAK " << static_cast<long>(shilkas.size()) << "\n";
    for (const group* g : shilkas) {
        const int x = g->pos.x, y = g->pos.y;
        out << std::max(x - 12, 0) << " " << std::min(y + 12, 399) << " " << std::min(x + 12, 399) << " "
            << std::max(y - 12, 0) << "\n";
    }
}

void mission_writer::occupation()
{
    out << ";DKOVA_OCCUPATION\n";
    for (int r = 0; r < ALLEG_ROWS; ++r) {
        out << ";";
        for (int c = 0; c < ALLEG_COLS; ++c)
            out << " " << Alleg_Mtx[r][c];
        out << "\n";
    }
}

void mission_writer::run()
{
    remark_anchor("Conflict generator Mission file", false);
    remark_anchor(";NUM_MISSIONS", false);
    out << "NUM_MISSIONS " << Num_Missions << (sim() ? "" : " INCLUDE_PILOTS") << "\n\n";
    out << "WORLD_STATUS ";
    for (int v : world_status_mssn)
        out << v << " ";
    out << (sim() ? "INCLUDE_COMPLETION \n" : "\n");
    if (sim())
        completion();

    // Missions in number order: ground, then sea, then air for equal numbers.
    std::vector<mission*> all;
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i)
        if (ground_miss[i] != nullptr)
            all.push_back(ground_miss[i]);
    for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
        if (ship_miss[i] != nullptr)
            all.push_back(ship_miss[i]);
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_miss[i] != nullptr)
            all.push_back(plane_miss[i]);
    std::stable_sort(all.begin(), all.end(),
                     [](const mission* a, const mission* b) { return a->number < b->number; });
    long done = 0;
    for (mission* m : all) {
        write_mission(m);
        file_progress(2, ++done, Num_Missions, nullptr);
    }

    remark_anchor("all active", true);
    bases();
    flak();
    if (sim())
        occupation();
}

// Appends text to out with every line end made CRLF.
void append_crlf(std::string& out, std::string_view text)
{
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            out.append(text);
            return;
        }
        out.append(text.data(), nl);
        out.append("\r\n", 2);
        text.remove_prefix(nl + 1);
    }
}

// The reader's bound for a position the writer writes: where the writer
// converts it to the simulator's offsets, the reader converts it back.
bool readable(THR_POS_TYPE p, bool convert)
{
    if (convert && Global_Mode == 2) {
        to_sim(p.x, p.x_off);
        to_sim(p.y, p.y_off);
        p.x_off -= 1024;
        p.y_off -= 1024;
    }
    return theatre_point_ok(p.x, p.x_off) && theatre_point_ok(p.y, p.y_off);
}

bool readable(const FULL_WYPT_TYPE* w)
{
    return w == nullptr || readable(THR_POS_TYPE{w->x, w->y, w->alt, w->x_off, w->y_off, 0}, true);
}

// A value of the plan that the reader would refuse: whose it is ("Mission
// 3", "Base BODO", "The simulation"), what it is, and what the user can
// change so that the file reads back.
struct refused_value {
    std::string whose;
    std::string what;
    std::vector<std::string> change;
};

// The way to change a member's waypoints or start, by the member's kind.
std::vector<std::string> route_change(bool air, const char* what)
{
    if (air)
        return {std::string("Change the ") + what + " in Flight", "Control, or delete the mission."};
    return {std::string("Change the ") + what + " in Mission", "Details, or delete the mission."};
}

std::vector<std::string> start_change(bool air)
{
    if (Global_Mode != 2)
        return {"Delete the mission, or restore", "a backup of the campaign."};
    if (air)
        return {"Set the flight's start on a waypoint", "of its route (Flight Control,", "Set Start)."};
    return {"Set the group's start on a waypoint", "of its route (Mission Details,", "Strt Wpt)."};
}

// The first value the reader would refuse in the plan as the writer writes
// it, checked the way the reader checks it; none when every one reads back.
std::optional<refused_value> unreadable_value()
{
    // The route's first waypoint the reader would refuse: its position, or
    // its time; null when every one reads back.
    auto route = [](FULL_WYPT_TYPE* const* wpts, int count) -> const char* {
        for (int k = 0; k < std::clamp(count, 0, MAX_WPTS); ++k) {
            if (!readable(wpts[k]))
                return "a waypoint outside the theatre";
            if (wpts[k] != nullptr && !route_time_ok(wpts[k]->hour, wpts[k]->minute, wpts[k]->second))
                return "a waypoint time the file cannot hold";
        }
        return nullptr;
    };
    auto of = [](const mission* m) { return "Mission " + std::to_string(m->number + 1); };
    // The reader reads a staging waypoint only within the route it read.
    auto staging_ok = [](int cur, int read_count) { return cur >= 0 && (cur == 0 || cur < read_count); };
    // A campaign's mission line announces its members, and the reader
    // refuses a mission with fewer than it announces.
    auto members_ok = [](mission* m) {
        if (Global_Mode == 2)
            return true;
        if (m->count < 0 || m->count > MAX_MEMBERS)
            return false;
        for (int k = 0; k < m->count; ++k)
            if (mission_flight(m, k) == nullptr && mission_group(m, k) == nullptr)
                return false;
        return true;
    };
    const std::vector<std::string> delete_it =
        Global_Mode == 2 ? std::vector<std::string>{"Delete the mission."}
                         : std::vector<std::string>{"Delete the mission, or restore", "a backup of the campaign."};

    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        if (m != nullptr && !members_ok(m))
            return refused_value{of(m), "a flight missing from its count", delete_it};
        for (int k = 0; m != nullptr && k < m->count && k < MAX_MEMBERS; ++k) {
            const flight* f = m->flights[k];
            if (f == nullptr)
                continue;
            const int n = std::clamp(f->wpt_count, 0, MAX_WPTS);
            if (f->count < 0 || f->count > 6)
                return refused_value{of(m), "a flight of " + std::to_string(f->count) + " aircraft",
                                     {"Delete the flight (Air Mission", "Control, Del Flight)."}};
            if (!readable(f->pos, true))
                return refused_value{of(m), "a flight outside the theatre", route_change(true, "waypoints")};
            if (std::any_of(f->wpts, f->wpts + n, [](const FULL_WYPT_TYPE* w) { return w == nullptr; }))
                return refused_value{of(m), "a flight with a gap in its route", delete_it};
            if (const char* w = route(f->wpts, n))
                return refused_value{of(m), w, route_change(true, "waypoint")};
            // A refuelling patrol of the simulator's file names the waypoint
            // its loop goes back to, and the reader takes a loop at the
            // route's first waypoint for a route without one.
            const bool loop = std::any_of(f->wpts, f->wpts + n, [](const FULL_WYPT_TYPE* w) { return w->action == 7; });
            if (Global_Mode == 2 && loop && f->task == 4 && n == 1)
                return refused_value{of(m), "a refuelling patrol of one waypoint",
                                     {"Give the flight a waypoint before", "its patrol (Flight Control, Add)."}};
            if (!staging_ok(f->cur_wpt, n))
                return refused_value{of(m), "a flight starting outside its route", start_change(true)};
            if (f->tgt_area_specified && f->tgt_area_pos != nullptr && !readable(*f->tgt_area_pos, false))
                return refused_value{of(m), "a target area outside the theatre",
                                     {"Give the flight another target, or", "delete the mission."}};
        }
    }
    auto groups = [&](auto* const* table, int qty) -> std::optional<refused_value> {
        for (int i = 0; i < qty && i < MAX_MISS_TABLE; ++i) {
            mission* m = table[i];
            if (m != nullptr && !members_ok(m))
                return refused_value{of(m), "a group missing from its count", delete_it};
            for (int k = 0; m != nullptr && k < m->count && k < MAX_MEMBERS; ++k) {
                const group* g = mission_group(m, k);
                if (g == nullptr)
                    continue;
                if (g->count < 0 || g->count > MAX_GROUP_UNITS)
                    return refused_value{of(m), "a group of " + std::to_string(g->count) + " units", delete_it};
                if (!readable(g->pos, true))
                    return refused_value{of(m), "a group outside the theatre", route_change(false, "waypoints")};
                const int n = std::clamp(g->wpt_count, 0, MAX_WPTS);
                if (const char* w = route(g->wpts, n))
                    return refused_value{of(m), w, route_change(false, "waypoint")};
                // The writer writes a line for each waypoint it holds.
                const auto held = std::count_if(g->wpts, g->wpts + n, [](const FULL_WYPT_TYPE* w) { return w != nullptr; });
                if (!staging_ok(g->cur_wpt, static_cast<int>(held)))
                    return refused_value{of(m), "a group starting outside its route", start_change(false)};
            }
        }
        return std::nullopt;
    };
    if (auto r = groups(ship_miss, Qty_Sh_Ms))
        return r;
    if (auto r = groups(ground_miss, Qty_Gr_Ms))
        return r;

    if (Global_Mode == 2 && (num_cond < 0 || num_cond > MAX_SIM_COND))
        return refused_value{"The simulation", std::to_string(num_cond) + " victory conditions",
                             {"Set the victory conditions again", "(File, Simulator, Set Victory", "Conditions...)."}};

    // The bases the writer writes, with the numbers it gives them.
    std::vector<std::pair<const base*, int>> written;
    if (Global_Mode == 2) {
        int next = 0;
        for (base* const* table : {Airbase, Port}) {
            const int qty = table == Airbase ? airbase_qty : port_qty;
            for (int i = 0; i < qty && i < MAX_BASE_TABLE; ++i)
                if (table[i] != nullptr && table[i]->tslot_qty > 0)
                    written.emplace_back(table[i], table[i]->sim_num);
            next = static_cast<int>(written.size());
        }
        for (int k = 0; k < std::clamp(ttl_phantom_bases, 0, MAX_BASE_TABLE); ++k)
            if (phantom_base[k] != nullptr)
                written.emplace_back(phantom_base[k], next + k);
    } else {
        for (base* const* table : {Airbase, Port}) {
            const int qty = table == Airbase ? airbase_qty : port_qty;
            for (int i = 0; i < qty && i < MAX_BASE_TABLE; ++i)
                if (table[i] != nullptr)
                    written.emplace_back(table[i], table[i]->site_id);
        }
        if (Num_Bases < 0 || Num_Bases > static_cast<long>(written.size()))
            return refused_value{"The campaign", "a count of " + std::to_string(Num_Bases) + " bases for " +
                                                     std::to_string(written.size()),
                                 {"Restore a backup of the campaign."}};
    }
    // A simulation writes only the bases its missions use; a campaign
    // writes every base of the theatre's site data.
    const std::vector<std::string> other_bases =
        Global_Mode == 2 ? std::vector<std::string>{"Delete the missions of that base,", "or of some bases."}
                         : std::vector<std::string>{"The theatre's site data (TGTDAT.BIN)", "must be mended."};
    for (const auto& [b, number] : written) {
        const std::string bname(b->name, strnlen(b->name, sizeof b->name));
        if (Global_Mode == 2 && (number < 0 || number >= MAX_BASE_TABLE))
            return refused_value{"The simulation", "a base numbered " + std::to_string(number) + ", past 149",
                                 other_bases};
        if (bname.size() > 20)
            return refused_value{"Base " + bname, "a name of more than 20 characters", other_bases};
        if (!readable(b->pos, true))
            return refused_value{"Base " + bname, "a position outside the theatre", other_bases};
    }
    return std::nullopt;
}

}  // namespace

int save_mission_file(const char* name)
{
    // A refused zone trim abandons the save before anything is written.
    if (certify_zone_capacities() == 0)
        return 0;
    return write_mission_file(name);
}

int write_mission_file(const char* name)
{
    const std::string file = name != nullptr ? name : "";
    // Missions are named by number across the plan; a file whose numbers do
    // not run from 0 to the count would be refused when it is read back.
    std::vector<int> numbers;
    for (int i = 0; i < Qty_Gr_Ms && i < MAX_MISS_TABLE; ++i)
        if (ground_miss[i] != nullptr) numbers.push_back(ground_miss[i]->number);
    for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
        if (ship_miss[i] != nullptr) numbers.push_back(ship_miss[i]->number);
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_miss[i] != nullptr) numbers.push_back(plane_miss[i]->number);
    std::sort(numbers.begin(), numbers.end());
    bool dense = static_cast<int>(numbers.size()) == Num_Missions;
    for (size_t i = 0; i < numbers.size() && dense; ++i)
        dense = numbers[i] == static_cast<int>(i);
    if (!dense) {
        file_message_box({"Save Failed!", "The mission numbers do not run", "from 0 to the mission count.", file});
        return 0;
    }

    // A value the reader refuses would make the file unreadable: the save
    // stops before anything is written, and says what to change.
    if (const std::optional<refused_value> r = unreadable_value()) {
        file_message_box(with_lines({"Save Failed!", r->whose + " has " + r->what + ";",
                                     "the file could not be read again.", file},
                                    r->change));
        return 0;
    }

    // A campaign's base is written under its site number; one without a
    // number the reader takes (-1: no BASE record of the file named it)
    // would make the file unreadable.
    if (Global_Mode != 2)
        for (base** table : {Airbase, Port}) {
            const int qty = table == Airbase ? airbase_qty : port_qty;
            for (int i = 0; i < qty && i < MAX_BASE_TABLE; ++i) {
                const base* b = table[i];
                if (b == nullptr || (b->site_id >= 0 && b->site_id < MAX_BASE_TABLE))
                    continue;
                const std::string bname(b->name, strnlen(b->name, sizeof b->name));
                file_message_box({"Save Failed!", "Base " + bname + " has the number " + std::to_string(b->site_id) + ";",
                                  "the file could not be read again.", file});
                return 0;
            }
        }

    file_progress(0, 0, Num_Missions, "Saving Mission Data");
    // The times a re-reservation settles are the route's from now on: the
    // windows that show routes show them.
    bool settled = false;
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        for (int k = 0; m != nullptr && k < m->count && k < MAX_MEMBERS; ++k)
            if (flight* f = m->flights[k]; f != nullptr && f->end_edit != 0) {
                verify_tslots(f);
                f->map_painted = 0;
                f->prof_painted = 0;
                settled = true;
            }
    }
    if (settled)
        Narrowcast({WIN_THEATRE_MAP, WIN_PROFILE, WIN_FLIGHT_CONTROL, WIN_AIR_BASE});

    // The text goes to the file a chunk at a time, with CRLF line ends; a
    // failed write leaves the old file as it was.
    plat::SafeWriter sw(file);
    std::string crlf;
    crlf.reserve(2 * text_sink::CHUNK + 8192);
    bool written = true;
    mission_writer w;
    w.out.drain = [&](std::string_view text) {
        crlf.clear();
        append_crlf(crlf, text);
        written = written && sw.write(crlf);
    };
    w.run();
    w.out.flush();
    const bool ok = sw.ok() && written && sw.commit();
    file_progress(1, 0, 0, nullptr);
    if (!ok) {
        std::fputs("Cannot open save file.\n", stderr);
        // The reason may be a sentence that names a folder: wrapped to fit
        // the box, and followed by the way on.
        file_message_box(with_lines(
            with_lines({"Save Failed!", "The mission file was not written."}, box_lines(sw.error(), 38)),
            Global_Mode == 2 ? std::vector<std::string>{"Nothing was saved: mend the cause and",
                                                        "save again, or save the simulation",
                                                        "under another name (File, Simulator,",
                                                        "Save Simulation As...)."}
                             : std::vector<std::string>{"Nothing was saved: mend the cause", "and save again."}));
        return 0;
    }
    return 1;
}

int sim_translate_bases(int direction)
{
    if (Global_Mode != 2)
        return 0;
    if (direction != 0)
        return 1;
    int next = 0;
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        if (plane_miss[i] != nullptr) plane_miss[i]->sim_base = -1;
    for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
        if (ship_miss[i] != nullptr) ship_miss[i]->sim_base = -1;

    std::vector<int> numbered_airbases;
    for (int a = 0; a < airbase_qty && a < MAX_BASE_TABLE; ++a) {
        base* b = Airbase[a];
        if (b == nullptr || b->tslot_qty <= 0)
            continue;
        numbered_airbases.push_back(b->site_id);
        for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
            if (plane_miss[i] != nullptr && plane_miss[i]->start_site == b->site_id)
                plane_miss[i]->sim_base = next;
        b->sim_num = next++;
    }
    for (int p = 0; p < port_qty && p < MAX_BASE_TABLE; ++p) {
        base* b = Port[p];
        if (b == nullptr || b->tslot_qty <= 0)
            continue;
        for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
            if (ship_miss[i] != nullptr && ship_miss[i]->start_site == b->site_id)
                ship_miss[i]->sim_base = next;
        b->sim_num = next++;
    }

    for (base*& b : phantom_base)
        b = nullptr;
    ttl_phantom_bases = 0;
    auto find_base = [](int site_id) -> base* {
        for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i)
            if (Airbase[i] != nullptr && Airbase[i]->site_id == site_id) return Airbase[i];
        for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i)
            if (Port[i] != nullptr && Port[i]->site_id == site_id) return Port[i];
        return nullptr;
    };
    auto extra = [&](mission* m) {
        if (m == nullptr || m->sim_base != -1)
            return;
        auto it = std::find(numbered_airbases.begin(), numbered_airbases.end(), m->start_site);
        if (it != numbered_airbases.end()) {
            m->sim_base = static_cast<int>(it - numbered_airbases.begin());
            return;
        }
        if (ttl_phantom_bases >= MAX_BASE_TABLE) {
            corner_write("Too many bases without timeslots for the simulator file.");
            return;
        }
        phantom_base[ttl_phantom_bases++] = find_base(m->start_site);
        m->sim_base = next++;
    };
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i)
        extra(plane_miss[i]);
    for (int i = 0; i < Qty_Sh_Ms && i < MAX_MISS_TABLE; ++i)
        extra(ship_miss[i]);
    return 1;
}
