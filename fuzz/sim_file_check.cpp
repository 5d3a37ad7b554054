// Fuzz target of the quick check that a file is a simulator mission file,
// followed, for a file it passes, by the mission reader in simulator mode.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/mission_file.h"
#include "fuzz_plan.h"
#include "model/lists.h"
#include "shell/menu_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    fuzz_plan::reset();
    const std::string file = fuzz_plan::dir() + "/SAMPLE.CFG";
    if (!fuzz_plan::put(file, data, size))
        return 0;
    if (sim_file_valid(file.c_str()) == 1) {
        Global_Mode = 2;
        read_mission_file(file.c_str());
    }
    fuzz_plan::reset();
    return 0;
}
