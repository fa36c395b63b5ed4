# Compiles the stored song's score into a scratch folder and compares the result
# with the committed table. Run with -DSONGC=... -DSOURCE_DIR=... -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${SONGC} titlecard/data/song.score --cpp ${WORK_DIR}/song_module.cpp
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "songc could not compile titlecard/data/song.score")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/song_module.cpp ${SOURCE_DIR}/titlecard/data/song_module.cpp
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "titlecard/data/song_module.cpp is not what songc makes of titlecard/data/song.score; "
                      "rebuild it with: ninja song_module")
endif()
