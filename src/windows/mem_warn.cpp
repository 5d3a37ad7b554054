/*
 * Reports a heap failure and ends the program: it shuts the graphics down, returns to text mode,
 * and prints the heap as runs of used and free blocks along with the last requested size. The
 * other functions are start-up hooks that only return 1 or flip a flag.
 */
#include "windows/mem_warn.h"

#include <cstdio>

#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/kit_globals.h"
#include "kit/requests.h"
#include "windows/map_source.h"

void mem_warn()
{
    if (!plat::heap_ok())
        terminate_prog("Heap is corrupted.");
    if (imagehandle)
        fgi_close(imagehandle);
    fgf_unload(-1);
    fg_mousefin();
    fg_setmode(3);
    fg_reset();
    std::printf("Location   Size\n");
    std::printf("--------   ----\n");
    bool last_used = false;
    for (const plat::HeapBlock& b : plat::heap_walk()) {
        // A line is printed only where a run changes; since last_used starts false, the first line
        // shown is the first used block.
        if (b.used != last_used)
            std::printf("%7lX    %7lu    %s\n", b.location, b.size, b.used ? "used" : "free");
        last_used = b.used;
    }
    std::printf("Mem requested: %7lu", static_cast<unsigned long>(mem_req));
    std::fflush(stdout);
    plat::program_exit(0);
}

int run_test_2(int) { return 1; }
void toggle(bool* b) { *b = !*b; }
int run_the_flights() { return 1; }
int run_the_groups() { return 1; }
int read_nav_file(int, char*) { return 1; }
