# Regenerates a committed table into a temporary folder and compares it with the
# committed file. -DTOOL=... -DINPUT=... -DCOMMITTED=... -DOUT=...
file(MAKE_DIRECTORY ${OUT})
get_filename_component(name ${COMMITTED} NAME)
execute_process(COMMAND ${TOOL} ${INPUT} ${OUT}/${name} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed on ${INPUT}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${COMMITTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not current: run the tool's _update target and commit the result")
endif()
