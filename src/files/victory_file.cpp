// The victory file "KOVANODE.DAT": the campaign's victory and defeat nodes,
// each a site with a side, kept in the plan as the 20 victory conditions.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/campaign_file.h"
#include "files/file_services.h"
#include "files/text_lines.h"
#include "files/tokenizer.h"
#include "model/lists.h"
#include "model/site.h"
#include "model/victory.h"
#include "platform/dos.h"
#include "kit/helpers.h"
#include "kit/requests.h"

namespace {

constexpr const char* VICTORY_FILE = "KOVANODE.DAT";
constexpr int NODES_PER_KIND = 10;

// A site's name as the file gives it: in capitals, double quotes removed.
std::string file_name_of(const Target_Site* s)
{
    std::string n = upper_text(s->name);
    std::erase(n, '"');
    return n;
}

// The sites in the order of the site list with their names as the file
// gives them, made once for a whole read.
std::vector<std::pair<Target_Site*, std::string>> sites_by_file_name()
{
    std::vector<std::pair<Target_Site*, std::string>> sites;
    for (dblink* d = tgts_start; d != nullptr; d = d->next) {
        auto* s = static_cast<Target_Site*>(d);
        sites.emplace_back(s, file_name_of(s));
    }
    return sites;
}

// The site the file's line names: the first whose name equals it, else the
// first whose name contains it, in the order of the site list.
Target_Site* site_named(const std::vector<std::pair<Target_Site*, std::string>>& sites, const std::string& text)
{
    Target_Site* contains = nullptr;
    for (const auto& [s, n] : sites) {
        if (n == text)
            return s;
        if (contains == nullptr && n.find(text) != std::string::npos)
            contains = s;
    }
    return contains;
}

// Whether each list (victory nodes, defeat nodes) held conditions when the
// file was last read or written: only a list the user has emptied since is
// told as put back. A new campaign's first save fills the list that its
// scenario leaves empty without a word, as it always has.
bool list_held[2] = {false, false};

void note_lists_held()
{
    list_held[0] = list_held[1] = false;
    for (const victory_c& v : vic_cond)
        if (v.site != nullptr && (v.node_kind == 0 || v.node_kind == 1))
            list_held[v.node_kind] = true;
}

victory_c* first_free()
{
    for (dblink* d = vic_start; d != nullptr; d = d->next) {
        auto* v = static_cast<victory_c*>(d);
        if (v->site == nullptr)
            return v;
    }
    return nullptr;
}

// The side of a line: NATO 0, RUSSIAN 1, SWEDISH 2, FINNISH 3, BALTIC 4,
// DANISH 5, tested in that order; 6 when none.
int side_named(const std::string& line)
{
    static const char* const words[6] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH"};
    for (int s = 0; s < 6; ++s)
        if (line.find(words[s]) != std::string::npos)
            return s;
    return 6;
}

void cant_open(const char* file)
{
    file_message_box({"Can't open file!", std::string("Can't open the file ") + file + "."});
}

// Without goals the campaign has none to win or lose, and the next save
// writes every goal "UNSPECIFIED": the user is told why, and how to keep
// the goals.
void tell_no_goals(const std::string& why)
{
    file_message_box({"No Campaign Goals!", why, "The campaign has no victory or defeat",
                      "goal, and the next save writes every", "goal UNSPECIFIED.",
                      "Put the campaign's KOVANODE.DAT back", "before the next save, or set goals in",
                      "the Victory Conditions window."});
}

// Something under the file's name that is no plain file (a directory, a
// device) is never opened: a device could give anything, or never end. It
// is told as what it is, by the name it has in the folder. No campaign save
// can replace it, so the save stops at the victory file until it is gone.
// Empty when nothing is there.
std::string what_stands_there()
{
    const auto path = plat::resolve_existing(VICTORY_FILE);
    if (!path)
        return {};
    std::error_code ec;
    const std::string name = path->substr(path->find_last_of('/') + 1);
    return name + (std::filesystem::is_directory(*path, ec) ? " is a directory." : " is not a plain file.");
}

void tell_no_goals_behind(const std::string& what)
{
    file_message_box({"No Campaign Goals!", what, "The campaign has no victory or defeat",
                      "goal, and no save can be made while", "it stands in the file's place.",
                      "Move it away, then put the campaign's", "KOVANODE.DAT back or set goals in the",
                      "Victory Conditions window."});
}

// Whether the file holds anything besides the two list headings,
// "UNSPECIFIED" and blanks, whatever its line ends: entries that the reader
// could not take. A file listing no goal at all holds nothing else. The
// file is judged whole, however long, a piece at a time: a word is only
// judged once all of it is in the piece, so no word is cut at a piece's end.
bool lists_entries(FILE* f)
{
    static constexpr std::string_view words[] = {"VICTORY_NODES", "DEFEAT_NODES", "UNSPECIFIED"};
    constexpr size_t longest = 13;  // "VICTORY_NODES"
    std::vector<char> piece(size_t{1} << 16);
    size_t at = 0;
    size_t have = 0;
    bool ended = false;
    std::rewind(f);
    for (;;) {
        while (!ended && have - at < longest) {
            std::memmove(piece.data(), piece.data() + at, have - at);
            have -= at;
            at = 0;
            const size_t got = std::fread(piece.data() + have, 1, piece.size() - have, f);
            have += got;
            ended = got == 0;
        }
        if (at == have)
            return false;
        const char c = piece[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        const std::string_view rest(piece.data() + at, have - at);
        size_t word = 0;
        for (std::string_view w : words)
            if (rest.starts_with(w)) {
                word = w.size();
                break;
            }
        if (word == 0)
            return true;
        at += word;
    }
}

}  // namespace

int Read_Vctry_Data()
{
    for (victory_c& v : vic_cond) {
        v.reset();
    }
    note_lists_held();
    if (!plat::file_exists_any_case(VICTORY_FILE)) {
        if (const std::string what = what_stands_there(); !what.empty())
            tell_no_goals_behind(what);
        else
            tell_no_goals(std::string("There is no file ") + VICTORY_FILE + ".");
        return 0;
    }
    FILE* f = plat::open_existing(VICTORY_FILE, "rb");
    if (f == nullptr) {
        // The load goes on without the nodes.
        cant_open(VICTORY_FILE);
        return 0;
    }
    text_lines in(f);
    std::string line;
    int kind = 6;
    const auto sites = sites_by_file_name();
    // A list ends once it has named as many entries as there are victory
    // conditions, or after twice as many lines (an entry is a site and a
    // side): no list can place more. Our writer lists ten, but a list made
    // by hand with more is read whole while conditions are free. The file
    // ends with both lists, or once every condition is taken: nothing after
    // that can change the nodes. Lines past the end of a list are passed
    // over unread.
    int entries[2] = {0, 0};
    int lines[2] = {0, 0};
    auto list_done = [&](int k) { return entries[k] >= NUM_VIC_NODES || lines[k] >= 2 * NUM_VIC_NODES; };
    auto ended = [&] { return (list_done(0) && list_done(1)) || first_free() == nullptr; };
    try {
        while (!ended() && in.next(line)) {
            // Lines of two characters or fewer, line end included.
            if (line.size() + 1 <= 2)
                continue;
            if (line.find("VICTORY_NODES") != std::string::npos) {
                kind = 0;
            } else if (line.find("DEFEAT_NODES") != std::string::npos) {
                kind = 1;
            } else if (kind == 6 || list_done(kind)) {
                continue;
            } else if (line.find("UNSPECIFIED") != std::string::npos) {
                ++lines[kind];
                ++entries[kind];
            } else {
                ++lines[kind];
                Target_Site* s = site_named(sites, line);
                if (s == nullptr)
                    continue;
                ++entries[kind];
                ++lines[kind];
                std::string side_line;
                if (!in.next(side_line))
                    break;
                const int side = side_named(side_line);
                if (side >= 6)
                    continue;
                if (victory_c* v = first_free()) {
                    v->site = s;
                    v->side = side;
                    v->node_kind = kind;
                    v->hilit = 0;
                }
            }
        }
        // What follows the last entry is not read; it is told.
        while (in.next(line))
            if (line.size() + 1 > 2) {
                corner_write(in.line_no(), (std::string(VICTORY_FILE) + ": the lines from here on are not read.").c_str());
                break;
            }
    } catch (const text_refusal& r) {
        // The nodes read before the bad line stay; the rest is dropped.
        corner_write(in.line_no(), (std::string(VICTORY_FILE) + ": " + r.why).c_str());
    }
    bool goals = false;
    for (const victory_c& v : vic_cond)
        goals = goals || v.site != nullptr;
    if (!goals && lists_entries(f))
        tell_no_goals(std::string(VICTORY_FILE) + " names no goal that can be read.");
    std::fclose(f);
    note_lists_held();
    return 1;
}

int save_vctry_data()
{
    bool has[2] = {false, false};
    for (const victory_c& v : vic_cond)
        if (v.site != nullptr && (v.node_kind == 0 || v.node_kind == 1))
            has[v.node_kind] = true;
    // One list without the other: the other gets the three default nodes.
    if (has[0] != has[1]) {
        const int kind = has[0] ? 1 : 0;
        const int side = has[0] ? 1 : 0;
        static const char* const defeat[3] = {"KRISTIANSAND", "RYGGE", "BERGEN"};
        static const char* const victory[3] = {"SEVERMORSK", "APATITY", "ALAKURTTI"};
        const char* const* names = has[0] ? defeat : victory;
        bool told = false;
        std::string added;
        for (int i = 0; i < 3; ++i) {
            Target_Site* site = nullptr;
            for (dblink* d = tgts_start; d != nullptr && site == nullptr; d = d->next)
                if (file_name_of(static_cast<Target_Site*>(d)) == names[i])
                    site = static_cast<Target_Site*>(d);
            victory_c* v = site != nullptr ? first_free() : nullptr;
            if (v == nullptr)
                continue;
            v->site = site;
            v->side = side;
            v->node_kind = kind;
            v->hilit = 0;
            added += (added.empty() ? "" : ", ") + std::string(names[i]);
            if (!told) {
                told = true;
                if (Narrowcast(WIN_VICTORY))
                    rebuild_screen = 1;
            }
        }
        // The user emptied a list that held conditions: say what the save
        // put in its place, so that it is no surprise in the window.
        if (!added.empty() && list_held[kind]) {
            const char* list = kind == 1 ? "Russian Victory" : "Nato Victory";
            file_message_box({"Default Conditions Put Back!", std::string("The ") + list + " list was empty.",
                              "A campaign keeps both lists, so the", "save put back its default conditions:",
                              added + " (" + (side == 1 ? "Russian" : "Nato") + ").",
                              "Add conditions of your own to that", "list to keep it as you want it."});
        }
    }

    static const char* const side_word[6] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH"};
    std::string out = "VICTORY_NODES\r\n";
    for (int kind = 0; kind < 2; ++kind) {
        if (kind == 1)
            out += "\r\nDEFEAT_NODES\r\n";
        int listed = 0;
        for (dblink* d = vic_start; d != nullptr && listed < NODES_PER_KIND; d = d->next) {
            const auto* v = static_cast<const victory_c*>(d);
            if (v->site == nullptr || v->node_kind != kind)
                continue;
            out += file_name_of(v->site) + "\r\n";
            out += std::string(v->side >= 0 && v->side < 6 ? side_word[v->side] : "UNKNOWN") + "\r\n";
            ++listed;
        }
        for (; listed < NODES_PER_KIND; ++listed)
            out += "UNSPECIFIED\r\n";
    }
    note_lists_held();
    std::string why;
    if (!plat::write_file_safely(VICTORY_FILE, out.data(), out.size(), &why)) {
        std::fputs("Cannot open save file.\n", stderr);
        // The safe writer leaves the old file as it was, and the campaign
        // save it is part of drops the files it had written: nothing changed.
        file_message_box({"Save Failed!", why, "Nothing was saved: the campaign's", "files stay as they were."});
        return 0;
    }
    return 1;
}
