# What a user downloads: the stripped plug-in and host, the examples and a
# short install text, as Kandrel-VERSION-win64.zip (Windows build) or
# Kandrel-VERSION-linux-x86_64.tar.gz (Linux build); on Linux also the Debian
# package kandrel_VERSION_amd64.deb (plug-in, LV2 bundle, host and its manual
# page in the system's folders), all from one cpack run:
#   cpack --config build/<preset>/CPackConfig.cmake -B build/<preset>/packages
# The debug information of both programs is kept apart, in <file>.debug beside
# the built file (linked by name through .gnu_debuglink), and never packaged.

if(WIN32)
  set(KANDREL_PACKAGE_SYSTEM win64)
  set(CPACK_GENERATOR ZIP)
else()
  set(KANDREL_PACKAGE_SYSTEM linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_GENERATOR TGZ DEB)
endif()

set(PLUGIN_FILE $<TARGET_FILE_NAME:Kandrel>)
set(HOST_FILE $<TARGET_FILE_NAME:kandrel-host>)
configure_file(${PROJECT_SOURCE_DIR}/packaging/INSTALL.txt ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt INPUT ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt.in)

install(TARGETS Kandrel LIBRARY DESTINATION . COMPONENT Archive RUNTIME DESTINATION . COMPONENT Archive)
install(TARGETS kandrel-host RUNTIME DESTINATION . COMPONENT Archive)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples COMPONENT Archive)
install(FILES ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt DESTINATION . COMPONENT Archive)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackPerGenerator.cmake)

if(NOT WIN32)
  # The Debian package, paths below /usr. Plug-ins are loaded, never run: no execute bit.
  set(KANDREL_MODULE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  install(TARGETS Kandrel LIBRARY DESTINATION lib/vst COMPONENT Debian PERMISSIONS ${KANDREL_MODULE_PERMISSIONS})
  install(TARGETS kandrel_lv2 LIBRARY DESTINATION lib/lv2/Kandrel.lv2 COMPONENT Debian
          PERMISSIONS ${KANDREL_MODULE_PERMISSIONS})
  install(DIRECTORY ${KANDREL_LV2_BUNDLE_DIR}/ DESTINATION lib/lv2/Kandrel.lv2 COMPONENT Debian
          FILES_MATCHING PATTERN "*.ttl")
  install(TARGETS kandrel-host RUNTIME DESTINATION bin COMPONENT Debian)
  # Debian wants the manual page and the changelog compressed the reproducible way.
  set(KANDREL_GZIPPED ${CMAKE_BINARY_DIR}/packaging/kandrel-host.1.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${KANDREL_GZIPPED}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\" && gzip -9n < \"$2\" > \"$3\""
            ${PROJECT_SOURCE_DIR}/packaging/kandrel-host.1 ${CMAKE_BINARY_DIR}/packaging/kandrel-host.1.gz
            ${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/kandrel-host.1 ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(kandrel_debian_files ALL DEPENDS ${KANDREL_GZIPPED})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/kandrel-host.1.gz DESTINATION share/man/man1 COMPONENT Debian)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
                ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION share/doc/kandrel COMPONENT Debian)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION share/doc/kandrel/examples COMPONENT Debian)

  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_PACKAGE_NAME kandrel)
  set(CPACK_DEBIAN_FILE_NAME kandrel_${PROJECT_VERSION}_amd64.deb)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ostrik88 <kandrel@ostrik88.example>")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # CPack indents the lines after the first itself.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "MIDI velocity plug-in for VST 2.4 and LV2 hosts
Kandrel rewrites the velocity of every note passing through it with five
velocity bands (by note number or by incoming velocity), each with its own
range, limits, scale and random share. The package holds the VST 2.4 plug-in,
the same plug-in as an LV2 bundle with presets, and kandrel-host, a
command-line host for VST 2.4 plug-ins.")
endif()

set(CPACK_PACKAGE_NAME Kandrel)
set(CPACK_PACKAGE_VENDOR Ostrik88)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(KANDREL_PACKAGE_NAME Kandrel-${PROJECT_VERSION}-${KANDREL_PACKAGE_SYSTEM})
set(CPACK_PACKAGE_FILE_NAME ${KANDREL_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
