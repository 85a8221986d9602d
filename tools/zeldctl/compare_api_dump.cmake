# Fails when `zeldctl dump-api`, the package as the built tables describe it, differs from the
# package's source under api/; comment lines other than the first are not compared.
execute_process(COMMAND ${ZELDCTL} dump-api OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zeldctl dump-api failed (${rc})")
endif()
file(READ ${EXPECTED} expected)
# Comment lines after the first (package, version, hash) are the source's notes for its reader.
string(REGEX REPLACE "\n[ ]*//[^\n]*" "" expected_api "${expected}")
string(REGEX REPLACE "\n[ ]*//[^\n]*" "" actual_api "${actual}")
if(NOT actual_api STREQUAL expected_api)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/api.actual.txt "${actual}")
  message(FATAL_ERROR "The built tables differ from ${EXPECTED} (they say: ${CMAKE_CURRENT_BINARY_DIR}/api.actual.txt). "
                      "Version 2 is frozen. The bindings are generated from that file: run scripts/generate.py, "
                      "and do not edit generated files by hand.")
endif()
