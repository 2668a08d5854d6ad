// ResourceCache.cpp - TResourceCache.
#include "ResourceCache.h"

#include <algorithm>
#include <functional>

// Never destroyed: the handles it holds live in the window manager's table,
// which may be gone by the time static objects are destroyed.
TResourceCache& TResourceCache::Instance() {
  static TResourceCache* cache = new TResourceCache;
  return *cache;
}

std::size_t TResourceCache::HashOf(const TResourceKey& Key) {
  std::size_t hash = std::size_t(Key.Kind);
  for (std::uint32_t value : Key.Values)
    hash = (hash ^ value) * 0x100000001B3ull;
  return Key.Name.empty() ? hash : hash ^ std::hash<std::string>{}(Key.Name);
}

HGDIOBJ TResourceCache::Share(const TResourceKey& Key) {
  const std::size_t hash = HashOf(Key);
  auto found = std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& Entry) {
    return Entry.Hash == hash && Entry.Key == Key;
  });
  if (found == FEntries.end()) return 0;
  if (found->Holders++ == 0) --FUnheld;
  return found->Handle;
}

HGDIOBJ TResourceCache::Add(const TResourceKey& Key, HGDIOBJ Handle) {
  if (Handle) FEntries.push_back(TEntry{HashOf(Key), Handle, 1, Key});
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
