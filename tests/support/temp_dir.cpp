/*
 * Implements TempDir and the whole-file helpers. The constructor makes a unique directory with
 * mkdtemp and, for Enter, makes it the current directory. The destructor goes back to the old
 * directory and removes the tree, ignoring errors. The member file operations go through the free
 * read_bytes and write_bytes, which read and write in binary.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

// mkdtemp replaces the XXXXXX in place, so tmpl becomes the real name. On failure it throws before
// any member is set.
TempDir::TempDir(const std::string& tag, Where where)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / ("varnok_" + tag + "_XXXXXX")).string();
    if (mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory " + tmpl);
    dir_ = tmpl;
    if (where == Enter) {
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        entered_ = true;
    }
}

// Uses the error_code overloads so the destructor never throws. It leaves the directory before
// removing it.
TempDir::~TempDir()
{
    std::error_code ec;
    if (entered_)
        std::filesystem::current_path(old_cwd_, ec);
    std::filesystem::remove_all(dir_, ec);
}

void TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    // Makes the folders in name first; write_bytes itself reports no failure.
    std::filesystem::create_directories((dir_ / name).parent_path());
    write_bytes(file(name), bytes);
}

void TempDir::write_text(const std::string& name, const std::string& text) const
{
    write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

bool TempDir::exists(const std::string& name) const
{
    return std::filesystem::exists(dir_ / name);
}

std::vector<uint8_t> TempDir::read(const std::string& name) const
{
    return read_bytes(file(name));
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Binary mode keeps CR LF pairs as they are in the file.
std::string read_text_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_text_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
