// Built-in pictures drawn in code: a canvas with top-left coordinates whose
// pixels are kept bottom row first, as the kit's image calls take them, and
// a 3 x 5 letter set for the labels painted into such pictures.
#pragma once

#include <string>
#include <vector>

// The 3 x 5 pattern of a digit or capital, top row first ('#' ink); blank
// for characters the set does not hold.
const char* glyph(char c);

struct Canvas {
    int w, h;
    std::vector<unsigned char> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), 0) {}
    void set(int x, int y, int c)
    {
        if (x >= 0 && x < w && y >= 0 && y < h)
            px[static_cast<size_t>((h - 1 - y) * w + x)] = static_cast<unsigned char>(c);
    }
    void fill(int x1, int y1, int x2, int y2, int c)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                set(x, y, c);
    }
    void frame(int x1, int y1, int x2, int y2, int c)
    {
        for (int x = x1; x <= x2; ++x) {
            set(x, y1, c);
            set(x, y2, c);
        }
        for (int y = y1; y <= y2; ++y) {
            set(x1, y, c);
            set(x2, y, c);
        }
    }
    void text(int x, int y, const std::string& s, int c)
    {
        for (char ch : s) {
            const char* g = glyph(ch);
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 3; ++k)
                    if (g[r * 3 + k] == '#')
                        set(x + k, y + r, c);
            x += 4;
        }
    }
    int text_width(const std::string& s) const { return s.empty() ? 0 : static_cast<int>(s.size()) * 4 - 1; }
    void centred(int y, const std::string& s, int c) { text((w - text_width(s)) / 2, y, s, c); }
};
