/*
 * Checks the resource registry: bytes are stored under a name and a type, both matched without
 * regard to case, and a second registration of the same key replaces them. FindResourceData raises
 * EResNotFound for a missing key. Each test unregisters what it adds.
 */
#include "platform/rtl/resources.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourcesTest, FindsByNameAndTypeWithoutRegardToCase) {
  static const char text[] = "a;1\r\n";
  static const char form[] = "<form/>";
  // The length leaves out the array's closing zero, so exactly five bytes are stored.
  RegisterResource("1", "TXT", std::string_view(text, sizeof text - 1));
  RegisterResource("TMainForm", "FORMDATA", form);
  EXPECT_EQ(FindResourceData("1", "TXT"), "a;1\r\n");
  EXPECT_EQ(FindResourceData("tmainform", "formdata"), "<form/>");
  EXPECT_TRUE(ResourceExists("1", "txt"));
  EXPECT_FALSE(ResourceExists("1", "FORMDATA")); // the type is part of the key
  UnregisterResource("1", "TXT");
  UnregisterResource("TMainForm", "FORMDATA");
}

TEST(ResourcesTest, MissingResourceRaisesWithItsName) {
  try {
    FindResourceData("MAINICON", "ICO");
    FAIL() << "no error raised";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource MAINICON not found");
  }
}

TEST(ResourcesTest, ReRegisteringReplacesTheBytes) {
  RegisterResource("X", "TXT", "first");
  RegisterResource("x", "txt", "second");
  EXPECT_EQ(FindResourceData("X", "TXT"), "second");
  UnregisterResource("X", "TXT");
  EXPECT_FALSE(ResourceExists("X", "TXT"));
}

} // namespace
