// Fuzz target of the help-file reader: the input is "KVHELP.HLP", read for a
// few keywords. A section it takes keeps within the panel's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_plan.h"
#include "kit/help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    const std::string file = fuzz_plan::dir() + "/KVHELP.HLP";
    if (!fuzz_plan::put(file, data, size))
        return 0;
    for (const char* keyword : {"HLP_MAP", "HLP_ADV_AIR", "HLP_HELP", ""}) {
        help_section s;
        std::string why;
        if (read_help_section(file.c_str(), keyword, s, &why) != HELP_OK)
            continue;
        if (s.page_count < 1 || s.page_count > HELP_MAX_PAGES ||
            static_cast<int>(s.pages.size()) != s.page_count)
            std::abort();
        for (const auto& page : s.pages)
            for (const help_line& l : page)
                if (l.text.size() > HELP_MAX_CHARS)
                    std::abort();
    }
    return 0;
}
