// The line splitter, the structure keywords, the text helpers and the
// mission-file vocabulary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/tokenizer.h"
#include "files/vocabulary.h"
#include "kit/kit_globals.h"

namespace {

// Copies the text into a NUL-terminated buffer because ssplit ends each word inside that buffer
// and returns pointers into it. The first n pointers are turned into strings before the buffer is
// destroyed.
std::vector<std::string> split(std::string text, int max_words = 60)
{
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    std::vector<char*> words(static_cast<size_t>(max_words));
    const int n = ssplit(buf.data(), words.data(), max_words);
    return std::vector<std::string>(words.begin(), words.begin() + n);
}

}  // namespace

TEST(Ssplit, Words)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Each single space is a separator, so two spaces give an empty word and a leading space gives
    // an empty first word. A trailing newline stays on the last word, and quotes are kept and hold
    // their spaces together. An empty line still gives one empty word.
    const Case cases[] = {
        {"A B C", {"A", "B", "C"}},
        {"A  B C", {"A", "", "B", "C"}},
        {"X \"BIG NAME\" Y", {"X", "\"BIG NAME\"", "Y"}},
        {"ONEWORD\n", {"ONEWORD\n"}},
        {" 1 2 3\n", {"", "1", "2", "3\n"}},
        {"", {""}},
        {"FLIGHT 4 SLX \n", {"FLIGHT", "4", "SLX", "\n"}},
        // An unclosed quote runs to the end of the line.
        {"A \"B C", {"A", "\"B C"}},
        {"\"\" 10 20", {"\"\"", "10", "20"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.line), c.words) << c.line;
}

TEST(Ssplit, StopsWhenTheTableIsFull)
{
    // With room for three words, the third slot takes the rest of the line unsplit.
    const auto w = split("A B C D E", 3);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[2], "C D E");
}

TEST(Gettgt, SearchOrderAndRoundTripOfTheWriterWords)
{
    // Longer keywords are tried before those they contain, so ROAD_RAIL_BRIDGE gives 16 and not
    // RAIL_BRIDGE's 19. Quotes around the word are ignored, as the RUNWAY case shows.
    EXPECT_EQ(gettgt("ROAD_RAIL_BRIDGE"), 16);
    EXPECT_EQ(gettgt("RAIL_BRIDGE"), 19);
    EXPECT_EQ(gettgt("BRIDGING_VEHICLES"), 21);
    EXPECT_EQ(gettgt("BRIDGING_VEHICLE"), 60);
    EXPECT_EQ(gettgt("PATRIOT_1"), 52);
    EXPECT_EQ(gettgt("\"RUNWAY\""), 48);
    EXPECT_EQ(gettgt("T80"), -1);  // the keyword ends in the letter O
    EXPECT_EQ(gettgt("NOTHING"), -1);
    // AAA_LOCATION is read as 83, but 83 and 58 have no writer word, so the round-trip loop skips
    // them.
    EXPECT_EQ(gettgt("AAA_LOCATION"), 83);
    EXPECT_EQ(tgt_keyword(58), nullptr);
    EXPECT_EQ(tgt_keyword(83), nullptr);
    for (int t = 0; t <= 82; ++t) {
        if (t == 58)
            continue;
        ASSERT_NE(tgt_keyword(t), nullptr) << t;
        EXPECT_EQ(gettgt(tgt_keyword(t)), t) << tgt_keyword(t);
    }
}

TEST(TextHelpers, StripAndAdd)
{
    char a[] = "\"\"AB\"C";
    // Every occurrence of the listed characters is removed, wherever it stands, and the rest
    // closes up.
    strip(a, "\"");
    EXPECT_STREQ(a, "ABC");
    char b[] = "ABC";
    strip(b, "\"");
    EXPECT_STREQ(b, "ABC");
    char c[] = "";
    strip(c, "\"");
    EXPECT_STREQ(c, "");

    char s[32] = "COMPLETION";
    add(s, sizeof s, 5);
    EXPECT_STREQ(s, "COMPLETION 5");
    add(s, sizeof s, -1);
    EXPECT_STREQ(s, "COMPLETION 5 -1");
    char tiny[8] = "ABCDEF";
    // Appending " 12345" to six letters would need 12 characters. The 8-byte buffer keeps 7
    // characters and the terminator.
    add(tiny, sizeof tiny, 12345);
    EXPECT_EQ(std::strlen(tiny), 7u);  // cut, never written past the buffer
}

TEST(Vocabulary, ReaderPoolsTryLongerKeywordsFirst)
{
    // Pools try longer keywords first: FAB_250_HD gives 24 before FAB_250 can give 22, and UN_LOAD
    // gives 9 before LOAD gives 10. The side pool accepts a trailing newline and quotes, while the
    // flight-task pool needs the word exactly.
    EXPECT_EQ(pool_match(pool_purpose, "RESCAP"), 18);
    EXPECT_EQ(pool_match(pool_purpose, "CAPTURE_BASE"), 22);
    EXPECT_EQ(pool_match(pool_purpose, "ANTI_PLAYER_SAS"), 20);
    EXPECT_EQ(pool_match(pool_purpose, "XYZ"), NO_MATCH);
    EXPECT_EQ(pool_match(pool_mission_side, "NATO\n"), 0);
    EXPECT_EQ(pool_match(pool_mission_side, "\"RUSSIAN\""), 1);
    EXPECT_EQ(pool_match(pool_store, "FAB_250_HD"), 24);
    EXPECT_EQ(pool_match(pool_store, "FAB_250"), 22);
    EXPECT_EQ(pool_match(pool_flight_task, "STRIKE"), 11);
    EXPECT_EQ(pool_match(pool_flight_task, "STRIKE\n"), NO_MATCH);  // exact
    EXPECT_EQ(pool_match(pool_air_action, "PATROL_LOOP"), 7);
    EXPECT_EQ(pool_match(pool_air_action, "PATROL"), 6);
    EXPECT_EQ(pool_match(pool_port_action, "UN_LOAD"), 9);
    EXPECT_EQ(pool_match(pool_port_action, "LOAD"), 10);
    EXPECT_EQ(pool_match(pool_node_action, "STRIKE_THEN_TURN"), 2);
}

TEST(Vocabulary, WriterWordsAndOutOfTableWords)
{
    // Writer words carry a trailing space, and a value outside the table gives "UNEXP COND!" with
    // a code. Most calls take that code from their last argument. Whether a value is inside the
    // table can depend on the record kind: purpose 5 is SEA_SUPPLY for an airbase slot but
    // unexpected for an air record.
    EXPECT_EQ(flight_task_text(11), "STRIKE ");
    EXPECT_EQ(flight_task_text(10), "UNEXP COND!20 ");
    EXPECT_EQ(ground_unit_text(63), "BEDFORD_1 ");
    EXPECT_EQ(ground_unit_text(70), "MOBRIDGE ");
    EXPECT_EQ(purpose_text(5, mis_record::air, 17), "UNEXP COND!17 ");
    EXPECT_EQ(purpose_text(5, mis_record::airbase_tslot, 31), "SEA_SUPPLY ");
    EXPECT_EQ(purpose_text(21, mis_record::airbase_tslot, 31), "UNEXP COND!31  ");
    EXPECT_EQ(purpose_text(2, mis_record::port_tslot, 33), "UNEXP COND!33 ");
    EXPECT_EQ(airbase_tslot_action_text(10), "");
    EXPECT_EQ(action_text(1, mis_record::port_tslot, 0), "UNEXP COND!33a ");
    EXPECT_EQ(action_text(12, mis_record::ground, 7), "SCAN_TO_LOCK ");
    EXPECT_EQ(action_text(12, mis_record::sea, 15), "UNEXP COND!15 ");
    EXPECT_EQ(node_action_text(3), "UNEXP COND!29\n ");
    EXPECT_EQ(node_action_text(2), "STRIKE_THEN_TURN\n");
    EXPECT_EQ(store_text(40), "NO_WEAPON");
    EXPECT_EQ(side_text(6, 30), "NO_ALLEGIANCE ");
    EXPECT_EQ(side_text(7, 30), "UNEXP COND!30 ");
    EXPECT_EQ(status_text(-2, 3), "RESERVED ");
    EXPECT_EQ(status_text(3, 3), "UNEXP COND!3 ");
    EXPECT_EQ(attack_kind_text(0), "UNEXP COND!28 ");
    EXPECT_EQ(group_task_text(1, 12), "UNEXP COND!12 ");
}

TEST(Vocabulary, EveryWriterWordReadsBackToItsValue)
{
    // Each word the writer produces must read back to the value that produced it.
    for (int t = 0; t <= 35; ++t) {
        std::string w = aircraft_text(t);
        EXPECT_EQ(pool_match(pool_aircraft, w.c_str()), t) << w;
    }
    for (int t = 36; t <= 48; ++t)
        EXPECT_EQ(pool_match(pool_ship, ship_text(t).c_str()), t);
    for (int s = 0; s <= 31; ++s)
        EXPECT_EQ(pool_match(pool_store, store_text(s).c_str()), s) << store_text(s);
    for (int p = 0; p <= 23; ++p) {
        std::string w = purpose_text(p, mis_record::air, 17);
        // Purposes that have no word for an air record come out as UNEXP and are not matched.
        if (w.rfind("UNEXP", 0) != 0) {
            EXPECT_EQ(pool_match(pool_purpose, w.c_str()), p) << w;
        }
    }
    for (int k = 0; k <= 18; ++k) {
        std::string w = site_kind_text(k);
        // The last character of a site-kind word is dropped before it is matched.
        w.pop_back();
        EXPECT_EQ(pool_match(pool_site_kind, w.c_str()), k) << w;
    }
}
