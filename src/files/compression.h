// Whole-file compression: one zlib stream per file, no header of our own.
// Campaign backups are compressed copies; scenario data and restored backups
// are expanded from them.
//
// Output files go through the safe writer: the target is replaced only when
// the whole operation succeeded, so a corrupt or truncated stream never
// touches the file it would have replaced. Expansion stops at a bound on the
// output size.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {
class SafeWriter;
}

// Default bound on the size of an expanded file.
inline constexpr long MAX_EXPANDED_BYTES = 64L * 1024 * 1024;

class ZlibEngine : public z_stream {
public:
    ZlibEngine();
    virtual ~ZlibEngine();

    virtual void progress(int) {}
    virtual void status(const char*) {}

    // 0 on success; a zlib error code, -1 (open or write failure) otherwise;
    // -7 after an abort.
    int compress(const char* in, const char* out, int level);
    int decompress(const char* in, const char* out, int show);

    // Share of the input consumed, in percent.
    int percent() const;
    // Refills the input buffer when it is empty; the bytes now available.
    int load_input();
    // Writes what the output buffer holds; the count written, 0 when there
    // was nothing or the write failed (error then -1).
    int flush_output();

    // Bound on the bytes an expansion may write (MAX_EXPANDED_BYTES unless set).
    long max_output = MAX_EXPANDED_BYTES;

    int abort_flag = 0;
    // Why the output could not be written ("FILE: why"), or "" when it was
    // (or the failure was the input's).
    std::string write_error;
    FILE* fin = nullptr;
    std::unique_ptr<plat::SafeWriter> fout;
    long length = 0;
    int err = 0;
    unsigned char input_buffer[4096];
    unsigned char output_buffer[4096];

private:
    int run(const char* in, const char* out, bool deflating, int level, int show);
    long written_ = 0;
    bool bounded_ = false;
};

// compress non-zero: compresses src into dst at level 6; otherwise expands
// src into dst. 1 when done, 0 when it failed.
int manip_files(const char* src, const char* dst, int compress, int show);
int manip_files(const char* src, const char* dst, int compress);
// As above; a failure to write dst (its folder held or read-only, a full
// disk) gives *write_error ("FILE: why"), else it is left empty.
int manip_files(const char* src, const char* dst, int compress, int show, std::string* write_error);

// Expands each (compressed source, target) pair into a temporary file beside
// its target, each within the size bound; only when every expansion
// succeeded are the targets replaced, and the files of removes (any case)
// removed, as one set (plat::SaveSet). 1 when all were replaced; 0 when any
// expansion failed (no target touched, the temporary files removed) or the
// set could not be put in place (the message in *why when given). When the
// set failed once its journal was in place, some targets may already be
// replaced and the directory's next load or save puts the rest in place:
// *completes_later (when given) is then true, else false. With show set,
// each expansion shows the progress panel as manip_files does.
// *not_written (when given) tells a failure to write the folder's files
// (the folder held by another program, a read-only disk, a full one;
// *why then names the file and why) from a source that could not be
// expanded.
int expand_files_together(const std::vector<std::pair<std::string, std::string>>& pairs, std::string* why = nullptr,
                          const std::vector<std::string>& removes = {}, bool* completes_later = nullptr,
                          bool show = false, bool* not_written = nullptr);

// The box of a replacement of the campaign's files (a new campaign, a
// restore) that could not write them here (expand_files_together's
// not_written): a folder another copy of the program holds, a read-only
// disk, or the file and why. `title` heads it where the folder is not held;
// `unchanged` says what was not done.
std::vector<std::string> not_written_box(const std::string& title, const std::string& why,
                                         const std::string& unchanged);
