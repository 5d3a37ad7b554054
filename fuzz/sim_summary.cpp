// Fuzz target of the simulator's summary reader: the input is "SUM0.TXT".
// The clock stands at day 3, 16:00, the end of the period that a summary of
// "Day 4 at 08:00:00" covers, so that most inputs reach the kill pass over a
// small situation.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "campaign/results_intake.h"
#include "campaign/situation.h"
#include "fuzz_plan.h"
#include "model/lists.h"

namespace {

void fill(situation& s)
{
    s.clear();
    const int types[] = {69, 0, 70, 63, 30, 36};
    for (int i = 0; i < 24; ++i) {
        SIT_MOBILE_TYPE u;
        std::snprintf(u.name, sizeof u.name, "\"U%d\"", i);
        u.type = types[i % 6];
        u.status = 1;
        u.mission = i % 8;
        s.add_mob(u);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_plan::reset();
    reset_results_intake();
    static auto s = std::make_unique<situation>();
    fill(*s);
    world_status_conf[0] = 3;
    world_status_conf[1] = 16;
    fuzz_plan::InDir in;
    if (FILE* f = std::fopen("SUM0.TXT", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        Sit = s.get();
        read_results_file();
        Sit = nullptr;
    }
    return 0;
}
