# Runs an example headless with QV_SCREENSHOT and checks its picture: the program must end
# with status 0 having written it, and it must be the picture the documentation shows
# (EXPECTED), byte for byte. After a change meant to alter it, copy OUT over EXPECTED.
file(REMOVE "${OUT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QV_BACKEND=headless "QV_SCREENSHOT=${OUT}" "${PROGRAM}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${rc}): ${err}")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "${PROGRAM} wrote no picture: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}" "${EXPECTED}" RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${OUT} is not ${EXPECTED}; if the change is meant, copy it over")
endif()
