/*
 * Restores the strength of damaged site structures for the time passed since the saved situation.
 * The elapsed whole 8-hour periods come from the saved clock and the live clock. Each saved site
 * record that has a damaged structure is matched by name to the live sites, and each live match is
 * rebuilt from the saved strengths. repair_periods sets how fast each structure type recovers. Sit
 * must be set before repair_sites is called.
 */
#include "campaign/site_repair.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "campaign/situation.h"
#include "campaign/turn_index.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/target.h"

int repair_periods(int t)
{
    // Maps a structure type to the periods a full rebuild takes; any type not listed takes 2. Each
    // period then adds 100/periods: type 37 gains about 1.67 a period, an unlisted type 50.
    switch (t) {
    case 37:
        return 60;
    case 0: case 1: case 2: case 8: case 34: case 40:
        return 30;
    case 10: case 29: case 33: case 62: case 63:
        return 21;
    case 3: case 4: case 5: case 11: case 12: case 13: case 14: case 22: case 26: case 27: case 28: case 30:
    case 31: case 32: case 41: case 42: case 70: case 71:
        return 13;
    case 43: case 44: case 45: case 46: case 64:
        return 11;
    case 7: case 66: case 67: case 69:
        return 9;
    case 16: case 17: case 18: case 19: case 20: case 35: case 36: case 65:
        return 8;
    case 9: case 15: case 23: case 24: case 25: case 38: case 39: case 47:
        return 4;
    case 48:
        return 3;
    default:
        return 2;
    }
}

int repair_sites(int)
{
    // Without a situation there is nothing saved to repair from.
    if (Sit == nullptr)
        return 0;
    // Both clocks are read as day, then hour of the day.
    const int d0 = Sit->sit_time[0];
    const int h0 = Sit->sit_time[1];
    const int d = world_status_conf[0];
    const int h = world_status_conf[1];
    // A live clock that is equal to or earlier than the saved one yields no periods, so nothing
    // changes.
    if (d < d0 || (d == d0 && h <= h0))
        return 0;
    // Integer division drops a partial period: from day 3 hour 20 to day 4 hour 6 is 10 hours,
    // which is 1 period.
    const long long periods = ((static_cast<long long>(d) - d0) * 24 + (h - h0)) / 8;

    // Live sites by whole name, in site-list order.
    std::unordered_map<std::string, std::vector<Target_Site*>> by_name;
    // Several live sites may share a name; each of them is kept and repaired in turn. Sites whose
    // bare name is empty are never matched.
    for (dblink* l = tgts_start; l != nullptr; l = l->next) {
        auto* s = static_cast<Target_Site*>(l);
        const std::string name = bare_name(s->name, sizeof s->name);
        if (!name.empty())
            by_name[name].push_back(s);
    }

    // Bounded by the table size as well as the count, so a count that is too large cannot index
    // past the records.
    for (int i = 0; i < Sit->site_qty && i < MAX_SIT_SITES; ++i) {
        const SIT_SITE_TYPE* r = Sit->sites[i].get();
        if (r == nullptr)
            continue;
        // The saved count is clamped to 0..MAX_SIT_TGTS before it indexes strength.
        const int saved = r->tgt_qty < 0 ? 0 : r->tgt_qty > MAX_SIT_TGTS ? MAX_SIT_TGTS : r->tgt_qty;
        // Only a record with at least one saved strength below 100 is worth looking up.
        bool damaged = false;
        for (int j = 0; j < saved; ++j)
            damaged = damaged || r->strength[j] < 100;
        if (!damaged)
            continue;
        auto it = by_name.find(bare_name(r->name, sizeof r->name));
        if (it == by_name.end())
            continue;
        for (Target_Site* s : it->second) {
            // The live count is clamped to the live array's size.
            const int qty = s->target_qty < 0 ? 0 : s->target_qty > MAX_SITE_TGTS ? MAX_SITE_TGTS : s->target_qty;
            long long sum = 0;
            for (int j = 0; j < qty; ++j)
                sum += s->strengths[j];
            // A live total below the saved str_sum means the site lost strength after the save.
            if (sum < r->str_sum)
                continue;  // hit again since the save: it waits a turn
            for (int j = 0; j < qty; ++j) {
                // Only a structure the record holds is rebuilt from its saved
                // strength; any other keeps its live value.
                if (s->strengths[j] >= 100 || j >= saved)
                    continue;
                // A structure with no target object is repaired as type 0.
                const int kind = s->targets[j] != nullptr ? s->targets[j]->type : 0;
                // The growth starts from the saved strength, not the live one. For example, saved
                // 40 with 13 periods to rebuild and 2 periods passed gives 40 + 2*100/13 = 55.38.
                float v = static_cast<float>(r->strength[j]) +
                          static_cast<float>(periods) * (100.0f / static_cast<float>(repair_periods(kind)));
                if (v > 100.0f)
                    v = 100.0f;
                // The value is capped at 100 and truncated toward zero, so 55.38 is stored as 55.
                s->strengths[j] = static_cast<int>(v);
            }
        }
    }
    // The result is 1 even when no record was damaged or matched.
    return 1;
}
