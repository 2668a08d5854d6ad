// GlLibraries.h - how many OpenGL, EGL, DRI, LLVM or Vulkan libraries the
// process has mapped; each form of bench_startup reports it with its frame.
#pragma once

#include <fstream>
#include <set>
#include <string>

inline int GlLibraries() {
  std::ifstream Maps("/proc/self/maps");
  std::set<std::string> Found;
  for (std::string Line; std::getline(Maps, Line);) {
    std::size_t Slash = Line.rfind('/');
    if (Slash == std::string::npos) continue;
    std::string File = Line.substr(Slash + 1);
    for (const char* Gl : {"libGL", "libEGL", "libOpenGL", "_dri.so", "libLLVM", "libvulkan"})
      if (File.find(Gl) != std::string::npos) Found.insert(File);
  }
  return int(Found.size());
}
