#include "views/dialogs/briefing_editor.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "files/file_services.h"
#include "files/tokenizer.h"
#include "planning/sim_briefing.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "kit/helpers.h"
#include "kit/keys_cursor.h"
#include "kit/modal.h"
#include "views/dialogs/text_editor.h"

namespace {

// Runs the external editor without a shell; the screen is kept in memory
// meanwhile and put back afterwards.
void run_external(const std::string& briefing)
{
    const std::vector<std::string> argv = editor_command(Global_Sim_Editor, briefing);
    SavedArea screen;
    screen.save(0, 0, fg_getmaxx(), fg_getmaxy());
    // Without a configured command there is no program to run: as a
    // command that names none that can be found.
    plat::RunResult r;
    if (argv.size() > 1) {
        r = plat::run_program(argv);
    } else {
        r.error_number = ENOENT;
    }
    screen.restore();
    if (r.started && !r.signalled && r.exit_status == 0)
        return;
    const std::pair<std::string, std::string> why = editor_failure_lines(r);
    file_message_box({"Editor Request Failed!", why.first, why.second});
}

}  // namespace

std::pair<std::string, std::string> editor_failure_lines(const plat::RunResult& r)
{
    // An editor that ran and ended with a failure, or was ended, has no
    // error number of its own: the lines stay empty, as for any other error.
    const int error = r.started ? 0 : r.error_number;
    switch (error) {
    case ENOENT: return {"No such file or directory. The editor ", "set in config cannot be run as entered."};
    case ENOMEM: return {"Not enough memory. The editor set in", "config uses too much memory."};
    case E2BIG: return {"Argument list too long. Internal error.", ""};
    case ENOEXEC: return {"Exec format error. Internal error.", ""};
    default: return {"", ""};
    }
}

std::vector<std::string> editor_command(const char* configured, const std::string& briefing)
{
    std::vector<std::string> words;
    std::string w;
    for (const char* p = configured; p != nullptr && *p != '\0'; ++p) {
        if (*p == ' ' || *p == '\t') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += *p;
        }
    }
    if (!w.empty()) words.push_back(w);
    words.push_back(briefing);
    return words;
}

int edit_sim_brf(const char* mission)
{
    std::string name = upper_text(mission != nullptr ? mission : "");
    // A mission without a file name (the campaign's, whose missions are
    // saved as the campaign) has no briefing to open.
    if (name.empty() || name == "NONE") {
        file_message_box({"No Briefing!", "Only a simulator mission saved under a",
                          "file name has a briefing to edit."});
        return 1;
    }
    if (name.find(".CFG") != std::string::npos) {
        name = file_stem(name) + ".BRF";
        if (!plat::file_exists_any_case(name))
            generate_sim_brf(name.c_str(), 1);
    }
    set_mouse(0);
    if ((File_Config.flags2 & CFG2_EXTERNAL_EDITOR) == 0) {
        std::vector<char> buf(name.begin(), name.end());
        buf.push_back('\0');
        edit_textfile(buf.data());
        return 1;
    }
    run_external(name);
    set_mouse(0);
    return 1;
}
