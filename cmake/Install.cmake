# The install of the profile built: the public headers under include/korvane,
# the libraries, the tools, and the packages that a program's own build finds
# them by (CMake's Korvane package and a pkg-config file a library). Every
# path in the installed tree is relative to it, so the tree works wherever it
# is moved: programs find the libraries through an $ORIGIN-relative RPATH, the
# package files find the prefix from their own place, and the package loader
# looks for packages beside the library (lib/), where QUENDEL lies.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Set before the targets are made: they take it when created.
file(RELATIVE_PATH kv_bin_to_lib "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBDIR}")
set(CMAKE_INSTALL_RPATH "$ORIGIN/${kv_bin_to_lib}" "$ORIGIN")

set(KV_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/korvane")
set(KV_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Korvane")
set(KV_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

# The *.h files of the folder on TARGET's interface include path; internal/
# subfolders stay behind.
function(kv_install_headers target)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir ${dirs})
    file(GLOB headers CONFIGURE_DEPENDS "${dir}/*.h")
    install(FILES ${headers} DESTINATION "${KV_INSTALL_INCLUDEDIR}")
  endforeach()
endfunction()

# The name of TARGET's library file, without lib and the suffix, in VAR.
function(kv_library_file var target)
  get_target_property(file ${target} OUTPUT_NAME)
  if(NOT file)
    set(file ${target})
  endif()
  set(${var} ${file} PARENT_SCOPE)
endfunction()

# kv_install_pkgconfig(NAME TARGET DESCRIPTION REQUIRES...): lib/pkgconfig/NAME.pc
# for the library TARGET, which needs the pkg-config packages REQUIRES.
function(kv_install_pkgconfig name target description)
  set(pc_name ${name})
  set(pc_description "${description}")
  kv_library_file(lib ${target})
  list(JOIN ARGN " " pc_requires)
  file(RELATIVE_PATH pc_prefix "/${KV_INSTALL_PKGCONFIGDIR}" "/")
  string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
  if(KV_16BIT)
    # Classes register themselves when their module loads: a static archive
    # is linked whole, lest a class that only a form file names be left out.
    set(pc_libs "-Wl,--whole-archive -l${lib} -Wl,--no-whole-archive")
  else()
    set(pc_libs "-Wl,--no-as-needed -l${lib}")
  endif()
  configure_file("${PROJECT_SOURCE_DIR}/cmake/korvane.pc.in" "${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc"
                 @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc" DESTINATION "${KV_INSTALL_PKGCONFIGDIR}")
endfunction()

# Called once every target exists.
function(kv_install_tree)
  get_property(layers GLOBAL PROPERTY KV_PLATFORM_LAYERS)
  get_property(backends GLOBAL PROPERTY KV_BACKENDS)
  foreach(layer ${layers})
    if(NOT layer IN_LIST backends)
      kv_install_headers(${layer}_headers)
    endif()
  endforeach()
  kv_install_headers(quendel)
  kv_install_headers(msgpanel)

  install(TARGETS vcl30 VCLDB30 quendel msgpanel
          LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  # The form designer is installed with the other tools once the tree has one.
  foreach(tool kvrc formcheck formview pkghost designer)
    if(TARGET ${tool})
      install(TARGETS ${tool} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    endif()
  endforeach()

  # What the static archives need of other libraries at link time; shared
  # libraries carry their own.
  if(KV_16BIT)
    set(core_needs freetype2 fontconfig libpng)
    if(KV_SDL)
      list(APPEND core_needs sdl2 x11)
    endif()
    set(data_needs sqlite3)
  endif()
  kv_install_pkgconfig(korvane-vcl30 vcl30 "The core run-time package of the Korvane library" ${core_needs})
  kv_install_pkgconfig(korvane-vcldb30 VCLDB30 "Data access of the Korvane library" korvane-vcl30
                       ${data_needs})
  kv_install_pkgconfig(korvane-quendel quendel "TKorvane, the validated data-aware edit"
                       korvane-vcldb30)
  kv_install_pkgconfig(korvane-msgpanel msgpanel "TMsgPanel, the timed message panel" korvane-vcl30)

  set(KORVANE_SDL ${KV_SDL})
  kv_library_file(KORVANE_QUENDEL_FILE quendel)
  configure_package_config_file(cmake/KorvaneConfig.cmake.in
                                "${PROJECT_BINARY_DIR}/cmake/KorvaneConfig.cmake"
                                INSTALL_DESTINATION "${KV_INSTALL_CMAKEDIR}"
                                PATH_VARS CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBDIR KV_INSTALL_INCLUDEDIR)
  # Versions 0.x promise nothing from one minor version to the next.
  write_basic_package_version_file("${PROJECT_BINARY_DIR}/cmake/KorvaneConfigVersion.cmake"
                                   COMPATIBILITY SameMinorVersion)
  install(FILES "${PROJECT_BINARY_DIR}/cmake/KorvaneConfig.cmake"
          "${PROJECT_BINARY_DIR}/cmake/KorvaneConfigVersion.cmake" cmake/Resources.cmake
          DESTINATION "${KV_INSTALL_CMAKEDIR}")
  install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/korvane")
endfunction()
