/*
 * Builds the plan's site tables from the simulator's target data and checks the simulator's
 * version. Both loaders go through load, which calls read_tgt_data_file and shows a refusal box on
 * failure, and then pass every decoded site record, in file order, to build_site, which appends it
 * to the global Airbase, Port or Target table. Simulator-mission mode then runs number_bases over
 * the base references, which fills base_ref and gives each base its site_id, copies the occupation
 * matrix into Alleg_Mtx and calls set_airbase_rwys. Campaign mode builds the sites only.
 * Global_Veskaro, set by Check_4_Veskaro, chooses the simulator-mode file. WW_tgt_review walks
 * plane_miss and re-aims flights that have no target.
 */
#include "files/target_sites.h"

#include <cstring>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/target_data.h"
#include "model/flight.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"
#include "platform/dos.h"
#include "kit/helpers.h"
#include "kit/kit_globals.h"

namespace {

// "Can't open the file " and the name; a file that opened but was refused
// gets the reason on a line of its own.
void refuse_box(const std::string& file, const std::string& why)
{
    // When read_tgt_data_file could not open the file, its message equals lines[1], so it is not
    // shown twice; any other refusal adds the decoder's reason as a third line.
    std::vector<std::string> lines = {"Can't open file!", "Can't open the file " + file};
    if (why != lines[1])
        lines.push_back(why);
    file_message_box(lines);
}

// Builds site record `index` of the file into the plan's tables. The decoder
// has checked the counts, kinds and names against the tables. A site that is
// not a base takes its record index as its site id (the choke-point table
// and the advisors name such sites by it); bases are numbered afterwards.
Target_Site* build_site(const tgt_site_rec& r, int index, bool campaign)
{
    Target_Site* s = nullptr;
    if (r.kind == SITE_PORT || r.kind == SITE_AIRFIELD) {
        auto* b = new base();
        if (r.kind == SITE_PORT)
            table_append(Port, port_qty, MAX_BASE_TABLE, b);
        else
            table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
        s = b;
    } else {
        s = new Target_Site();
        s->site_id = index;
        table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
    }
    s->kind = r.kind;
    std::snprintf(s->name, sizeof s->name, "%s", r.name.c_str());
    s->allegiance = static_cast<int8_t>(r.allegiance);
    s->pos.x = r.pos[0];
    s->pos.y = r.pos[1];
    s->pos.alt = r.pos[2];
    s->pos.x_off = r.pos[3];
    s->pos.y_off = r.pos[4];
    s->pos.extra = r.pos[5];
    s->zone = r.zone;
    s->status = 1;
    // This runs before the port branch below sets max_supply to 32767, so a port's supply is
    // capped by the value max_supply held at this point.
    s->supply = std::min(5000, s->max_supply);
    if (r.kind == SITE_PORT) {
        auto* b = static_cast<base*>(s);
        b->edge = pos_off_map(r.pos[0], r.pos[1]);
        b->max_supply = 32767;
        // approach_qty keeps the record's full count, while the copy stops at MAX_APPROACH; each
        // copied waypoint gets its own heap array of five values.
        b->approach_qty = static_cast<int8_t>(r.approach.size());
        for (size_t k = 0; k < r.approach.size() && k < MAX_APPROACH; ++k) {
            b->approach[k] = new int32_t[5];
            for (int e = 0; e < 5; ++e)
                b->approach[k][e] = r.approach[k][static_cast<size_t>(e)];
        }
        b->junction = r.junction;
        b->circuit = static_cast<int8_t>(r.circuit);
    }
    // In campaign mode the file's live count is set before any structure is added; in simulator
    // mode the count set after the loop is every structure copied.
    if (campaign)
        s->Set_ActualTgts(r.live_count);
    for (const tgt_structure_rec& st : r.structures) {
        // Structures beyond MAX_SITE_TGTS are dropped without a message.
        if (s->target_qty >= MAX_SITE_TGTS)
            break;
        auto* t = new target();
        t->type = st.kind;
        t->x = st.x;
        t->y = st.y;
        t->z = st.z;
        t->extra1 = st.extra[0];
        t->extra2 = st.extra[1];
        t->extra3 = st.extra[2];
        s->targets[s->target_qty++] = t;
    }
    if (!campaign)
        s->Set_ActualTgts(s->target_qty);
    return s;
}

bool load(const std::string& file, tgt_data_file& data)
{
    std::string error;
    if (!read_tgt_data_file(file, data, error)) {
        refuse_box(file, error);
        return false;
    }
    return true;
}

// Gives every base its simulator number as site_id and fills base_ref, first with one entry per
// reference in file order, then with further entries for bases that no reference matched in order.
// A site_id of -1 is treated as not yet numbered.
void number_bases(const tgt_data_file& data)
{
    const int m = static_cast<int>(data.brefs.size());
    int cursor = 0;
    for (int o = 0; o < m; ++o) {
        const tgt_base_ref_rec& ref = data.brefs[static_cast<size_t>(o)];
        // Entry o is replaced even when the reference's kind is unexpected and the search is
        // skipped, so entries 0 to m-1 follow the file's references one to one.
        delete base_ref[o];
        base_ref[o] = new BASE_REF_TYPE();
        base_ref[o]->number = ref.refnum;
        std::snprintf(base_ref[o]->name, sizeof base_ref[o]->name, "%s", ref.name.c_str());
        base** table = nullptr;
        int qty = 0;
        if (ref.kind == SITE_AIRFIELD) {
            table = Airbase;
            qty = airbase_qty;
        } else if (ref.kind == SITE_PORT) {
            table = Port;
            qty = port_qty;
        } else {
            corner_write("Unexpecteed!");
            continue;
        }
        auto search = [&](int from) {
            for (int i = from; i < qty; ++i)
                if (table[i] != nullptr && ref.name == table[i]->name)
                    return i;
            return -1;
        };
        // The search starts at the last match, so repeated names are taken in table order; it
        // restarts from 0 only if nothing matches from there. Example: cursor 7, the name at
        // indices 3 and 9, gives 9.
        int found = search(cursor);
        if (found < 0)
            found = search(0);
        // A reference that names no base numbers nothing and sends the next search back to the
        // start of the table.
        if (found < 0) {
            cursor = 0;
            continue;
        }
        table[found]->site_id = ref.refnum;
        // The cursor stays on the match itself, not one past it.
        cursor = found;
        // Past the last airbase the port references begin.
        if (table == Airbase && found == airbase_qty - 1)
            cursor = 0;
    }

    // Bases that no reference numbered take the number of the first
    // reference of their kind and name, under a further base_ref entry.
    int next_ref = m;
    // Each pass gives every still-unnumbered base the number of the first reference of its kind
    // and name. missing stays true after any pass that met such a base, so a base that no
    // reference names keeps the loop running until the tenth pass.
    bool missing = true;
    for (int pass = 0; pass < 10 && missing; ++pass) {
        missing = false;
        for (const bool airfields : {true, false}) {
            base** table = airfields ? Airbase : Port;
            const int qty = airfields ? airbase_qty : port_qty;
            for (int i = 0; i < qty; ++i) {
                base* b = table[i];
                if (b == nullptr || b->site_id != -1)
                    continue;
                missing = true;
                for (const tgt_base_ref_rec& ref : data.brefs) {
                    if (ref.kind != (airfields ? SITE_AIRFIELD : SITE_PORT) || ref.name != b->name)
                        continue;
                    // The extra entries fill base_ref from m up to MAX_BASE_TABLE; when there is
                    // no room, the base keeps -1.
                    if (next_ref >= MAX_BASE_TABLE) {
                        corner_write("No room for a further base reference.");
                        break;
                    }
                    b->site_id = ref.refnum;
                    delete base_ref[next_ref];
                    base_ref[next_ref] = new BASE_REF_TYPE();
                    base_ref[next_ref]->number = ref.refnum;
                    std::snprintf(base_ref[next_ref]->name, sizeof base_ref[next_ref]->name, "%s",
                                  ref.name.c_str());
                    ++next_ref;
                    break;
                }
            }
        }
    }
    // In TEST builds, any base still unnumbered is reported in the corner.
    if (TEST) {
        for (int i = 0; i < airbase_qty; ++i)
            if (Airbase[i] != nullptr && Airbase[i]->site_id == -1)
                corner_write("UnexpecteedAA!");
        for (int i = 0; i < port_qty; ++i)
            if (Port[i] != nullptr && Port[i]->site_id == -1)
                corner_write("UnexpecteedAA!");
    }
}

}  // namespace

// show controls the progress display: it is opened with 0, advanced with 2 for each site and
// closed with 1, on failure as well.
int set_sites_for_sim_mode(int show)
{
    if (show)
        file_progress(0, 0, 551, "Setting Sites for Simulator Mode");
    const std::string file = Global_Veskaro ? "VESKARO.BIN" : "TGTDAT.BIN";
    tgt_data_file data;
    if (!load(file, data)) {
        if (show)
            file_progress(1, 0, 0, nullptr);
        return 0;
    }
    for (size_t i = 0; i < data.sites.size(); ++i) {
        build_site(data.sites[i], static_cast<int>(i), false);
        if (show)
            file_progress(2, static_cast<long>(i) + 1, 551, nullptr);
    }
    // Bases are numbered only once every site is built, because number_bases searches the complete
    // Airbase and Port tables.
    number_bases(data);
    // Values of 6 and above all mean "no side".
    for (int r = 0; r < ALLEG_ROWS; ++r)
        for (int c = 0; c < ALLEG_COLS; ++c) {
            const uint8_t v = data.alleg_mtx[static_cast<size_t>(r * ALLEG_COLS + c)];
            // A stored 9, for example, is kept as 6.
            Alleg_Mtx[r][c] = static_cast<int8_t>(v > 6 ? 6 : v);
        }
    set_airbase_rwys();
    if (show)
        file_progress(1, 0, 0, nullptr);
    return 1;
}

// Campaign mode builds sites with the file's live counts; it does no base numbering and leaves
// Alleg_Mtx unchanged. A null name is passed on as an empty file name.
int read_tgt_data(const char* name)
{
    file_progress(0, 0, 550, "Reading Target Data");
    const std::string file = name != nullptr ? name : "";
    tgt_data_file data;
    if (!load(file, data)) {
        file_progress(1, 0, 0, nullptr);
        return 0;
    }
    for (size_t i = 0; i < data.sites.size(); ++i) {
        build_site(data.sites[i], static_cast<int>(i), true);
        file_progress(2, static_cast<long>(i) + 1, 550, nullptr);
    }
    file_progress(1, 0, 0, nullptr);
    return 1;
}

int Check_4_Veskaro()
{
    // Set before any test, so every return, including -1, leaves it 1.
    Global_Veskaro = 1;
    std::string exe = "_KORVAN.EXE";
    if (file_exists(exe.c_str()) != 1) {
        std::string dir = path_2_kova;
        // The directory from path_2_kova gets a backslash unless it already ends in a separator.
        if (!dir.empty() && dir.back() != '\\' && dir.back() != '/')
            dir += "\\";
        exe = dir + "_KORVAN.EXE";
        if (file_exists(exe.c_str()) != 1) {
            file_message_box({"Version Check Failed!", "Can't find file _KORVAN.EXE!"});
            return -1;
        }
    }
    FILE* f = plat::open_existing(exe, "rb");
    if (f == nullptr) {
        file_message_box({"Can't open file!", "Can't open the file _KORVAN.EXE!"});
        return -1;
    }
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f);
    std::fclose(f);
    // A file of at most 1,600,000 bytes gives 0. A larger one gives 1, with a warning unless its
    // length is exactly one of the two listed sizes.
    if (length <= 1600000L)
        return 0;
    if (length != 1690241L && length != 1689313L)
        file_message_box({"Version Check Failed!", "Wrong version of _KORVAN.EXE!"});
    Global_Veskaro = 1;
    return 1;
}

int WW_tgt_review() { return WW_tgt_review(0, -1); }

// A side of -1 covers sides 0 to 5; any other value covers that side alone. The first parameter is
// unused. Every task 1 flight is handled before any task 11 flight.
int WW_tgt_review(int, int side)
{
    const int first = side == -1 ? 0 : side;
    const int last = side == -1 ? 5 : side;
    for (const int task : {1, 11}) {
        for (int s = first; s <= last; ++s) {
            // The walk is bounded both by Qty_Pl_Ms and by the table size.
            for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
                plane_mission* m = plane_miss[i];
                if (m == nullptr || m->allegiance != s)
                    continue;
                for (int k = 0; k < m->count && k < MAX_MEMBERS; ++k) {
                    flight* f = m->flights[k];
                    if (f == nullptr || f->task != task)
                        continue;
                    // Only flights without a flight or group to attack are
                    // aimed again: one that has its target keeps it, so a
                    // save leaves the plan it writes as it was. Numbers
                    // (0, 0) are no target, unless the flight is recorded as
                    // an attacker: then its target is member 0 of mission
                    // 0, which an earlier review may have chosen (the file
                    // cannot tell that one apart, so a read links none).
                    if (f->tgt_mission != 0 || f->tgt_index != 0)
                        continue;
                    // A flight whose held_by_flts or held_by_grps list is not empty also keeps its
                    // present target.
                    if (!f->held_by_flts.empty() || !f->held_by_grps.empty())
                        continue;
                    // Only flights that passed both tests above reach set_target.
                    f->set_target();
                }
            }
        }
    }
    return 1;
}
