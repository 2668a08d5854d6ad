// SettingsFixture.h - runs each test on the library's default format settings
// and gives the process's own back afterwards.
#pragma once

#include "SysUtils.h"

#include <gtest/gtest.h>

class TSettingsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    FSaved = FormatSettings();
    FormatSettings() = TFormatSettings{};
  }
  void TearDown() override { FormatSettings() = FSaved; }

private:
  TFormatSettings FSaved;
};
