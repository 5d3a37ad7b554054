// Fuzz target of the attack-pattern library reader: the input is
// "ATTKPTTN.DAT". A library it takes holds only whole routes within their
// tables; a refused file leaves the library empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_plan.h"
#include "files/attack_pattern_file.h"
#include "model/attack_patterns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    fuzz_plan::reset();
    if (!fuzz_plan::put(fuzz_plan::dir() + "/ATTKPTTN.DAT", data, size))
        return 0;
    const int read = read_at_patterns(0);
    for (const ATTK_PTTRN_TYPE* p : a_pttns) {
        if (p == nullptr)
            continue;
        if (read != 1 || p->variant < 0 || p->variant > MAX_PATTERN_VARIANT)
            std::abort();
        for (const ATTK_ROUTE_TYPE& r : p->route)
            if (r.qty_nodes < 0 || r.qty_nodes > ROUTE_NODES)
                std::abort();
    }
    clear_at_patterns();
    return 0;
}
