# Reruns the packer on the font art into a temporary folder and compares the
# result with the committed block. -DTOOL=... -DFONT=... -DCOMMITTED=... -DOUT=...
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} --quiet ${FONT} ${OUT}/packed_font.cpp RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed on ${FONT}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/packed_font.cpp ${COMMITTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not current: build the fontpack_update target and commit the result")
endif()
