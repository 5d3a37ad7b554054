// The two modal list dialogs of one design: the file chooser, which lists
// the current directory's files that match a wildcard and lets the user pick
// one or type a name, and the pick list, which offers a fixed list of texts.
// Both show a scrolling list with a scroll bar, a text field with the
// current choice and " OK " / " Cancel ", and put the screen back on closing.
#pragma once

#include <string>
#include <vector>

// On entry `name` holds the proposed name; on OK it receives the text
// field's content (at most 80 characters), on Cancel or Escape "NONE".
// Returns name. Only plain files of the current directory are listed: a
// directory part of the wildcard is not used.
char* File_Box(const char* wildcard, char* name, const char* title);

// The index of the chosen item after OK or Enter, its text in `buffer`
// (which holds 40 characters); -1 after Cancel or Escape, "NONE" in buffer.
// count must be below 40. The fifth argument is not read.
int pick_list_dlg(const char* title, char* buffer, int count, const char* const* items, int);

// Does nothing; called at shut-down.
void killit();

// The file chooser's list: plain files of the current directory matching
// the wildcard, without the program's own ".CFG" files, all of them, sorted
// by their first character only (names with the same first character keep
// the directory's order).
std::vector<std::string> file_box_list(const char* wildcard);
// True for a name that contains one of the program's own ".CFG" names
// (any case); such files are never offered as simulator missions.
bool excluded_cfg_name(const std::string& name);
