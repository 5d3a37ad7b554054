/*
 * Copies whole files through zlib in either direction and reports how each copy ended. compress
 * and decompress both go through run, which opens the input, sizes it for the progress share and
 * opens the output through plat::SafeWriter. It then feeds the stream with load_input and drains
 * it with flush_output until the input ends or an error or abort stops it. The output is committed
 * only when everything succeeded. manip_files wraps one engine per call. expand_files_together
 * chains expansions into one plat::SaveSet, and not_written_box turns its failure text into box
 * lines.
 */
#include "files/compression.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "files/file_services.h"
#include "platform/dos.h"
#include "platform/save_set.h"

ZlibEngine::ZlibEngine()
{
    // Only the z_stream base is zeroed; the derived members keep their initializers. The Z_NULL
    // allocators make zlib use its default memory functions.
    std::memset(static_cast<z_stream*>(this), 0, sizeof(z_stream));
    zalloc = Z_NULL;
    zfree = Z_NULL;
    opaque = Z_NULL;
}

ZlibEngine::~ZlibEngine()
{
    // A run normally closes and clears fin itself, so this only matters if the engine is destroyed
    // with the input still open.
    if (fin != nullptr)
        std::fclose(fin);
}

int ZlibEngine::percent() const
{
    if (length == 0)
        return 100;
    // Up to ten million bytes, total_in * 100 still fits a 32-bit long. Above that the length is
    // divided first: 5,000,000 of 20,000,000 gives 5,000,000 / 200,000 = 25.
    if (length <= 10000000L)
        return static_cast<int>(static_cast<long>(total_in) * 100 / length);
    return static_cast<int>(static_cast<long>(total_in) / (length / 100));
}

int ZlibEngine::load_input()
{
    // Unconsumed bytes are left in place for the next deflate or inflate call. At end of file
    // fread gives 0, which is what ends run's main loop.
    if (avail_in == 0) {
        next_in = input_buffer;
        avail_in = static_cast<uInt>(std::fread(input_buffer, 1, sizeof input_buffer, fin));
    }
    return static_cast<int>(avail_in);
}

int ZlibEngine::flush_output()
{
    // Bytes produced since the buffer was last reset.
    const unsigned count = static_cast<unsigned>(sizeof output_buffer) - avail_out;
    if (count == 0)
        return 0;
    // Only expansion is bounded. With the 64 MiB bound (67,108,864), 67,106,816 already written
    // plus a full 4096-byte buffer exceeds it, so the whole buffer is refused and err becomes
    // Z_DATA_ERROR. The buffer is not reset here, and the 0 returned stops the finishing loop.
    if (bounded_ && written_ + static_cast<long>(count) > max_output) {
        err = Z_DATA_ERROR;
        return 0;
    }
    if (!fout->write(output_buffer, count)) {
        write_error = fout->error();
        err = -1;
        return 0;
    }
    written_ += count;
    next_out = output_buffer;
    avail_out = sizeof output_buffer;
    return static_cast<int>(count);
}

int ZlibEngine::compress(const char* in, const char* out, int level)
{
    return run(in, out, true, level, 1);
}

int ZlibEngine::decompress(const char* in, const char* out, int show)
{
    return run(in, out, false, 0, show);
}

int ZlibEngine::run(const char* in, const char* out, bool deflating, int level, int show)
{
    // Compression always shows the panel; expansion only when show is non-zero.
    const bool panel = deflating || show != 0;
    if (panel) {
        std::string text = std::string(deflating ? "Compressing File " : "Decompressing File ") + in;
        file_progress(0, 0, 100, text.c_str());
    }
    // Every piece of per-run state is reset, so one engine can run more than once.
    err = 0;
    avail_in = 0;
    next_out = output_buffer;
    avail_out = sizeof output_buffer;
    abort_flag = 0;
    written_ = 0;
    bounded_ = !deflating;

    // Every exit after this point goes through finish, which releases the input and the writer and
    // closes the panel if it was opened.
    auto finish = [&](int result) {
        if (fin != nullptr) {
            std::fclose(fin);
            fin = nullptr;
        }
        fout.reset();  // an uncommitted output is discarded
        if (panel)
            file_progress(1, 0, 0, nullptr);
        return result;
    };

    // A missing input or an unwritable output ends the operation before any
    // file is touched.
    fin = plat::open_existing(in, "rb");
    if (fin == nullptr) {
        status("Zlib Error");
        return finish(-1);
    }
    // The length only feeds percent. An ftell failure counts as an empty file, for which percent
    // reports 100.
    std::fseek(fin, 0, SEEK_END);
    length = std::ftell(fin);
    std::fseek(fin, 0, SEEK_SET);
    if (length < 0)
        length = 0;
    write_error.clear();
    fout = std::make_unique<plat::SafeWriter>(out);
    if (!fout->ok()) {
        write_error = fout->error();
        status("Zlib Error");
        return finish(-1);
    }

    // The engine is its own z_stream, so the stream calls take this.
    int started = deflating ? deflateInit(this, level) : inflateInit(this);
    if (started != Z_OK) {
        status("Zlib Error");
        return finish(started);
    }

    while (abort_flag == 0) {
        if (load_input() == 0)
            break;
        // inflate returns Z_STREAM_END at the end of the compressed data. That leaves the loop and
        // skips the finishing block below.
        err = deflating ? deflate(this, Z_NO_FLUSH) : inflate(this, Z_NO_FLUSH);
        flush_output();  // a failed write or the size bound sets err
        if (err != Z_OK)
            break;
        if (panel)
            file_progress(2, percent(), 100, nullptr);
    }
    // Finishing: only when the input ran out with no error so far.
    if (abort_flag == 0 && err == Z_OK && avail_in == 0) {
        for (;;) {
            // The loop repeats until a flush writes nothing or zlib leaves Z_OK. deflate reports
            // Z_STREAM_END once all of its output is produced.
            err = deflating ? deflate(this, Z_FINISH) : inflate(this, Z_FINISH);
            const int wrote = flush_output();
            if (wrote == 0 || err != Z_OK)
                break;
        }
        if (err == Z_OK && !deflating)
            err = Z_BUF_ERROR;  // the stream never came to its end
    }
    if (panel)
        file_progress(2, percent(), 100, nullptr);
    if (!deflating && err == Z_STREAM_END) {
        // The data ends before the file does (junk after it, or two files
        // run together): what was expanded stands, and the rest is told.
        const long rest = static_cast<long>(avail_in) + std::max(0L, length - std::ftell(fin));
        if (rest > 0)
            std::fprintf(stderr, "%s: %ld bytes after the end of the compressed data were not read.\n", in, rest);
    }
    // The stream is ended on every path that initialized it, before the result is judged.
    if (deflating)
        deflateEnd(this);
    else
        inflateEnd(this);

    // An abort is reported as -7 even if zlib also had an error.
    if (abort_flag != 0) {
        status("User Abort");
        return finish(-7);
    }
    if (err != Z_OK && err != Z_STREAM_END) {
        status("Zlib Error");
        return finish(err);
    }
    // The target is replaced only here, after the stream ended without error. A failed commit
    // still counts as a write failure.
    if (!fout->commit()) {
        write_error = fout->error();
        status("Zlib Error");
        return finish(-1);
    }
    status("Success");
    return finish(0);
}

int manip_files(const char* src, const char* dst, int compress, int show, std::string* write_error)
{
    ZlibEngine engine;
    // The level is fixed at 6. show only matters for expansion, because compression always shows
    // the panel.
    const int result = compress != 0 ? engine.compress(src, dst, 6) : engine.decompress(src, dst, show);
    if (write_error != nullptr)
        *write_error = result == 0 ? std::string() : engine.write_error;
    return result == 0 ? 1 : 0;
}

int manip_files(const char* src, const char* dst, int compress, int show)
{
    return manip_files(src, dst, compress, show, nullptr);
}

int manip_files(const char* src, const char* dst, int compress)
{
    return manip_files(src, dst, compress, 1);
}

int expand_files_together(const std::vector<std::pair<std::string, std::string>>& pairs, std::string* why,
                          const std::vector<std::string>& removes, bool* completes_later, bool show,
                          bool* not_written)
{
    if (not_written != nullptr)
        *not_written = false;
    if (completes_later != nullptr)
        *completes_later = false;
    // A put-back not told yet is told first: it is no failure of these
    // files, which take the place of the files it brought back.
    tell_last_save_put_back();
    // Each expansion goes through the safe writer, within the size bound,
    // into a temporary that the set holds; the targets are replaced (and the
    // removed files removed) together only once every expansion succeeded.
    // The files come whole from elsewhere (a backup, a scenario): they
    // replace a set that an earlier save left torn.
    plat::SaveSet set(plat::SetKind::replacement);
    for (const auto& [src, dst] : pairs) {
        // A missing target directory ends the run before anything is expanded. not_written stays
        // false in that case.
        if (!plat::resolve_for_write(dst)) {
            if (why != nullptr)
                *why = dst + ": the directory does not exist";
            return 0;
        }
        // An empty write_error means the input side failed: it could not be opened, or the data
        // was bad, too large or aborted. The caller is told that the source could not be expanded.
        if (std::string write_error; manip_files(src.c_str(), dst.c_str(), 0, show ? 1 : 0, &write_error) == 0) {
            if (not_written != nullptr)
                *not_written = !write_error.empty();
            if (why != nullptr)
                *why = write_error.empty() ? src + " could not be expanded" : write_error;
            return 0;
        }
    }
    // Removals are registered only after every expansion succeeded, so a failed expansion leaves
    // them unregistered.
    for (const std::string& name : removes)
        plat::remove_when_published(name);
    if (!set.publish()) {
        if (not_written != nullptr)
            *not_written = true;
        if (why != nullptr)
            *why = set.error();
        // Only this failure can report completes_later; earlier failures leave it false.
        if (completes_later != nullptr)
            *completes_later = set.completes_later();
        return 0;
    }
    return 1;
}

std::vector<std::string> not_written_box(const std::string& title, const std::string& why,
                                         const std::string& unchanged)
{
    // The checks run in this order, so a held folder wins over the other causes. This box alone
    // has no title line.
    if (why.find(plat::SAVING_ELSEWHERE) != std::string::npos)
        return with_lines(with_lines({"Folder In Use!", "Another copy of the program is using",
                                      "this folder, so nothing was written:"},
                                     box_lines(unchanged, 36)),
                          {"Close that copy's box, or let it", "finish, then try again."});
    if (why.find(plat::CHANGED_ELSEWHERE) != std::string::npos)
        return with_lines(
            with_lines({title, "Another program changed a file here", "meanwhile, so nothing was replaced:"},
                       box_lines(why, 36)),
            with_lines(box_lines(unchanged, 36), {"Look at the folder, then try again."}));
    // A read-only disk is recognized by why ending with the system's text for EROFS.
    if (why.ends_with(std::strerror(EROFS)))
        return with_lines(with_lines({title, "This folder is on a read-only disk:", "nothing can be written here."},
                                     box_lines(unchanged, 36)),
                          {"Copy the folder to a disk that can", "be written, and work there."});
    // Any other cause shows why itself, followed by what was left unchanged.
    return with_lines(with_lines({title, "The files could not be written here:"}, box_lines(why, 36)),
                      box_lines(unchanged, 36));
}
