/*
 * Reads and writes the small text file that names the player's flight by mission number and flight
 * index, and decides whether a flight may be flown by the player. Read_Player_Flight first reads
 * the file's two numbers. It then passes them to set_player_flight, which finds the mission in
 * plane_miss and sets the player globals and player_ac_set only when verify_flight_flyable accepts
 * the flight. save_player_flight writes the same two keys back, with -1 for both when
 * player_ac_set is clear.
 */
#include "files/player_flight_file.h"

#include <cstdio>
#include <string>

#include "files/campaign_file.h"
#include "files/config_file.h"
#include "files/file_services.h"
#include "files/text_lines.h"
#include "model/mission.h"
#include "platform/dos.h"
#include "kit/helpers.h"
#include "model/flight.h"
#include "model/lists.h"

int (*verify_flight_flyable_test_stand_in)(flight* f) = nullptr;

int verify_flight_flyable(flight* f)
{
    if (verify_flight_flyable_test_stand_in != nullptr)
        return verify_flight_flyable_test_stand_in(f);
    // A null flight, a wrong type or side, or fewer than two waypoints is refused before any
    // waypoint time is read.
    if (f == nullptr || f->ac_type != 5 || f->allegiance != 0 || f->wpt_count < 2)
        return 0;
    const int hour = world_status_conf[1];
    // Only the hour fields are compared: with world_status_conf[1] = 6, a first waypoint at hour 6
    // and a last at hour 13 pass, but a last at hour 14 fails.
    if (f->Get_waypoint_time(0).hour < hour)
        return 0;
    if (f->Get_waypoint_time(f->wpt_count - 1).hour > hour + 7)
        return 0;
    if (File_Config.player_rule & 0x01) {
        // Bit 0 switches the size rule on and bits 1 to 3 hold the minimum: player_rule 0x0B gives
        // (0x0B >> 1) & 0x07 = 5 aircraft.
        const int minimum = (File_Config.player_rule >> 1) & 0x07;
        if (f->count < minimum)
            return 0;
    }
    return 1;
}

namespace {

constexpr const char* PLAYER_FILE = "DKOVAFLT.DAT";

}  // namespace

int read_player_flight_file(int& mission, int& index)
{
    mission = index = -1;
    // A missing file is not an error: the outputs stay -1 and the 0 only says that nothing was
    // read.
    if (!plat::file_exists_any_case(PLAYER_FILE))
        return 0;
    FILE* f = plat::open_existing(PLAYER_FILE, "rb");
    if (f == nullptr) {
        // The load goes on without a player flight.
        file_message_box({"Can't open file!", std::string("Can't open the file ") + PLAYER_FILE + "."});
        return 0;
    }
    text_lines in(f);
    std::string line;
    int number = 0, at = 0;
    bool have_number = false, have_index = false;
    try {
        while (in.next(line)) {
            // Skips lines of zero or one character, since size + 1 <= 2 means size <= 1.
            if (line.size() + 1 <= 2)
                continue;
            const text_words w(line);
            // A key may sit anywhere in its line, and a later line with the same key overwrites
            // the earlier value.
            if (line.find("DKOVA_MISSION") != std::string::npos) {
                number = w.num(1);
                have_number = true;
            } else if (line.find("DKOVA_FLIGHT") != std::string::npos) {
                at = w.num(1);
                have_index = true;
            }
        }
    } catch (const text_refusal& r) {
        corner_write(in.line_no(), (std::string(PLAYER_FILE) + ": " + r.why).c_str());
        // A refusal drops both values, so a half-read file names no flight.
        have_number = have_index = false;
    }
    std::fclose(f);
    // The mission number is not range-checked here, because set_player_flight refuses negatives.
    // The function returns 1 whenever the file opened, whether or not it named a flight.
    if (have_number && have_index && at >= 0 && at < MAX_MEMBERS) {
        mission = number;
        index = at;
    }
    return 1;
}

void set_player_flight(int mission, int index)
{
    if (mission < 0 || index < 0 || index >= MAX_MEMBERS)
        return;
    // The first mission with this number that has more than index flights ends the search, whether
    // or not its flight passes. Missions with too few flights are skipped.
    for (int i = 0; i < Qty_Pl_Ms && i < MAX_MISS_TABLE; ++i) {
        plane_mission* m = plane_miss[i];
        if (m == nullptr || m->number != mission || m->count <= index)
            continue;
        flight* fl = m->flights[index];
        if (fl != nullptr && verify_flight_flyable(fl)) {
            plane_mission::player_mission = mission;
            flight::player_flight = index;
            plane_mission::player_mission_subscrpt = i;
            player_ac_set = 1;
        }
        break;
    }
}

int Read_Player_Flight()
{
    int mission = -1, index = -1;
    const int read = read_player_flight_file(mission, index);
    set_player_flight(mission, index);
    return read;
}

int save_player_flight()
{
    // With no player's flight set, the numbers left behind name no flight
    // of the player's, and the file says so.
    const bool set = player_ac_set != 0;
    // An unset player flight writes -1 for both keys, which set_player_flight refuses on the next
    // read.
    const std::string out = "DKOVA_MISSION " + std::to_string(set ? plane_mission::player_mission : -1) +
                            "\r\nDKOVA_FLIGHT " + std::to_string(set ? flight::player_flight : -1) + "\r\n";
    std::string why;
    if (!plat::write_file_safely(PLAYER_FILE, out.data(), out.size(), &why)) {
        std::fputs("Cannot open save file.\n", stderr);
        file_message_box({"Save Failed!", "The player-flight file was not written.", why});
        return 0;
    }
    return 1;
}
