# Installs the library (its run-time and development parts) from the build BUILD into a
# fresh PREFIX, so nothing of an earlier install hides a missing file.
file(REMOVE_RECURSE "${PREFIX}")
foreach(component Runtime Development)
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" --component ${component}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
