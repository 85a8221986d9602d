# Fails when `zeldctl dump-api`, the package as the built tables describe it, differs from the
# package's source under api/.
execute_process(COMMAND ${ZELDCTL} dump-api OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zeldctl dump-api failed (${rc})")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/api.actual.txt "${actual}")
  message(FATAL_ERROR "The built tables differ from ${EXPECTED} (they say: ${CMAKE_CURRENT_BINARY_DIR}/api.actual.txt). "
                      "Version 2 is frozen. The bindings are generated from that file: run scripts/generate.py, "
                      "and do not edit generated files by hand.")
endif()
