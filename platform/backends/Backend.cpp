// Backend.cpp - the one place that holds the backend in use.
#include "Backend.h"
#include "headless/Headless.h"

namespace {

std::unique_ptr<TBackend>& Installed() {
  static std::unique_ptr<TBackend> Current;
  return Current;
}

} // namespace

// Created on first use, so that tests and tools need no set-up.
TBackend& Backend() {
  auto& Current = Installed();
  if (!Current) Current = std::make_unique<THeadlessBackend>();
  return *Current;
}

// Surfaces live in the backend, so a program installs its backend before it
// creates its first window.
void SetBackend(std::unique_ptr<TBackend> NewBackend) {
  Installed() = std::move(NewBackend);
}
