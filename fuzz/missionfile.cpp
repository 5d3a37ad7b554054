// Fuzz target of the mission-file reader: the first byte chooses the mode
// (even: simulator mission, odd: campaign), the rest is the file. A file the
// reader accepts is written and read back, so the writer is exercised too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/mission_file.h"
#include "fuzz_plan.h"
#include "model/lists.h"

namespace {

bool carried_back(const std::string& text)
{
    if (text.find("UNEXP COND!") != std::string::npos)
        return false;
    for (size_t p = text.find("\nTIMESLOT "); p != std::string::npos; p = text.find("\nTIMESLOT ", p + 1)) {
        const size_t end = text.find('\r', p);
        int blanks = 0;
        for (size_t i = p + 1; i < end && i < text.size(); ++i)
            blanks += text[i] == ' ';
        if (blanks != 7)
            return false;
    }
    // A port's supply is limited to the 6500 of a new base before its
    // maximum is raised, so a larger supply comes back as 6500.
    for (size_t p = text.find("\nBASE "); p != std::string::npos; p = text.find("\nBASE ", p + 1)) {
        size_t w = p + 1;
        for (int k = 0; k < 5 && w != std::string::npos; ++k)
            w = text.find(' ', w + 1);
        if (w != std::string::npos && std::atol(text.c_str() + w + 1) > 6500)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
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
    // Whatever the reader takes, the writer writes a file that the reader
    // takes again; written once more, the plan gives the same bytes. (The
    // first write may still reorder: missions come out in number order, and
    // the simulator's base numbers follow the order of the tables.)
    if (read_mission_file(in.c_str()) == 1) {
        const int mode = Global_Mode;
        const std::string a = fuzz_plan::dir() + "/A.CFG";
        const std::string b = fuzz_plan::dir() + "/B.CFG";
        const std::string c = fuzz_plan::dir() + "/C.CFG";
        auto again = [&](const std::string& from, const std::string& to) {
            fuzz_plan::reset();
            Global_Mode = mode;
            if (read_mission_file(from.c_str()) != 1) {
                std::fprintf(stderr, "own file refused: %s\n", fuzz_plan::last_message().c_str());
                std::abort();
            }
            if (mode == 2)
                sim_translate_bases(0);
            if (save_mission_file(to.c_str()) != 1)
                std::abort();
        };
        if (mode == 2)
            sim_translate_bases(0);
        if (save_mission_file(a.c_str()) == 1 && carried_back(fuzz_plan::slurp(a))) {
            again(a, b);
            again(b, c);
            if (fuzz_plan::slurp(b) != fuzz_plan::slurp(c)) {
                std::fprintf(stderr, "written again, another file\n");
                std::abort();
            }
        }
    }
    fuzz_plan::reset();
    return 0;
}
