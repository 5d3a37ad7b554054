// The operating-system services the program relies on, in their Linux form:
// DOS file names, directory scans, the private working directory, free
// memory, the date, running a program, and the one exit. The safe writer and
// files saved as a set: platform/save_set.h, included here.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/save_set.h"  // the safe writer and files saved as a set

namespace plat {

// ---- File names --------------------------------------------------------------
// DOS names are case-insensitive and use "\" as separator; the program and its
// files mix cases ("CAMPAIGN.SIT" written, "campaign.sit" read).

// A DOS path in host form: a leading drive "X:" is dropped and every "\"
// becomes "/". No look-up on disk.
std::string host_path(const std::string& dos_path);

// THE helper for opening an existing file or directory, used by the whole
// program: the host form of the name as given when it exists, otherwise each
// component matched without regard to case in its directory (the first match
// in byte order). Empty when nothing matches.
std::optional<std::string> resolve_existing(const std::string& dos_path);

// The host path to write a file under: an existing file that matches (any
// case) is the one written; otherwise the directory is resolved as above and
// the name keeps the spelling given. Empty when the directory does not exist.
std::optional<std::string> resolve_for_write(const std::string& dos_path);

// fopen of an existing file through resolve_existing. Only reading and
// updating modes ("r", "rb", "r+b", ...); nullptr when the file is missing.
FILE* open_existing(const std::string& dos_path, const char* mode = "rb");
// Tests only: a hook called with the name given each time open_existing
// opens a file that exists (a test holds a load there).
void set_open_hook(std::function<void(const std::string& dos_path)> hook);

// A regular file exists under that name (any case).
bool file_exists_any_case(const std::string& dos_path);

// Removes an existing file (any case). True when a file was removed.
bool remove_existing(const std::string& dos_path);

// ---- Directory scans -----------------------------------------------------------
// Plain files (no directories, no hidden dot files) of the pattern's directory
// whose names match its DOS wildcard ("*" any run, "?" one character, "*.*"
// everything) without regard to case. Names only, in byte order. An empty list
// when the directory does not exist.
std::vector<std::string> dir_scan(const std::string& dos_pattern);

// The wildcard test itself.
bool dos_wildcard_match(const std::string& pattern, const std::string& name);

// ---- Private working directory -----------------------------------------------------
// Working files (window pictures, the editor's screen image) live in a
// directory of their own, made on first use (or by work_dir_init at start-up)
// and removed with its contents at exit.
void work_dir_init();
const std::string& work_dir();
std::string work_path(const std::string& name);  // work_dir() + "/" + name
void work_dir_remove();                           // also runs at exit
// True when the path names a file directly inside the private working
// directory (once that directory exists); such a file may be written with
// WriteSync::working_file.
bool is_working_file(const std::string& path);

// ---- Free memory, heap, date -------------------------------------------------------
// Bytes of free memory: the system's MemAvailable, unless set (tests and the
// scripted backend, whose default is 16,000,000).
long free_memory();
void set_free_memory(long bytes);
void use_system_free_memory();
long free_stack();   // constant, at least 1,000,000

// The heap check always passes; the walk reports one synthetic block.
bool heap_ok();
struct HeapBlock {
    unsigned long location;
    unsigned long size;
    bool used;
};
std::vector<HeapBlock> heap_walk();

struct DosDate {
    int year;    // e.g. 2009
    int month;   // 1..12
    int day;     // 1..31
};
DosDate current_date();
void set_fixed_date(const DosDate& date);  // tests and the scripted backend
void use_system_date();

// ---- Running a program ----------------------------------------------------------------
// Runs argv[0] (searched on the PATH when it has no "/") with the given words
// as separate arguments, no shell, and waits for it. started is false when it
// could not be run at all; error then says why, as it does for a program ended
// by a signal, and error_number is the system's number for it (errno).
struct RunResult {
    bool started = false;
    int exit_status = -1;   // valid when started and not signalled
    bool signalled = false;
    std::string error;
    int error_number = 0;   // set when not started
};
RunResult run_program(const std::vector<std::string>& argv);

// ---- Ending the program ---------------------------------------------------------------
// Every program end goes through program_exit. The real program exits; under
// test it throws ProgramExit{code} for the harness to catch.
struct ProgramExit {
    int code;
};
[[noreturn]] void program_exit(int code);
void set_exit_throws(bool throws);
bool exit_throws();

}  // namespace plat
