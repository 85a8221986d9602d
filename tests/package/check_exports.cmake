# Lists the dynamic exports of a shared library (nm -D --defined-only, demangled) and fails when
# any of them is outside the set allowed for it, printing those.
#   NM        the nm to run
#   LIBRARY   the shared library
#   KIND      which set: zeld, binder_ndk, binder_rpc_unstable or gnss
#   C_HEADERS for binder_ndk and binder_rpc_unstable: the public headers' directory; an exported
#             name of C linkage is allowed only when one of those headers declares it

# The allowed sets, as regular expressions over demangled names. In a package namespace a type's
# name starts with a capital letter; lowercase names there are internals (zeld::bindings) or,
# for zeld, the catalog for tools.
set(zeld_package "aidl::vendor::tavlo::hardware::zeld::")
set(gnss_package "aidl::android::hardware::gnss::")
set(allowed_zeld
  "^${zeld_package}[A-Z]"                                      # members of the package's classes
  "^(vtable|typeinfo|typeinfo name) for ${zeld_package}[A-Z]"  # what their objects need
  "^${zeld_package}catalog::")                                 # include/zeld/catalog.h
set(allowed_gnss
  "^${gnss_package}[A-Z]"
  "^(vtable|typeinfo|typeinfo name) for ${gnss_package}[A-Z]")
# The NDK's C API and the host extras: only names declared in the public headers (C_HEADERS).
# Its ndk:: class layer is header-only, so none of its names is exported. The RPC binder C API
# (ARpc*, binder_rpc_unstable.hpp and the ARpcServerHost_* of binder_host.h) is
# libbinder_rpc_unstable's alone, as on a device; that library exports nothing else.
set(allowed_binder_ndk)
set(allowed_binder_rpc_unstable)
set(c_names_binder_ndk "^A(IBinder|Parcel|Status|ServiceManager|BinderProcess|IBinderHost|ParcelHost|BinderHost)_")
set(c_names_binder_rpc_unstable "^ARpc(Server|Session|ServerHost)_")
if(NOT KIND MATCHES "^(zeld|gnss|binder_ndk|binder_rpc_unstable)$")
  message(FATAL_ERROR "KIND must be zeld, gnss, binder_ndk or binder_rpc_unstable, not '${KIND}'")
endif()
set(ALLOWED ${allowed_${KIND}})
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()

set(declarations "")
if(C_HEADERS)
  file(GLOB_RECURSE headers ${C_HEADERS}/*.h ${C_HEADERS}/*.hpp)
  foreach(header ${headers})
    file(READ ${header} text)
    string(APPEND declarations "${text}\n")
  endforeach()
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
set(unexpected "")
foreach(line ${lines})
  # "<address> <kind> <name>"
  if(NOT line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  math(EXPR count "${count} + 1")
  set(allowed FALSE)
  if(KIND MATCHES "^binder_" AND name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    string(REGEX MATCH "[^A-Za-z0-9_]${name}[ \t\n]*\\(" declared "${declarations}")
    if(declared AND name MATCHES "${c_names_${KIND}}")
      set(allowed TRUE)
    endif()
  else()
    foreach(pattern ${ALLOWED})
      if(name MATCHES "${pattern}")
        set(allowed TRUE)
        break()
      endif()
    endforeach()
  endif()
  if(NOT allowed)
    list(APPEND unexpected "${name}")
  endif()
endforeach()

get_filename_component(library_name ${LIBRARY} NAME)
if(count EQUAL 0)
  message(FATAL_ERROR "${library_name}: no exports listed (is ${NM} the right tool?)")
endif()
if(unexpected)
  list(LENGTH unexpected unexpected_count)
  list(JOIN unexpected "\n  " unexpected_text)
  message(FATAL_ERROR
    "${library_name} exports ${unexpected_count} of its ${count} symbols outside the allowed set:"
    "\n  ${unexpected_text}")
endif()
message(STATUS "${library_name}: ${count} exports, all allowed")
