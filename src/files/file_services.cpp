#include "files/file_services.h"

#include <cstdio>

#include "shell/helpers.h"
#include "shell/mainloop.h"
#include "shell/not_built_yet.h"  // OK_Box until the message boxes land
#include "shell/screen.h"

namespace {

std::function<void(const std::vector<std::string>&)>& ui_hook()
{
    static std::function<void(const std::vector<std::string>&)> hook;
    return hook;
}

void note(const char* what)
{
    std::fprintf(stderr, "PLACEHOLDER: %s is not built yet\n", what);
}

}  // namespace

void set_file_ui_hook(std::function<void(const std::vector<std::string>&)> hook)
{
    ui_hook() = std::move(hook);
}

void file_message_box(const std::vector<std::string>& lines)
{
    if (ui_hook()) {
        ui_hook()(lines);
        return;
    }
    beep();
    std::vector<const char*> text;
    for (const std::string& l : lines)
        text.push_back(l.c_str());
    OK_Box(text.data(), static_cast<int>(text.size()), 1);
    set_mouse(0);
}

void file_progress(int mode, long done, long total, const char* text)
{
    if (ui_hook())
        return;
    progress_box(mode, done, total, text);
}

void not_built_yet_set_airbase_rwys()
{
    note("set_airbase_rwys");
}

void not_built_yet_certify_zone_capacities()
{
    note("certify_zone_capacities");
}
