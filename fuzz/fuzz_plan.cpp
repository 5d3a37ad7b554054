/*
 * Gives each fuzz target a private scratch directory under the system temp folder, a guard that
 * makes that directory current for one input, whole-file read and write helpers, and reset(),
 * which rebuilds a fixed theatre. The directory is made lazily by the first dir() call and removed
 * at normal exit. reset() also replaces the file code's user-message hook with one that records
 * text into last_message(), so a target can print why a read was refused instead of showing a box.
 */
#include "fuzz_plan.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "files/file_services.h"
#include "files/mission_file.h"
#include "model/delete_missions.h"
#include "model/lists.h"
#include "model/mission.h"
#include "model/site.h"
#include "model/target.h"

namespace fuzz_plan {

namespace {

std::string& run_dir()
{
    static std::string d;
    return d;
}

void remove_run_dir()
{
    std::error_code ec;
    if (!run_dir().empty())
        std::filesystem::remove_all(run_dir(), ec);
}

}  // namespace

const std::string& dir()
{
    if (run_dir().empty()) {
        // The process id in the name keeps parallel fuzz workers in separate directories.
        run_dir() = (std::filesystem::temp_directory_path() / ("varnok_fuzz_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(run_dir());
        std::atexit(remove_run_dir);
    }
    return run_dir();
}

void reached(bool taken_in)
{
    // Read once per process because the variable is static, so the check is on or off for the
    // whole run.
    static const bool checking = std::getenv("VARNOK_FUZZ_SEED_CHECK") != nullptr;
    if (checking && !taken_in) {
        std::fprintf(stderr, "fuzz: this input does not reach the reader under test\n");
        std::abort();
    }
}

// back_ is a descriptor of the previous working directory; if open fails it is negative and the
// destructor stays in the run directory.
InDir::InDir() : back_(::open(".", O_RDONLY | O_DIRECTORY))
{
    if (::chdir(dir().c_str()) != 0)
        std::abort();
}

InDir::~InDir()
{
    if (back_ >= 0) {
        if (::fchdir(back_) != 0)
            std::abort();
        ::close(back_);
    }
}

std::string& last_message()
{
    static std::string m;
    return m;
}

std::string slurp(const std::string& path)
{
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

bool put(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose runs even after a short write so the handle is not leaked; success needs both the
    // full write and the close.
    return std::fclose(f) == 0 && ok;
}

namespace {

base* add_base(bool airfield, const char* name, int x, int y, int id)
{
    auto* b = new base();
    b->kind = airfield ? SITE_AIRFIELD : SITE_PORT;
    std::snprintf(b->name, sizeof b->name, "%s", name);
    b->pos.x = x;
    b->pos.y = y;
    b->site_id = id;
    if (airfield)
        table_append(Airbase, airbase_qty, MAX_BASE_TABLE, b);
    else
        table_append(Port, port_qty, MAX_BASE_TABLE, b);
    return b;
}

}  // namespace

void reset()
{
    set_file_ui_hook([](const std::vector<std::string>& lines) {
        // Lines are joined with " | " and each new message replaces the last.
        last_message().clear();
        for (const std::string& l : lines)
            last_message() += l + " | ";
    });
    // Makes sure the run directory exists before any target writes into it.
    dir();
    clear_plan();
    for (auto& z : flak_zone) {
        delete z;
        z = nullptr;
    }
    flak_areas = 0;
    mis_file_rems_used = 0;

    add_base(true, "BODO", 100, 200, 0);
    base* rovik = add_base(true, "ROVIK", 120, 300, 1);
    // i = 0 gives type 48 at (10, 20) and i = 1 gives type 44 at (30, 40); both are attached to
    // ROVIK.
    for (int i = 0; i < 2; ++i) {
        auto* t = new target();
        t->type = i == 0 ? 48 : 44;
        t->x = 10 + 20 * i;
        t->y = 20 + 20 * i;
        rovik->targets[i] = t;
    }
    rovik->target_qty = 2;
    add_base(false, "NORDPORT", 50, 60, 2);
}

}  // namespace fuzz_plan
