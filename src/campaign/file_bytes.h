// The whole of an existing campaign file, found under any case of its name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the file is missing or could not be read whole.
bool read_file_bytes(const std::string& dos_path, std::vector<uint8_t>& out);
