// Shared set-up for the widget-kit tests: the scripted backend, a fresh
// 640 x 400 screen, the four interface fonts made in memory, the mouse, and
// small probes of the pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_test.h"
#include "support/temp_dir.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "shell/globals.h"
#include "kit/kit_globals.h"

// A font whose glyphs are solid blocks: each printable glyph fills columns
// 0..advance-2 of the ascent rows (no ink below the baseline); space has no
// ink. "W" is `w_advance` wide, every other glyph `advance`.
plat::FontData block_font(int ascent, int descent, int advance, int w_advance);
int define_font(const plat::FontData& f);

class UiTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static int px(int page, int x, int y) { return plat::page_pixels(page)[y * plat::kScreenW + x]; }
    static int vis(int x, int y) { return px(fg_getvpage(), x, y); }
    static std::vector<uint8_t> page_copy(int page)
    {
        const uint8_t* p = plat::page_pixels(page);
        return {p, p + plat::kScreenW * plat::kScreenH};
    }
    // "same", or the bounding box of the pixels where two screens differ.
    static std::string diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
    // Fills a page with a pattern so that restored areas can be compared.
    static void pattern(int page, int seed = 1);
    // Number of pixels of colour c in the inclusive rectangle of a page.
    static int count(int page, int x1, int x2, int y1, int y2, int c);
    // Mouse globals as an owner's poll leaves them.
    static void at(int x, int y, int buttons = 1)
    {
        mousex = x;
        mousey = y;
        mousebuts = buttons;
    }

    std::unique_ptr<TempDir> dir_;
};
