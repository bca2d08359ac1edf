// A folder of its own for each test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Dir = std::filesystem::temp_directory_path() /
          (std::string("tarvil-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::string Path(const std::string& Name) const { return (Dir / Name).string(); }
  // Writes Bytes unchanged into the file Name of the test's folder; returns its path.
  std::string Write(const std::string& Name, const std::string& Bytes) const {
    std::string path = Path(Name);
    std::ofstream(path, std::ios::binary) << Bytes;
    return path;
  }

  std::filesystem::path Dir;
};
