// Fuzz target of the battle results reader: the input is the file. The clock
// is set to the turn the file's head names, so that most inputs are applied
// to a small situation and to the sites of the fuzz plan.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "campaign/battle_results.h"
#include "campaign/situation.h"
#include "fuzz_plan.h"
#include "model/lists.h"
#include "model/plan_types.h"

namespace {

// Units of missions 0..4 of a few types, a truck among them.
void fill(situation& s)
{
    s.clear();
    const int types[] = {8, 14, 36, 49, 63, 70};
    for (int i = 0; i < 30; ++i) {
        SIT_MOBILE_TYPE u;
        std::snprintf(u.name, sizeof u.name, "\"U%d\"", i);
        u.type = types[i % 6];
        u.status = 1;
        u.mission = i % 5;
        s.add_mob(u);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_plan::reset();
    static auto s = std::make_unique<situation>();
    fill(*s);
    if (size >= 12) {
        // Eight hours past the head's clock; 16:00 gives 0:00 of the next day.
        const int32_t day = get_i32(data + 4);
        const long long hour = static_cast<long long>(get_i32(data + 8)) + 8;
        const bool next_day = hour == 24 && day < INT32_MAX;
        world_status_conf[0] = next_day ? day + 1 : day;
        world_status_conf[1] = next_day ? 0 : static_cast<int>(hour);
    }
    // The reader looks in the current directory.
    const fuzz_plan::InDir here;
    if (fuzz_plan::put("RESULTS.DAT", data, size)) {
        Sit = s.get();
        const int read = read_selfgen_results_file(0, size > 20 && (data[20] & 1), size > 21 && (data[21] & 1));
        Sit = nullptr;
        fuzz_plan::reached(read == 1);
    }
    return 0;
}
