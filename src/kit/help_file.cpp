// The reader of the help file. The file is outside input: every line length,
// page count, page and line limit and tag is checked, and a section that
// breaks a rule is refused with a reason instead of being shown in part.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "kit/helpers.h"
#include "kit/help.h"

namespace {

// The words of a line, split by the shared splitter of the text readers:
// every blank ends a word, so two blanks give an empty word.
std::vector<std::string> help_words_of(const std::string& line)
{
    constexpr int kMaxWords = 64;
    std::vector<char> buf(line.begin(), line.end());
    buf.push_back('\0');
    char* words[kMaxWords];
    const int n = ssplit(buf.data(), words, kMaxWords);
    return std::vector<std::string>(words, words + n);
}

enum class line_read { END, OK, TOO_LONG, NUL };

// One line without its line end (LF, before it any CRs). Reading stops a few
// bytes past the longest line taken, so a file without line ends costs no
// more than one line; a NUL is refused, as it would cut the line's text.
line_read read_line(FILE* f, std::string& line, int& line_no)
{
    constexpr size_t kRawLimit = HELP_MAX_FILE_LINE + 8;   // room for the CRs
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() >= kRawLimit) {
            ++line_no;
            return line_read::TOO_LONG;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!any) return line_read::END;
    ++line_no;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > HELP_MAX_FILE_LINE) return line_read::TOO_LONG;
    if (line.find('\0') != std::string::npos) return line_read::NUL;
    return line_read::OK;
}

bool tag_of(const std::string& word, help_line::kind_t& kind)
{
    static const struct {
        const char* tag;
        help_line::kind_t kind;
    } tags[] = {{"<B>", help_line::BOLD}, {"<F>", help_line::FLAT}, {"<R>", help_line::RED},
                {"<H>", help_line::HIDE}, {"<N>", help_line::SHOW}};
    for (const auto& t : tags)
        if (word == t.tag) {
            kind = t.kind;
            return true;
        }
    return false;
}

help_read_result bad(std::string* why, const std::string& reason)
{
    if (why) *why = reason;
    return HELP_BAD_SECTION;
}

// The reason for a line that was not read whole.
help_read_result bad_line(std::string* why, line_read r, int line_no)
{
    return bad(why, "line " + std::to_string(line_no) +
                        (r == line_read::NUL ? ": a NUL byte" : ": line too long"));
}

}  // namespace

help_read_result read_help_section(const char* file, const char* keyword, help_section& out,
                                   std::string* why)
{
    out = help_section{};
    FILE* f = plat::open_existing(file, "rb");
    if (f == nullptr) return HELP_NO_FILE;
    struct Closer {
        FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};

    // No keyword (no context) has no section, once the file is there.
    if (keyword == nullptr) return HELP_NO_SECTION;

    // The section header: first word containing "HELP_CONTEXT", second word
    // equal to the keyword (case counts).
    std::string line;
    int line_no = 0;
    line_read r;
    bool found = false;
    while ((r = read_line(f, line, line_no)) != line_read::END) {
        if (r != line_read::OK) return bad_line(why, r, line_no);
        std::vector<std::string> w = help_words_of(line);
        if (w.size() >= 2 && w[0].find("HELP_CONTEXT") != std::string::npos && w[1] == keyword) {
            found = true;
            break;
        }
    }
    if (!found) return HELP_NO_SECTION;

    // The page count, the second word of the next line.
    r = read_line(f, line, line_no);
    if (r == line_read::END) return HELP_NO_SECTION;
    if (r != line_read::OK) return bad_line(why, r, line_no);
    std::vector<std::string> w = help_words_of(line);
    if (w.size() < 2) return bad(why, "no page count");
    char* end = nullptr;
    errno = 0;
    long pages = std::strtol(w[1].c_str(), &end, 10);
    if (end == w[1].c_str() || *end != '\0' || errno != 0 || pages < 0)
        return bad(why, "bad page count");
    if (pages == 0) return HELP_NO_SECTION;
    if (pages > HELP_MAX_PAGES) return bad(why, "too many pages");
    out.page_count = static_cast<int>(pages);

    int text_lines = 0;
    while ((r = read_line(f, line, line_no)) != line_read::END) {
        if (r != line_read::OK) return bad_line(why, r, line_no);
        w = help_words_of(line);
        if (!w.empty() && w[0] == "HELP_CONTEXT") break;
        if (!w.empty() && w[0] == "NEWPAGE") {
            if (static_cast<int>(out.pages.size()) >= out.page_count)
                return bad(why, "more pages than the page count");
            out.pages.emplace_back();
            continue;
        }
        if (out.pages.empty()) continue;   // nothing belongs to a page yet
        help_line hl;
        if (!w.empty() && tag_of(w[0], hl.kind)) {
            out.pages.back().push_back(hl);
            continue;
        }
        if (++text_lines > HELP_MAX_LINES) return bad(why, "too many lines");
        hl.kind = help_line::TEXT;
        // Longer lines do not fit the panel: the rest is cut.
        hl.text = line.substr(0, HELP_MAX_CHARS);
        out.pages.back().push_back(hl);
    }
    if (static_cast<int>(out.pages.size()) != out.page_count)
        return bad(why, "fewer pages than the page count");
    return HELP_OK;
}
