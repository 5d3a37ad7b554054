// File access for the picture, library and font readers: DOS names
// (case-insensitive, "\" as separator) and replacing writes.
#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/fg_internal.h"

namespace plat::gfx {
namespace {

std::string dos_to_host(const char* name)
{
    std::string s = name ? name : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::FILE* open_existing(const char* name)
{
    std::string path = dos_to_host(name);
    if (path.empty()) return nullptr;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) return f;
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* d = opendir(dir.c_str());
    if (!d) return nullptr;
    std::string found;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, leaf.c_str()) == 0) {
            // Prefer the first match in byte order, so the choice is repeatable.
            if (found.empty() || std::string(e->d_name) < found) found = e->d_name;
        }
    }
    closedir(d);
    if (found.empty()) return nullptr;
    std::string full = slash == std::string::npos ? found : dir + found;
    return std::fopen(full.c_str(), "rb");
}

}  // namespace

bool read_existing_file(const char* name, std::vector<uint8_t>& out, size_t max_bytes)
{
    std::FILE* f = open_existing(name);
    if (!f) return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > max_bytes) { ok = false; break; }
        out.insert(out.end(), buf, buf + n);
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    return ok;
}

long read_existing_prefix(const char* name, uint8_t* out, size_t n)
{
    std::FILE* f = open_existing(name);
    if (!f) return -1;
    size_t got = std::fread(out, 1, n, f);
    std::fclose(f);
    return long(got);
}

bool write_file_replacing(const char* name, const std::vector<uint8_t>& bytes)
{
    std::string path = dos_to_host(name);
    if (path.empty()) return false;
    std::string tmp = path + ".vktmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace plat::gfx
