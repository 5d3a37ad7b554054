// varnok_world: writes the complete sample world into a folder.
//
//   varnok_world <folder>
//
// The folder gets every file the program reads at start and in simulator
// mode: pictures, the picture library with two fonts, the two plain fonts,
// the target data, attack patterns, help texts and the simulator's directory
// "KORVAN" with its "CFG" subfolder, and the sample simulator mission
// "SAMPLE.CFG" that the configuration opens. The same run always gives the
// same bytes.
#include "world.h"

#include "files/config_file.h"
#include "platform/fg.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace world;

namespace {

bool g_failed = false;

void fail(const std::string& what)
{
    std::fprintf(stderr, "varnok_world: %s\n", what.c_str());
    g_failed = true;
}

void write_file(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) fail("cannot write " + path.string());
}

void write_text(const fs::path& path, const std::string& text)
{
    write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> read_font(const std::string& name)
{
    std::ifstream in(std::string(VARNOK_SOURCE_DIR) + "/data/fonts/" + name, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) fail("cannot read the committed font " + name);
    return bytes;
}

// Pictures read only as plain files: the zoom source and the site views.
bool plain_only(const std::string& name)
{
    return name == "bigmap3.pcx" || name.rfind("TGT_", 0) == 0 || name == "tgtbak.pcx";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: varnok_world <folder>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir / "KORVAN" / "CFG", ec);
    if (ec) {
        std::fprintf(stderr, "varnok_world: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    const World w = build_world();

    const std::array<uint8_t, 768> pal = make_palette();

    // Pictures: every one as a plain file, and all but the plain-only ones
    // also in the picture library, with the two library fonts.
    std::vector<plat::LibraryMember> library;
    library.push_back({"WINDOW.FGF", read_font("WINDOW.FGF")});
    library.push_back({"NORMAL.FGF", read_font("NORMAL.FGF")});
    const std::vector<NamedPicture> pictures = make_pictures(w);
    for (const NamedPicture& np : pictures) {
        std::vector<uint8_t> pcx = plat::encode_pcx(np.pic.px.data(), np.pic.w, np.pic.h, pal.data());
        write_file(dir / np.name, pcx);
        if (!plain_only(np.name)) library.push_back({np.name, std::move(pcx)});
    }
    // No member may answer the program's substring probes for other files.
    static const char* probes[] = {"KOVA.CFG", "MISSION.CFG", "CAMPAIGN.CG", "KOVANODE.DAT", "DKOVAFLT.DAT",
                                   "_KORVAN.EXE", "mdata.dat", "cdata.dat", ".CFG", ".BRF", "kova0", "kova1",
                                   "kova2.pcx", "kova3", "kova4", "kova5", "kova6", "kova7", "kova8", "kova9"};
    for (const auto& m : library)
        for (const char* probe : probes)
            if (m.name.find(probe) != std::string::npos) fail("library member " + m.name + " contains " + probe);
    write_file(dir / "dkova.dat", plat::build_library(library));
    write_file(dir / "TINY.FGF", read_font("TINY.FGF"));
    write_file(dir / "ARIAL9.FGF", read_font("ARIAL9.FGF"));

    // The simulator's target data, in both names.
    std::string error;
    const std::vector<uint8_t> tgt = encode_tgt_data(target_data_of(w), error);
    if (tgt.empty()) fail(error);
    write_file(dir / "VESKARO.BIN", tgt);
    write_file(dir / "TGTDAT.BIN", tgt);

    write_text(dir / "ATTKPTTN.DAT", attack_patterns_text());
    write_text(dir / "KVHELP.HLP", help_text());

    // The simulator's executable: only its size is read; this size is the
    // command-and-control release's.
    write_file(dir / "KORVAN" / "_KORVAN.EXE", std::vector<uint8_t>(1690241, 0));

    // The sample simulator mission, planned on the sites of the target data
    // and written by the program's own writer.
    for (const std::string& problem : write_sample_mission(dir.string(), "SAMPLE.CFG"))
        fail("sample mission: " + problem);

    // The scenario data from which the program generates a new campaign.
    for (const std::string& problem : write_scenarios(dir.string(), w))
        fail("scenario data: " + problem);

    // The configuration points the program at the simulator's directory
    // inside the world (a relative name: a DOS drive and root would become
    // the absolute "/KORVAN"). Start mode: simulator missions, reopening the
    // last file, which is the sample mission. The sample mission's briefing
    // SAMPLE.BRF is written with it.
    FILE_CONFIG_TYPE cfg;
    config_defaults(cfg);
    cfg.flags0 = uint8_t((cfg.flags0 & ~CFG0_MODE_MASK) | CFG0_AUTOLOAD | (2 << CFG0_MODE_SHIFT));
    std::memset(cfg.sim_dir, 0, sizeof cfg.sim_dir);
    std::snprintf(cfg.sim_dir, sizeof cfg.sim_dir, "%s", "KORVAN");
    std::memset(cfg.last_sim, 0, sizeof cfg.last_sim);
    std::snprintf(cfg.last_sim, sizeof cfg.last_sim, "%s", "SAMPLE.CFG");
    std::memset(cfg.last_brf, 0, sizeof cfg.last_brf);
    std::snprintf(cfg.last_brf, sizeof cfg.last_brf, "%s", "SAMPLE.BRF");
    std::vector<uint8_t> cfg_bytes(FILE_CONFIG_SIZE);
    pack(cfg, cfg_bytes.data());
    write_file(dir / "KOVA.CFG", cfg_bytes);

    int shown = 0;
    for (const std::string& problem : check_world(w, pictures))
        if (shown++ < 40) fail(problem);
    return g_failed ? 1 : 0;
}
