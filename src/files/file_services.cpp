#include "files/file_services.h"

#include <cstdio>

namespace {

std::function<void(const std::vector<std::string>&)>& message_hook()
{
    static std::function<void(const std::vector<std::string>&)> hook;
    return hook;
}

void note(const char* what)
{
    std::fprintf(stderr, "not built yet: %s\n", what);
}

}  // namespace

void set_file_message_hook(std::function<void(const std::vector<std::string>&)> hook)
{
    message_hook() = std::move(hook);
}

void file_message_box(const std::vector<std::string>& lines)
{
    if (message_hook()) {
        message_hook()(lines);
        return;
    }
    not_built_yet_OK_Box(lines);
}

void not_built_yet_OK_Box(const std::vector<std::string>& lines)
{
    note("OK_Box");
    for (const std::string& l : lines)
        std::fprintf(stderr, "  %s\n", l.c_str());
}

void not_built_yet_progress_box(int, long, long, const char*)
{
    // The panel only shows progress; its absence changes no result.
    static bool said = false;
    if (!said) {
        said = true;
        note("progress_box");
    }
}

void not_built_yet_verify_tslots(flight*)
{
    note("verify_tslots");
}

void not_built_yet_Delete_Timeslot(base*, int)
{
    note("base::Delete_Timeslot");
}

void not_built_yet_set_target(flight*)
{
    note("flight::set_target");
}

void not_built_yet_set_airbase_rwys()
{
    note("set_airbase_rwys");
}

void not_built_yet_certify_zone_capacities()
{
    note("certify_zone_capacities");
}

void not_built_yet_Set_Player_AC_Dlg(int)
{
    note("Set_Player_AC_Dlg");
}
