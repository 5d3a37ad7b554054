/*
 * Collects the battle events of an extrapolation run into a byte buffer in memory, writes the
 * buffer as RESULTS.DAT in one go when the log is closed, and later reads such a file back to
 * apply its kills and structure hits. update_results_file drives a single function-static log:
 * create must come first, then any number of appends, then close. Appends before create or after
 * close are refused. Each event is a fixed 54-byte record made of 32-bit and 8-bit fields. The
 * reader compares the head's clock with the current campaign clock, so only the log of the eight
 * hours that have just ended is applied.
 */
#include "campaign/battle_results.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "campaign/extrapolation.h"
#include "campaign/file_bytes.h"
#include "campaign/situation.h"
#include "campaign/turn_index.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/dos.h"
#include "model/time_distance.h"
#include "kit/helpers.h"

namespace {

// The log of the run in progress, written whole when it is closed.
struct Log {
    // True only between a successful create and the next close; every append checks it first.
    bool open = false;
    // Number of events stored. Close patches it over the zero placeholder in the first four bytes
    // of the head.
    int count = 0;
    // Appends refused because MAX_RESULT_EVENTS were already held; close reports the total in one
    // line.
    int dropped = 0;
    std::vector<uint8_t> bytes;
    std::unique_ptr<plat::SafeWriter> writer;
    std::string error;
};

// A function-local static, so the log is built on first use and every call shares it.
Log& the_log()
{
    static Log log;
    return log;
}

// Appends v as four bytes in the layout of put_i32, which get_i32 reads back on load.
void put(std::vector<uint8_t>& b, int32_t v)
{
    uint8_t x[4];
    put_i32(x, v);
    b.insert(b.end(), x, x + 4);
}

// Keeps only the low byte as a signed 8-bit value: -1 stays -1, but 200 comes back as -56 through
// get_i8.
void put8(std::vector<uint8_t>& b, int v)
{
    b.push_back(static_cast<uint8_t>(static_cast<int8_t>(v)));
}

// Mission number and flight or group index of a moving unit.
void unit_refs(const mobile_move_strct* r, int& mission, int& index)
{
    // Both stay -1 when the record has neither a flight nor a group; a flight wins when both are
    // set.
    mission = -1;
    index = -1;
    if (r->flt != nullptr) {
        mission = r->flt->Get_Mission_Number();
        index = r->flt->index;
    } else if (r->grp != nullptr) {
        mission = r->grp->Get_Mission_Number();
        index = r->grp->index;
    }
}

// A null text gives an empty string. The loop stops at the terminator, so strchr never matches it.
std::string without(const char* text, const char* chars)
{
    std::string out;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        if (std::strchr(chars, *c) == nullptr)
            out += *c;
    return out;
}

// The site and structure index that a structure event names: the first site
// whose name is the flight's target name (double quotes removed), and
// the place of the aircraft's assigned structure in that site's table.
void structure_refs(const mobile_move_strct* a, int& serial, int& kind, int& index)
{
    // All three stay -1 with no flight or no matching site. index alone stays -1 when the site
    // matches but the structure is not in its table.
    serial = kind = index = -1;
    const flight* f = a->flt;
    if (f == nullptr)
        return;
    const std::string wanted = without(f->tgt_area_name, "\n\"");
    // The seat picks one of the flight's six assigned structures. A missing unit, or a seat
    // outside 0..5, gives no structure, so index stays -1.
    const int slot = a->unit != nullptr ? a->unit->seat : -1;
    const target* structure = slot >= 0 && slot < 6 ? f->assigned[slot] : nullptr;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        // An empty wanted name never matches, so a flight without a target name yields only -1s.
        if (wanted.empty() || bare_name(s->name, sizeof s->name) != wanted)
            continue;
        serial = s->serial;
        kind = s->kind;
        // No break here: if the structure appears twice, the last slot wins.
        for (int i = 0; i < s->target_qty && i < MAX_SITE_TGTS; ++i)
            if (structure != nullptr && s->targets[i] == structure)
                index = i;
        // Only the first site with that name is searched, even when its table lacks the structure.
        return;
    }
}

// Field byte offsets: victim mission 0, attacker mission 4, index bytes 8 and 9, numbers 10 and
// 14, medium 18, victim type 22, attacker type 26, clock 30, hour 34, minute 38, reserved 42,
// weapon 46, result 50, 54 in all. event_at reads offsets 0, 8, 10, 18, 22, 34, 38 and 50, so the
// two must change together.
void append_event(Log& log, const mobile_move_strct* a, const mobile_move_strct* v, int weapon, long time)
{
    int a_mission, a_index;
    unit_refs(a, a_mission, a_index);
    const WPT_TIME_TYPE when = wpt_time(time);
    std::vector<uint8_t>& b = log.bytes;
    if (v != nullptr) {
        int v_mission, v_index;
        unit_refs(v, v_mission, v_index);
        put(b, v_mission);
        put(b, a_mission);
        put8(b, v_index);
        put8(b, a_index);
        put(b, v->unit->subscript);
        put(b, a->unit->subscript);
        put(b, v->unit->medium);
        put(b, v->unit->type);
    } else {
        int serial, kind, index;
        structure_refs(a, serial, kind, index);
        // A structure event reuses the unit fields: victim mission -1, the index byte holds the
        // structure's table index, the number holds the site serial, medium is EVENT_STRUCTURE and
        // the victim-type slot holds the site kind.
        put(b, -1);
        put(b, a_mission);
        put8(b, index);
        put8(b, a_index);
        put(b, serial);
        put(b, a->unit->subscript);
        put(b, EVENT_STRUCTURE);
        put(b, kind);
    }
    put(b, a->unit->type);
    put(b, world_status_conf[0]);
    put(b, when.hour);
    put(b, when.minute);
    put(b, 0);  // reserved
    put(b, weapon);
    // 1 when the victim was destroyed, 0 when it survived, EVENT_RELEASE for a structure event.
    put(b, v != nullptr ? (v->state == MOVE_DESTROYED ? 1 : 0) : EVENT_RELEASE);
}

int create_log(Log& log)
{
    // Throws away any log still open, including its unwritten bytes and last error.
    log = Log{};
    log.writer = std::make_unique<plat::SafeWriter>("RESULTS.DAT");
    if (!log.writer->ok()) {
        log.error = log.writer->error();
        // The writer is dropped and open stays false, so later appends are refused and close
        // returns 0.
        log.writer.reset();
        return 0;
    }
    log.open = true;
    // Room for the head and the most events allowed, so appends never reallocate.
    log.bytes.reserve(RESULTS_HEAD_SIZE + RESULT_EVENT_SIZE * MAX_RESULT_EVENTS);
    // Placeholder for the event count. The world_status_conf values follow; the reader takes the
    // day at offset 4 and the hour at offset 8.
    put(log.bytes, 0);
    for (int v : world_status_conf)
        put(log.bytes, v);
    return 1;
}

int close_log(Log& log)
{
    // Without an open log, close returns 0 and leaves the previous error in place.
    if (!log.open)
        return 0;
    put_i32(log.bytes.data(), log.count);
    // commit runs only after a successful write.
    const bool ok = log.writer->write(log.bytes.data(), log.bytes.size()) && log.writer->commit();
    const std::string error = ok ? std::string() : log.writer->error();
    // The dropped count is reported whether or not the write succeeded.
    if (log.dropped > 0) {
        const std::string line = std::to_string(log.dropped) + " battle events past the " +
                                 std::to_string(MAX_RESULT_EVENTS) + "th were dropped.";
        corner_write(line.c_str());
    }
    // The reset destroys the writer; the error is put back after it so results_file_error still
    // reports this close.
    log = Log{};
    log.error = error;
    return ok ? 1 : 0;
}

// ---- Reading -------------------------------------------------------------------

struct Event {
    int32_t victim_mission;
    int8_t index;
    int32_t number;  // victim's pool number, or the site's serial
    int32_t medium;
    int32_t victim_type;
    int32_t hour;
    int32_t minute;
    int32_t result;
};

// p must have 54 readable bytes behind it.
Event event_at(const uint8_t* p)
{
    return Event{get_i32(p), get_i8(p + 8), get_i32(p + 10), get_i32(p + 18),
                 get_i32(p + 22), get_i32(p + 34), get_i32(p + 38), get_i32(p + 50)};
}

// Only the first site with the serial is touched. A valid index zeroes that structure's strength
// and sets the site's status to 2; an index of -1 or out of range changes nothing.
void apply_structure_event(const Event& e)
{
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        if (s->serial != e.number)
            continue;
        if (e.index >= 0 && e.index < s->target_qty && e.index < MAX_SITE_TGTS) {
            s->strengths[static_cast<int>(e.index)] = 0;
            s->status = 2;
        }
        return;
    }
}

// The first live record of the mission and kind dies; it is returned.
SIT_MOBILE_TYPE* apply_unit_event(const Event& e)
{
    // A -1 in any of these three fields means there is no unit to kill.
    if (e.victim_type == -1 || e.victim_mission == -1 || e.result == -1)
        return nullptr;
    for (int i = 0; i < Sit->mob_qty; ++i) {
        SIT_MOBILE_TYPE* r = Sit->mobs[i].get();
        if (r != nullptr && r->mission == e.victim_mission && r->status == UNIT_OK &&
            same_unit_kind(e.victim_type, r->type)) {
            r->status = UNIT_DEAD;
            r->strength = 0;
            return r;
        }
    }
    return nullptr;
}

// Free units in service of the air and the sea that carry a killed
// record's name die too.
void kill_free_namesakes(const std::vector<const SIT_MOBILE_TYPE*>& killed)
{
    // Groups the eligible free units by name, so each killed name needs one lookup. Eligible units
    // are not of medium 1, are on no mission, are alive and have a name.
    std::unordered_map<std::string, std::vector<FULL_MOBILE_TYPE*>> free_units;
    for (dblink* d = mob_start; d != nullptr; d = d->next) {
        auto* u = static_cast<FULL_MOBILE_TYPE*>(d);
        const std::string name = bare_name(u->pilot.name, sizeof u->pilot.name);
        if (u->medium != 1 && u->mission == -1 && u->status == UNIT_OK && !name.empty())
            free_units[name].push_back(u);
    }
    for (const SIT_MOBILE_TYPE* r : killed) {
        auto it = free_units.find(bare_name(r->name, sizeof r->name));
        if (it == free_units.end())
            continue;
        // Every free unit with the name dies, duplicates included.
        for (FULL_MOBILE_TYPE* u : it->second) {
            u->status = UNIT_DEAD;
            u->strength = 0;
        }
    }
}

}  // namespace

int update_results_file(int mode, const mobile_move_strct* attacker, const mobile_move_strct* victim, int weapon,
                        long time)
{
    Log& log = the_log();
    switch (mode) {
    case prgrss_create:
        return create_log(log);
    case prgrss_close:
        return close_log(log);
    case prgrss_append:
        // A missing attacker or attacker unit is refused without counting as dropped.
        if (!log.open || attacker == nullptr || attacker->unit == nullptr)
            return 0;
        // With the log full, the event is only counted; close reports the count.
        if (log.count >= MAX_RESULT_EVENTS) {
            ++log.dropped;
            return 0;
        }
        // A victim without a unit is logged as a structure release.
        append_event(log, attacker, victim != nullptr && victim->unit != nullptr ? victim : nullptr, weapon, time);
        ++log.count;
        return 1;
    default:
        return 1;
    }
}

const std::string& results_file_error()
{
    return the_log().error;
}

int read_selfgen_results_file(long start_time, bool ground_only, bool collect_kills)
{
    std::vector<uint8_t> bytes;
    // A missing file, or one shorter than the head, returns 0 and changes nothing.
    if (!read_file_bytes("results.dat", bytes) || bytes.size() < RESULTS_HEAD_SIZE)
        return 0;
    const int32_t n = get_i32(bytes.data());
    const int32_t day = get_i32(bytes.data() + 4);
    const int32_t hour = get_i32(bytes.data() + 8);
    // Only the log of the period that has just ended counts. One written at
    // the clock or later (a reload without a sortie, a clock set back) stays;
    // an older one is removed.
    const long long written = static_cast<long long>(day) * 24 + hour;
    const long long now = static_cast<long long>(world_status_conf[0]) * 24 + world_status_conf[1];
    if (written + 8 != now) {
        if (written < now)
            plat::remove_existing("results.dat");
        return 0;
    }

    // Whole events present in the file; a trailing partial record is ignored.
    const size_t held = (bytes.size() - RESULTS_HEAD_SIZE) / RESULT_EVENT_SIZE;
    // The smaller of the head's count and the held events; a count of zero or less gives none.
    const size_t count = n <= 0 ? 0 : static_cast<size_t>(n) < held ? static_cast<size_t>(n) : held;
    std::vector<const SIT_MOBILE_TYPE*> killed;
    for (size_t i = 0; i < count; ++i) {
        const Event e = event_at(bytes.data() + RESULTS_HEAD_SIZE + i * RESULT_EVENT_SIZE);
        // With start_time 7200, an event at 1:59 (7140 seconds) is skipped. ground_only keeps only
        // medium 1, which excludes structure events too. With no Sit every event is skipped, yet
        // the call still returns 1.
        if (e.hour * 3600L + e.minute * 60L < start_time || (ground_only && e.medium != 1) || Sit == nullptr)
            continue;
        if (e.medium == EVENT_STRUCTURE) {
            apply_structure_event(e);
            continue;
        }
        const SIT_MOBILE_TYPE* r = apply_unit_event(e);
        // Only victims of types below FIRST_GROUND_TYPE (aircraft and ships) feed the namesake
        // kills.
        if (r != nullptr && collect_kills && e.victim_type < FIRST_GROUND_TYPE)
            killed.push_back(r);
    }
    if (!killed.empty())
        kill_free_namesakes(killed);
    return 1;
}
