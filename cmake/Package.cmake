# Packages: shared libraries of the 32-bit profile that hosts load by name
# (platform/classes/Packages.h). Every package, the library's run-time ones
# included, is put in one folder, which the loader searches first.
set(KV_PACKAGE_DIR "${CMAKE_BINARY_DIR}/packages")

# kv_add_package(TARGET FILE.rc): makes the shared library TARGET a package:
# it carries the resources of the script (its PACKAGEINFO at least) and lies
# in the package folder as lib<OUTPUT_NAME>.so.
function(kv_add_package target script)
  korvane_add_resources(${target} ${script})
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${KV_PACKAGE_DIR}")
endfunction()
