// Virtual-buffer handles over a session of the program: with every window
// open, drawn and cached, the main loop's idle probe (the lowest free handle)
// stays below its warning mark, and menus and the progress panel give back
// every handle they take, so that the probe reads the same afterwards.
#include <memory>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "kit/screen.h"
#include "shell/startup.h"
#include "support/headless_test.h"
#include "support/program_run.h"
#include "support/shell_world.h"
#include "windows/mwindow.h"
#include "kit/kit_globals.h"
#include "windows/stacking.h"

namespace {

class HandleProbe : public shell_test::ProgramRunTest {
protected:
    HandleProbe() : ProgramRunTest("probe_e2e", false) {}
};

// The number the idle probe of the main loop reads: the lowest free handle.
int probe()
{
    static unsigned char bytes[16];
    const int h = fg_vbdefine(bytes, 4, 4);
    if (h >= 0)
        fg_vbundef(h);
    return h;
}

TEST_F(HandleProbe, AllWindowsOpenStayBelowTheMarkAndNothingLeaks)
{
    int idle = -1;
    hb.polls(5).marker([] {
        for (int i = 0; i < NUM_WINDOWS; ++i)
            if (Window[i] != nullptr && Window[i]->state == WIN_CLOSED)
                Toggle_Window(i);
    });
    hb.polls(60).marker([&] {
        int open = 0;
        for (int i = 0; i < NUM_WINDOWS; ++i) {
            if (Window[i] == nullptr || Window[i]->state != WIN_OPEN)
                continue;
            ++open;
            // Scrolling windows are drawn in full every time, windows hidden
            // behind others are not drawn, and the kinds that count their
            // figures afresh at every drawing keep no picture; the rest keep
            // a cached picture under a handle of their own.
            if (Window[i]->scrollable == 0 && !Window[i]->totally_obscured() &&
                Window[i]->contents->picture_kept != picture_drawn_afresh) {
                EXPECT_GE(Window[i]->cache_vb, 0) << "window " << i << " is not cached";
            }
        }
        EXPECT_GE(open, 12);
        idle = probe();
        EXPECT_GE(idle, 0);
        EXPECT_LE(idle, 29);
    });
    // A drop-down menu opened and closed again.
    hb.press('w', plat::kAlt).polls(4).key(27, 0).polls(10).marker([&] { EXPECT_EQ(probe(), idle); });
    // The progress panel over a piece of long work.
    hb.marker([&] {
        progress_box(0, "Working");
        progress_box(2, 5, 10);
        EXPECT_EQ(probe(), idle + 1);
        progress_box(1);
        EXPECT_EQ(probe(), idle);
    });
    // A window closed and opened again through its menu toggle.
    hb.marker([] { Toggle_Window(WIN_SUPPLY); }).polls(30).marker([] { Toggle_Window(WIN_SUPPLY); });
    hb.polls(30).marker([&] { EXPECT_EQ(probe(), idle); });
    hb.polls(2).press('x', plat::kAlt);

    testing::internal::CaptureStderr();
    const int code = run();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(hb.script_done());
    EXPECT_EQ(errors.find("Gettin' close"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Out of Handles"), std::string::npos) << errors;
}

}  // namespace
