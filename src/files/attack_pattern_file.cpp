// The reader of the attack-pattern library "ATTKPTTN.DAT".
#include "files/attack_pattern_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/tokenizer.h"
#include "model/attack_patterns.h"
#include "platform/dos.h"
#include "kit/helpers.h"
#include "kit/msgbox.h"
#include "kit/screen.h"
#include "kit/kit_globals.h"

namespace {

constexpr size_t LINE_LIMIT = 200;

// Words of a line, split by the shared splitter (single blanks; a quoted
// run stays one word).
std::vector<std::string> split_words(const std::string& line)
{
    constexpr int MAX_WORDS = 64;
    char buf[LINE_LIMIT + 1];
    std::memcpy(buf, line.c_str(), line.size() + 1);
    char* words[MAX_WORDS];
    const int n = ssplit(buf, words, MAX_WORDS);
    return std::vector<std::string>(words, words + n);
}

// The words after the first, joined by single blanks.
std::string joined_rest(const std::vector<std::string>& w)
{
    std::string s;
    for (size_t i = 1; i < w.size(); ++i) {
        if (i > 1)
            s += ' ';
        s += w[i];
    }
    return s;
}

void copy_text(char* dst, size_t cap, const std::string& src)
{
    std::memset(dst, 0, cap);
    std::strncpy(dst, src.c_str(), cap - 1);
}

// A decimal integer with an optional sign, read as a prefix: reading stops at
// the first other character and a word without digits reads 0. false when the
// value lies outside lo..hi (a number too large for any field counts as
// outside), so that no value wraps into its field.
bool read_number(const std::string& word, long lo, long hi, long& out)
{
    errno = 0;
    out = std::strtol(word.c_str(), nullptr, 10);
    return errno != ERANGE && out >= lo && out <= hi;
}

int kind_of(const std::string& word)
{
    static const std::pair<const char*, int> kinds[] = {
        {"LAYDOWN_ATTACK", 1}, {"MOBILE_ATTACK", 2},      {"STAND_OFF_ATTACK", 3},
        {"CG_ALARM_ATTACK", 4}, {"SEA_MISSILE_ATTACK", 5}, {"ALARM_ATTACK", 6},
    };
    for (const auto& [text, kind] : kinds)
        if (word.find(text) != std::string::npos)
            return kind;
    return -1;
}

int action_of(const std::string& word)
{
    if (word.find("PASS") != std::string::npos)
        return ATTK_PASS;
    if (word.find("STRIKE_THEN_TURN") != std::string::npos)
        return ATTK_STRIKE_THEN_TURN;
    if (word.find("STRIKE") != std::string::npos)
        return ATTK_STRIKE;
    return -1;
}

}  // namespace

int read_at_patterns(int show_progress)
{
    clear_at_patterns();
    FILE* fp = plat::open_existing("ATTKPTTN.DAT", "r");
    if (fp == nullptr) {
        std::fputs("Cannot open pattern file.\n", stderr);
        return 0;
    }

    std::string problem;
    int line_no = 0;
    int patterns = 0;
    ATTK_PTTRN_TYPE* cur = nullptr;
    int next_route = 0;     // routes begun in the current pattern
    ATTK_ROUTE_TYPE* route = nullptr;
    int next_node = 0;      // nodes filled in the current route
    int route_line = 0;     // the line that announced the current route
    int last_kind = 0;
    // A route must hold every node it announces: a missing node would send
    // the flight through the target's centre at altitude 0. The pattern that
    // holds such a route is dropped (true); those before it stay.
    auto drop_incomplete = [&] {
        if (route == nullptr || next_node >= route->qty_nodes)
            return false;
        delete a_pttns[--patterns];
        a_pttns[patterns] = nullptr;
        cur = nullptr;
        route = nullptr;
        return true;
    };
    auto refuse_incomplete = [&] {
        problem = "Fewer nodes than the route announces";
        line_no = route_line;
    };

    if (show_progress)
        progress_box(0, "Reading Attack Patterns");
    std::string line;
    int ch = 0;
    bool at_end = false;
    while (!at_end && problem.empty()) {
        line.clear();
        bool too_long = false;
        while ((ch = std::fgetc(fp)) != EOF && ch != '\n') {
            if (line.size() >= LINE_LIMIT)
                too_long = true;
            else
                line += static_cast<char>(ch);
        }
        if (ch == EOF) {
            at_end = true;
            if (line.empty())
                break;
        }
        ++line_no;
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (too_long) {
            problem = "Line too long";
            break;
        }
        // A NUL would cut the line's text where the file goes on.
        if (line.find('\0') != std::string::npos) {
            problem = "NUL byte in a line";
            break;
        }
        const std::vector<std::string> w = split_words(line);
        if (w.size() < 2)
            continue;
        // The panel advances once this line is taken, however it ends.
        struct Advance {
            int show;
            const int& patterns;
            ~Advance()
            {
                if (show)
                    progress_box(2, patterns, 20);
            }
        } advance{show_progress, patterns};
        const std::string& key = w[0];
        const bool known = key == "ATTACK_PATTERN" || key == "ATTACK_VARIANT" || key == "PCX" ||
                           key == "NAME" || key == "DESC0" || key == "DESC1" ||
                           key == "ATTACK_ROUTE" || key == "ATTACK_NODE";
        if (!known)
            continue;

        if ((key == "ATTACK_PATTERN" || key == "ATTACK_ROUTE") && drop_incomplete()) {
            refuse_incomplete();
            break;
        }
        if (key == "ATTACK_PATTERN") {
            if (patterns >= MAX_PATTERNS) {
                problem = "Too many patterns";
                break;
            }
            cur = new ATTK_PTTRN_TYPE;
            a_pttns[patterns++] = cur;
            int kind = kind_of(w[1]);
            if (kind < 0) {
                corner_write(line_no, "\nUnexpected Condition 30!");
                kind = last_kind;
            }
            cur->kind = static_cast<int8_t>(kind);
            last_kind = kind;
            next_route = 0;
            route = nullptr;
            continue;
        }
        if (cur == nullptr) {
            problem = "Pattern data before the first pattern";
            break;
        }
        if (key == "ATTACK_VARIANT") {
            // A variant above 30 is kept on its pattern, where no lookup of a
            // variant finds it, and ends the reading.
            long v = 0;
            if (!read_number(w[1], INT32_MIN, INT32_MAX, v)) {
                problem = "Bad variant number";
                break;
            }
            cur->variant = static_cast<int8_t>(std::clamp<long>(v, INT8_MIN, INT8_MAX));
            if (v > MAX_PATTERN_VARIANT) {
                problem = "Too many variants!";
                break;
            }
        } else if (key == "PCX") {
            copy_text(cur->pcx, sizeof cur->pcx, w[1]);
        } else if (key == "NAME") {
            copy_text(cur->name, sizeof cur->name, joined_rest(w));
        } else if (key == "DESC0") {
            copy_text(cur->desc0, sizeof cur->desc0, joined_rest(w));
            copy_text(cur->desc1, sizeof cur->desc1, " ");
        } else if (key == "DESC1") {
            copy_text(cur->desc1, sizeof cur->desc1, joined_rest(w));
        } else if (key == "ATTACK_ROUTE") {
            long n = 0;
            if (next_route >= PATTERN_ROUTES) {
                problem = "Too many routes in a pattern";
                break;
            }
            if (!read_number(w[1], 0, ROUTE_NODES, n)) {
                problem = "Bad node count";
                break;
            }
            route = &cur->route[next_route++];
            route->qty_nodes = static_cast<int32_t>(n);
            next_node = 0;
            route_line = line_no;
        } else {  // ATTACK_NODE
            if (route == nullptr) {
                problem = "Node before its route";
                break;
            }
            if (next_node >= ROUTE_NODES) {
                problem = "More nodes than a route holds";
                break;
            }
            if (w.size() < 8) {
                problem = "Incomplete node";
                break;
            }
            long v[6];
            bool ok = true;
            for (int i = 0; i < 6; ++i)
                ok = ok && read_number(w[i + 1], INT32_MIN, INT32_MAX, v[i]);
            if (!ok) {
                problem = "Bad node value";
                break;
            }
            ATTK_NODE_TYPE& node = route->node[next_node++];
            node.x = static_cast<int32_t>(v[0]);
            node.y = static_cast<int32_t>(v[1]);
            node.alt = static_cast<int32_t>(v[2]);
            node.p3 = static_cast<int32_t>(v[3]);
            node.p4 = static_cast<int32_t>(v[4]);
            node.p5 = static_cast<int32_t>(v[5]);
            const int action = action_of(w[7]);
            if (action < 0)
                corner_write(line_no, "\nUnexpected Condition 33!");
            else
                node.action = action;
        }
    }
    std::fclose(fp);
    // A line refused inside a route leaves that route short as well.
    if (drop_incomplete() && problem.empty())
        refuse_incomplete();
    if (show_progress)
        progress_box(1);
    if (!problem.empty()) {
        // Reading stops at the refused line; the patterns read before it
        // stay in the library.
        const std::string title = problem.back() == '!' ? problem : problem + "!";
        const std::string where = "Line " + std::to_string(line_no) + ".";
        const char* lines[3] = {title.c_str(), "Trouble with ATTKPTTN.DAT", where.c_str()};
        OK_Box(lines, 3, 1);
        return 0;
    }
    if (patterns == 0) {
        // An empty library is taken, but every flight would then go without
        // a pattern: the user hears of it.
        const char* lines[2] = {"No attack pattern found!", "Trouble with ATTKPTTN.DAT"};
        OK_Box(lines, 2, 1);
    }
    return 1;
}
