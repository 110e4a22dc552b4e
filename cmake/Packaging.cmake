# What a user downloads: the stripped plug-in and host, the examples and a
# short install text, as Kandrel-VERSION-win64.zip (Windows build) or
# Kandrel-VERSION-linux-x86_64.tar.gz (Linux build):
#   cpack --config build/<preset>/CPackConfig.cmake -B build/<preset>/packages
# The debug information of both programs is kept apart, in <file>.debug beside
# the built file (linked by name through .gnu_debuglink), and never packaged.

if(WIN32)
  set(KANDREL_PACKAGE_SYSTEM win64)
  set(CPACK_GENERATOR ZIP)
else()
  set(KANDREL_PACKAGE_SYSTEM linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_GENERATOR TGZ)
endif()

set(PLUGIN_FILE $<TARGET_FILE_NAME:Kandrel>)
set(HOST_FILE $<TARGET_FILE_NAME:kandrel-host>)
configure_file(${PROJECT_SOURCE_DIR}/packaging/INSTALL.txt ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt INPUT ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt.in)

install(TARGETS Kandrel LIBRARY DESTINATION . RUNTIME DESTINATION .)
install(TARGETS kandrel-host RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)
install(FILES ${CMAKE_BINARY_DIR}/packaging/INSTALL.txt DESTINATION .)

set(CPACK_PACKAGE_NAME Kandrel)
set(CPACK_PACKAGE_VENDOR Ostrik88)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(KANDREL_PACKAGE_NAME Kandrel-${PROJECT_VERSION}-${KANDREL_PACKAGE_SYSTEM})
set(CPACK_PACKAGE_FILE_NAME ${KANDREL_PACKAGE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
