// Fuzz target of the campaign's readers: the first byte chooses the file
// (0 mod 3 the campaign file, 1 the victory file, 2 the player-flight file),
// the rest is its text. A campaign file the reader accepts is written and
// read back, and written again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/campaign_file.h"
#include "fuzz_plan.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/units.h"

namespace {

void add_depot()
{
    auto* s = new Target_Site();
    s->kind = 2;
    std::snprintf(s->name, sizeof s->name, "DEPOT");
    s->pos.x = 150;
    s->pos.y = 100;
    table_append(Target, other_tgt_qty, MAX_OTHER_TGTS, s);
}

void campaign(const std::string& in)
{
    if (read_campaign_file(in.c_str()) != 1)
        return;
    const std::string a = fuzz_plan::dir() + "/A.CG";
    const std::string b = fuzz_plan::dir() + "/B.CG";
    const std::string c = fuzz_plan::dir() + "/C.CG";
    // The sites' count and names come from the theatre, not the file: a
    // count beyond the sites cannot be written.
    if (save_campaign_file(a.c_str()) != 1)
        return;
    auto again = [](const std::string& from, const std::string& to) {
        fuzz_plan::reset();
        add_depot();
        cmpn_file_rems_used = 0;
        Global_Mode = 1;
        if (read_campaign_file(from.c_str()) != 1) {
            std::fprintf(stderr, "own file refused: %s\n", fuzz_plan::last_message().c_str());
            std::abort();
        }
        if (save_campaign_file(to.c_str()) != 1)
            std::abort();
    };
    again(a, b);
    again(b, c);
    if (fuzz_plan::slurp(b) != fuzz_plan::slurp(c)) {
        std::fprintf(stderr, "written again, another file\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    if (size < 1)
        return 0;
    fuzz_plan::reset();
    add_depot();
    cmpn_file_rems_used = 0;
    Global_Mode = 1;
    static const char* const names[3] = {"IN.CG", "KOVANODE.DAT", "DKOVAFLT.DAT"};
    const int which = data[0] % 3;
    const std::string in = fuzz_plan::dir() + "/" + names[which];
    if (!fuzz_plan::put(in, data + 1, size - 1))
        return 0;
    if (which == 0) {
        campaign(in);
    } else if (which == 1) {
        Read_Vctry_Data();
        save_vctry_data();
    } else {
        Read_Player_Flight();
        save_player_flight();
    }
    std::remove((fuzz_plan::dir() + "/KOVANODE.DAT").c_str());
    std::remove((fuzz_plan::dir() + "/DKOVAFLT.DAT").c_str());
    fuzz_plan::reset();
    return 0;
}
