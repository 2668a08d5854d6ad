// ResourceCache.cpp - TResourceCache.
#include "ResourceCache.h"

#include <algorithm>

// Never destroyed: the handles it holds live in the window manager's table,
// which may be gone by the time static objects are destroyed.
TResourceCache& TResourceCache::Instance() {
  static TResourceCache* cache = new TResourceCache;
  return *cache;
}

HGDIOBJ TResourceCache::Share(const TResourceKey& Key) {
  auto found = std::find_if(FEntries.begin(), FEntries.end(),
                            [&](const TEntry& Entry) { return Entry.Key == Key; });
  if (found == FEntries.end()) return 0;
  if (found->Holders++ == 0) --FUnheld;
  return found->Handle;
}

HGDIOBJ TResourceCache::Add(const TResourceKey& Key, HGDIOBJ Handle) {
  if (Handle) FEntries.push_back(TEntry{Key, Handle, 1});
  return Handle;
}

void TResourceCache::Release(HGDIOBJ Handle) {
  auto found = std::find_if(FEntries.begin(), FEntries.end(),
                            [&](const TEntry& Entry) { return Entry.Handle == Handle; });
  if (found == FEntries.end() || --found->Holders > 0) return;
  ++FUnheld;
  if (FUnheld > Kept) DropUnheld();
}

void TResourceCache::DropUnheld() {
  auto oldest = std::find_if(FEntries.begin(), FEntries.end(),
                             [](const TEntry& Entry) { return Entry.Holders == 0; });
  DeleteObject(oldest->Handle);
  FEntries.erase(oldest);
  --FUnheld;
}
