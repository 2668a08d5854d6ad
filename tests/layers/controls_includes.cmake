# The units of controls/ include each other in one direction: the controls,
# then the form, then what is built on them. Each unit below may include only
# the units above it (and its own files); a unit that is not listed, or an
# include against the order, fails with the file and the include named.
#
#   cmake -DDIR=platform/controls -P controls_includes.cmake
cmake_minimum_required(VERSION 3.25)
set(order Controls ScrollBars MaskText Hints Forms Edits StdCtrls Mask ExtCtrls Buttons Menus Dialogs Driver)
# The one edge against the order: a windowed control hands its focus changes
# to its form, which Controls.cpp reaches through Forms.h.
set(allowed "Controls.cpp>Forms")

# The unit of a file: its name without extension, the driver's parts in the
# driver's unit.
function(unit_of file out)
  get_filename_component(name "${file}" NAME_WE)
  string(REGEX REPLACE "^Driver.+" "Driver" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${DIR}" "${DIR}/*.h" "${DIR}/*.cpp")
set(faults "")
foreach(file ${files})
  unit_of("${file}" unit)
  list(FIND order "${unit}" rank)
  if(rank EQUAL -1)
    string(APPEND faults "${file}: unit ${unit} is not in the order\n")
    continue()
  endif()
  file(STRINGS "${DIR}/${file}" includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT EXISTS "${DIR}/${header}" AND NOT EXISTS "${DIR}/internal/${header}")
      continue() # a header of a layer below
    endif()
    unit_of("${header}" target)
    list(FIND order "${target}" target_rank)
    get_filename_component(name "${file}" NAME)
    if(target_rank LESS rank OR target STREQUAL unit OR "${name}>${target}" IN_LIST allowed)
      continue()
    endif()
    string(APPEND faults "${file}: includes ${header}, which comes after ${unit} in the order\n")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "controls/ includes in order")
