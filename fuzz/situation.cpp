// Fuzz target of the campaign situation reader: the input is the file. A file
// the reader accepts is written again and must read back the same; a refused
// file must leave the situation empty. The whole road through the file on
// disk is taken too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "campaign/situation.h"
#include "campaign/situation_file.h"
#include "fuzz_plan.h"

extern int MAX_ZOOM_INT;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_plan::reset();
    MAX_ZOOM_INT = 9;  // no map buffer to re-create
    static auto s = std::make_unique<situation>();
    std::string why;
    if (decode_situation(data, size, *s, why)) {
        const std::vector<uint8_t> again = encode_situation(*s);
        auto t = std::make_unique<situation>();
        if (!decode_situation(again.data(), again.size(), *t, why) || !(*t == *s))
            __builtin_trap();
    } else if (s->site_qty != 0 || s->mob_qty != 0 || s->mssn_qty != 0) {
        __builtin_trap();
    }

    // The reader looks in the current directory.
    const fuzz_plan::InDir here;
    if (fuzz_plan::put("CAMPAIGN.SIT", data, size)) {
        Sit = s.get();
        const int read = read_situation(1);
        Sit = nullptr;
        fuzz_plan::reached(read == 1);
    }
    s->clear();
    return 0;
}
