// Varnok Command: program entry.
#include <cstdio>

int main(int argc, char** argv)
{
    std::fprintf(stderr, "varnok: start-up is not built yet; the program cannot run.\n");
    return 1;
}
