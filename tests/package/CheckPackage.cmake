# cmake -DPACKAGE=... -DTOP=... -DPLUGIN=... -DHOST=... [-DRUNNER=...] -DOBJDUMP=... -DWORK=... -P CheckPackage.cmake
# Unpacks PACKAGE into WORK and checks what a user gets: the plug-in, the host,
# the install text and the examples under one top folder TOP; no debug
# information in the programs; and the packaged host loads the packaged plug-in.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(ARCHIVE_EXTRACT INPUT ${PACKAGE} DESTINATION ${WORK})
set(root ${WORK}/${TOP})

foreach(name ${PLUGIN} ${HOST} INSTALL.txt examples/notes.txt)
  if(NOT EXISTS ${root}/${name})
    message(FATAL_ERROR "${PACKAGE}: ${TOP}/${name} is missing")
  endif()
endforeach()
file(GLOB_RECURSE debug_files ${root}/*.debug)
if(debug_files)
  message(FATAL_ERROR "${PACKAGE}: debug files are packaged: ${debug_files}")
endif()

foreach(name ${PLUGIN} ${HOST})
  execute_process(COMMAND ${OBJDUMP} -h ${root}/${name} OUTPUT_VARIABLE sections RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -h ${name} failed")
  endif()
  if(sections MATCHES "\\.debug_info")
    message(FATAL_ERROR "${PACKAGE}: ${name} still carries its debug information")
  endif()
endforeach()

execute_process(COMMAND ${RUNNER} ${root}/${HOST} info ${root}/${PLUGIN}
  WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the packaged host could not load the packaged plug-in (exit ${code}):\n${err}")
endif()
if(NOT out MATCHES "Kandrel")
  message(FATAL_ERROR "the packaged plug-in did not describe itself:\n${out}")
endif()
message(STATUS "${PACKAGE}: complete, stripped, and the plug-in loads")
