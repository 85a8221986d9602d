# Fails when `zeldctl dump-api` differs from the checked-in dump.
execute_process(COMMAND ${ZELDCTL} dump-api OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zeldctl dump-api failed (${rc})")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/api.actual.txt "${actual}")
  message(FATAL_ERROR "The API differs from ${EXPECTED} (now: ${CMAKE_CURRENT_BINARY_DIR}/api.actual.txt). "
                      "Version 2 is frozen; if the change is intended, run scripts/update-api-dump.sh.")
endif()
