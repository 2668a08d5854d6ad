// KeptSettings.h - the process's format settings given back when a test is
// done, whatever the test set meanwhile.
#pragma once

#include "SysUtils.h"

class TKeptSettings {
public:
  enum TStart { AsTheyAre, Defaults };
  // Defaults: the test starts from the library's own settings, whatever the
  // machine's locale gave the process.
  explicit TKeptSettings(TStart Start = AsTheyAre) : FSaved(FormatSettings()) {
    if (Start == Defaults) FormatSettings() = TFormatSettings{};
  }
  ~TKeptSettings() { FormatSettings() = FSaved; }
  TKeptSettings(const TKeptSettings&) = delete;
  TKeptSettings& operator=(const TKeptSettings&) = delete;

private:
  TFormatSettings FSaved;
};
