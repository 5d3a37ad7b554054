# Compiles the core library's batched files as one translation unit, in
# file order and reversed, syntax only. The unity batches hold whichever
# files the sorted list puts together, and a new file moves every batch
# after it; two files whose local names clash, or a file that compiles only
# after another file's helpers or includes, would then break the build far
# from the change. Run with -DCXX=<compiler> -DINCLUDES=<dirs> -DLIST=<file
# naming one source per line> -DOUT=<scratch folder>.
file(STRINGS ${LIST} sources)

# A file-scope using-directive reaches the files after it in its batch; the
# build compiles such a file on its own, but finds them only when it is
# configured.
foreach(src ${sources})
  file(STRINGS ${src} directives REGEX "^using namespace ")
  if(directives)
    message(FATAL_ERROR "${src} has a file-scope using-directive, which would "
                        "reach the files after it in its unity batch: configure "
                        "the build again (cmake) so that it is compiled on its own.")
  endif()
endforeach()

set(flags -std=c++20 -fsyntax-only)
foreach(dir ${INCLUDES})
  list(APPEND flags -I${dir})
endforeach()

set(reversed ${sources})
list(REVERSE reversed)
foreach(order forward reversed)
  if(order STREQUAL "forward")
    set(list ${sources})
  else()
    set(list ${reversed})
  endif()
  set(text "// The core library's batched files as one translation unit (${order}).\n")
  foreach(src ${list})
    string(APPEND text "#include \"${src}\"\n")
  endforeach()
  file(WRITE ${OUT}/core_as_one_unit_${order}.cpp "${text}")
  execute_process(COMMAND ${CXX} ${flags} ${OUT}/core_as_one_unit_${order}.cpp
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The core library's batched files do not compile as one "
                        "unit (${order}): a local name above clashes with another "
                        "file's, or a file needs what an earlier one declares or includes.")
  endif()
endforeach()
