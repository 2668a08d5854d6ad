# Helpers for the folders of the tree: their sources, their subfolders, and
# the component libraries built on the platform.

# kv_glob_sources(VAR DIR...): the *.cpp files of each DIR (relative to the
# calling folder), in VAR.
function(kv_glob_sources var)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB dir_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# kv_add_subdirectories([EXCEPT NAME...]): every subfolder of the calling
# folder that has a CMakeLists.txt, but those named.
function(kv_add_subdirectories)
  cmake_parse_arguments(arg "" "" "EXCEPT" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(dir ${dirs})
    get_filename_component(name "${dir}" NAME)
    if(IS_DIRECTORY "${dir}" AND EXISTS "${dir}/CMakeLists.txt" AND NOT name IN_LIST arg_EXCEPT)
      add_subdirectory(${name})
    endif()
  endforeach()
endfunction()

# kv_add_component_library(NAME [SHARED_NAME FILE] [LINKS LIB...]): a library
# of components from the *.cpp files of the calling folder. Static in the
# 16-bit profile, where programs link it whole; shared in the 32-bit one (its
# file named SHARED_NAME when given), so that a host and the packages it loads
# share one class registry. The folder is on its users' include path; LINKS
# are the platform libraries it uses. Its tests are the folder of the same
# name under tests/, linked with the platform, LINKS and the library.
function(kv_add_component_library name)
  cmake_parse_arguments(arg "" "SHARED_NAME" "LINKS" ${ARGN})
  kv_glob_sources(sources .)
  if(KV_16BIT)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} SHARED ${sources})
    if(arg_SHARED_NAME)
      set_target_properties(${name} PROPERTIES OUTPUT_NAME ${arg_SHARED_NAME})
    endif()
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(test_links vcl30 ${arg_LINKS} ${name})
  list(REMOVE_DUPLICATES test_links)
  set_target_properties(${name} PROPERTIES KV_TEST_FOLDER ${folder} KV_TEST_LINKS "${test_links}")
  set_property(GLOBAL APPEND PROPERTY KV_COMPONENT_LIBRARIES ${name})
endfunction()
