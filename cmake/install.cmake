# Installs the libraries with their headers, a CMake package (find_package(zeld)) and a
# pkg-config file, so that a user's build finds the library as it would on a device.
include(CMakePackageConfigHelpers)

# Installed libraries find each other next to themselves.
set_target_properties(binder_ndk gnss_v3_ndk vendor.tavlo.hardware.zeld-V2-ndk PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS binder_ndk gnss_v3_ndk vendor.tavlo.hardware.zeld-V2-ndk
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

configure_file(${PROJECT_SOURCE_DIR}/cmake/vendor.tavlo.hardware.zeld-V2-ndk.pc.in
  ${PROJECT_BINARY_DIR}/vendor.tavlo.hardware.zeld-V2-ndk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vendor.tavlo.hardware.zeld-V2-ndk.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
