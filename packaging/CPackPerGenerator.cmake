# Read by cpack for each generator: the download archives hold the "Archive"
# component (everything in one top folder), the Debian package the "Debian"
# component (the system's folders under /usr).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL Debian)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_COMPONENTS_ALL Archive)
endif()
