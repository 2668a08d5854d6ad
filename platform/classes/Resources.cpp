#include "Resources.h"

#include "SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

namespace {

// The resources one generated source registered for its module.
struct TResourceBlock {
  HMODULE Module;
  // Identifies the block: one module may register several tables, and unregistering must drop just
  // the matching one.
  const TResourceEntry* Entries;
  std::vector<TResource> Resources;
};

// In load order. Never destroyed: modules unregister from static destructors,
// which may run after those of this library at exit.
std::vector<std::unique_ptr<TResourceBlock>>& Blocks() {
  static auto* blocks = new std::vector<std::unique_ptr<TResourceBlock>>;
  return *blocks;
}

} // namespace

HMODULE HInstance() {
  // The program's entry point lies in the program's image, whoever asks.
  static const HMODULE instance = ModuleOf(reinterpret_cast<const void*>(getauxval(AT_ENTRY)));
  return instance;
}

// The module is the loaded object whose segments hold the address, named by
// where its image starts (dladdr's dli_fbase). The loader's list of objects
// is walked for it: dladdr would also look for the nearest symbol, a search
// of the whole symbol table that every class registration paid for.
HMODULE ModuleOf(const void* AddressInModule) {
  struct TSearch {
    std::uintptr_t Address;
    HMODULE Module = 0;
  } search{reinterpret_cast<std::uintptr_t>(AddressInModule)};
  if (!AddressInModule) return 0;
  dl_iterate_phdr(
      [](dl_phdr_info* Info, std::size_t, void* Data) {
        auto& s = *static_cast<TSearch*>(Data);
        std::uintptr_t start = UINTPTR_MAX;
        bool holds = false;
        for (int i = 0; i < Info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = Info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          const std::uintptr_t from = Info->dlpi_addr + segment.p_vaddr;
          start = std::min(start, from);
          holds = holds || (s.Address >= from && s.Address < from + segment.p_memsz);
        }
        if (!holds) return 0;
        s.Module = start & ~std::uintptr_t(getpagesize() - 1);
        return 1;
      },
      &search);
  return search.Module;
}

const TResource* FindResource(HMODULE Module, std::string_view Name, std::string_view Type) {
  const auto& blocks = Blocks();
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
    if (Module != 0 && (*block)->Module != Module) continue;
    for (const TResource& r : (*block)->Resources)
      if (SameText(r.Name, Name) && SameText(r.Type, Type)) return &r;
  }
  return nullptr;
}

HMODULE FindResourceModule(std::string_view Name, std::string_view Type) {
  const TResource* r = FindResource(0, Name, Type);
  return r ? r->Module : 0;
}

std::span<const std::uint8_t> LoadResource(HMODULE Module, std::string_view Name,
                                           std::string_view Type) {
  const TResource* r = FindResource(Module, Name, Type);
  if (!r) throw EResNotFound(Format("Resource %s not found", {std::string(Name)}));
  return r->Data;
}

void RegisterModuleResources(HMODULE Module, const TResourceEntry* Entries, std::size_t Count) {
  // Blocks live on the heap so that growth of the list does not move them; pointers from
  // FindResource survive later registrations.
  auto block = std::make_unique<TResourceBlock>(TResourceBlock{Module, Entries, {}});
  block->Resources.reserve(Count);
  for (std::size_t i = 0; i < Count; ++i) {
    const TResourceEntry& e = Entries[i];
    block->Resources.push_back({Module, e.Name, e.Type, {e.Data, e.Size}});
  }
  Blocks().push_back(std::move(block));
}

void UnregisterModuleResources(HMODULE Module, const TResourceEntry* Entries) {
  auto& blocks = Blocks();
  std::erase_if(blocks, [&](const std::unique_ptr<TResourceBlock>& b) {
    return b->Module == Module && b->Entries == Entries;
  });
}
