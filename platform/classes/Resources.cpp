/*
 * Keeps one process-wide list of resource blocks and answers lookups by module, name and type from
 * it. Registering builds a block of descriptors, while the names and bytes stay where the module
 * holds them, so a result is usable only until its block is unregistered. Modules are told apart
 * by load address, which ModuleOf derives from an address inside them.
 */
#include "Resources.h"

#include "SysUtils.h"

#include <dlfcn.h>
#include <memory>
#include <sys/auxv.h>
#include <vector>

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

HMODULE ModuleOf(const void* AddressInModule) {
  Dl_info info{};
  if (!AddressInModule || dladdr(AddressInModule, &info) == 0) return 0;
  // The base address is the same for each address inside one image, so it can serve as the handle.
  return reinterpret_cast<HMODULE>(info.dli_fbase);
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
