// Small helpers on host paths shared by the DOS services and the safe
// writer. Internal to the platform floor.
#pragma once

#include <string>
#include <vector>

namespace plat::paths {

bool path_exists(const std::string& p);   // anything under the name (stat)
bool is_regular(const std::string& p);    // a plain file (links followed)
bool is_directory(const std::string& p);  // a directory (links followed)

// Every entry name of a directory ("" is the current one; "." and ".." left
// out), in byte order.
std::vector<std::string> list_dir(const std::string& dir);

// dir + "/" + name; name alone when dir is "".
std::string join(const std::string& dir, const std::string& name);

// Splits a host path into its directory ("" for the current one) and name.
void split_path(const std::string& p, std::string& dir, std::string& name);

}  // namespace plat::paths
