// SettingsFixture.h - runs each test on the library's default format settings
// and gives the process's own back afterwards.
#pragma once

#include "KeptSettings.h"

#include <gtest/gtest.h>

class TSettingsFixture : public ::testing::Test {
private:
  TKeptSettings FSettings{TKeptSettings::Defaults};
};
