// PgClient.cpp - libpq, loaded when it is first needed.
#include "PgClient.h"

#include <dlfcn.h>

// Returns an empty string on success, otherwise the reason. Into is written only once every
// function was found, so a failure leaves it untouched.
std::string LoadPgClient(const char* File, TPgClient& Into) {
  const std::string cannot =
      std::string("the PostgreSQL client library ") + File + " cannot be loaded: ";
  void* handle = dlopen(File, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return cannot + (why ? why : "not found");
  }
  TPgClient client;
  std::string missing;
#define KV_PG_CLIENT_RESOLVE(Name)                                                                 \
  client.Name = reinterpret_cast<decltype(client.Name)>(dlsym(handle, #Name));                     \
  if (!client.Name) missing += std::string(missing.empty() ? "" : ", ") + #Name;
  KV_PG_CLIENT_FUNCTIONS(KV_PG_CLIENT_RESOLVE)
#undef KV_PG_CLIENT_RESOLVE
  if (!missing.empty()) {
    dlclose(handle);
    return cannot + "it lacks " + missing;
  }
  // Kept loaded for the process's life: connections may outlive any one user.
  Into = client;
  return {};
}

namespace {

struct TLoaded {
  TPgClient Client;
  // Client must stay declared before Fault: members are initialised in that order, and this
  // initialiser fills Client.
  std::string Fault = LoadPgClient(PgClientLibrary, Client);
};

const TLoaded& Loaded() {
  // Loading is tried once per process, even with several threads calling, and a failure is
  // remembered, not retried.
  static const TLoaded loaded;
  return loaded;
}

} // namespace

const TPgClient* PgClient() {
  return Loaded().Fault.empty() ? &Loaded().Client : nullptr;
}

const std::string& PgClientFault() {
  return Loaded().Fault;
}
