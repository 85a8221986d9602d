# Compiles SOURCE alone (syntax and templates only) and checks the outcome. With EXPECT empty the
# source must compile cleanly; otherwise the compile must fail with exactly one error, whose line
# contains EXPECT, and the output must contain NAME (the method or field the error is about).
#   cmake -DCOMPILER=... -DSOURCE=... -DINCLUDES="a|b" [-DFLAGS="-Wa|-Wb"]
#         [-DEXPECT=... -DNAME=...] [-DDEFINE=M=V] -P this file
# An empty COMPILER (none was found for the case) skips the test.
if(COMPILER STREQUAL "")
  message("no compiler for this case: skipped")
  return()
endif()
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
list(TRANSFORM include_dirs PREPEND "-I")
string(REPLACE "|" ";" flags "${FLAGS}")
set(defines "")
if(DEFINE)
  set(defines "-D${DEFINE}")
endif()
execute_process(
  COMMAND ${COMPILER} -std=c++17 -Wall -Wextra -Werror ${flags} -fsyntax-only ${include_dirs}
    ${defines} ${SOURCE}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

if(EXPECT STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} must compile:\n${output}")
  endif()
  return()
endif()

if(result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled, but its mistake must stop the build")
endif()
string(REGEX MATCHALL "[^\n]*error:[^\n]*" errors "${output}")
list(LENGTH errors error_count)
if(NOT error_count EQUAL 1)
  message(FATAL_ERROR "expected one error, got ${error_count}:\n${output}")
endif()
string(FIND "${errors}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the error does not say \"${EXPECT}\":\n${output}")
endif()
string(FIND "${output}" "${NAME}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the output does not name ${NAME}:\n${output}")
endif()
