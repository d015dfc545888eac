# Install -> configure consumer -> build consumer -> run consumer.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(config_args)
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
# The library alone, as a package of the library would install it: no
# programs, and nothing in its exported targets that pulls in Qt.
run(${CMAKE_COMMAND} --install ${VAPOMATIC_BUILD_DIR} --prefix ${prefix} --component library
    ${config_args})
if(EXISTS ${prefix}/bin)
  file(GLOB programs ${prefix}/bin/*)
  message(FATAL_ERROR "a library-only install brought programs: ${programs}")
endif()
file(GLOB_RECURSE exported ${prefix}/*Targets*.cmake)
foreach(file IN LISTS exported)
  file(READ ${file} text)
  if(text MATCHES "Qt6")
    message(FATAL_ERROR "the installed package refers to Qt: ${file}")
  endif()
endforeach()
if(NOT EXISTS ${prefix}/include/vapomatic/version.hpp)
  message(FATAL_ERROR "the generated version header was not installed")
endif()
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${WORK_DIR}/build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer)
message(STATUS "${last_output}")
