// The campaign file "CAMPAIGN.CG": the state of the sites, the unit pool
// with its crews, the sides' attitude rows and the occupation. The reader
// gathers everything on the side and puts it into the plan only when the
// whole file was read; a file that breaks a bound, ends before a record it
// awaits or names an unknown site is refused and changes nothing. The writer
// goes through the safe writer with CRLF line ends.
#include "files/campaign_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/file_services.h"
#include "files/text_lines.h"
#include "model/alleg_array.h"
#include "model/enums.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/units.h"
#include "platform/dos.h"
#include "kit/helpers.h"

// The clock's last day leaves room for a route's hours in 32 bits.
static_assert(static_cast<long long>(MAX_CLOCK_DAY) * 24 + MAX_ROUTE_HOUR <= 0x7fffffff);

int Global_Diff = -1;
int Global_Perf1 = -1;
int Global_Perf2 = -1;
char cmpn_file_rems[MAX_REMARKS][REMARK_SIZE] = {};
int cmpn_file_rems_used = 0;

namespace {

constexpr int ALLEG_BYTES = 55;
constexpr int NUM_TYPES = 72;
constexpr int MAX_SITES = MAX_OTHER_TGTS + 2 * MAX_BASE_TABLE;

// The unit type words by value (63 and 70 are the eastern forms of 49 and 60).
const char* const kTypeWord[NUM_TYPES] = {
    "A10",          "C17",          "CHINOOK",       "COBRA",          "E767",
    "SLX",          "F14",          "F15",           "F16",            "F18",
    "F22",          "F111R",        "F117A",         "HARRIER_GR6",    "HERCULES",
    "J767",         "JAS39",        "R767",          "TORNADO",        "SEA_HARRIER",
    "A50",          "IL76",         "IL78M",         "MI24",           "MI26",
    "MIG21",        "MIG27",        "MIG29",         "MIG31",          "SU25",
    "SU27",         "SU33",         "SU34",          "SU35",           "TU16",
    "TU26",         "SUPPLY_SHIP",  "OIL_TANKER",    "TYPE42_CLASS",   "LEANDER_CLASS",
    "NIMITZ_CLASS", "INVINCIBLE_CLASS", "VANGUARD_CLASS", "UDALOY_CLASS", "KIROV_CLASS",
    "SLAVA_CLASS",  "NEUTRASHIMY_CLASS", "KUZNETSOV_CLASS", "AKULA_CLASS", "BEDFORD_1",
    "M198",         "M110",         "ROLAND",        "M_163_VULCAN",   "PATRIOT_1",
    "RAPIER",       "MLRS",         "WARRIOR",       "CHALENGER",      "MARCONI_S723",
    "MOBRIDGE",     "MARCONI_S373", "ZSU_23_4_SHILKA", "BEDFORD_1",    "D_30",
    "BMP_1",        "M1973",        "RM70",          "SA_11",          "SA_6",
    "MOBRIDGE",     "T80",
};

// The reader's order of the type words (substring tests).
const char* const kTypeSearch[] = {
    "JAS39", "SLX", "TORNADO", "SEA_HARRIER", "HERCULES", "C17", "CHINOOK", "IL76", "E767", "F14",
    "J767", "SU27", "MIG27", "SU33", "IL78M", "SU35", "F117A", "F22", "F15", "F16", "TU16",
    "HARRIER_GR6", "F111R", "MIG21", "F18", "R767", "MIG29", "SU34", "A10", "SU25", "MI24", "MI26",
    "COBRA", "TU26", "A50", "MIG31", "SUPPLY_SHIP", "OIL_TANKER", "TYPE42_CLASS", "LEANDER_CLASS",
    "NIMITZ_CLASS", "INVINCIBLE_CLASS", "VANGUARD_CLASS", "UDALOY_CLASS", "KIROV_CLASS",
    "NEUTRASHIMY_CLASS", "KUZNETSOV_CLASS", "SLAVA_CLASS", "AKULA_CLASS", "BEDFORD_1", "M198", "M110",
    "ROLAND", "M_163_VULCAN", "PATRIOT_1", "RAPIER", "MLRS", "WARRIOR", "CHALENGER", "MARCONI_S723",
    "MARCONI_S373", "ZSU_23_4_SHILKA", "D_30", "BMP_1", "M1973", "RM70", "SA_11", "SA_6", "T80",
    "MOBRIDGE",
};

const char* const kSideWord[7] = {"NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH", "NO_ALLEGIANCE"};

int type_of_word(const char* w)
{
    for (const char* k : kTypeSearch)
        if (std::strstr(w, k) != nullptr)
            for (int t = 0; t < NUM_TYPES; ++t)
                if (std::strcmp(kTypeWord[t], k) == 0)
                    return t;
    return -1;
}

// The side of a word, in the campaign reader's order; -1 when none.
int side_of_word(const char* w)
{
    static const int order[] = {2, 0, 1, 3, 4, 5, 6};
    for (int s : order)
        if (std::strstr(w, kSideWord[s]) != nullptr)
            return s;
    return -1;
}

bool point_ok(int sector, int offset)
{
    return theatre_point_ok(sector, offset);
}

struct site_update {
    Target_Site* site = nullptr;
    int supply = 0;
    bool set_supply = false;
    int kept = 0;
    int count = 0;
    int side = -1;
    int mode = -1;
    bool cv = false;
    std::vector<int> strengths;
};

class campaign_reader {
public:
    explicit campaign_reader(const char* name) : name_(name) {}
    int run();

private:
    void remark(const std::string& line);
    // Reads lines until one whose first word contains key (remarks kept);
    // the end of the file refuses it, and so does a record of the section
    // before (first word stray) met on the way: that section's count was
    // short of its records, and none of them may be dropped unnoticed.
    text_words seek(const char* key, bool first_word, const char* stray = nullptr, const char* why = nullptr);
    void header();
    void sites();
    Target_Site* find_site(const char* name);
    void units();
    void sides();
    void end();
    void commit();

    std::string name_;
    FILE* f_ = nullptr;
    std::unique_ptr<text_lines> in_;
    std::string line_;
    std::vector<std::string> remarks_;
    int diff_ = -1, perf1_ = -1, perf2_ = -1;
    int world_[6] = {};
    int areas_ = 0;
    std::vector<site_update> sites_;
    std::vector<std::unique_ptr<FULL_MOBILE_TYPE>> units_;
    int sides_qty_ = 0;
    std::vector<std::array<signed char, ALLEG_BYTES>> rows_;
    int8_t mtx_[ALLEG_ROWS][ALLEG_COLS] = {};
    bool skip_air_ = false, skip_port_ = false;
};

void campaign_reader::remark(const std::string& line)
{
    if (remarks_.size() + static_cast<size_t>(cmpn_file_rems_used) < MAX_REMARKS &&
        line.size() < static_cast<size_t>(REMARK_SIZE))
        remarks_.push_back(line);
}

text_words campaign_reader::seek(const char* key, bool first_word, const char* stray, const char* why)
{
    for (;;) {
        in_->need(line_, (std::string("before ") + key).c_str());
        if (line_.find(';') != std::string::npos) {
            remark(line_);
            continue;
        }
        text_words w(line_);
        if (std::strstr(first_word ? w[0] : line_.c_str(), key) != nullptr)
            return w;
        if (stray != nullptr && std::strcmp(w[0], stray) == 0)
            throw text_refusal{why};
    }
}

void campaign_reader::header()
{
    for (;;) {
        in_->need(line_, "before WORLD_STATUS");
        if (line_.find(';') != std::string::npos) {
            remark(line_);
            continue;
        }
        text_words w(line_);
        if (std::strstr(w[0], "WORLD_STATUS") != nullptr) {
            for (int i = 0; i < 6; ++i)
                world_[i] = w.int32(i + 1, "a campaign clock value");
            if (world_[1] < 0 || world_[1] > 23 || world_[0] < 0 || world_[0] > MAX_CLOCK_DAY)
                throw text_refusal{"a campaign clock outside its range"};
            return;
        }
        if (std::strstr(w[0], "DIFFICULTY") != nullptr) {
            diff_ = w.num_in(1, -1, 9, "a difficulty");
        } else if (std::strstr(w[0], "PERFORMANCE") != nullptr) {
            perf1_ = w.int32(1, "a performance value");
            perf2_ = w.count() > 2 ? w.int32(2, "a performance value") : -1;
        }
    }
}

Target_Site* campaign_reader::find_site(const char* name)
{
    auto in_table = [name](auto* const* table, int qty) -> Target_Site* {
        for (int i = 0; i < qty && i < MAX_OTHER_TGTS; ++i)
            if (table[i] != nullptr && std::strcmp(table[i]->name, name) == 0)
                return table[i];
        return nullptr;
    };
    auto search = [&](bool air, bool port) -> Target_Site* {
        Target_Site* s = nullptr;
        if (air)
            s = in_table(Airbase, std::min(airbase_qty, MAX_BASE_TABLE));
        if (s == nullptr && port)
            s = in_table(Port, std::min(port_qty, MAX_BASE_TABLE));
        if (s == nullptr)
            s = in_table(Target, other_tgt_qty);
        return s;
    };
    Target_Site* s = search(!skip_air_, !skip_port_);
    if (s == nullptr && (skip_air_ || skip_port_))
        s = search(true, true);
    if (s != nullptr && airbase_qty > 0 && airbase_qty <= MAX_BASE_TABLE && s == Airbase[airbase_qty - 1])
        skip_air_ = true;
    if (s != nullptr && port_qty > 0 && port_qty <= MAX_BASE_TABLE && s == Port[port_qty - 1])
        skip_port_ = true;
    return s;
}

void campaign_reader::sites()
{
    text_words n = seek("NUM_TARGET_AREAS", true);
    areas_ = n.num_in(1, 0, MAX_SITES, "the site count");
    if (areas_ > 0 && airbase_qty == 0)
        corner_write(in_->line_no(), "Trouble with airbase-kvread line 2273!");
    for (int i = 0; i < areas_; ++i) {
        in_->need(line_, "inside the site lines");
        text_words w(line_);
        if (std::strcmp(w[0], "SSNAME") != 0)
            corner_write(in_->line_no(), "\nUnexpected Condition 0!");
        site_update u;
        u.site = find_site(w[1]);
        if (u.site == nullptr) {
            corner_write(in_->line_no(), "\nUnexpected Condition AA!");
            throw text_refusal{std::string("no site is named ") + w[1]};
        }
        if (u.site->kind != SITE_PORT && u.site->kind != SITE_AIRFIELD) {
            u.set_supply = true;
            u.supply = std::min(w.int32(3, "a site's supplies"), u.site->max_supply);
        }
        u.kept = w.int32(4, "a site's kept value");
        u.count = w.num_in(5, 0, MAX_SITE_TGTS, "a structure count");
        u.side = side_of_word(w[2]);
        if (std::strstr(w[6], "ALL") != nullptr) {
            u.mode = 1;
        } else if (std::strstr(w[6], "CV") != nullptr) {
            u.mode = 2;
            u.cv = true;
            in_->need(line_, "inside the strengths of a site");
            text_words s(line_);
            if (s.count() != u.count + 1)
                corner_write(in_->line_no(), "\nUnexpected Condition 0B!");
            for (int k = 0; k < u.count; ++k)
                u.strengths.push_back(s.int32(k + 1, "a structure's strength"));
        }
        sites_.push_back(std::move(u));
        file_progress(2, i, areas_, nullptr);
    }
}

void campaign_reader::units()
{
    text_words n = seek("NUM_MOBILES", true, "SSNAME", "a site line past the site count");
    const int qty = n.num_in(1, 0, MAX_MOBILES, "the unit count");
    // A pool of no units has no unit line to look for.
    if (qty > 0) {
        text_words m = seek("MOB", false);
        (void)m;
    }
    for (int i = 0; i < qty; ++i) {
        if (i > 0)
            in_->need(line_, "inside the unit lines");
        text_words w(line_);
        if (std::strcmp(w[0], "MOB") != 0) {
            corner_write(in_->line_no(), "\nUnexpected Condition 1!");
            throw text_refusal{"a unit line that does not begin with MOB"};
        }
        if (w.count() < 24)
            throw text_refusal{"a unit line of fewer than 24 words"};
        auto u = std::make_unique<FULL_MOBILE_TYPE>();
        if (std::strcmp(w[1], "PL") == 0)
            u->medium = MEDIUM_AIR;
        else if (std::strcmp(w[1], "GB") == 0)
            u->medium = MEDIUM_GROUND;
        else if (std::strcmp(w[1], "SH") == 0)
            u->medium = MEDIUM_SEA;
        else
            corner_write(in_->line_no(), "\nUnexpected Condition 2!");
        if (const int t = type_of_word(w[2]); t >= 0)
            u->type = t;
        else
            corner_write(in_->line_no(), "\nUnexpected Condition 3!");
        u->purpose = unit_purpose(u->type);
        if (std::strstr(w[3], "OK") != nullptr)
            u->status = UNIT_OK;
        else if (std::strstr(w[3], "RESERVED") != nullptr)
            u->status = UNIT_RESERVED;
        else if (std::strstr(w[3], "DEAD") != nullptr)
            u->status = UNIT_DEAD;
        else if (std::strstr(w[3], "NO_RESULT") != nullptr)
            u->status = UNIT_NO_RESULT;
        else
            corner_write(in_->line_no(), "\nUnexpected Condition 4!");
        if (const int s = side_of_word(w[4]); s >= 0)
            u->allegiance = s;
        else
            corner_write(in_->line_no(), "\nUnexpected Condition 5!");
        const bool east = u->allegiance == 1 || u->allegiance == 3 || u->allegiance == 4;
        if (east && u->type == 49)
            u->type = 63;
        if (east && u->type == 60)
            u->type = 70;
        u->strength = w.int32(7, "a unit's strength");
        for (int k = 0; k < 16; ++k)
            u->file_values[k] = w.int32(8 + k, "a unit's value");
        u->seat = static_cast<int8_t>(w.num_in(10, -128, 255, "a unit's slot"));
        u->mission = w.num_in(14, -1, 2999, "a unit's mission number");
        // The mission file read beside this one may have been renumbered
        // densely: the claim follows its mission. A claim that counts (a
        // unit neither dead nor in the reserve) on a number that file did
        // not hold is refused; the others name no mission any more.
        if (u->mission != -1) {
            const int claimed = u->mission;
            u->mission = mission_number_read_as(claimed);
            if (u->mission == -1 && u->status != UNIT_DEAD && u->status != UNIT_RESERVED)
                throw text_refusal{"a unit that claims mission " + std::to_string(claimed) +
                                   ", which MISSION.CFG does not hold"};
        }
        u->index = static_cast<int8_t>(w.num_in(18, -128, 255, "a unit's flight or group index"));
        u->home_site = static_cast<int8_t>(w.num_in(22, -128, 255, "a unit's home site"));

        in_->need(line_, "inside a unit's crew line");
        text_words p(line_);
        if (std::strcmp(p[0], "PIL") != 0)
            corner_write(in_->line_no(), "\nUnexpected Condition !");
        if (p.count() < 20)
            throw text_refusal{"a crew line of fewer than 20 words"};
        if (std::strlen(p[1]) >= sizeof u->pilot.name)
            throw text_refusal{"a unit name of more than 17 characters"};
        std::memcpy(u->pilot.name, p[1], std::strlen(p[1]));
        // Signed bytes; 128 to 255, as earlier saves wrote them, are the
        // same bytes (the clock's day past 127 in the campaign marker).
        for (int k = 0; k < 6; ++k)
            u->pilot.values[k] = static_cast<uint8_t>(p.num_in(7 + k, -128, 255, "a crew value"));
        if (std::strcmp(p[13], "3DP") != 0 && std::strcmp(p[13], "3D_POSITION") != 0)
            corner_write(in_->line_no(), "\nUnexpected Condition 7!");
        THR_POS_TYPE& pos = u->pilot.pos;
        pos.x = p.num(14);
        pos.y = p.num(15);
        pos.alt = p.int32(16, "a unit's altitude");
        pos.x_off = p.num(17);
        pos.y_off = p.num(18);
        pos.extra = p.int32(19, "a unit's position");
        if (!point_ok(pos.x, pos.x_off) || !point_ok(pos.y, pos.y_off))
            throw text_refusal{"a unit outside the theatre"};
        units_.push_back(std::move(u));
        file_progress(2, i, qty, nullptr);
    }
}

void campaign_reader::sides()
{
    text_words n = seek("NUM_ALLEGIANCES", false, "MOB", "a unit line past the unit count");
    sides_qty_ = n.num_in(1, 0, ALLEG_SIDES, "the side count");
    // The rows follow after lines of fewer than five characters (the empty
    // lines) and the remarks.
    auto next_long = [this](const char* where) {
        for (;;) {
            in_->need(line_, where);
            if (line_.find(';') != std::string::npos)
                remark(line_);
            else if (line_.size() >= 5)
                return;
        }
    };
    for (int r = 0; r < sides_qty_; ++r) {
        next_long("inside the side rows");
        text_words w(line_);
        if (w.count() < ALLEG_BYTES)
            throw text_refusal{"a side row of fewer than 55 values"};
        std::array<signed char, ALLEG_BYTES> row{};
        for (int k = 0; k < ALLEG_BYTES; ++k)
            row[static_cast<size_t>(k)] = static_cast<signed char>(w.num_in(k, -128, 127, "a side value"));
        rows_.push_back(row);
    }
    for (int r = 0; r < ALLEG_ROWS; ++r) {
        next_long("inside the occupation rows");
        text_words w(line_);
        if (w.count() < ALLEG_COLS + 1)
            throw text_refusal{"an occupation row of fewer than 40 values"};
        for (int c = 0; c < ALLEG_COLS; ++c)
            mtx_[r][c] = static_cast<int8_t>(w.num_in(c + 1, -128, 127, "an occupation value"));
    }
}

// The occupation's last row ends the campaign. Blank lines, remarks and a
// DOS end-of-file mark may follow; anything else (a file copied twice, one
// cut into another) is no part of this campaign.
void campaign_reader::end()
{
    while (in_->next(line_)) {
        if (line_.find(';') != std::string::npos) {
            remark(line_);
            continue;
        }
        if (line_.find_first_not_of(" \t\x1a") != std::string::npos)
            throw text_refusal{"text after the end of the campaign"};
    }
}

void campaign_reader::commit()
{
    Global_Diff = diff_;
    Global_Perf1 = perf1_;
    Global_Perf2 = perf1_ == -1 ? -1 : perf2_;
    std::copy(std::begin(world_), std::end(world_), world_status_conf);
    for (const std::string& r : remarks_) {
        std::snprintf(cmpn_file_rems[cmpn_file_rems_used], REMARK_SIZE, "%s", r.c_str());
        ++cmpn_file_rems_used;
    }
    Num_Target_Areas = areas_;
    for (const site_update& u : sites_) {
        Target_Site* s = u.site;
        if (u.set_supply)
            s->supply = u.supply;
        s->cmpn_value = u.kept;
        s->Set_ActualTgts(u.count);
        s->allegiance = static_cast<int8_t>(u.side < 0 ? 255 : u.side);
        s->status = static_cast<int8_t>(u.mode < 0 ? 255 : u.mode);
        for (size_t k = 0; k < u.strengths.size(); ++k)
            s->strengths[k] = u.strengths[k];
    }
    clear_mobiles();
    for (auto& u : units_)
        enter_mobile(u.release());
    units_.clear();
    for (signed char*& row : Alleg_Array) {
        delete[] row;
        row = nullptr;
    }
    Num_Allegiances = sides_qty_;
    for (size_t r = 0; r < rows_.size(); ++r) {
        Alleg_Array[r] = new signed char[ALLEG_BYTES];
        std::copy(rows_[r].begin(), rows_[r].end(), Alleg_Array[r]);
    }
    std::memcpy(Alleg_Mtx, mtx_, sizeof mtx_);
}

int campaign_reader::run()
{
    errno = 0;
    f_ = plat::open_existing(name_, "rb");
    if (f_ == nullptr) {
        const std::string why = errno != 0 ? std::strerror(errno) : "no such file";
        corner_write("Cannot open campaign file.");
        file_message_box({"Can't open file!", "Can't open the file " + name_ + ":", why + "."});
        return 0;
    }
    file_progress(0, 0, 0, "Reading Campaign Data");
    in_ = std::make_unique<text_lines>(f_);
    try {
        header();
        sites();
        units();
        sides();
        end();
    } catch (const text_refusal& r) {
        std::fclose(f_);
        units_.clear();
        file_progress(1, 0, 0, nullptr);
        // A file without a single line has no line to name.
        if (in_->line_no() == 0)
            file_message_box({"Request Failed!", "The campaign file is empty.", name_ + " holds nothing."});
        else
            file_message_box({"Request Failed!", "The campaign file is damaged.",
                              name_ + ", line " + std::to_string(in_->line_no()) + ":", r.why + "."});
        return 0;
    }
    std::fclose(f_);
    commit();
    file_progress(1, 0, 0, nullptr);
    return 1;
}

// ---------------------------------------------------------------------------------
// Writing

const char* first_remark(const char* anchor)
{
    for (int i = 0; i < cmpn_file_rems_used && i < MAX_REMARKS; ++i)
        if (std::strstr(cmpn_file_rems[i], anchor) != nullptr)
            return cmpn_file_rems[i];
    return nullptr;
}

// The text gathered before it goes to the file.
constexpr size_t TEXT_CHUNK = 64 * 1024;

void put_num(std::string& out, long v)
{
    out += ' ';
    out += std::to_string(v);
}

// A site line; false when its side or mode is outside the tables (the
// marker is written, the line still ends).
void site_line(std::string& out, const Target_Site* s, int side_mark, int mode_mark)
{
    out += "SSNAME ";
    out += s->name;
    const int side = static_cast<uint8_t>(s->allegiance);
    if (side <= 6) {
        out += ' ';
        out += kSideWord[side];
    } else {
        // The marker of a side outside the table stays one word, so that the
        // numbers after it keep their places and the line reads back (as no
        // side) instead of refusing the whole file.
        out += " UNEXP_COND!" + std::to_string(side_mark);
    }
    put_num(out, s->supply);
    put_num(out, s->cmpn_value);
    put_num(out, s->live_qty);
    if (s->status == 1) {
        out += " ALL\n";
    } else if (s->status == 2) {
        out += " CV\n";
        for (int k = 0; k < s->live_qty && k < MAX_SITE_TGTS; ++k)
            put_num(out, s->strengths[k]);
        out += '\n';
    } else {
        // Every marker line ends, so that the next site line stays a line
        // of its own.
        out += " UNEXP COND!" + std::to_string(mode_mark) + (mode_mark == 35 ? " \n" : "\n");
    }
}

// A unit's position as its crew line carries it: a ground unit's offsets
// are written as 0, a ship's as the middle of its sector.
THR_POS_TYPE written_position(const FULL_MOBILE_TYPE& u)
{
    THR_POS_TYPE p = u.pilot.pos;
    if (u.medium == MEDIUM_GROUND) {
        p.x_off = p.y_off = p.extra = 0;
    } else if (u.medium == MEDIUM_SEA) {
        p.x_off = p.y_off = 1024;
        p.extra = 0;
    }
    return p;
}

void unit_lines(std::string& out, FULL_MOBILE_TYPE* u, int index)
{
    static const char* const medium_word[3] = {"PL ", "GB ", "SH "};
    out += "MOB ";
    out += u->medium >= 0 && u->medium <= 2 ? medium_word[u->medium] : "UNEXP COND!41 ";
    out += u->type >= 0 && u->type < NUM_TYPES ? std::string(kTypeWord[u->type]) + " " : "UNEXP COND!42 ";
    int status = u->status;
    if (status == UNIT_RESERVED && u->mission != -1) {
        corner_write("Reserved saving...");
        status = UNIT_OK;
    }
    switch (status) {
    case UNIT_OK: out += "OK "; break;
    case UNIT_DEAD: out += "DEAD "; break;
    case UNIT_RESERVED: out += "RESERVED "; break;
    case UNIT_NO_RESULT: out += "NO_RESULT "; break;
    default: out += "UNEXP COND!43 "; break;
    }
    out += u->allegiance >= 0 && u->allegiance <= 6 ? std::string(kSideWord[u->allegiance]) + " " : "UNEXP COND!44 ";
    u->subscript = index;
    out += u->pilot.name;
    put_num(out, index);
    put_num(out, u->strength);
    if (u->medium == MEDIUM_GROUND) {
        if (u->mission == -1) {
            out += " 0 0 -1 -1 0 0 -1 -1 0 0 -1 -1 0 0 -1 0";
        } else {
            out += " 0 0 -1 -1 0 0";
            put_num(out, u->mission);
            out += " -1 0 0";
            put_num(out, u->index);
            out += " -1 0 0 -1 0";
        }
    } else {
        u->file_values[2] = u->seat;
        u->file_values[6] = u->mission;
        u->file_values[10] = u->index;
        u->file_values[14] = u->home_site;
        for (int v : u->file_values)
            put_num(out, v);
    }
    out += "\nPIL ";
    out += u->pilot.name;
    out += " 0 0 0 0 0";
    for (uint8_t v : u->pilot.values)
        put_num(out, static_cast<int8_t>(v));
    out += " 3DP";
    const THR_POS_TYPE p = written_position(*u);
    put_num(out, p.x);
    put_num(out, p.y);
    put_num(out, p.alt);
    put_num(out, p.x_off);
    put_num(out, p.y_off);
    put_num(out, p.extra);
    out += '\n';
}

// The campaign file's text, handed to `drain` whenever a chunk has gathered
// in out (the drained text is then cleared); false (the text ends with the
// marker) when the sites run out before the count.
template <class Drain>
bool campaign_text(std::string& out, std::vector<std::array<signed char, ALLEG_BYTES>>& rows, Drain&& drain)
{
    auto line_done = [&] {
        if (out.size() >= TEXT_CHUNK)
            drain();
    };
    if (Global_Diff != -1) {
        out += "DIFFICULTY";
        put_num(out, Global_Diff);
        out += '\n';
    }
    if (Global_Perf1 != -1) {
        out += "PERFORMANCE";
        put_num(out, Global_Perf1);
        if (Global_Perf2 != -1)
            put_num(out, Global_Perf2);
        out += "\n\n";
    }
    out += "WORLD_STATUS";
    for (int v : world_status_conf)
        put_num(out, v);
    out += '\n';
    if (const char* r = first_remark("Target list")) {
        out += r;
        out += "\n\n";
    }
    out += "\n\nNUM_TARGET_AREAS";
    put_num(out, Num_Target_Areas);
    out += '\n';

    int written = 0;
    for (int i = 0; i < airbase_qty && i < MAX_BASE_TABLE && written < Num_Target_Areas; ++i, ++written) {
        site_line(out, Airbase[i], 34, 35);
        line_done();
    }
    for (int i = 0; i < port_qty && i < MAX_BASE_TABLE && written < Num_Target_Areas; ++i)
        if (Port[i]->edge == 0) {
            site_line(out, Port[i], 36, 37);
            line_done();
            ++written;
        }
    int other = 0;
    while (written < Num_Target_Areas) {
        if (other >= other_tgt_qty || other >= MAX_OTHER_TGTS || Target[other] == nullptr) {
            out += " UNEXP COND!38 ";
            out += std::to_string(other) + " " + std::to_string(written);
            return false;
        }
        site_line(out, Target[other++], 39, 40);
        line_done();
        ++written;
    }

    if (const char* r = first_remark("Mobile list")) {
        out += r;
        out += '\n';
    }
    out += "\nNUM_MOBILES";
    put_num(out, Num_Mobiles);
    out += '\n';
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        unit_lines(out, Mobile[i], i);
        line_done();
        file_progress(2, i, Num_Mobiles, nullptr);
    }

    out += '\n';
    if (const char* r = first_remark("Allegiance Arrays")) {
        out += r;
        out += '\n';
    }
    out += "\n\nNUM_ALLEGIANCES";
    put_num(out, Num_Allegiances);
    out += "\n\n";
    // Two sides that disagree (one friendly, the other hostile) are written
    // with the second side's attitude toward the first made neutral. Only the
    // rows that exist take part.
    const int qty = std::min(std::max(Num_Allegiances, 0), ALLEG_SIDES);
    rows.clear();
    for (int r = 0; r < qty; ++r) {
        std::array<signed char, ALLEG_BYTES> row{};
        if (Alleg_Array[r] != nullptr)
            std::copy(Alleg_Array[r], Alleg_Array[r] + ALLEG_BYTES, row.begin());
        rows.push_back(row);
    }
    for (int i = 0; i < qty; ++i)
        for (int j = 0; j < qty; ++j) {
            const int ij = rows[i][1 + j];
            const int ji = rows[j][1 + i];
            if ((ij > 0 && ji < 0) || (ij < 0 && ji > 0)) {
                rows[j][1 + i] = 0;
                rows[j][13 + i] = 0;
            }
        }
    for (const auto& row : rows) {
        out += std::to_string(row[0]);
        for (int k = 1; k < ALLEG_BYTES; ++k)
            put_num(out, row[k]);
        out += '\n';
    }
    if (const char* r = first_remark("Allegiance Matrix")) {
        out += r;
        out += '\n';
    }
    out += '\n';
    for (const auto& mrow : Alleg_Mtx) {
        for (int8_t c : mrow)
            put_num(out, c);
        out += '\n';
    }
    return true;
}

}  // namespace

int read_campaign_file(const char* name)
{
    campaign_reader reader(name != nullptr ? name : "");
    return reader.run();
}

std::vector<std::string> campaign_save_fault(const char* name)
{
    const std::string file = name != nullptr ? name : "";
    for (int i = 0; i < Num_Mobiles && i < MAX_MOBILES; ++i) {
        const FULL_MOBILE_TYPE* u = Mobile[i];
        if (u == nullptr)
            continue;
        const THR_POS_TYPE p = written_position(*u);
        if (point_ok(p.x, p.x_off) && point_ok(p.y, p.y_off))
            continue;
        const std::string unit(u->pilot.name, strnlen(u->pilot.name, sizeof u->pilot.name));
        return {"Save Failed!",
                "Unit " + (unit.empty() ? std::to_string(i + 1) : unit) + " stands outside the theatre",
                "(sector " + std::to_string(p.x) + ", " + std::to_string(p.y) + ");",
                "the file could not be read again.", file};
    }
    return {};
}

int save_campaign_file(const char* name)
{
    const std::string file = name != nullptr ? name : "";
    // A unit the reader refuses would make the file unreadable: the save
    // stops before anything is written.
    if (std::vector<std::string> fault = campaign_save_fault(name); !fault.empty()) {
        file_message_box(fault);
        return 0;
    }
    file_progress(0, 0, Num_Mobiles, "Saving Campaign Data");
    // The text goes to the file a chunk at a time, with CRLF line ends: at
    // the limits it is two megabytes, which need not sit in memory whole. A
    // text that is not whole is never committed: the old file stays.
    plat::SafeWriter sw(file);
    std::string text;
    std::string crlf;
    // A chunk and the longest line after it (a unit's two lines).
    text.reserve(TEXT_CHUNK + 4096);
    crlf.reserve(2 * (TEXT_CHUNK + 4096));
    bool written = true;
    auto drain = [&] {
        crlf.clear();
        for (char c : text) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        text.clear();
        written = written && sw.write(crlf);
    };
    std::vector<std::array<signed char, ALLEG_BYTES>> rows;
    const bool whole = campaign_text(text, rows, drain);
    drain();
    bool ok = false;
    std::string why = "The sites ran out before the site count.";
    if (whole) {
        ok = sw.ok() && written && sw.commit();
        why = sw.error();
    }
    file_progress(1, 0, 0, nullptr);
    if (!ok) {
        std::fputs("Cannot open save file.\n", stderr);
        file_message_box({"Save Failed!", "The campaign file was not written.", why});
        return 0;
    }
    // The reconciled attitudes are the plan's from now on: once the file is
    // in place (with the rest of the campaign's files).
    plat::when_published([rows = std::move(rows)] {
        for (size_t r = 0; r < rows.size() && r < static_cast<size_t>(ALLEG_SIDES); ++r)
            if (Alleg_Array[r] != nullptr)
                std::copy(rows[r].begin(), rows[r].end(), Alleg_Array[r]);
    });
    return 1;
}
