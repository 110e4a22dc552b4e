# cmake -DLINUX_HOST=... -DLINUX_PLUGIN=... -DWINDOWS_HOST=... -DWINDOWS_PLUGIN=... -DRUNNER=...
#       -DPYTHON=... -DSOURCE=... -DWORK=... -P CompareHosts.cmake
# The Linux and the Windows kandrel-host process the example phrase and a
# generated file of 3,000 note pairs with one preset, one value and one seed:
# the output files must be equal byte for byte, and so must the summaries.
if(NOT EXISTS ${LINUX_HOST} OR NOT EXISTS ${LINUX_PLUGIN})
  # CTest counts this as skipped (SKIP_REGULAR_EXPRESSION), not as passed.
  message(STATUS "no Linux build at ${LINUX_HOST}: build the linux preset first to compare the hosts")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/make-note-pairs.py 3000 ${WORK}/notes.mid RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make-note-pairs.py failed")
endif()

foreach(input ${SOURCE}/examples/phrase.mid ${WORK}/notes.mid)
  get_filename_component(name ${input} NAME_WE)
  set(options --preset ${SOURCE}/examples/Humanize.ostrik88p --set 6=0.75 --seed 7 --force ${input})
  execute_process(COMMAND ${LINUX_HOST} process ${LINUX_PLUGIN} ${options} -o ${WORK}/${name}-linux.mid
    OUTPUT_VARIABLE linux_out ERROR_VARIABLE linux_err RESULT_VARIABLE linux_code)
  execute_process(COMMAND ${RUNNER} ${WINDOWS_HOST} process ${WINDOWS_PLUGIN} ${options} -o ${WORK}/${name}-windows.mid
    WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE windows_out ERROR_VARIABLE windows_err RESULT_VARIABLE windows_code)
  if(NOT linux_code EQUAL 0 OR NOT windows_code EQUAL 0)
    message(FATAL_ERROR "${name}: exit ${linux_code} (Linux) and ${windows_code} (Windows):\n${linux_err}\n${windows_err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}-linux.mid ${WORK}/${name}-windows.mid
    RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name}: the Linux and the Windows host wrote different files")
  endif()
  # The summaries without their first line (the file names) and line ends.
  foreach(host linux windows)
    string(REPLACE "\r" "" ${host}_out "${${host}_out}")
    string(FIND "${${host}_out}" "\n" first_line_end)
    string(SUBSTRING "${${host}_out}" ${first_line_end} -1 ${host}_summary)
  endforeach()
  if(NOT linux_summary STREQUAL windows_summary)
    message(FATAL_ERROR "${name}: different summaries:\n${linux_out}\n${windows_out}")
  endif()
  file(SIZE ${WORK}/${name}-linux.mid size)
  message(STATUS "${name}: ${size} bytes, the same from both hosts")
endforeach()
