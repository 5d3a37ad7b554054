// PLACEHOLDER for the message box OK_Box: the lines go to standard error and
// the box answers OK. Delete this file when the message boxes land.
#include "shell/not_built_yet.h"

int OK_Box(const char* const* lines, int count, int titled)
{
    return not_built_yet_message_box(lines, count, titled);
}
