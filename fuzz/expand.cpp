// Fuzz target of the expansion of packed files (scenario data, restored
// backups): the input is the packed file. A failed expansion leaves the
// target as it was; a done one (of up to a megabyte) is compressed and
// expanded back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/compression.h"
#include "fuzz_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    fuzz_plan::reset();
    const std::string packed = fuzz_plan::dir() + "/0mdata.dat";
    const std::string out = fuzz_plan::dir() + "/MISSION.CFG";
    static const std::string before = "the file before\r\n";
    if (!fuzz_plan::put(packed, data, size) || !fuzz_plan::put(out, before.data(), before.size()))
        return 0;
    if (manip_files(packed.c_str(), out.c_str(), 0, 0) != 1) {
        if (fuzz_plan::slurp(out) != before)
            std::abort();
        return 0;
    }
    const std::string expanded = fuzz_plan::slurp(out);
    if (expanded.size() > (1u << 20))
        return 0;
    const std::string again = fuzz_plan::dir() + "/AGAIN.CFG";
    if (manip_files(out.c_str(), packed.c_str(), 1, 0) != 1 ||
        manip_files(packed.c_str(), again.c_str(), 0, 0) != 1 || fuzz_plan::slurp(again) != expanded)
        std::abort();
    return 0;
}
