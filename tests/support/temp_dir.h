// The one temporary directory of the tests: a fresh private directory under
// the system's temporary directory, removed with its contents afterwards.
// Made with TempDir::Enter it is the current directory until then. Beside it,
// whole-file reads and writes by path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TempDir {
public:
    enum Where { Stay, Enter };

    // The directory's name starts with "varnok_<tag>_" and ends in a unique part.
    explicit TempDir(const std::string& tag = "test", Where where = Stay);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    // The path of a file in the directory.
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // Files in the directory (folders on the way are made as needed).
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void write_text(const std::string& name, const std::string& text) const;
    bool exists(const std::string& name) const;
    std::vector<uint8_t> read(const std::string& name) const;

private:
    std::filesystem::path dir_;
    std::filesystem::path old_cwd_;
    bool entered_ = false;
};

std::vector<uint8_t> read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::string read_text_file(const std::string& path);
void write_text_file(const std::string& path, const std::string& text);
