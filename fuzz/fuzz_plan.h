// The small plan that the fuzz targets read into: a clean plan, three bases
// and a site with two structures, and messages swallowed.
#pragma once

#include <cstddef>
#include <string>

namespace fuzz_plan {

// Empties the plan and builds the theatre again.
void reset();
// A private directory for the files of one fuzz run (made once, removed
// with its files when the run exits).
const std::string& dir();
// Says whether an input reached the reader under test (the reader found the
// file and took it in). With VARNOK_FUZZ_SEED_CHECK set in the environment
// (the seed run of run_short.sh), an input that did not reach it ends the
// run with a message: a seed that never reaches its reader fuzzes nothing.
void reached(bool taken_in);
// Makes that directory the current one for one input (the program reads its
// data files from the current directory) and goes back afterwards, so that
// the fuzzer's own relative paths (corpus, artifacts) keep their meaning.
class InDir {
public:
    InDir();
    ~InDir();
    InDir(const InDir&) = delete;
    InDir& operator=(const InDir&) = delete;

private:
    int back_;
};
// The last message the file code gave the user.
std::string& last_message();
// The bytes of a file.
std::string slurp(const std::string& path);
// Writes the bytes as the file; false when it cannot be written.
bool put(const std::string& path, const void* data, size_t size);

}  // namespace fuzz_plan
