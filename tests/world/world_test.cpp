// The sample world: the generator makes it, the program's readers accept
// every file of it, and the same run gives the same bytes.
#include "files/target_data.h"
#include "model/roads.h"
#include "model/tables.h"
#include "model/attack_patterns.h"
#include "platform/fg.h"
#include "kit/help.h"
#include "support/program_run.h"
#include "files/attack_pattern_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> slurp_world(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t crc_of(const fs::path& path)
{
    const std::vector<uint8_t> b = slurp_world(path);
    return uint32_t(crc32(0, b.data(), uInt(b.size())));
}

class SampleWorld : public ::testing::Test {
protected:
    static fs::path dir;
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("varnok_world_test_" + std::to_string(getpid()));
        fs::remove_all(dir);
        ASSERT_EQ(shell_test::make_sample_world(dir), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
};
fs::path SampleWorld::dir;

struct PictureCase {
    const char* name;
    int w, h;
    bool in_library;
};

const PictureCase kPictures[] = {
    {"dkova2.dat", 640, 400, true},  {"korvann.pcx", 640, 400, true},  {"MAPTEST.PCX", 400, 400, true},
    {"MAP1.PCX", 400, 400, true},    {"MAP6.PCX", 400, 400, true},     {"bigmap3.pcx", 2063, 2063, false},
    {"GD_LND.PCX", 400, 400, true},  {"GD_WTR.PCX", 400, 400, true},   {"MAP_ABST.PCX", 400, 400, true},
    {"POLIMAP5.PCX", 400, 361, true}, {"thum.pcx", 101, 101, true},    {"thum2.pcx", 199, 200, true},
    {"newoccu.pcx", 320, 320, true}, {"sply3.pcx", 320, 320, true},    {"victory0.pcx", 400, 360, true},
    {"PROFSCAL.PCX", 564, 100, true}, {"F111-3.PCX", 252, 74, true},   {"ARMBACK2.PCX", 251, 74, true},
    {"tgtbak.pcx", 359, 359, false}, {"TGT_SHR0.pcx", 359, 359, false}, {"TGT_WTR.pcx", 359, 359, false},
    {"TGT_DAM.pcx", 359, 359, false}, {"apttnbk.pcx", 299, 195, true}, {"kovalog2.pcx", 400, 200, true},
    {"F16.PCX", 252, 74, true},      {"Sea_Harr.PCX", 252, 74, true},  {"Mi24.PCX", 252, 74, true},
    {"AAAMIG.PCX", 252, 74, true},   {"Hercules.PCX", 252, 74, true},
};

}  // namespace

TEST_F(SampleWorld, TheProfileLabelBandIsLight)
{
    // The program writes the profile's hour labels in colour 17 (dark) on
    // the band at the strip's foot (rows 92 to 99).
    const std::vector<uint8_t> bytes = slurp_world(dir / "PROFSCAL.PCX");
    plat::PcxPicture p;
    ASSERT_EQ(plat::decode_pcx(bytes.data(), bytes.size(), p), 0);
    const int band = p.pixels[static_cast<size_t>(95) * static_cast<size_t>(p.width) + 10];
    auto level = [&](int c) { return p.pal6[3 * c] + p.pal6[3 * c + 1] + p.pal6[3 * c + 2]; };
    EXPECT_GE(level(band) - level(17), 3 * 30) << band;
}

// The Map menu's "Map" steps from MAPTEST.PCX through MAP1.PCX to
// MAP6.PCX: each step shows another picture of the theatre.
TEST_F(SampleWorld, EveryMapPictureDiffersFromTheOthers)
{
    std::vector<std::vector<uint8_t>> pixels;
    for (const char* name : {"MAPTEST.PCX", "MAP1.PCX", "MAP2.PCX", "MAP3.PCX", "MAP4.PCX", "MAP5.PCX", "MAP6.PCX"}) {
        const std::vector<uint8_t> bytes = slurp_world(dir / name);
        plat::PcxPicture p;
        ASSERT_EQ(plat::decode_pcx(bytes.data(), bytes.size(), p), 0) << name;
        for (size_t k = 0; k < pixels.size(); ++k)
            EXPECT_NE(p.pixels, pixels[k]) << name << " shows map picture " << k;
        pixels.push_back(p.pixels);
    }
}

TEST_F(SampleWorld, PicturesLoadInTheTitlePalette)
{
    plat::PcxPicture title;
    const std::vector<uint8_t> tb = slurp_world(dir / "dkova2.dat");
    ASSERT_EQ(plat::decode_pcx(tb.data(), tb.size(), title), 0);
    ASSERT_TRUE(title.has_palette);
    unsigned char pal[768];
    ASSERT_EQ(fg_pcxpal((dir / "dkova2.dat").string().c_str(), pal), 256);
    EXPECT_EQ(pal[3 * 40], 63);                 // Russia's red
    EXPECT_EQ(pal[3 * 249 + 2], 20);            // the widget face the program also sets

    const int lib = fgi_open((dir / "dkova.dat").string().c_str());
    ASSERT_GT(lib, 0);
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = slurp_world(dir / c.name);
        unsigned char header[128];
        ASSERT_EQ(fg_pcxhead((dir / c.name).string().c_str(), header), 0);
        plat::PcxPicture p;
        ASSERT_EQ(plat::decode_pcx(bytes.data(), bytes.size(), p), 0);
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
        EXPECT_EQ(p.minx, 0);
        EXPECT_EQ(p.miny, 0);
        EXPECT_EQ(p.pal6, title.pal6);
        const long size = fgi_filesize(c.name, lib);
        if (c.in_library) {
            ASSERT_EQ(size, long(bytes.size()));
            std::vector<uint8_t> member(static_cast<size_t>(size));
            EXPECT_EQ(fgi_readnext(member.data(), int(size), lib), int(size));
            EXPECT_EQ(member, bytes);
        } else {
            EXPECT_EQ(size, 0);
        }
    }
    fgi_close(lib);
}

// The Armaments window loads the picture its aircraft table names for each
// type, library first, and places the station markers from the type's layout
// points: every picture must exist at a size the panel holds, and the
// airframe (not a transparent colour) must lie under the outer and centre
// points and along the way from each outer point to the centre.
TEST_F(SampleWorld, EveryAircraftPictureCarriesItsStations)
{
    Initialize_WEP_Data();
    Initialize_AC_Data();
    Initialize_AC_Data2();
    Initialize_AC_Data3();
    const int lib = fgi_open((dir / "dkova.dat").string().c_str());
    ASSERT_GT(lib, 0);
    auto transparent = [](uint8_t c) { return c == 0 || c == 248 || c == 250 || c == 252 || c == 254; };
    for (int type = 0; type < NUM_AC_TYPES; ++type) {
        const AC_DATA_TYPE& ac = AC[type];
        SCOPED_TRACE(std::to_string(type) + " " + ac.picture);
        ASSERT_NE(ac.picture[0], 0);
        EXPECT_GT(fgi_filesize(ac.picture, lib), 0);
        const std::vector<uint8_t> bytes = slurp_world(dir / ac.picture);
        plat::PcxPicture p;
        ASSERT_EQ(plat::decode_pcx(bytes.data(), bytes.size(), p), 0);
        EXPECT_LE(p.width, 252);
        EXPECT_LE(p.height, 74);
        const ac_point* pts = ac.layout_pts;
        if (ac.station_pt_count > 0) {
            // Markers at listed spots, drawn in 44, which is transparent in
            // this picture: the spots must carry that colour.
            for (int i = 0; i < ac.station_pt_count; ++i) {
                const ac_point& sp = ac.station_pts[i];
                ASSERT_TRUE(sp.x >= 0 && sp.y >= 0 && sp.x < p.width && sp.y < p.height);
                EXPECT_EQ(p.pixels[size_t(sp.y * p.width + sp.x)], 44) << sp.x << "," << sp.y;
            }
            continue;
        }
        if (pts[2].x < 0) continue;   // the type has no station markers
        for (int outer = 0; outer < 2; ++outer) {
            if (pts[outer].x < 0) continue;   // a type with one row of stations
            for (int step = 0; step <= 4; ++step) {
                const int x = pts[outer].x + (pts[2].x - pts[outer].x) * step / 4;
                const int y = pts[outer].y + (pts[2].y - pts[outer].y) * step / 4;
                // The F-111's centre point lies below any picture the panel
                // holds; the way towards it is checked as far as the picture.
                if (y >= p.height && step > 0) break;
                ASSERT_TRUE(x >= 0 && y >= 0 && x < p.width && y < p.height) << x << "," << y;
                EXPECT_FALSE(transparent(p.pixels[size_t(y * p.width + x)])) << "nothing under " << x << "," << y;
            }
        }
    }
    fgi_close(lib);
}

TEST_F(SampleWorld, FontsLoadFromFilesAndLibrary)
{
    for (const char* f : {"TINY.FGF", "ARIAL9.FGF"}) {
        const int h = fgf_load((dir / f).string().c_str());
        EXPECT_GT(h, 0) << f;
        fgf_unload(h);
    }
    const int lib = fgi_open((dir / "dkova.dat").string().c_str());
    ASSERT_GT(lib, 0);
    for (const char* f : {"WINDOW.FGF", "NORMAL.FGF"}) {
        const long size = fgi_filesize(f, lib);
        ASSERT_GT(size, 0) << f;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        fgi_readnext(bytes.data(), int(size), lib);
        const int h = fgf_define(bytes.data(), size);
        EXPECT_GT(h, 0) << f;
        fgf_unload(h);
    }
    fgi_close(lib);
}

TEST_F(SampleWorld, TargetDataAgreesWithTheBuiltInGeography)
{
    tgt_data_file t;
    std::string err;
    ASSERT_TRUE(read_tgt_data_file((dir / "VESKARO.BIN").string(), t, err)) << err;
    EXPECT_EQ(slurp_world(dir / "VESKARO.BIN"), slurp_world(dir / "TGTDAT.BIN"));
    ASSERT_GE(t.sites.size(), 495u);           // choke points at their record indexes
    EXPECT_EQ(t.sites[0].kind, TGT_KIND_AIRFIELD);
    EXPECT_EQ(t.sites[0].allegiance, 0);
    std::map<std::string, int> side_of;
    for (const tgt_site_rec& s : t.sites) side_of[s.name] = s.allegiance;
    for (const char* n : {"KRISTIANSAND", "RYGGE", "BERGEN"}) EXPECT_EQ(side_of.count(n) ? side_of[n] : -1, 0) << n;
    for (const char* n : {"SEVERMORSK", "APATITY", "ALAKURTTI"}) EXPECT_EQ(side_of.count(n) ? side_of[n] : -1, 1) << n;
    // Base references: airbases, then ports, each numbered by its index.
    size_t bases = 0;
    while (bases < t.sites.size() && (t.sites[bases].kind == 18 || t.sites[bases].kind == 12)) ++bases;
    ASSERT_EQ(t.brefs.size(), bases);
    for (size_t i = 0; i < bases; ++i) EXPECT_EQ(t.brefs[i].name, t.sites[i].name);
    // Every site stands in a cell of its side; every road node on land.
    for (const tgt_site_rec& s : t.sites) {
        const int x = s.pos[0], y = s.pos[1];
        if (x == 0 || x == 399 || y == 399) continue;    // harbours off the map
        EXPECT_EQ(t.alleg_mtx[size_t((399 - y) / 10 * 40 + x / 10)], s.allegiance) << s.name;
    }
    const std::vector<uint8_t> lb = slurp_world(dir / "GD_LND.PCX");
    plat::PcxPicture land;
    ASSERT_EQ(plat::decode_pcx(lb.data(), lb.size(), land), 0);
    for (const node_type& n : route)
        EXPECT_EQ(land.pixels[size_t((400 - n.y) * 400 + n.x)], 15) << "road node " << n.index;
}

TEST_F(SampleWorld, SimulatorDirectoryAndTexts)
{
    EXPECT_EQ(fs::file_size(dir / "KORVAN" / "_KORVAN.EXE"), 1690241u);
    EXPECT_TRUE(fs::is_directory(dir / "KORVAN" / "CFG"));
    // Text files: CRLF lines no longer than the readers take.
    for (const char* f : {"ATTKPTTN.DAT", "KVHELP.HLP"}) {
        std::ifstream in(dir / f, std::ios::binary);
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) {
            ++lines;
            ASSERT_FALSE(line.empty()) << f;
            EXPECT_EQ(line.back(), '\r') << f << " line " << lines;
            EXPECT_LE(line.size(), 119u) << f << " line " << lines;
        }
        EXPECT_GT(lines, 100) << f;
    }
}

TEST_F(SampleWorld, SameRunSameBytes)
{
    const fs::path again = dir.string() + "_again";
    fs::remove_all(again);
    ASSERT_EQ(shell_test::generate_sample_world(again), 0);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), dir);
        EXPECT_EQ(crc_of(entry.path()), crc_of(again / rel)) << rel;
    }
    fs::remove_all(again);
    // Pinned: a change of the world shows here and must be meant.
    const std::map<std::string, uint32_t> pinned = {
        {"VESKARO.BIN", 450181757u},  {"dkova.dat", 2992893811u},  {"MAPTEST.PCX", 2323098009u},
        {"ATTKPTTN.DAT", 3609428656u}, {"KVHELP.HLP", 3087538607u}, {"dkova2.dat", 4123734794u},
        {"KOVA.CFG", 3700166245u},    {"0mdata.dat", 2198089297u}, {"0cdata.dat", 2933032003u},
        {"4cdata.dat", 2141877924u},  {"5cdata.dat", 3448546137u},  {"6cdata.dat", 892756734u},
    };
    for (const auto& [name, crc] : pinned) EXPECT_EQ(crc_of(dir / name), crc) << name;
}

TEST_F(SampleWorld, AttackPatternsReadByTheProgram)
{
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    const int read = read_at_patterns(0);
    fs::current_path(old);
    ASSERT_EQ(read, 1);
    std::map<int, std::vector<int>> variants;   // kind -> variants in file order
    for (const ATTK_PTTRN_TYPE* p : a_pttns) {
        ASSERT_NE(p, nullptr);
        variants[p->kind].push_back(p->variant);
        if (p->variant == 0)
            for (int i = 0; i < 6; ++i) {
                const ATTK_ROUTE_TYPE built_in = Get_Attk_Route(p->kind, i);
                ASSERT_EQ(p->route[i].qty_nodes, built_in.qty_nodes) << int(p->kind) << " route " << i;
                for (int n = 0; n < built_in.qty_nodes; ++n) {
                    EXPECT_EQ(p->route[i].node[n].x, built_in.node[n].x);
                    EXPECT_EQ(p->route[i].node[n].y, built_in.node[n].y);
                    EXPECT_EQ(p->route[i].node[n].action, built_in.node[n].action);
                }
            }
        EXPECT_EQ(std::strpbrk(p->name, "\r\n"), nullptr) << "line end kept in " << p->name;
    }
    // Every kind, variants 0, 1, 2 ... without gaps; seven laydown variants.
    for (int kind = 1; kind <= 6; ++kind) {
        const std::vector<int>& v = variants[kind];
        ASSERT_GE(v.size(), 2u) << kind;
        for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], int(i)) << kind;
    }
    EXPECT_EQ(variants[1].size(), 7u);
    EXPECT_STREQ(variant_name(1, 1), "Runway Cut");
    clear_at_patterns();
}

// Every help context the program names has its section, read by the
// program's own help reader, and every page fits the viewer's panel.
TEST_F(SampleWorld, HelpHasEveryContext)
{
    struct InWorld {
        fs::path old = fs::current_path();
        explicit InWorld(const fs::path& d) { fs::current_path(d); }
        ~InWorld() { fs::current_path(old); }
    } in_world(dir);
    const int help_font = fgf_load("ARIAL9.FGF");
    ASSERT_GT(help_font, 0);
    fgf_select(help_font);
    int paged = 0;
    for (int c = 0; c < NUM_HELP_CONTEXTS; ++c) {
        help_section section;
        std::string why;
        ASSERT_EQ(read_help_section("KVHELP.HLP", contexts[c], section, &why), HELP_OK)
            << contexts[c] << ": " << why;
        EXPECT_GE(section.page_count, 1) << contexts[c];
        for (const std::vector<help_line>& page : section.pages) {
            int on_page = 0;
            for (const help_line& line : page) {
                ++on_page;   // a tag line counts like a text line, to be safe
                if (line.kind != help_line::TEXT) continue;
                EXPECT_LE(line.text.size(), 100u) << contexts[c] << ": " << line.text;
                // The text area is 560 wide less the margins of 12 and 20.
                EXPECT_LE(fgf_width(line.text.c_str(), int(line.text.size())), 528)
                    << contexts[c] << ": " << line.text;
            }
            EXPECT_LE(on_page, 21) << contexts[c];   // the panel holds about twenty lines
        }
        if (section.page_count > 1)
            ++paged;
    }
    fgf_unload(help_font);
    // Some sections run to more than one page: the viewer's paging is used.
    EXPECT_GE(paged, 3);
}

// The help of the Preferences dialog names the dialog's controls, and none
// that it does not have.
TEST_F(SampleWorld, TheConfigurationHelpDescribesThePreferencesDialog)
{
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    help_section section;
    const int read = read_help_section("KVHELP.HLP", "HLP_CONFIG_DLG", section, nullptr);
    fs::current_path(old);
    ASSERT_EQ(read, HELP_OK);
    std::string text;
    for (const std::vector<help_line>& page : section.pages)
        for (const help_line& line : page)
            text += line.text + " ";
    for (const char* control : {"Reserves Usage", "Startup Options", "Do Not Adjust KORVAN Supplies",
                                "Autoload Previous Simulator File", "Use UK Spellings", "Restore Desktop On Startup",
                                "Do Not Show Enemy Info", "Do Not Show Neutral Info", "KORVAN Working Directory",
                                "OK", "Save", "Cancel"})
        EXPECT_NE(text.find(control), std::string::npos) << control;
    for (const char* absent : {"computer plays", "editor", "scale"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}
