// varnok_script: runs the program on the scripted backend in a directory,
// driven by a text script of keys, clicks, moves, ticks and waits; prints the
// program's exit code and writes the final screen as a PNG picture.
//
//   varnok_script DIR SCRIPT [PNG] [-- WORDS...]
//
// The script syntax is described in README beside this file.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/startup.h"

namespace {

using plat::headless::HeadlessBackend;

const std::map<std::string, int>& key_names()
{
    static const std::map<std::string, int> names = {
        {"enter", plat::hk::Enter}, {"esc", plat::hk::Esc}, {"backspace", plat::hk::Backspace},
        {"tab", plat::hk::Tab}, {"space", ' '},
        {"f1", plat::hk::F1}, {"f2", plat::hk::F2}, {"f3", plat::hk::F3}, {"f4", plat::hk::F4},
        {"f5", plat::hk::F5}, {"f6", plat::hk::F6}, {"f7", plat::hk::F7}, {"f8", plat::hk::F8},
        {"f9", plat::hk::F9}, {"f10", plat::hk::F10}, {"f11", plat::hk::F11}, {"f12", plat::hk::F12},
        {"home", plat::hk::Home}, {"up", plat::hk::Up}, {"pgup", plat::hk::PgUp},
        {"left", plat::hk::Left}, {"right", plat::hk::Right}, {"end", plat::hk::End},
        {"down", plat::hk::Down}, {"pgdn", plat::hk::PgDn}, {"ins", plat::hk::Ins},
        {"del", plat::hk::Del},
    };
    return names;
}

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "alt+x", "ctrl+f2", "shift+tab", "enter", "q": the host key and modifiers.
bool parse_key(const std::string& word, int& host_key, int& mods)
{
    // Lower-casing first makes "Alt+X" and "alt+x" the same, and a capital key becomes its small
    // letter, so "Q" yields 'q'.
    std::string rest = lower(word);
    mods = 0;
    for (;;) {
        size_t plus = rest.find('+');
        // A '+' that ends the word is the key itself. For "ctrl++", the first pass takes "ctrl"
        // and leaves "+"; then plus is 0 and plus + 1 equals the size, so the loop stops and '+'
        // is taken as a printable key.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        std::string mod = rest.substr(0, plus);
        if (mod == "alt") mods |= plat::kAlt;
        else if (mod == "ctrl") mods |= plat::kCtrl;
        else if (mod == "shift") mods |= plat::kShift;
        else return false;
        rest = rest.substr(plus + 1);
    }
    auto it = key_names().find(rest);
    if (it != key_names().end()) {
        host_key = it->second;
        return true;
    }
    // Any single printable character that is not a named key stands for its own code.
    if (rest.size() == 1 && std::isprint(static_cast<unsigned char>(rest[0]))) {
        host_key = static_cast<unsigned char>(rest[0]);
        return true;
    }
    return false;
}

// Adds one script line to the backend's script; false with a reason on error.
bool add_line(HeadlessBackend& hb, const std::string& line, std::string& why)
{
    std::istringstream in(line);
    std::string cmd;
    // A blank line, or one whose first word starts with '#', adds no steps and is not an error.
    if (!(in >> cmd) || cmd[0] == '#') return true;
    cmd = lower(cmd);
    // Reads count integers into out and fails at the first one that is missing or not a number.
    auto ints = [&](int count, int* out) {
        for (int i = 0; i < count; ++i)
            if (!(in >> out[i])) return false;
        return true;
    };
    int v[2] = {0, 0};
    if (cmd == "key") {
        std::string word;
        int host = 0, mods = 0;
        // A word that parses must also pass plat::map_key with its modifiers; a combination it
        // refuses is reported as an unknown key.
        if (!(in >> word) || !parse_key(word, host, mods) || !plat::map_key(host, mods)) {
            why = "unknown key";
            return false;
        }
        hb.press(host, mods);
    } else if (cmd == "type") {
        std::string text;
        // Takes the rest of the line after the leading blanks, inner spaces kept, so "type a b"
        // types "a b".
        std::getline(in >> std::ws, text);
        hb.type(text);
    } else if (cmd == "click" || cmd == "rclick") {
        // The comma expression stores the reason and then returns false.
        if (!ints(2, v)) return why = "needs X Y", false;
        hb.click(v[0], v[1], cmd == "click" ? 1 : 2);
    } else if (cmd == "move") {
        if (!ints(2, v)) return why = "needs X Y", false;
        hb.move(v[0], v[1]);
    } else if (cmd == "down" || cmd == "up") {
        // The button stays 1 when the line ends after the command.
        int button = 1;
        in >> button;
        if (cmd == "down") hb.down(button);
        else hb.up(button);
    } else if (cmd == "ticks" || cmd == "polls") {
        // Negative counts are refused; a count of zero is accepted.
        if (!ints(1, v) || v[0] < 0) return why = "needs a count", false;
        if (cmd == "ticks") hb.ticks(v[0]);
        else hb.polls(v[0]);
    } else if (cmd == "wait") {
        std::string what;
        in >> what;
        if (what == "box") hb.wait_for(plat::kEventBox);
        else if (what == "main_loop") hb.wait_for(plat::kEventMainLoop);
        else return why = "wait for box or main_loop", false;
    } else if (cmd == "answer") {
        std::string what;
        in >> what;
        if (what != "boxes") return why = "answer boxes", false;
        // Only the word "boxes" is accepted after "answer".
        hb.answer_boxes(13, 0);
    } else if (cmd == "close") {
        hb.close_window();
    } else {
        why = "unknown step";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // The words after "--" follow "varnok" as the program's arguments, and args is cut at the
    // "--". So "d s -- a b" gives args {d, s} and words {varnok, a, b}.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> words{"varnok"};
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            words.insert(words.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            args.resize(i);
            break;
        }
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: varnok_script DIR SCRIPT [PNG] [-- WORDS...]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    // Both paths are made absolute before the working directory changes to DIR, so relative paths
    // still count from the starting directory.
    const fs::path script_path = fs::absolute(args[1]);
    const fs::path png_path = fs::absolute(args.size() == 3 ? args[2] : "varnok_script.png");

    static HeadlessBackend hb;
    std::ifstream script(script_path);
    if (!script) {
        std::fprintf(stderr, "varnok_script: cannot read %s\n", script_path.c_str());
        return 2;
    }
    // The screen is taken after every line's steps have played, so that the
    // picture shows the program's last screen even when it fades out or goes
    // back to text mode on its way out.
    std::vector<uint8_t> screen;
    // Copies the visual page as RGB into screen; the backend runs it at the markers placed between
    // the script's lines.
    auto take_screen = [&] { screen = plat::page_rgb(plat::visual_page()); };
    std::string line;
    // The whole script is loaded into the backend before the program starts, so a bad line stops
    // the tool before anything runs; n gives the 1-based line number for the message.
    for (int n = 1; std::getline(script, line); ++n) {
        std::string why;
        if (!add_line(hb, line, why)) {
            std::fprintf(stderr, "varnok_script: %s:%d: %s: %s\n", script_path.c_str(), n, why.c_str(),
                         line.c_str());
            return 2;
        }
        hb.marker(take_screen);
    }

    std::error_code ec;
    fs::current_path(args[0], ec);
    if (ec) {
        std::fprintf(stderr, "varnok_script: cannot enter %s\n", args[0].c_str());
        return 2;
    }
    hb.install();
    std::vector<char*> argv_words;
    // The pointers point into the strings of words, which must stay unchanged until program_main
    // ends.
    for (std::string& w : words) argv_words.push_back(w.data());
    argv_words.push_back(nullptr);

    int result = 0;
    try {
        // The program is expected to end by throwing ProgramExit; a normal return is counted as a
        // failure with result 1.
        program_main(static_cast<int>(words.size()), argv_words.data());
        std::printf("the program returned without exiting\n");
        result = 1;
    } catch (const plat::ProgramExit& e) {
        std::printf("exit code %d\n", e.code);
        result = e.code;
    } catch (const plat::headless::ScriptExhausted& e) {
        std::printf("the script ran out before the program ended: %s\n", e.what());
        // 125 tells a script that ran short apart from the program's own exit codes.
        result = 125;
    }
    // Outside text mode, the screen as it stands now replaces the last capture. In text mode, the
    // last capture is kept, unless no marker ever captured one.
    if (!hb.in_text_mode() || screen.empty())
        take_screen();
    // A failed write is only reported; the exit code stays the program's result.
    if (!plat::write_rgb_png(screen, png_path.string()))
        std::fprintf(stderr, "varnok_script: cannot write %s\n", png_path.c_str());
    else
        std::printf("screen: %s\n", png_path.c_str());
    return result;
}
