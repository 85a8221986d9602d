# Checks the include rules of the binder stand-in's sources in SRC_DIR (platform/binder/src):
#   - base/ (what the parcel and both transports share) includes nothing of the stand-in but
#     base/ itself and the lock annotations (thread_annotations.h);
#   - the parcel and the binder core (parcel*, binder*, oneway_reply, dump_request) include
#     nothing of transport/ or rpc/;
#   - rpc/ includes nothing of transport/;
#   - the connection's own files (transport/connection*.cpp) do not include the pool or the
#     process state; only connection_host.cpp wires a connection to them.
# Fails naming every file and include that breaks a rule.
get_filename_component(SRC_DIR ${SRC_DIR} ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.cpp)
set(broken "")
foreach(source ${sources})
  file(STRINGS ${SRC_DIR}/${source} includes REGEX "^#include \"")
  get_filename_component(name ${source} NAME)
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]*)\".*$" "\\1" included "${line}")
    set(rule "")
    if(source MATCHES "^base/" AND NOT included MATCHES "^(base/|thread_annotations\\.h$)")
      set(rule "base/ includes only base/")
    elseif(source MATCHES "^(parcel|binder|oneway_reply|dump_request)[^/]*$"
           AND included MATCHES "^(transport|rpc)/")
      set(rule "the parcel and the binder core include no transport")
    elseif(source MATCHES "^rpc/" AND included MATCHES "^transport/")
      set(rule "rpc/ includes nothing of transport/")
    elseif(source MATCHES "^transport/connection" AND NOT name STREQUAL "connection_host.cpp"
           AND included MATCHES "^(transport/)?(process_state|thread_pool)\\.h$")
      set(rule "a connection reaches the pool and process state through connection_host.h")
    endif()
    if(rule)
      list(APPEND broken "${source} includes ${included} (${rule})")
    endif()
  endforeach()
endforeach()
if(broken)
  list(JOIN broken "\n  " shown)
  message(FATAL_ERROR "layer rules broken:\n  ${shown}")
endif()
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources in ${SRC_DIR}")
endif()
message(STATUS "${count} sources follow the layer rules")
