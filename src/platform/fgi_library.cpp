// The picture library: a container of named members (pictures and fonts).
// Directory blocks of 33 entries of 24 bytes: entries 0..31 hold a member
// (name zero-padded in bytes 0..12, offset at 16, length at 20, both u32
// little-endian), entry 32 links to the next block (offset at byte 12, 0 for
// the last). The member data follows the blocks verbatim.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>

#include "platform/fg_internal.h"

namespace {

constexpr size_t kEntry = 24;
constexpr size_t kEntries = 33;
// 33 entries of 24 bytes make a 792-byte block.
constexpr size_t kBlock = kEntry * kEntries;
constexpr size_t kMembersPerBlock = 32;
constexpr size_t kNameMax = 12;
// Libraries open at once; handles run 1..8.
constexpr int kLibraries = 8;

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Member {
    std::string name;
    size_t offset;
    size_t length;
};

struct Library {
    std::vector<uint8_t> bytes;
    std::vector<Member> members;
    // The member chosen by fgi_filesize for fgi_readnext, with read_pos as the offset reached
    // inside it.
    const Member* current = nullptr;
    size_t read_pos = 0;
};

std::unique_ptr<Library> g_libs[kLibraries];

Library* lib(int handle)
{
    if (handle < 1 || handle > kLibraries) return nullptr;
    return g_libs[handle - 1].get();
}

const Member* find(Library& l, const char* name)
{
    if (!name) return nullptr;
    for (const Member& m : l.members)
        if (strcasecmp(m.name.c_str(), name) == 0) return &m;
    return nullptr;
}

// Walks the chained directory blocks; entries pointing outside the file are
// ignored, and a link that loops or leaves the file ends the walk.
void parse(Library& l)
{
    const size_t size = l.bytes.size();
    std::set<size_t> seen;
    size_t block = 0;
    // A block must lie wholly inside the file, and each block offset is visited once, so a chain
    // pointing back ends the walk.
    while (block + kBlock <= size && seen.insert(block).second) {
        const uint8_t* b = l.bytes.data() + block;
        for (size_t e = 0; e < kMembersPerBlock; ++e) {
            const uint8_t* ent = b + e * kEntry;
            // An entry whose first byte is 0 is empty.
            if (ent[0] == 0) continue;
            size_t len = strnlen(reinterpret_cast<const char*>(ent), kNameMax + 1);
            size_t off = get32(ent + 16), n = get32(ent + 20);
            // Offsets count from the file start; a member that would run past the end is dropped.
            if (off > size || n > size - off) continue;
            l.members.push_back({std::string(reinterpret_cast<const char*>(ent), len), off, n});
        }
        size_t next = get32(b + kMembersPerBlock * kEntry + 12);
        if (next == 0) break;
        block = next;
    }
}

}  // namespace

namespace plat {

std::vector<uint8_t> build_library(const std::vector<LibraryMember>& members)
{
    // At least one block is written even with no members. 33 members need 2 blocks, so data starts
    // at 2 * 792 = 1584.
    size_t blocks = std::max<size_t>(1, (members.size() + kMembersPerBlock - 1) / kMembersPerBlock);
    size_t data_at = blocks * kBlock;
    size_t total = data_at;
    for (const LibraryMember& m : members) {
        if (m.name.empty() || m.name.size() > kNameMax || m.name.find('\0') != std::string::npos)
            throw std::invalid_argument("library member name must have 1 to 12 characters: " + m.name);
        total += m.bytes.size();
    }
    // Offsets and lengths are stored in 32 bits, so a larger library cannot be written.
    if (total > 0xFFFFFFFFu) throw std::invalid_argument("library larger than 4 GB");
    std::vector<uint8_t> out(data_at, 0);
    out.reserve(total);
    for (size_t i = 0; i < members.size(); ++i) {
        uint8_t* ent = out.data() + (i / kMembersPerBlock) * kBlock + (i % kMembersPerBlock) * kEntry;
        std::memcpy(ent, members[i].name.data(), members[i].name.size());
        // The member's offset is where its data is about to be appended, counted from the file
        // start.
        put32(ent + 16, uint32_t(out.size()));
        put32(ent + 20, uint32_t(members[i].bytes.size()));
        out.insert(out.end(), members[i].bytes.begin(), members[i].bytes.end());
    }
    // Each block except the last links to the next one; the last keeps its zero link, which ends
    // parse.
    for (size_t b = 0; b + 1 < blocks; ++b)
        put32(out.data() + b * kBlock + kMembersPerBlock * kEntry + 12, uint32_t((b + 1) * kBlock));
    return out;
}

bool write_library(const std::string& path, const std::vector<LibraryMember>& members)
{
    // build_library can throw before anything is written, leaving the old file in place.
    return gfx::write_file_replacing(path.c_str(), build_library(members));
}

}  // namespace plat

namespace plat::gfx {
void reset_libraries()
{
    for (auto& l : g_libs) l.reset();
}
}  // namespace plat::gfx

int fgi_open(const char* library)
{
    for (int i = 0; i < kLibraries; ++i) {
        if (g_libs[i]) continue;
        auto l = std::make_unique<Library>();
        // A failed read leaves the slot free and returns 0; the library is held wholly in memory
        // until closed.
        if (!plat::gfx::read_existing_file(library, l->bytes)) return 0;
        parse(*l);
        g_libs[i] = std::move(l);
        return i + 1;
    }
    return 0;
}

void fgi_close(int handle)
{
    if (lib(handle)) g_libs[handle - 1].reset();
}

static int show_member(const char* name, int flags, int handle, bool into_vb)
{
    Library* l = lib(handle);
    // A missing library or member gives 1; otherwise the result is show_pcx_bytes', 0 or 2.
    if (!l) return 1;
    const Member* m = find(*l, name);
    if (!m) return 1;
    return plat::gfx::show_pcx_bytes(l->bytes.data() + m->offset, m->length, flags, into_vb);
}

int fgi_showpcx(const char* name, int flags, int handle) { return show_member(name, flags, handle, false); }
int fgi_loadpcx(const char* name, int flags, int handle) { return show_member(name, flags, handle, true); }

long fgi_filesize(const char* name, int handle)
{
    Library* l = lib(handle);
    if (!l) return 0;
    const Member* m = find(*l, name);
    // Chooses the member for fgi_readnext and restarts reading at its first byte. An unknown name
    // clears the choice, so later reads return 0.
    l->current = m;
    l->read_pos = 0;
    return m ? long(m->length) : 0;
}

int fgi_readnext(unsigned char* buffer, int count, int handle)
{
    Library* l = lib(handle);
    if (!l || !l->current || !buffer || count <= 0) return 0;
    // Copies up to count bytes; the return value reaches 0 once the member is used up.
    size_t n = std::min(size_t(count), l->current->length - l->read_pos);
    std::memcpy(buffer, l->bytes.data() + l->current->offset + l->read_pos, n);
    l->read_pos += n;
    return int(n);
}
