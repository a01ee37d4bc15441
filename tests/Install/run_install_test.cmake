# Installs the built project into a fresh prefix, then configures, builds and runs a separate
# consumer project against that install only.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=... [-DCONSUMER_FLAGS=...] -P run_install_test.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(consumer_build "${WORK_DIR}/consumer")

function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}")
  endif()
  set(step_output "${output}" PARENT_SCOPE)
endfunction()

run_step("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
foreach(installed bin/DatabaseConverter lib/cmake/Quorin/QuorinConfig.cmake
                  include/quorin/Base/Connection/DatabaseConnection/DatabaseConnection.h)
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
run_step("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer_build}" "-DCMAKE_PREFIX_PATH=${prefix}"
         -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
run_step("${CMAKE_COMMAND}" --build "${consumer_build}" -j2)
run_step("${GENERATOR}" --schema-version 19 --recordsets 1 --config "${WORK_DIR}/config.db" "${WORK_DIR}/unused.db")
run_step("${consumer_build}/quorin_consumer" "${WORK_DIR}/config.db")
if(NOT step_output MATCHES "schema version 19")
  message(FATAL_ERROR "unexpected output: ${step_output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
