# embed_binary_files(<output.cpp> <symbol> <file> [<symbol> <file> ...])
# Generates, at build time, a C++ file defining for each file
#   extern const unsigned char <symbol>[];  extern const size_t <symbol>Size;
# so the bytes live in the binary with no run-time file access.
set(EMBED_BINARY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed-binary-script.cmake)

function(embed_binary_files output)
  set(pairs ${ARGN})
  set(files "")
  list(LENGTH pairs count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 1 ${last} 2)
    list(GET pairs ${i} file)
    list(APPEND files ${file})
  endforeach()
  string(REPLACE ";" "|" encoded "${pairs}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} "-DPAIRS=${encoded}" "-DOUTPUT=${output}" -P ${EMBED_BINARY_SCRIPT}
    DEPENDS ${files} ${EMBED_BINARY_SCRIPT}
    COMMENT "Embedding ${count} items into ${output}"
    VERBATIM)
endfunction()
