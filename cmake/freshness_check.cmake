# Runs a generator into a scratch folder and compares what it wrote, byte for byte,
# with the committed files. -DCOMMAND=tool|arg|... -DWORK_DIR=... -DCOMMITTED_DIR=...
# -DFILES=a.cpp;b.cpp -DUPDATE=<the target that rewrites them>
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${command} failed: ${result}")
endif()
foreach(name ${FILES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name} ${COMMITTED_DIR}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED_DIR}/${name} is not current: run `ninja ${UPDATE}` and commit it")
  endif()
endforeach()
