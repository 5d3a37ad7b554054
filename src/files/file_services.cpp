/*
 * Routes the file code's messages, questions and progress panel either to the screen's boxes or to
 * hooks held in function-local statics. A question asks the enter hook first, then the question
 * hook, then the message hook (which answers Cancel), and only then draws a box. A message goes to
 * the held queue when one is set, otherwise to the message hook, otherwise to OK_Box. A question
 * first shows any held messages in the order they came. The remaining helpers wrap text into box
 * lines and pick parts out of a finish's reason.
 */
#include "files/file_services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kit/helpers.h"
#include "platform/save_set.h"
#include "kit/screen.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"

namespace {

std::function<void(const std::vector<std::string>&)>& ui_hook()
{
    static std::function<void(const std::vector<std::string>&)> hook;
    return hook;
}

std::function<int(const std::vector<std::string>&)>& question_hook()
{
    static std::function<int(const std::vector<std::string>&)> hook;
    return hook;
}

// The same, told also what Enter would answer.
std::function<int(const std::vector<std::string>&, int)>& enter_question_hook()
{
    static std::function<int(const std::vector<std::string>&, int)> hook;
    return hook;
}

// nullptr shows messages at once; otherwise it points to the caller's queue.
std::vector<std::vector<std::string>>* held_messages = nullptr;

// The messages held back so far, shown in their order; the ones told after
// are held back again.
void show_held_messages()
{
    std::vector<std::vector<std::string>>* queue = held_messages;
    if (queue == nullptr || queue->empty())
        return;
    // The queue is detached while it is shown, so file_message_box shows these messages instead of
    // holding them again; it is reattached afterwards for the messages that come later.
    const std::vector<std::vector<std::string>> told = std::move(*queue);
    queue->clear();
    held_messages = nullptr;
    for (const std::vector<std::string>& lines : told)
        file_message_box(lines);
    held_messages = queue;
}

}  // namespace

void hold_messages(std::vector<std::vector<std::string>>* queue)
{
    held_messages = queue;
}

void set_file_question_hook(std::function<int(const std::vector<std::string>&)> hook)
{
    question_hook() = std::move(hook);
}

void set_file_question_enter_hook(std::function<int(const std::vector<std::string>&, int enter_answer)> hook)
{
    enter_question_hook() = std::move(hook);
}

int file_question_box(const std::vector<std::string>& lines, int yes_no_cancel, int help)
{
    return file_question_box(lines, yes_no_cancel, help, 1);
}

int file_question_box(const std::vector<std::string>& lines, int yes_no_cancel, int help, int enter_answer)
{
    // What was told before the question is read before it.
    show_held_messages();
    // The hook that also knows Enter's answer takes precedence over the plain question hook.
    if (enter_question_hook())
        return enter_question_hook()(lines, enter_answer);
    if (question_hook())
        return question_hook()(lines);
    if (ui_hook()) {
        ui_hook()(lines);
        // With only the message hook set, every question is answered 0, which is Cancel.
        return 0;
    }
    beep();
    std::vector<const char*> text;
    for (const std::string& l : lines)
        text.push_back(l.c_str());
    // The cursor shape is remembered, the arrow (shape 1) is set with the mouse hidden during the
    // change, and the old shape is put back after the box in the same way.
    const int shape = mouse_shape;
    set_mouse(0);
    mouse_to(1);
    set_mouse(1);
    const int answer = OK_Cancel_Box(text.data(), static_cast<int>(text.size()), 1, yes_no_cancel, help, enter_answer);
    set_mouse(0);
    mouse_to(shape);
    set_mouse(1);
    return answer;
}

void set_file_ui_hook(std::function<void(const std::vector<std::string>&)> hook)
{
    ui_hook() = std::move(hook);
}

void file_message_box(const std::vector<std::string>& lines)
{
    // A held queue takes precedence even over the message hook.
    if (held_messages != nullptr) {
        held_messages->push_back(lines);
        return;
    }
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

std::vector<std::string> with_lines(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::string kept_copy_gone(const std::string& why)
{
    const size_t at = why.rfind(plat::TORN_SET);
    // The name starts one character past the end of the last TORN_SET marker. When the marker is
    // missing or nothing follows it, the result is "file".
    const size_t name = at == std::string::npos ? why.size() : at + std::strlen(plat::TORN_SET) + 1;
    return name < why.size() ? why.substr(name) : std::string("file");
}

void tell_last_save_put_back()
{
    std::string why;
    plat::FinishFault fault = plat::FinishFault::none;
    // Nothing is told unless the finish failed and its fault is that the files were put back.
    if (plat::finish_saved_set("", &why, nullptr, &fault) || fault != plat::FinishFault::restored)
        return;
    // The part of the reason before its first ": " names what is gone; put_back_told then marks
    // the put-back as told.
    file_message_box({"Save Not Finished!", why.substr(0, why.find(": ")) + " of the last save is gone,",
                      "so that save was not finished, and", "its files were put back as they were", "before it."});
    plat::put_back_told("");
}

bool last_save_of_other_version(const std::string& why)
{
    const size_t at = why.rfind(plat::OTHER_JOURNAL);
    // True only when OTHER_JOURNAL ends the reason.
    return at != std::string::npos && at + std::strlen(plat::OTHER_JOURNAL) == why.size();
}

// "open the folder now" at width 10 gives the lines "open the" and "folder now". Runs of blanks
// are skipped, so empty text gives no line. A word longer than 60 is taken in 60-character pieces.
std::vector<std::string> box_lines(const std::string& text, size_t width)
{
    const size_t wrap = std::clamp<size_t>(width, 1, BOX_LINE_MAX);
    std::vector<std::string> lines;
    std::string line;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        // find gives npos for the last word, so min takes the end of the text instead.
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, std::min(end - at, BOX_LINE_MAX));
        at += word.size();
        if (!line.empty() && line.size() + 1 + word.size() > wrap) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void file_progress(int mode, long done, long total, const char* text)
{
    // With a message hook set, no panel is drawn at all.
    if (ui_hook())
        return;
    progress_box(mode, done, total, text);
}
