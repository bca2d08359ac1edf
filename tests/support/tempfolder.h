// A fresh folder of its own for each test, removed afterwards. The name is unique per run,
// so tests of several builds may run at the same time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string pattern = (std::filesystem::temp_directory_path() /
                           (std::string("tarvil-") + info->test_suite_name() + "-XXXXXX"))
                              .string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override {
    std::filesystem::permissions(Dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(Dir);
  }

  std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
  // Writes Bytes unchanged into the file Name of the test's folder; returns its path.
  std::string Write(const std::string& Name, const std::string& Bytes) const {
    std::string path = Path(Name);
    std::ofstream(path, std::ios::binary) << Bytes;
    return path;
  }
  // How many entries the test's folder holds.
  std::size_t EntryCount() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Dir),
                                                  std::filesystem::directory_iterator()));
  }

  std::filesystem::path Dir;
};
