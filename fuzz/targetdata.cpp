// Fuzz target of the target-data reader. A valid file of 534,082 bytes is
// the base; the input is a list of edits (four bytes of offset, one byte of
// value) laid over it, so that every field of the fixed layout can be hit.
// The edited file is loaded by both loaders.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/mission_file.h"
#include "files/target_data.h"
#include "files/target_sites.h"
#include "fuzz_plan.h"

namespace {

const std::vector<uint8_t>& base_image()
{
    static std::vector<uint8_t> image = [] {
        tgt_data_file f;
        for (int i = 0; i < 6; ++i) {
            tgt_site_rec s;
            s.kind = i < 2 ? TGT_KIND_AIRFIELD : i == 2 ? TGT_KIND_PORT : static_cast<int8_t>(i);
            s.name = i == 1 ? "TWIN" : "SITE" + std::to_string(i);
            if (i == 0)
                s.name = "TWIN";
            s.allegiance = static_cast<uint8_t>(i % 7);
            s.pos = {10 * i, 20 * i, 0, 100, 200, 0};
            s.live_count = i % 3;
            for (int k = 0; k < i; ++k)
                s.structures.push_back({static_cast<uint8_t>(40 + k), k, k + 1, 0, {1, 2, 3}});
            if (s.kind == TGT_KIND_PORT) {
                s.junction = 1;
                s.circuit = 0;
                s.approach.push_back({1, 2, 3, 4, 5});
            }
            f.sites.push_back(s);
        }
        f.brefs = {{TGT_KIND_AIRFIELD, "TWIN", 0}, {TGT_KIND_PORT, "SITE2", 1}};
        std::string error;
        return encode_tgt_data(f, error);
    }();
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz_plan::InDir here;
    std::vector<uint8_t> file = base_image();
    if (file.size() != TGT_DATA_SIZE)
        return 0;
    for (size_t i = 0; i + 5 <= size; i += 5) {
        const uint32_t ofs = static_cast<uint32_t>(data[i]) | static_cast<uint32_t>(data[i + 1]) << 8 |
                             static_cast<uint32_t>(data[i + 2]) << 16 | static_cast<uint32_t>(data[i + 3]) << 24;
        file[ofs % TGT_DATA_SIZE] = data[i + 4];
    }
    // A trailing odd byte cuts the file short by that many bytes.
    if (size % 5 != 0)
        file.resize(TGT_DATA_SIZE - data[size - 1] % 2);

    fuzz_plan::reset();
    const std::string path = fuzz_plan::dir() + "/VESKARO.BIN";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    read_tgt_data(path.c_str());
    fuzz_plan::reset();
    set_sites_for_sim_mode(1);
    fuzz_plan::reset();
    return 0;
}
