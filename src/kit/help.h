// The help viewer: the pages of "KVHELP.HLP" that belong to the current help
// context, shown in a modal panel over the desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int NUM_HELP_CONTEXTS = 46;   // 46 itself means no context
inline constexpr int NUM_HELP_TOPICS = 29;

class Help {
public:
    Help();
    virtual ~Help() = default;

    // The viewer for curr_context; all shows the passages only the topic
    // list shows.
    void show(bool all);
    void show() { show(false); }

    static int32_t curr_context;

    int32_t width = 0;    // 560
    int32_t height = 0;   // 320
};

extern Help help;
extern const char* const contexts[NUM_HELP_CONTEXTS];
extern const char* idx[NUM_HELP_TOPICS];

// F1: the help of the front window.
void file_help_screen();

// ---- The help file ------------------------------------------------------------
// One line of a page: a text line, or one of the tags <B> <F> <R> <H> <N>.
struct help_line {
    enum kind_t { TEXT, BOLD, FLAT, RED, HIDE, SHOW } kind = TEXT;
    std::string text;   // the text of a text line, line end removed
};
struct help_section {
    int page_count = 0;
    std::vector<std::vector<help_line>> pages;
};

// Limits of a section; the file is outside input, so every one is checked.
inline constexpr int HELP_MAX_PAGES = 9;
inline constexpr int HELP_MAX_LINES = 229;
inline constexpr int HELP_MAX_CHARS = 118;
inline constexpr int HELP_MAX_FILE_LINE = 200;

enum help_read_result {
    HELP_OK = 0,
    HELP_NO_FILE = 1,      // the file cannot be opened
    HELP_NO_SECTION = 2,   // no section for the keyword, or a page count of 0
    HELP_BAD_SECTION = 3,  // the section breaks the file's rules or limits
};

// Reads the section of `keyword` from the help file; a null keyword (no
// context) gives HELP_NO_SECTION, or HELP_NO_FILE when the file is missing.
// `why` receives a short reason for HELP_BAD_SECTION.
help_read_result read_help_section(const char* file, const char* keyword, help_section& out,
                                   std::string* why = nullptr);
