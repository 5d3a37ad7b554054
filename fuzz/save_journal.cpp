// Arbitrary bytes as a save's journal: read whole and as far as a damaged
// one goes, then met by a finish in a folder of a stopped save (its files,
// temporaries and kept files, of a process no longer running). None may
// crash, hang or act on a name outside that folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "fuzz_plan.h"
#include "platform/save_set.h"
#include "platform/save_set_internal.h"

namespace {

// The folder's files, each with the same modification time at every input
// (the seeds' identities name them), and a file beside the folder that no
// journal may touch. The process number 999999999 runs nowhere.
struct File {
    const char* name;
    const char* bytes;
};
constexpr File FOLDER[] = {
    {"A.CBK", "old a"},
    {"B.MBK", "old b"},
    {"C.SBK", "old c"},
    {".A.CBK.varnok-999999999-a1B2c3", "new a"},
    {".B.MBK.varnok-999999999-a1B2c3", "new b"},
    {".A.CBK.varnok-999999999-k1B2c3", "old a"},
    {".B.MBK.varnok-999999999-k1B2c3", "old b"},
    {".C.SBK.varnok-999999999-k1B2c3", "old c"},
};
constexpr const char* DIR = "JNL";

void put_folder()
{
    std::error_code ec;
    std::filesystem::remove_all(DIR, ec);
    std::filesystem::create_directory(DIR, ec);
    for (const File& f : FOLDER) {
        const std::string path = std::string(DIR) + "/" + f.name;
        fuzz_plan::put(path, f.bytes, std::string(f.bytes).size());
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    fuzz_plan::put("OUT.DAT", "outside", 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<plat::saving::Journal> whole = plat::saving::parse_journal(text);
    const bool readable = !plat::saving::readable_entries(text).empty();
    fuzz_plan::reached(whole.has_value() || readable);

    put_folder();
    const std::string journal = std::string(DIR) + "/" + plat::SAVE_JOURNAL;
    if (!fuzz_plan::put(journal, data, size)) return 0;
    std::string error, superseded;
    plat::FinishFault fault = plat::FinishFault::none;
    const bool finished = plat::finish_saved_set(DIR, &error, &superseded, &fault);
    // A finish that stops (a damaged journal, a torn set, another version)
    // says why; nothing outside the folder changes.
    if (!finished && error.empty()) __builtin_trap();
    if (fuzz_plan::slurp("OUT.DAT") != "outside") __builtin_trap();
    return 0;
}
