#include "files/file_services.h"

#include <cstdio>

#include "shell/ui/helpers.h"
#include "shell/ui/screen.h"
#include "shell/ui/keys_cursor.h"
#include "shell/ui/msgbox.h"

namespace {

std::function<void(const std::vector<std::string>&)>& ui_hook()
{
    static std::function<void(const std::vector<std::string>&)> hook;
    return hook;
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
