// Fuzz target of the mission-file reader: the first byte chooses the mode
// (even: simulator mission, odd: campaign), the rest is the file. A file the
// reader accepts is written and read back, so the writer is exercised too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/mission_file.h"
#include "fuzz_plan.h"
#include "model/lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz_plan::reset();
    Global_Mode = (data[0] & 1) ? 1 : 2;
    const std::string in = fuzz_plan::dir() + "/IN.CFG";
    FILE* f = std::fopen(in.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    if (read_mission_file(in.c_str()) == 1) {
        const std::string out = fuzz_plan::dir() + "/OUT.CFG";
        if (Global_Mode == 2)
            sim_translate_bases(0);
        if (save_mission_file(out.c_str()) == 1) {
            const int mode = Global_Mode;
            fuzz_plan::reset();
            Global_Mode = mode;
            read_mission_file(out.c_str());
        }
    }
    fuzz_plan::reset();
    return 0;
}
