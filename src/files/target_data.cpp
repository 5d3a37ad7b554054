/*
 * Converts the fixed-size binary target-data block to and from a tgt_data_file of sites, base
 * references and an allegiance matrix. read_tgt_data_file reads exactly TGT_DATA_SIZE bytes and
 * hands them to decode_tgt_data, which unpacks the counted records and then runs check_tgt_data
 * over the result. encode_tgt_data runs the same check first, then writes every slot of the block,
 * marking unused sites, structures and base references with 0xFF. On any refusal the decoder
 * leaves out empty and the encoder returns an empty vector, each with error set.
 */
#include "files/target_data.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/plan_types.h"
#include "model/sea_lanes.h"
#include "platform/dos.h"

namespace {

// Number of nodes of the sea lane a port's junction indexes.
int lane_node_count(uint8_t circuit)
{
    // The count starts at 0, so if lane_of_circuit reports nothing, every port junction on that
    // circuit is refused.
    int n = 0;
    lane_of_circuit(circuit, &n);
    return n;
}

// Both ends are inclusive: 0 and 399 pass, while -1 and 400 fail.
bool sector_ok(int32_t v) { return v >= 0 && v <= 399; }

std::string site_text(const std::string& file, size_t i)
{
    return file + ": site " + std::to_string(i);
}

// The bounds every file must keep, shared by the decoder and the encoder.
bool check_tgt_data(const tgt_data_file& f, const std::string& file, std::string& error)
{
    if (f.sites.size() > TGT_MAX_SITES) {
        error = file + ": more than 552 sites";
        return false;
    }
    if (f.brefs.size() > TGT_MAX_BREFS) {
        error = file + ": more than 77 base references";
        return false;
    }
    int airfields = 0, ports = 0;
    for (size_t i = 0; i < f.sites.size(); ++i) {
        const tgt_site_rec& s = f.sites[i];
        // A kind byte of 0xFF decodes as -1 through the int8_t cast, so an unused slot counted as
        // a site fails here.
        if (s.kind < 0 || s.kind > TGT_KIND_AIRFIELD) {
            error = site_text(file, i) + " has an unknown kind " + std::to_string(s.kind);
            return false;
        }
        airfields += s.kind == TGT_KIND_AIRFIELD;
        ports += s.kind == TGT_KIND_PORT;
        if (s.allegiance > 6) {
            error = site_text(file, i) + " has an unknown side " + std::to_string(s.allegiance);
            return false;
        }
        if (s.name.size() > TGT_MAX_NAME) {
            error = site_text(file, i) + " has a name longer than 20 characters";
            return false;
        }
        if (!sector_ok(s.pos[0]) || !sector_ok(s.pos[1])) {
            error = site_text(file, i) + " (" + s.name + ") lies outside the theatre";
            return false;
        }
        // -1 is allowed because the encoder writes it for unused slots.
        if (s.live_count < -1 || s.live_count > TGT_MAX_STRUCTURES) {
            error = site_text(file, i) + " (" + s.name + ") has a bad live-structure count";
            return false;
        }
        if (s.structures.size() > TGT_MAX_STRUCTURES) {
            error = site_text(file, i) + " (" + s.name + ") has more than 32 structures";
            return false;
        }
        for (const tgt_structure_rec& t : s.structures)
            if (t.kind > TGT_LAST_STRUCTURE_KIND) {
                error = site_text(file, i) + " (" + s.name + ") has an unknown structure kind " +
                        std::to_string(t.kind);
                return false;
            }
        if (s.approach.size() > TGT_MAX_APPROACH) {
            error = site_text(file, i) + " (" + s.name + ") has more than 5 approach waypoints";
            return false;
        }
        // Approach waypoints and the junction are checked only for ports, because the decoder
        // reads approaches only for ports. The encoder refuses approaches on any other kind
        // separately.
        if (s.kind == TGT_KIND_PORT) {
            for (const tgt_approach_rec& a : s.approach)
                if (!sector_ok(a[0]) || !sector_ok(a[1])) {
                    error = site_text(file, i) + " (" + s.name + ") has an approach waypoint outside the theatre";
                    return false;
                }
            // A junction of 0xFF decodes as -1 and fails the lower bound.
            if (s.junction < 0 || s.junction >= lane_node_count(s.circuit)) {
                error = site_text(file, i) + " (" + s.name + ") joins its sea lane at an unknown node";
                return false;
            }
        }
    }
    // Counted over all sites first, so this error appears only when every site record is otherwise
    // valid.
    if (airfields > TGT_MAX_BASES_OF_A_KIND || ports > TGT_MAX_BASES_OF_A_KIND) {
        error = file + ": more than 150 airbases or 150 ports";
        return false;
    }
    for (size_t i = 0; i < f.brefs.size(); ++i) {
        const tgt_base_ref_rec& b = f.brefs[i];
        // Each base reference must carry its own index: the entry at position 3 must have refnum
        // 3.
        if (b.refnum != static_cast<int>(i)) {
            error = file + ": base reference " + std::to_string(i) + " carries the number " +
                    std::to_string(b.refnum);
            return false;
        }
        if (b.name.size() > TGT_MAX_NAME) {
            error = file + ": base reference " + std::to_string(i) + " has a name longer than 20 characters";
            return false;
        }
    }
    return true;
}

// A fixed-width name field: the text up to the first NUL, refused when no NUL
// comes within the first 21 bytes.
bool get_name(const uint8_t* p, std::string& out)
{
    // Covers a name of TGT_MAX_NAME characters plus its NUL, so 21 non-NUL bytes are refused.
    const void* nul = std::memchr(p, 0, TGT_MAX_NAME + 1);
    if (!nul) return false;
    out.assign(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(nul) - p);
    return true;
}

void put_name(uint8_t* p, const std::string& name)
{
    // Clears the full 24-byte field before copying. The name gets its NUL only because
    // check_tgt_data has already limited it to TGT_MAX_NAME characters.
    std::memset(p, 0, 24);
    std::memcpy(p, name.data(), name.size());
}

}  // namespace

bool decode_tgt_data(const uint8_t* data, size_t size, const std::string& file_name,
                     tgt_data_file& out, std::string& error)
{
    // out is reset both on entry and on every refusal, so a caller never sees a partly filled
    // result.
    out = tgt_data_file{};
    auto refuse = [&](const std::string& why) {
        out = tgt_data_file{};
        error = why;
        return false;
    };
    // Only a short buffer is refused here, because bytes past the block are never read.
    // read_tgt_data_file is the one that refuses a longer file.
    if (size < TGT_DATA_SIZE)
        return refuse(file_name + ": the file holds " + std::to_string(size) +
                      " bytes, not 534082");

    // The site count sits at offset 0 and the base-reference count at TGT_BREF_COUNT_OFS. Only the
    // first n site slots and the first m base-reference slots are decoded.
    const int32_t n = get_i32(data);
    const int32_t m = get_i32(data + TGT_BREF_COUNT_OFS);
    if (n < 0 || n > TGT_MAX_SITES) return refuse(file_name + ": bad site count " + std::to_string(n));
    // A theatre without sites (an all-zero file, for one) would make every
    // target match nothing, silently.
    if (n == 0) return refuse(file_name + ": the file holds no site");
    if (m < 0 || m > TGT_MAX_BREFS)
        return refuse(file_name + ": bad base-reference count " + std::to_string(m));

    out.sites.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Each site record starts 4 bytes in, after the count. Within a record, the kind is at
        // byte 0, the side at 1, the name at 2, six positions at 26, live_count at 50, zone at 54,
        // structures from 58, the approach count at 858, approaches from 859, the junction at 959
        // and the circuit at 960.
        const uint8_t* r = data + 4 + static_cast<size_t>(i) * TGT_SITE_REC_SIZE;
        tgt_site_rec& s = out.sites[static_cast<size_t>(i)];
        s.kind = static_cast<int8_t>(r[0]);
        s.allegiance = r[1];
        if (!get_name(r + 2, s.name))
            return refuse(site_text(file_name, static_cast<size_t>(i)) +
                          " has a name longer than 20 characters");
        for (int k = 0; k < 6; ++k) s.pos[static_cast<size_t>(k)] = get_i32(r + 26 + 4 * k);
        s.live_count = get_i32(r + 50);
        s.zone = get_i32(r + 54);
        for (int k = 0; k < TGT_MAX_STRUCTURES; ++k) {
            const uint8_t* t = r + 58 + static_cast<size_t>(k) * TGT_STRUCT_REC_SIZE;
            // A kind byte of 0xFF ends the structure list, so any structures after it are not
            // read.
            if (t[0] == 0xFF) break;
            tgt_structure_rec st;
            st.kind = t[0];
            st.x = get_i32(t + 1);
            st.y = get_i32(t + 5);
            st.z = get_i32(t + 9);
            for (int e = 0; e < 3; ++e) st.extra[static_cast<size_t>(e)] = get_i32(t + 13 + 4 * e);
            s.structures.push_back(st);
        }
        // Only ports have approach waypoints; other sites leave the count 0xFF.
        const int8_t approach = s.kind == TGT_KIND_PORT ? static_cast<int8_t>(r[858]) : 0;
        if (approach > TGT_MAX_APPROACH)
            return refuse(site_text(file_name, static_cast<size_t>(i)) + " (" + s.name +
                          ") has more than 5 approach waypoints");
        for (int k = 0; k < approach; ++k) {
            tgt_approach_rec a{};
            // Each approach waypoint is five int32 values, 20 bytes apiece.
            for (int e = 0; e < 5; ++e) a[static_cast<size_t>(e)] = get_i32(r + 859 + 20 * k + 4 * e);
            s.approach.push_back(a);
        }
        s.junction = static_cast<int8_t>(r[959]);
        s.circuit = r[960];
    }
    out.brefs.resize(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        const uint8_t* r = data + TGT_BREFS_OFS + static_cast<size_t>(i) * TGT_BREF_REC_SIZE;
        tgt_base_ref_rec& b = out.brefs[static_cast<size_t>(i)];
        b.kind = static_cast<int8_t>(r[0]);
        if (!get_name(r + 1, b.name))
            return refuse(file_name + ": base reference " + std::to_string(i) +
                          " has a name longer than 20 characters");
        b.refnum = static_cast<int8_t>(r[25]);
    }
    // The allegiance matrix is copied raw without checks, and its length comes from the array's
    // own size.
    std::memcpy(out.alleg_mtx.data(), data + TGT_ALLEG_OFS, out.alleg_mtx.size());

    std::string why;
    // Bounds that the decoding loop did not test, such as positions, counts per kind and
    // base-reference numbering, are checked here against the decoded values.
    if (!check_tgt_data(out, file_name, why)) return refuse(why);
    return true;
}

bool read_tgt_data_file(const std::string& path, tgt_data_file& out, std::string& error)
{
    out = tgt_data_file{};
    FILE* f = plat::open_existing(path, "rb");
    if (!f) {
        error = "Can't open the file " + path;
        return false;
    }
    // One byte more than the block tells a longer file from an exact one.
    std::vector<uint8_t> bytes(TGT_DATA_SIZE + 1);
    // Asks for one byte more than the block: exactly TGT_DATA_SIZE bytes means an exact file, and
    // TGT_DATA_SIZE + 1 means a longer one.
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    // A read that failed is told as the failure (an I/O error on a failing
    // disk), not as a file cut short at the bytes read before it.
    const int read_error = std::ferror(f) != 0 ? errno : 0;
    std::fclose(f);
    if (read_error != 0) {
        error = path + ": " + std::strerror(read_error);
        return false;
    }
    if (got != TGT_DATA_SIZE) {
        // A longer file reports "more than" TGT_DATA_SIZE, because how much longer it is stays
        // unknown.
        error = path + ": the file holds " + (got > TGT_DATA_SIZE ? "more than " : "") +
                std::to_string(got > TGT_DATA_SIZE ? TGT_DATA_SIZE : got) + " bytes, not 534082";
        return false;
    }
    return decode_tgt_data(bytes.data(), TGT_DATA_SIZE, path, out, error);
}

std::vector<uint8_t> encode_tgt_data(const tgt_data_file& file, std::string& error)
{
    // The file name in error messages is the fixed text "target data", since no path is known
    // here.
    if (!check_tgt_data(file, "target data", error)) return {};
    for (const tgt_site_rec& s : file.sites)
        if (s.kind != TGT_KIND_PORT && !s.approach.empty()) {
            error = "target data: " + s.name + " has approach waypoints but is no port";
            return {};
        }

    // Starts from a zero-filled block, so every byte not written below stays zero.
    std::vector<uint8_t> out(TGT_DATA_SIZE, 0);
    put_i32(out.data(), static_cast<int32_t>(file.sites.size()));
    // Loops over all TGT_MAX_SITES slots, not just the used ones, so each unused slot gets its
    // markers.
    for (size_t i = 0; i < TGT_MAX_SITES; ++i) {
        uint8_t* r = out.data() + 4 + i * TGT_SITE_REC_SIZE;
        if (i >= file.sites.size()) {
            // An unused slot, as the simulator's writer leaves it.
            r[0] = 0xFF;
            put_i32(r + 50, -1);
            // Marks every structure slot unused so that a reader of this slot stops at once.
            for (int k = 0; k < TGT_MAX_STRUCTURES; ++k) r[58 + k * TGT_STRUCT_REC_SIZE] = 0xFF;
            r[858] = 0xFF;
            r[959] = 0xFF;
            r[960] = 0xFF;
            continue;
        }
        const tgt_site_rec& s = file.sites[i];
        r[0] = static_cast<uint8_t>(s.kind);
        r[1] = s.allegiance;
        put_name(r + 2, s.name);
        for (int k = 0; k < 6; ++k) put_i32(r + 26 + 4 * k, s.pos[static_cast<size_t>(k)]);
        put_i32(r + 50, s.live_count);
        put_i32(r + 54, s.zone);
        for (size_t k = 0; k < TGT_MAX_STRUCTURES; ++k) {
            uint8_t* t = r + 58 + k * TGT_STRUCT_REC_SIZE;
            if (k >= s.structures.size()) {
                // Structure slots past the list get 0xFF, which is where the decoder stops
                // reading.
                t[0] = 0xFF;
                continue;
            }
            const tgt_structure_rec& st = s.structures[k];
            t[0] = st.kind;
            put_i32(t + 1, st.x);
            put_i32(t + 5, st.y);
            put_i32(t + 9, st.z);
            for (int e = 0; e < 3; ++e) put_i32(t + 13 + 4 * e, st.extra[static_cast<size_t>(e)]);
        }
        // Ports carry their approach count; other sites say "none" with 0xFF.
        r[858] = s.kind == TGT_KIND_PORT ? static_cast<uint8_t>(s.approach.size()) : 0xFF;
        for (size_t k = 0; k < s.approach.size(); ++k)
            for (int e = 0; e < 5; ++e) put_i32(r + 859 + 20 * k + 4 * e, s.approach[k][static_cast<size_t>(e)]);
        // A junction of -1 is written as 0xFF. check_tgt_data allows -1 only for sites that are
        // not ports.
        r[959] = static_cast<uint8_t>(s.junction);
        r[960] = s.circuit;
    }
    put_i32(out.data() + TGT_BREF_COUNT_OFS, static_cast<int32_t>(file.brefs.size()));
    for (size_t i = 0; i < TGT_MAX_BREFS; ++i) {
        uint8_t* r = out.data() + TGT_BREFS_OFS + i * TGT_BREF_REC_SIZE;
        if (i >= file.brefs.size()) {
            // An unused base-reference slot gets only a 0xFF kind byte, and the rest of the slot
            // stays zero.
            r[0] = 0xFF;
            continue;
        }
        const tgt_base_ref_rec& b = file.brefs[i];
        r[0] = static_cast<uint8_t>(b.kind);
        put_name(r + 1, b.name);
        r[25] = static_cast<uint8_t>(b.refnum);
    }
    std::memcpy(out.data() + TGT_ALLEG_OFS, file.alleg_mtx.data(), file.alleg_mtx.size());
    return out;
}
