// The key mapping shared by every backend: host key and modifiers to the
// (ASCII, scan code) pair of a PC keyboard BIOS, US layout.
#include <cstring>

#include "platform/input.h"

namespace plat {
namespace {

struct Printable {
    char base;
    char shifted;
    unsigned char scan;   // scan code, for Alt combinations
    unsigned char ctrl;   // ASCII under Ctrl, 0 none
    unsigned char alt;    // scan code under Alt, 0 none
};

// Letters are handled apart; these are the other printable keys.
constexpr Printable kPrintables[] = {
    {'1', '!', 2, 0, 120},   {'2', '@', 3, 0, 121},   {'3', '#', 4, 0, 122},
    {'4', '$', 5, 0, 123},   {'5', '%', 6, 0, 124},   {'6', '^', 7, 30, 125},
    {'7', '&', 8, 0, 126},   {'8', '*', 9, 0, 127},   {'9', '(', 10, 0, 128},
    {'0', ')', 11, 0, 129},  {'-', '_', 12, 31, 130}, {'=', '+', 13, 0, 131},
    {'[', '{', 26, 27, 26},  {']', '}', 27, 29, 27},  {';', ':', 39, 0, 39},
    {'\'', '"', 40, 0, 40},  {'`', '~', 41, 0, 41},   {'\\', '|', 43, 28, 43},
    {',', '<', 51, 0, 51},   {'.', '>', 52, 0, 52},   {'/', '?', 53, 0, 53},
    {' ', ' ', 57, 32, 0},
};

// Scan codes of the letters a..z.
constexpr unsigned char kLetterScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

// Navigation keys: plain, Ctrl and Alt scan codes.
struct Nav {
    int host;
    unsigned char plain, ctrl, alt;
};
constexpr Nav kNav[] = {
    {hk::Home, 71, 119, 151}, {hk::Up, 72, 141, 152},    {hk::PgUp, 73, 132, 153},
    {hk::Left, 75, 115, 155}, {hk::Right, 77, 116, 157}, {hk::End, 79, 117, 159},
    {hk::Down, 80, 145, 160}, {hk::PgDn, 81, 118, 161},  {hk::Ins, 82, 146, 162},
    {hk::Del, 83, 147, 163},
};

std::optional<KeyCode> nav_code(int host, bool ctrl, bool alt)
{
    for (const Nav& n : kNav) {
        if (n.host != host) continue;
        if (alt) return KeyCode{0, n.alt};
        if (ctrl) return KeyCode{0, n.ctrl};
        return KeyCode{0, n.plain};
    }
    return std::nullopt;
}

KeyCode ascii(int c) { return KeyCode{static_cast<unsigned char>(c), 0}; }
KeyCode ext(int scan) { return KeyCode{0, static_cast<unsigned char>(scan)}; }

}  // namespace

std::optional<KeyCode> map_key(int host, int mods)
{
    const bool shift = (mods & (kLeftShift | kRightShift)) != 0;
    const bool ctrl = (mods & kCtrl) != 0;
    const bool alt = (mods & kAlt) != 0;
    const bool caps = (mods & kCapsLock) != 0;
    int numlock_state = numlock_setting();
    const bool num = numlock_state >= 0 ? numlock_state != 0 : (mods & kNumLock) != 0;

    // Letters.
    if (host >= 'a' && host <= 'z') {
        int i = host - 'a';
        if (alt) return ext(kLetterScan[i]);
        if (ctrl) return ascii(i + 1);
        bool upper = shift != caps;
        return ascii(upper ? 'A' + i : host);
    }

    // Other printable keys.
    for (const Printable& p : kPrintables) {
        if (p.base != host) continue;
        if (host == ' ') return ascii(' ');
        if (alt) return p.alt ? std::optional<KeyCode>(ext(p.alt)) : std::nullopt;
        if (ctrl) {
            if (host == '2') return ext(3);   // Ctrl+2 gives the NUL character
            return p.ctrl ? std::optional<KeyCode>(ascii(p.ctrl)) : std::nullopt;
        }
        return ascii(shift ? p.shifted : p.base);
    }

    switch (host) {
    // Alt and Ctrl leave Enter, Esc and Tab as they are: the program reads
    // the modifier from the shift state.
    case hk::Enter:
    case hk::KPEnter:
        return ascii(13);
    case hk::Esc:
        return ascii(27);
    case hk::Tab:
        return shift ? ext(15) : ascii(9);
    case hk::Backspace:
        if (alt) return ext(14);
        return ascii(ctrl ? 127 : 8);
    default:
        break;
    }

    // Function keys.
    if (host >= hk::F1 && host <= hk::F10) {
        int i = host - hk::F1;
        if (alt) return ext(104 + i);
        if (ctrl) return ext(94 + i);
        if (shift) return ext(84 + i);
        return ext(59 + i);
    }
    if (host == hk::F11 || host == hk::F12) {
        int i = host - hk::F11;
        if (alt) return ext(139 + i);
        if (ctrl) return ext(137 + i);
        if (shift) return ext(135 + i);
        return ext(133 + i);
    }

    // Navigation block.
    if (auto n = nav_code(host, ctrl, alt)) return n;

    // Keypad: digits with NumLock on (Shift inverts it), navigation otherwise.
    if (host >= hk::KP0 && host <= hk::KPPeriod) {
        static constexpr int kKeypadNav[11] = {hk::Ins,   hk::End,  hk::Down, hk::PgDn,
                                               hk::Left,  0,        hk::Right, hk::Home,
                                               hk::Up,    hk::PgUp, hk::Del};
        int i = host - hk::KP0;
        bool digits = (num != shift) && !ctrl && !alt;
        if (digits) return ascii(i == 10 ? '.' : '0' + i);
        if (kKeypadNav[i] == 0) return std::nullopt;   // keypad 5 without NumLock
        return nav_code(kKeypadNav[i], ctrl, alt);
    }
    switch (host) {
    case hk::KPPlus: return alt ? std::nullopt : std::optional<KeyCode>(ascii('+'));
    case hk::KPMinus: return alt ? std::nullopt : std::optional<KeyCode>(ascii('-'));
    case hk::KPMultiply: return alt ? std::nullopt : std::optional<KeyCode>(ascii('*'));
    case hk::KPDivide: return alt ? std::nullopt : std::optional<KeyCode>(ascii('/'));
    default: break;
    }
    return std::nullopt;
}

}  // namespace plat
