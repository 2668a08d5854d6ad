// Resources.h - named resources carried by modules (the program and each loaded
// shared library).
//
// The resource compiler (kvrc) turns a resource script into a source file that
// is linked into a module; when the module is loaded, that file registers its
// resources here under the module's handle, and unregisters them when the
// module is unloaded. A resource lives in a static library only if something
// there is linked in, so scripts belong to programs and shared libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The same alias as in WinApi.h: a module is known by its load address.
using HMODULE = std::uintptr_t;

// Resource types, by name, as resource scripts spell them.
inline constexpr std::string_view RT_RCDATA = "RCDATA"; // also form files
inline constexpr std::string_view RT_BITMAP = "BITMAP";
inline constexpr std::string_view RT_ICON = "ICON";
inline constexpr std::string_view RT_PACKAGEINFO = "PACKAGEINFO";
inline constexpr std::string_view RT_PACKAGEOPTIONS = "PACKAGEOPTIONS";

// One resource as the generated source lists it.
struct TResourceEntry {
  const char* Name;
  const char* Type;
  const std::uint8_t* Data;
  std::size_t Size;
};

// A registered resource; valid while its module stays loaded.
struct TResource {
  HMODULE Module;
  std::string_view Name;
  std::string_view Type;
  std::span<const std::uint8_t> Data;
};

// The main program's module.
HMODULE HInstance();
// The module whose image holds the address; 0 when no module does.
HMODULE ModuleOf(const void* AddressInModule);

// Module 0 searches every module, the latest loaded first, so that a library
// loaded later can override a resource; names and types compare ASCII
// case-insensitively. Returns nullptr when there is no such resource.
const TResource* FindResource(HMODULE Module, std::string_view Name, std::string_view Type);
// The module that carries the resource (0 when none does).
HMODULE FindResourceModule(std::string_view Name, std::string_view Type);
// The resource's bytes; EResNotFound "Resource %s not found" when there is none.
std::span<const std::uint8_t> LoadResource(HMODULE Module, std::string_view Name,
                                           std::string_view Type);

// Called by the generated sources when their module is loaded and unloaded;
// Entries must stay valid until it is unregistered.
void RegisterModuleResources(HMODULE Module, const TResourceEntry* Entries, std::size_t Count);
void UnregisterModuleResources(HMODULE Module, const TResourceEntry* Entries);
