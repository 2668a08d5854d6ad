# korvane_add_resources(TARGET FILE.rc): compiles the resource script with the
# resource compiler and links the generated source into TARGET, so that the
# module (program or shared library) carries the resources it names. Package
# information is compiled for the profile Korvane_PROFILE (16 or 32); the
# compiler is the target Korvane_KVRC. The tree's own build and the installed
# Korvane package both use this file.
function(korvane_add_resources target script)
  get_filename_component(script_abs "${script}" ABSOLUTE)
  get_filename_component(script_dir "${script_abs}" DIRECTORY)
  get_filename_component(script_name "${script_abs}" NAME_WE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_res.cpp")
  set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_res.d")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${Korvane_KVRC} --profile ${Korvane_PROFILE} "${script_abs}" "${out}" "${depfile}"
    DEPENDS "$<TARGET_FILE:${Korvane_KVRC}>" "${script_abs}"
    DEPFILE "${depfile}"
    WORKING_DIRECTORY "${script_dir}"
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
