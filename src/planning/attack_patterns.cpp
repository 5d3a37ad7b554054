/*
 * Loads the library of attack patterns from ATTKPTTN.DAT into a_pttns, answers lookups of a
 * pattern's name and picture by kind and variant, and keeps a flight's pattern in step with the
 * library and with its stores. read_at_patterns must run before variant_name, attk_pcx,
 * reset_attack_pattern and Determine_Pttrn_Variant, since all of them search only the slots it
 * filled. vrfy_weps_2_pttn counts the flight's pylon stores to choose a kind and, when the kind
 * changes, copies the matching pattern's routes into the flight through reset_attack_pattern.
 * Get_Attk_Route builds its route from fixed tables and does not consult the library.
 */
#include "planning/attack_patterns.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/flight.h"
#include "model/lists.h"
#include "files/tokenizer.h"
#include "model/target.h"
#include "platform/dos.h"
#include "shell/helpers.h"
#include "shell/not_built_yet.h"
#include "shell/screen.h"
#include "planning/weapons.h"

// Filled from slot 0 in file order by read_at_patterns; slots past the last pattern read stay
// null, and every lookup skips null slots.
ATTK_PTTRN_TYPE* a_pttns[MAX_PATTERNS] = {};

// Indexed by the kind numbers kind_of gives, with 0 for no pattern.
const char* const pattern_name[7] = {
    "NO_PATTERN", "LAYDOWN ATTACK", "MOBILE ATTACK", "STAND OFF ATTACK",
    "ALARM ATTACK", "SEA MISSILE ATTACK", "ALARM ATTACK",
};

namespace {

// The longest line accepted, counted before a trailing carriage return is stripped; split_words
// copies lines into a buffer of this size plus its terminator.
constexpr size_t LINE_LIMIT = 200;

// Words of a line, split by the shared splitter (single blanks; a quoted
// run stays one word).
std::vector<std::string> split_words(const std::string& line)
{
    // A line has at most this many words; any further words go unseen.
    constexpr int MAX_WORDS = 64;
    char buf[LINE_LIMIT + 1];
    // Lines never exceed LINE_LIMIT, so the copy with its terminator fits buf.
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
    // Zero-filling first and copying at most cap - 1 characters keeps dst terminated; longer text
    // is cut short.
    std::memset(dst, 0, cap);
    std::strncpy(dst, src.c_str(), cap - 1);
}

// A decimal integer with an optional sign; reading stops at the first other
// character, and a word without digits reads 0. Held to the 32-bit range of
// the fields it fills.
long read_number(const std::string& word)
{
    const long v = std::strtol(word.c_str(), nullptr, 10);
    return std::clamp<long>(v, INT32_MIN, INT32_MAX);
}

int kind_of(const std::string& word)
{
    // Matching is by substring, so order matters: CG_ALARM_ATTACK must be tried before
    // ALARM_ATTACK, which it contains, or it would read as kind 6.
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
    // STRIKE_THEN_TURN is tried before STRIKE, which it contains, or a strike-then-turn node would
    // read as a plain strike.
    if (word.find("PASS") != std::string::npos)
        return ATTK_PASS;
    if (word.find("STRIKE_THEN_TURN") != std::string::npos)
        return ATTK_STRIKE_THEN_TURN;
    if (word.find("STRIKE") != std::string::npos)
        return ATTK_STRIKE;
    return -1;
}

}  // namespace

void clear_at_patterns()
{
    // Nulling each slot lets a later call, or a reread, find empty slots and delete nothing twice.
    for (ATTK_PTTRN_TYPE*& p : a_pttns) {
        delete p;
        p = nullptr;
    }
}

int read_at_patterns(int show_progress)
{
    // Each read replaces the whole library; if the file cannot be opened the library is left
    // empty.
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
    // The kind given to a pattern whose kind word is not recognised; 0 before any pattern has been
    // read.
    int last_kind = 0;

    if (show_progress)
        progress_box(0, "Reading Attack Patterns");
    std::string line;
    int ch = 0;
    bool at_end = false;
    // Reading ends at the end of the file or at the first refused line.
    while (!at_end && problem.empty()) {
        line.clear();
        bool too_long = false;
        // Characters beyond the limit are dropped, but the rest of the line is still consumed, so
        // the line count stays correct for the message.
        while ((ch = std::fgetc(fp)) != EOF && ch != '\n') {
            if (line.size() >= LINE_LIMIT)
                too_long = true;
            else
                line += static_cast<char>(ch);
        }
        // A last line with no newline is still taken; an empty remainder at the end is not
        // counted.
        if (ch == EOF) {
            at_end = true;
            if (line.empty())
                break;
        }
        ++line_no;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (too_long) {
            problem = "Line too long";
            break;
        }
        const std::vector<std::string> w = split_words(line);
        // Lines with fewer than two words, blank lines among them, are skipped without advancing
        // the progress panel.
        if (w.size() < 2)
            continue;
        // The panel advances once this line is taken, however it ends.
        struct Advance {
            int show;
            const int& patterns;
            // Runs on every exit from this iteration, whether by continue or by break, so each
            // line that has a key advances the panel once.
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
                // The unrecognised pattern is still stored, under the kind of the pattern before
                // it.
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
            const long v = read_number(w[1]);
            // The value is narrowed to the 8-bit field before it is tested, so a variant of 200 is
            // stored as 127 and still refused.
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
            // A DESC0 line blanks the second line, so DESC1 must follow DESC0 or it is
            // overwritten.
            copy_text(cur->desc1, sizeof cur->desc1, " ");
        } else if (key == "DESC1") {
            copy_text(cur->desc1, sizeof cur->desc1, joined_rest(w));
        } else if (key == "ATTACK_ROUTE") {
            if (next_route >= PATTERN_ROUTES) {
                problem = "Too many routes in a pattern";
                break;
            }
            const long n = read_number(w[1]);
            // The declared count is checked only against the route's capacity; the ATTACK_NODE
            // lines that follow are counted separately.
            if (n < 0 || n > ROUTE_NODES) {
                problem = "Bad node count";
                break;
            }
            route = &cur->route[next_route++];
            route->qty_nodes = static_cast<int32_t>(n);
            next_node = 0;
        } else {  // ATTACK_NODE
            if (route == nullptr) {
                problem = "Node before its route";
                break;
            }
            if (next_node >= ROUTE_NODES) {
                problem = "More nodes than a route holds";
                break;
            }
            // A node line needs its key, six numbers and an action word: eight words in all.
            if (w.size() < 8) {
                problem = "Incomplete node";
                break;
            }
            long v[6];
            for (int i = 0; i < 6; ++i)
                v[i] = read_number(w[i + 1]);
            ATTK_NODE_TYPE& node = route->node[next_node++];
            node.x = static_cast<int32_t>(v[0]);
            node.y = static_cast<int32_t>(v[1]);
            node.alt = static_cast<int32_t>(v[2]);
            node.p3 = static_cast<int32_t>(v[3]);
            node.p4 = static_cast<int32_t>(v[4]);
            node.p5 = static_cast<int32_t>(v[5]);
            const int action = action_of(w[7]);
            // An unrecognised action is reported and the node keeps its previous action.
            if (action < 0)
                corner_write(line_no, "\nUnexpected Condition 33!");
            else
                node.action = action;
        }
    }
    std::fclose(fp);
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
    return 1;
}

ATTK_ROUTE_TYPE Get_Attk_Route(int kind, int variant)
{
    ATTK_ROUTE_TYPE r;
    // Outside kinds 1 to 6 and variants 0 to 5 the route comes back as a default-constructed
    // route; the variant indexes the six rows of each table below.
    if (kind < 1 || kind > 6 || variant < 0 || variant > 5)
        return r;
    auto node = [&r](int i, int x, int y, int alt, int action) {
        r.node[i].x = x;
        r.node[i].y = y;
        r.node[i].alt = alt;
        r.node[i].action = action;
    };
    static const int K1[6][2] = {{2048, -1024}, {0, 0}, {6144, -3072},
                                 {-4096, 2048}, {8192, -4096}, {-10240, 4096}};
    static const int K3[6] = {-10240, -16384, -22528, -28672, 30720, 26624};
    static const int K4[6][4] = {{0, -18432, 0, 8192},         {0, -18432, 0, 8192},
                                 {-8192, -18432, -8192, 0},    {-8192, -18432, -8192, 0},
                                 {-8192, -8192, 2048, 2048},   {-8192, -8192, 2048, 2048}};
    static const int K5[6][4] = {{-4096, 18432, -14336, 28672},   {4096, 18432, 14336, 28672},
                                 {26624, -26624, 16384, -16384},  {-26624, -26624, -16384, -16384},
                                 {-18432, 4096, -28672, 14336},   {18432, 4096, 28672, 14336}};
    switch (kind) {
    case 1:
        r.qty_nodes = 4;
        node(0, 0, -9216, 700, ATTK_PASS);
        // Variant 2, for example, places node 1 at x 6144 and the strike node 2 at x -3072.
        node(1, K1[variant][0], -5120, 700, ATTK_PASS);
        node(2, K1[variant][1], 2048, 700, ATTK_STRIKE);
        node(3, 4096, 6144, 2000, ATTK_PASS);
        break;
    case 2:
        r.qty_nodes = 2;
        node(0, 0, 0, 1000, ATTK_STRIKE_THEN_TURN);
        node(1, 1024, 0, 1000, ATTK_PASS);
        break;
    case 3:
        r.qty_nodes = 5;
        node(0, -6144, 24576, 1000, ATTK_PASS);
        node(1, 0, K3[variant], 700, ATTK_PASS);
        node(2, 0, -8192, 7000, ATTK_PASS);
        node(3, 0, 2048, 7000, ATTK_STRIKE);
        node(4, 8192, 2048, 2000, ATTK_PASS);
        break;
    case 4:
    // Kinds 4 and 6 share one shape and one table.
    case 6:
        r.qty_nodes = 4;
        node(0, -4096, -12048, 2000, ATTK_PASS);
        node(1, K4[variant][0], K4[variant][1], 500, ATTK_STRIKE);
        node(2, K4[variant][2], K4[variant][3], 500, ATTK_PASS);
        node(3, 12288, 0, 2000, ATTK_PASS);
        break;
    case 5:
        r.qty_nodes = 4;
        node(0, 0, -32768, 2000, ATTK_PASS);
        node(1, K5[variant][0], K5[variant][1], 2000, ATTK_PASS);
        node(2, K5[variant][2], K5[variant][3], 2000, ATTK_STRIKE_THEN_TURN);
        node(3, 0, -32768, 2000, ATTK_PASS);
        break;
    }
    return r;
}

const char* variant_name(int kind, int variant)
{
    // The first matching pattern in library order is the one whose name is returned.
    for (const ATTK_PTTRN_TYPE* p : a_pttns)
        if (p != nullptr && p->kind == kind && p->variant == variant)
            return p->name;
    return "Undefined";
}

const char* attk_pcx(int kind, int variant)
{
    for (const ATTK_PTTRN_TYPE* p : a_pttns)
        if (p != nullptr && p->kind == kind && p->variant == variant)
            return p->pcx;
    return "PT_ATTK.PCX";
}

void flight::reset_attack_pattern()
{
    // The flight's routes are dropped before the search, so a flight with no match ends up holding
    // none.
    for (ATTK_ROUTE_TYPE*& r : attk_routes) {
        delete r;
        r = nullptr;
    }
    bool matched = false;
    // Every matching pattern copies over the one before it, so among duplicates the last in the
    // library wins.
    for (const ATTK_PTTRN_TYPE* p : a_pttns) {
        if (p == nullptr || p->kind != attk_kind || p->variant != attk_variant)
            continue;
        matched = true;
        attk_routes_qty = PATTERN_ROUTES;
        for (int i = 0; i < PATTERN_ROUTES; ++i) {
            if (attk_routes[i] == nullptr)
                attk_routes[i] = new ATTK_ROUTE_TYPE;
            *attk_routes[i] = p->route[i];
        }
    }
    // Without a matching pattern the flight holds no routes, and says so.
    if (!matched)
        attk_routes_qty = 0;
    attk_pattern_specified = 1;
}

void flight::Determine_Pttrn_Variant()
{
    if (attk_routes[0] != nullptr && attk_routes[1] != nullptr) {
        const ATTK_ROUTE_TYPE& r0 = *attk_routes[0];
        const ATTK_ROUTE_TYPE& r1 = *attk_routes[1];
        for (const ATTK_PTTRN_TYPE* p : a_pttns) {
            if (p == nullptr || p->kind != attk_kind)
                continue;
            // A pattern matches on route 0's node count and on the x of the first two nodes of
            // routes 0 and 1; the first such pattern of the flight's kind wins.
            if (p->route[0].qty_nodes == r0.qty_nodes && p->route[0].node[0].x == r0.node[0].x &&
                p->route[0].node[1].x == r0.node[1].x && p->route[1].node[0].x == r1.node[0].x &&
                p->route[1].node[1].x == r1.node[1].x) {
                attk_variant = p->variant;
                return;
            }
        }
    }
    // Falls back to variant 0 when a pattern is specified, and to -1 otherwise.
    attk_variant = attk_pattern_specified ? 0 : -1;
}

int vrfy_weps_2_pttn(flight* f)
{
    // -1 when no pattern is specified, so that any kind chosen below differs from it and resets
    // the pattern.
    const int C = f->attk_pattern_specified ? f->attk_kind : -1;
    int anti_radar = 0, guided = 0, anti_ship = 0, bombs = 0;
    for (int s = 0; s < NUM_PYLONS; ++s) {
        switch (f->pylons[s]) {
        case 5: case 18: ++anti_radar; break;
        case 6: case 8: case 9: case 10: case 19: case 26: ++guided; break;
        case 7: case 21: ++anti_ship; break;
        case 11: case 12: case 13: case 14: case 20: case 22: case 23: case 24: case 25: ++bombs; break;
        default: break;
        }
    }
    int kind = -1;
    int variant = 0;
    // The checks run in priority order: any anti-ship store, then anti-radar stores, then guided
    // stores outnumbering bombs, and otherwise laydown. For example, 2 guided stores and 1 bomb
    // give kind 3.
    if (anti_ship > 0) {
        kind = 5;
    } else if (anti_radar > 0 && (f->task == 3 || (guided == 0 && bombs == 0))) {
        // In any other mode kind becomes C, and the test below then changes nothing.
        kind = Global_Mode == 2 ? 6 : (Global_Mode == 1 ? 4 : C);
    } else if (guided > bombs) {
        kind = 3;
    } else {
        kind = 1;
        variant = (f->assigned[0] != nullptr && f->assigned[0]->type == 48) ? 1 : 0;
    }
    // The kind and variant are rewritten only when the kind changes, so a variant already chosen
    // survives a check that keeps the kind.
    if (kind != C) {
        f->attk_kind = kind;
        f->attk_variant = variant;
        f->reset_attack_pattern();
    }
    return 1;
}

int get_appropriate_attk_pattern(flight* f, attk_pttrns kind)
{
    int C = kind;
    // A kind of 0 takes the flight's own kind, but only when its pattern is specified.
    if (kind == NO_PATTERN && f->attk_pattern_specified)
        C = f->attk_kind;
    switch (store_role(f)) {
    // Roles 2, 4 and 6 keep the starting kind when it is the one alternative they allow, and
    // otherwise give their default; for role 2, STAND_OFF_ATTACK stays and anything else becomes
    // LAYDOWN_ATTACK.
    case 2: return C == STAND_OFF_ATTACK ? C : LAYDOWN_ATTACK;
    case 3: return LAYDOWN_ATTACK;
    case 4:
    case 6: return C == LAYDOWN_ATTACK ? C : STAND_OFF_ATTACK;
    case 5: return Global_Mode == 2 ? ALARM_ATTACK : CG_ALARM_ATTACK;
    case 7: return MOBILE_ATTACK;
    case 8: return SEA_MISSILE_ATTACK;
    default: return NO_PATTERN;
    }
}
