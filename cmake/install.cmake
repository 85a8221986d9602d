# Installs the libraries with their headers, a CMake package (find_package(zeld)) and a
# pkg-config file, so that a user's build finds the library as it would on a device. Both stay
# correct when the installed tree is moved, and for any library directory (lib, lib64, or a
# multiarch one such as lib/x86_64-linux-gnu).
include(CMakePackageConfigHelpers)

# Installed libraries find each other next to themselves.
set_target_properties(binder_ndk binder_rpc_unstable gnss_v3_ndk vendor.tavlo.hardware.zeld-V2-ndk
  PROPERTIES INSTALL_RPATH "$ORIGIN")

# libbinder_rpc_unstable is installed for the tools; its header (binder_rpc_unstable.hpp) is not.
install(TARGETS binder_ndk binder_rpc_unstable gnss_v3_ndk vendor.tavlo.hardware.zeld-V2-ndk
  EXPORT zeldTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ ${PROJECT_SOURCE_DIR}/platform/binder/include/
                  ${PROJECT_SOURCE_DIR}/platform/gnss/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

install(EXPORT zeldTargets NAMESPACE zeld:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zeld)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zeldConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zeldConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zeld)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zeldConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zeldConfig.cmake ${PROJECT_BINARY_DIR}/zeldConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zeld)

# How far `to` lies from `from`, two install directories given relative to the prefix; an
# absolute `to` is kept as it is.
function(zeld_install_path_from from to out)
  if(IS_ABSOLUTE "${to}")
    set(${out} "${to}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH path "/prefix/${from}" "/prefix/${to}")
    string(REGEX REPLACE "/$" "" path "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# The .pc file finds the prefix from its own directory, <libdir>/pkgconfig, however deep libdir is.
zeld_install_path_from(${CMAKE_INSTALL_LIBDIR}/pkgconfig "" pc_prefix_from_pcdir)
set(pc_prefix "\${pcfiledir}/${pc_prefix_from_pcdir}")
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(pc_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(pc_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vendor.tavlo.hardware.zeld-V2-ndk.pc.in
  ${PROJECT_BINARY_DIR}/vendor.tavlo.hardware.zeld-V2-ndk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vendor.tavlo.hardware.zeld-V2-ndk.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# zeld_install_tool(<target>): installs a tool's executable in the bin directory, finding the
# installed libraries from there. Each tool's CMakeLists calls it for what it ships.
zeld_install_path_from(${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBDIR} zeld_libdir_from_bindir)
function(zeld_install_tool target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${zeld_libdir_from_bindir}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
