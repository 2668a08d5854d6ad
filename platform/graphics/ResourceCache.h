// ResourceCache.h - GDI objects shared by the fonts, brushes and pens that
// ask for the same attributes.
//
// Painting sets a tool's colour back and forth (a bevel's light and dark
// edges, a caption's underline) and gives every control's canvas the
// control's font again: a handle made anew for each change would be made and
// deleted over and over for the same few attributes. The cache counts who
// holds each handle and keeps a few that nobody holds for the next request;
// it deletes the oldest of those once it holds more than it keeps.
#pragma once

#include "WinApi.h"

#include <cstdint>
#include <string>
#include <vector>

// What makes two requests ask for the same object: the kind of object, up to
// four numbers and a name.
struct TResourceKey {
  int Kind = 0;
  std::uint32_t Values[4] = {};
  std::string Name;
  bool operator==(const TResourceKey&) const = default;
};

class TResourceCache {
public:
  static TResourceCache& Instance();

  // A handle for Key, made by Create only when the cache holds none.
  template <class TCreate> HGDIOBJ Acquire(const TResourceKey& Key, TCreate&& Create) {
    if (const HGDIOBJ shared = Share(Key)) return shared;
    return Add(Key, Create());
  }
  // Gives back a handle that Acquire returned.
  void Release(HGDIOBJ Handle);

  // Handles that nobody holds are kept up to this many.
  static constexpr std::size_t Kept = 32;

private:
  struct TEntry {
    TResourceKey Key;
    HGDIOBJ Handle = 0;
    int Holders = 0;
  };
  // One more holder of the handle kept for Key; 0 when none is.
  HGDIOBJ Share(const TResourceKey& Key);
  // Keeps a newly made handle, held once.
  HGDIOBJ Add(const TResourceKey& Key, HGDIOBJ Handle);
  void DropUnheld();
  // In the order first made: the oldest unheld entry is the first dropped.
  std::vector<TEntry> FEntries;
  std::size_t FUnheld = 0;
};
