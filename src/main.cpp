// Varnok Command: program entry. Opens the window and runs the program in it;
// the program ends inside its main loop.
#include <cstdio>
#include <string>

#include "shell/startup.h"

#ifdef VARNOK_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif

int main(int argc, char** argv)
{
#ifdef VARNOK_HAVE_SDL
    static plat::sdl::SdlBackend window;
    std::string error;
    if (!window.open(&error)) {
        std::fprintf(stderr, "varnok: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    plat::set_backend(&window);
    program_main(argc, argv);
#else
    std::fprintf(stderr, "varnok: built without the window backend; the program cannot run.\n");
    return 1;
#endif
}
