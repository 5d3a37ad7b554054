// Fuzz target of the desktop reader: the input is "KOVAD.CFG", restored onto
// the program's 17 windows. Every window keeps a state, a place and a size on
// the screen, and the desktop saved afterwards is restored again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "files/desktop_file.h"
#include "fuzz_plan.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "shell/startup.h"
#include "windows/mwindow.h"

namespace {

// The three window pictures that the window set-up reads, then the windows.
bool set_up_windows()
{
    for (const auto& [name, w, h] : {std::tuple{"MAPTEST.PCX", 400, 400}, std::tuple{"PROFSCAL.PCX", 563, 99},
                                     std::tuple{"F111-3.PCX", 416, 296}}) {
        const std::vector<uint8_t> pixels(static_cast<size_t>(w) * h, 7);
        const std::vector<uint8_t> palette(768, 0);
        const std::vector<uint8_t> pcx = plat::encode_pcx(pixels.data(), w, h, palette.data());
        if (!fuzz_plan::put(fuzz_plan::dir() + "/" + name, pcx.data(), pcx.size()))
            return false;
    }
    plat::work_dir_init();
    return Initialize_Windows() == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    fuzz_plan::reset();
    static const bool windows = set_up_windows();
    if (!windows)
        return 0;
    for (mwindow* w : Window)
        if (w != nullptr && w->state != WIN_NOT_IN_USE)
            w->set_active(WIN_CLOSED);
    for (auto& r : save_win)
        r = window_push_strct{}, r.word[0] = -1;
    if (!fuzz_plan::put(fuzz_plan::dir() + "/KOVAD.CFG", data, size))
        return 0;
    Restore_Desktop();
    for (mwindow* w : Window) {
        if (w == nullptr || w->state != WIN_OPEN)
            continue;
        if (w->w < 1 || w->h < 1 || w->x < 0 || w->y < 0)
            std::abort();
    }
    if (Save_Desktop() == 1 && Restore_Desktop() != 1)
        std::abort();
    return 0;
}
