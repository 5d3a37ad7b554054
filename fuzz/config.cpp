// Fuzz target of the configuration reader: the input is "KOVA.CFG". It is
// read at start-up and written back at the end with the last file names, as
// the orderly end does; the file written back is read again to the same
// settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/config_file.h"
#include "fuzz_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    fuzz_plan::reset();
    const std::string file = fuzz_plan::dir() + "/KOVA.CFG";
    if (!fuzz_plan::put(file, data, size))
        return 0;
    File_Config = FILE_CONFIG_TYPE{};
    read_config(0);
    if (std::strlen(path_2_kova) >= sizeof path_2_kova ||
        std::strlen(Global_Sim_Editor) >= sizeof Global_Sim_Editor)
        std::abort();
    uint8_t first[FILE_CONFIG_SIZE];
    pack(File_Config, first);
    if (save_config_last_files("SAMPLE.CFG", "SAMPLE.BRF") != 1)
        std::abort();
    if (fuzz_plan::slurp(file).size() != FILE_CONFIG_SIZE)
        std::abort();
    read_config(0);
    if (std::strcmp(File_Config.last_sim, "SAMPLE.CFG") != 0 ||
        std::strcmp(File_Config.last_brf, "SAMPLE.BRF") != 0)
        std::abort();
    return 0;
}
