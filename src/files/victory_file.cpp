// The victory file "KOVANODE.DAT": the campaign's victory and defeat nodes,
// each a site with a side, kept in the plan as the 20 victory conditions.
#include <cstdio>
#include <cstring>
#include <string>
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
// writes every entry "UNSPECIFIED": the user is told why.
void tell_no_goals(const std::string& why)
{
    file_message_box({"No Campaign Goals!", why, "The campaign has no victory or defeat",
                      "goal, and the next save writes every", "goal UNSPECIFIED."});
}

// Whether the head of the file holds anything besides the two list
// headings, "UNSPECIFIED" and blanks, whatever its line ends: entries that
// the reader could not take. A file listing no goal at all holds nothing
// else. A file our writer made is a few hundred bytes; a longer head shows
// what a file holds all the same.
bool lists_entries(FILE* f)
{
    std::string text(1 << 16, '\0');
    std::rewind(f);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    for (const char* word : {"VICTORY_NODES", "DEFEAT_NODES", "UNSPECIFIED"})
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
            text.erase(at, std::strlen(word));
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

}  // namespace

int Read_Vctry_Data()
{
    for (victory_c& v : vic_cond) {
        v.reset();
    }
    if (!plat::file_exists_any_case(VICTORY_FILE)) {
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
            if (!told) {
                told = true;
                if (Narrowcast(WIN_VICTORY))
                    rebuild_screen = 1;
            }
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
    std::string why;
    if (!plat::write_file_safely(VICTORY_FILE, out.data(), out.size(), &why)) {
        std::fputs("Cannot open save file.\n", stderr);
        file_message_box({"Save Failed!", "The victory file was not written.", why});
        return 0;
    }
    return 1;
}
