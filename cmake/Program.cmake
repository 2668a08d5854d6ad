# kv_link_platform(TARGET LIB...): links the library's parts into a program.
# Classes register themselves when their module loads, and the form reader
# finds them by name; in the 16-bit profile the parts are static archives, so
# they are linked whole lest a class that only a form file names be left out.
function(kv_link_platform target)
  foreach(lib ${ARGN})
    if(KV_16BIT)
      # One option a library: options that repeat are merged, which would
      # leave the later libraries outside the whole-archive span.
      target_link_options(${target} PRIVATE
                          "LINKER:SHELL:--whole-archive $<TARGET_FILE:${lib}> --no-whole-archive")
      add_dependencies(${target} ${lib})
    else()
      target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
    endif()
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
endfunction()
