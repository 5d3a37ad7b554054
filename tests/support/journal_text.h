// Save journals written by hand, for tests of what the program does when it
// meets them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace journal_text {

// The FNV-1a hash of bytes in hex, as an older journal checks its body.
inline std::string fnv_hex(const std::string& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// A whole journal of a version this program does not know, with no entry.
inline std::string of_another_version()
{
    const std::string head = "VARNOK SAVE JOURNAL 9\n";
    return head + "END/0/" + fnv_hex(head) + "\n";
}

}  // namespace journal_text
