// Backend.cpp - the one place that holds the backend in use, and the
// backends registered by name.
#include "Backend.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

std::unique_ptr<TBackend>& Installed() {
  static std::unique_ptr<TBackend> Current;
  return Current;
}

// A function's static, so that registrations made while modules load find
// it made whatever the order of their static objects.
std::map<std::string, TBackendFactory>& Factories() {
  static std::map<std::string, TBackendFactory> Registered;
  return Registered;
}

} // namespace

// Created on first use, so that tests and tools need no set-up. The headless
// backend is always built, so it cannot fail to be there.
TBackend& Backend() {
  auto& Current = Installed();
  if (!Current) {
    std::string error;
    Current = CreateBackend("headless", error);
    if (!Current) throw std::logic_error("no headless backend: " + error);
  }
  return *Current;
}

// Surfaces live in the backend, so a program installs its backend before it
// creates its first window.
void SetBackend(std::unique_ptr<TBackend> NewBackend) {
  Installed() = std::move(NewBackend);
}

bool RegisterBackend(const char* Name, TBackendFactory Create) {
  Factories()[Name] = Create;
  return true;
}

std::unique_ptr<TBackend> CreateBackend(const std::string& Name, std::string& Error) {
  auto it = Factories().find(Name);
  if (it == Factories().end()) {
    Error = "this build has no " + Name + " backend";
    return nullptr;
  }
  return it->second(Error);
}

void TSurface::Fill(const TRect& R, std::uint32_t Color) {
  for (int Y = std::max(R.Top, 0); Y < std::min(R.Bottom, Height); ++Y)
    for (int X = std::max(R.Left, 0); X < std::min(R.Right, Width); ++X)
      Pixels[std::size_t(Y) * std::size_t(Width) + std::size_t(X)] = Color;
}
