#pragma once
// A scratch directory of its own for each test, entered as the current one,
// with whole-file reads and writes for the tests of files and their saving.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "support/headless_test.h"
#include "support/temp_dir.h"

class ScratchDirTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        tmp_ = std::make_unique<TempDir>("dos", TempDir::Enter);
        dir_ = tmp_->path();
    }
    void TearDown() override
    {
        tmp_.reset();
        HeadlessTest::TearDown();
    }
    static void put(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<TempDir> tmp_;
    std::filesystem::path dir_;
};
