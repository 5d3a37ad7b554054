/*
 * Builds and writes the simulator briefing and matches sites to the allegiance matrix.
 * brf_name_for picks the file name: a .CFG mission name gives its stem with .BRF, a .BRF name
 * stays, and a name containing UNKNOWN gets a dated name with the first free letter. briefing_text
 * assembles the text from the player's mission and flight and the victory conditions, counting
 * lines for padding. write_sim_brf asks before overwriting, writes CRLF text and clears the
 * regeneration flags only on success. match_sites_2_alleg sets each site's side from its matrix
 * cell.
 */
#include "files/briefing.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "files/briefing_file.h"
#include "files/file_services.h"
#include "files/mission_file.h"
#include "files/tokenizer.h"
#include "model/enums.h"
#include "model/flight.h"
#include "model/group.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/sim_conditions.h"
#include "model/site.h"
#include "model/target.h"
#include "platform/dos.h"

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The member a condition names: its task, its count and its type's long
// name. False when the mission has no such flight or group.
bool member_of(const mission* m, int index, int* task, int* count, std::string* type)
{
    // An index outside 0..MAX_MEMBERS-1 counts as no member, just like an empty slot.
    if (index < 0 || index >= MAX_MEMBERS)
        return false;
    if (m->medium == MEDIUM_AIR) {
        const flight* f = static_cast<const plane_mission*>(m)->flights[index];
        if (f == nullptr) return false;
        *task = f->task;
        *count = f->count;
        *type = AC_Type(f->ac_type);
        return true;
    }
    // Any medium other than air or sea is read as a ground mission.
    const group* g = m->medium == MEDIUM_SEA ? static_cast<const ship_mission*>(m)->groups[index]
                                             : static_cast<const ground_mission*>(m)->groups[index];
    if (g == nullptr) return false;
    *task = g->task;
    *count = g->count;
    *type = m->medium == MEDIUM_SEA ? Sea_Type(g->unit_type) : Gr_Type(g->unit_type);
    return true;
}

const char* outcome_text(int kind)
{
    switch (kind) {
    case 0: return " group must be destroyed.";
    case 1: return " target must be destroyed.";
    case 2: return " group must land successfully.";
    case 3: return " group must launch successfully.";
    // An unknown kind adds no outcome words, leaving only the group-size sentence on that line.
    default: return "";
    }
}

}  // namespace

brf_name brf_name_for(const char* mission)
{
    brf_name r;
    std::string name = mission != nullptr ? mission : "";
    // UNKNOWN stands for the simulation file's own name, which then goes through the same tests
    // below.
    if (name == "UNKNOWN")
        name = simfile;
    name = upper_text(name);
    if (name.find(".CFG") != std::string::npos) {
        r.name = file_stem(name) + ".BRF";
        r.from_cfg = true;
        return r;
    }
    // A name without UNKNOWN that does not end in .BRF leaves r.name empty, and write_sim_brf then
    // refuses to write.
    if (name.find("UNKNOWN") == std::string::npos) {
        // Any other name is taken as it is, when it is a briefing name.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".BRF") == 0)
            r.name = name;
        return r;
    }
    const plat::DosDate d = plat::current_date();
    // A year up to 2000 counts from 1900, so 2000 itself gives 100; a later year counts from 2000.
    const int year = d.year <= 2000 ? d.year - 1900 : d.year - 2000;
    std::string stem = "S";
    // Month and day are unpadded, so month 1 day 12 and month 11 day 2 both give the stem S112
    // before the year.
    stem += std::to_string(d.month) + std::to_string(d.day) + std::to_string(year);
    // The first letter A..Z whose file exists in no letter case is chosen. If all 26 exist, r.name
    // keeps the Z name and all_taken is set.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        r.name = stem + letter + ".BRF";
        if (!plat::file_exists_any_case(r.name))
            return r;
    }
    r.all_taken = true;
    return r;
}

std::string briefing_text(const std::string& brf_file, bool padded)
{
    std::string out;
    int lines = 0;
    // lines counts the newlines each piece adds, so a two-newline piece counts 2; the padding at
    // the end relies on this count.
    auto line = [&](const std::string& text, int count) {
        out += text;
        lines += count;
    };
    // Out-of-range mission or flight indexes leave pm or pf null, and their lines then print empty
    // values instead of failing.
    const int mi = plane_mission::player_mission_subscrpt;
    const plane_mission* pm = mi >= 0 && mi < Qty_Pl_Ms && mi < MAX_MISS_TABLE ? plane_miss[mi] : nullptr;
    const int fi = flight::player_flight;
    const flight* pf = pm != nullptr && fi >= 0 && fi < MAX_MEMBERS ? pm->flights[fi] : nullptr;

    line("VARNOK COMMAND KORVAN SIMULATOR MISSION\n", 1);
    line("Simulation Name: " + upper_text(file_stem(brf_file)) + "\n\n", 2);
    std::string start;
    for (int i = 0; pm != nullptr && i < airbase_qty && i < MAX_BASE_TABLE; ++i)
        if (Airbase[i] != nullptr && Airbase[i]->site_id == pm->start_site) {
            start = Airbase[i]->name;
            break;
        }
    line("Starting Base: " + start + "\n", 1);
    line(std::string("Mission Type:  ") + (pm != nullptr ? Mission_Type(pm->mis_type) : "") + "\n", 1);
    line(std::string("Flight Role:   ") + (pf != nullptr ? Flight_Type(pf->task) : "") + "\n", 1);
    if (pf != nullptr && (pf->task == 2 || pf->task == 3)) {
        line(std::string("Target Site:   ") + (pf->tgt_area_name != nullptr ? pf->tgt_area_name : "") + "\n", 1);
        // Without a first assigned target the line is left out.
        if (pf->assigned[0] != nullptr)
            line(std::string("Your Target:   ") + tgt_type_long(pf->assigned[0]->type) + "\n", 1);
    }
    // num_cond is clamped to 0..MAX_SIM_COND so the loop cannot read past sim_cond.
    const int conds = num_cond < 0 ? 0 : (num_cond > MAX_SIM_COND ? MAX_SIM_COND : num_cond);
    line(conds == 1 ? "\nObjective:\n" : "\nObjectives:\n", 2);

    for (int i = 0; i < conds; ++i) {
        const SIM_COND_TYPE* c = sim_cond[i];
        // Skipped conditions still use up their number, since i+1 labels each entry: with a
        // no-ammo condition first, the list starts at 2.
        if (c == nullptr || c->kind == SIM_COND_NO_AMMO)
            continue;
        // A condition whose mission is not in the plan has nothing to say.
        const mission* m = find_mission(c->mission);
        if (m == nullptr)
            continue;
        int task = 0, count = 0;
        std::string type;
        const bool member = member_of(m, c->index, &task, &count, &type);
        std::string a = std::to_string(i + 1) + ". At least " + std::to_string(c->percent) + "% of the " +
                        Alleg_Name(m->allegiance) + " " + Mission_Type(m->mis_type);
        // Padded output names the member's task after the mission type; unpadded output names the
        // medium and the 1-based mission number instead.
        if (padded) {
            a += std::string(" ") + (member ? Flight_Type(task) : "") + "\n";
        } else {
            a += m->medium == MEDIUM_AIR ? " (air mission " : (m->medium == MEDIUM_SEA ? " (sea mission " : " (ground mission ");
            a += std::to_string(c->mission + 1) + ")\n";
        }
        line(a, 1);
        // A missing member leaves a one-line entry.
        if (!member)
            continue;  // no such flight or group: its two lines are left out
        const std::string rest = std::string(outcome_text(c->kind)) + " This group consists of " + std::to_string(count) + "\n";
        if (padded)
            line("  " + rest, 1);
        else
            line("   " + lower(Flight_Type(task)) + rest, 1);
        line("   " + type + (count >= 2 ? "s.\n" : ".\n"), 1);
    }
    // Padding fills up to 18 counted lines; a longer text gets no padding.
    if (padded)
        while (lines < 18) line("\n", 1);
    return out;
}

brf_result write_sim_brf(const char* mission, int ask, bool padded)
{
    const brf_name n = brf_name_for(mission);
    if (n.name.empty()) {
        file_message_box({"Briefing Not Written!", "The mission has no file name", "that a briefing name can be made from."});
        return BRF_NOT_WRITTEN;
    }
    // Only an existing briefing named from a .CFG file prompts a question, and only when ask is 1
    // or 2; other values write without asking.
    if (n.from_cfg && plat::file_exists_any_case(n.name) && (ask == 1 || ask == 2)) {
        // The question names what made the briefing due: the player's
        // flight, the victory conditions, or both.
        std::vector<std::string> q;
        if (ask == 1)
            q = {"OK to Overwrite?", "Is it ok to overwrite the", "existing briefing file?"};
        else if (regen_brf_player != 0 && regen_brf_conds != 0)
            q = {"Update Briefing File?", "The player's flight and the victory", "conditions have changed",
                 "since the last briefing file was generated.", "Do you want to update it?"};
        else
            q = {"Update Briefing File?",
                 regen_brf_player != 0 ? "The player's flight has changed" : "You have changed the victory conditions",
                 "since the last briefing file was generated.", "Do you want to update it?"};
        // Answering 0 leaves the file untouched and the regeneration flags still set.
        if (file_question_box(q, 0, -1) == 0)
            return BRF_NOT_WRITTEN;
    }
    // Only a click on OK writes over the user's briefing of that name.
    if (n.all_taken &&
        file_question_box({"OK to Overwrite?", "All dated briefing names of today are taken.",
                           "Is it ok to overwrite " + n.name + "?", "Enter and Esc answer Cancel."},
                          0, -1, 0) == 0)
        return BRF_NOT_WRITTEN;

    std::string crlf;
    // Each newline gains a preceding carriage return, so the file gets CRLF line ends.
    for (char c : briefing_text(n.name, padded)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    plat::SafeWriter sw(n.name);
    // Any failing step (open, write or commit) reports sw.error() and returns BRF_FAILED with the
    // regeneration flags left set.
    if (!(sw.ok() && sw.write(crlf) && sw.commit())) {
        std::fputs("Cannot open save file.\n", stderr);
        file_message_box({"Save Failed!", "The briefing file was not written.", sw.error()});
        return BRF_FAILED;
    }
    // The flags are cleared only after a successful commit, so a failed or declined write leaves
    // the briefing still due.
    global_regen_brf = 0;
    regen_brf_player = 0;
    regen_brf_conds = 0;
    return BRF_WRITTEN;
}

int match_sites_2_alleg()
{
    auto match = [](Target_Site* s) {
        if (s == nullptr || s->pos.x < 0 || s->pos.x > 399 || s->pos.y < 1 || s->pos.y > 399)
            return;  // y sector 0 would read row 40, one past the matrix
        // Rows count down from the top: y 399 reads row 0 and y 10 reads row 39; x 125 reads
        // column 12.
        const int8_t cell = Alleg_Mtx[(400 - s->pos.y) / 10][s->pos.x / 10];
        // A cell value outside 0..5 leaves the site's side unchanged.
        if (cell >= 0 && cell <= 5)
            s->allegiance = cell;
    };
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE; ++i) match(Airbase[i]);
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE; ++i) match(Port[i]);
    for (int i = 0; i < other_tgt_qty && i < MAX_OTHER_TGTS; ++i) match(Target[i]);
    // redo_allegiances is cleared after every pass, whatever the matrix held, and the function
    // always returns 1.
    redo_allegiances = 0;
    return 1;
}
