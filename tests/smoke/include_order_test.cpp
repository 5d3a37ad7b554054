// The source folders are floors: a file includes only headers of its own
// floor or of the floors below it. A few orchestrators must call upward and
// are named here with the one include each may make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Bottom to top; a deeper folder name matches before its parent.
int floor_of(const std::string& path)
{
    static const std::pair<const char*, int> kFloors[] = {
        {"platform/", 1}, {"kit/", 2}, {"model/", 3},    {"windows/", 4}, {"files/", 5},
        {"planning/", 6}, {"campaign/", 7}, {"views/", 8},    {"shell/", 9},
    };
    for (const auto& [prefix, floor] : kFloors)
        if (path.rfind(prefix, 0) == 0)
            return floor;
    return 0;  // main.cpp and the like: above every floor
}

// "file -> header" pairs allowed against the order.
const std::set<std::string> kExceptions = {
    // The save sequence chooses the player's flight before it writes.
    "files/mission_writer.cpp -> planning/player_flight.h",
    // The desktop file rebuilds the mission lists after it has read them.
    "files/desktop_file.cpp -> planning/mission_lists.h",
};

}  // namespace

TEST(IncludeOrder, NoFileIncludesAFloorAboveItsOwn)
{
    const fs::path src = fs::path(VARNOK_SOURCE_DIR) / "src";
    const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::set<std::string> used_exceptions;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        ++files;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        const int own = floor_of(rel);
        if (own == 0)
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include_line))
                continue;
            const std::string target = m[1].str();
            const int theirs = floor_of(target);
            if (theirs <= own)
                continue;
            const std::string pair = rel + " -> " + target;
            if (kExceptions.count(pair) != 0)
                used_exceptions.insert(pair);
            else
                ADD_FAILURE() << pair << " includes a floor above its own";
        }
    }
    EXPECT_GT(files, 100);
    // An exception that no longer occurs is taken off the list.
    for (const std::string& e : kExceptions)
        EXPECT_EQ(used_exceptions.count(e), 1u) << "unused exception: " << e;
}
