/*
 * Warns on standard error once per service name; later calls with the same text return silently.
 */
#include "kit/not_built_yet.h"

#include <cstdio>
#include <set>
#include <string>

void not_built_yet(const char* service)
{
    static std::set<std::string> said;
    if (!said.insert(service).second)
        return;
    std::fprintf(stderr, "PLACEHOLDER: %s is not built yet\n", service);
    std::fflush(stderr);
}
