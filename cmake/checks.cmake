# The two checks the build's tests make of the tree itself.

# <target>_freestanding: every source of a logic library compiles as the DOS build
# compiles it (16-bit code, no hosted library), warnings as errors.
function(add_freestanding_check target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  list(TRANSFORM sources PREPEND ${dir}/)
  add_test(NAME ${target}_freestanding
    COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} -DROOT=${CMAKE_SOURCE_DIR}
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/freestanding_check "-DSOURCES=${sources}"
            -P ${CMAKE_SOURCE_DIR}/cmake/freestanding_check.cmake)
endfunction()

# <tool>_update rewrites committed generated files from their readable sources, and
# the test <tool>_current checks that the committed files are what the tool makes.
#   add_generated_data(TOOL t FILES a.cpp b.cpp COMMAND args... with @OUT@ for the output folder)
# The COMMAND is run from the source tree; @OUT@ stands for the folder it writes into.
function(add_generated_data)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TOOL;COMMITTED_DIR" "FILES;COMMAND")
  string(REPLACE "@OUT@" "${arg_COMMITTED_DIR}" update_command "${arg_COMMAND}")
  add_custom_target(${arg_TOOL}_update
    COMMAND ${update_command}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS ${arg_TOOL}
    COMMENT "Writing ${arg_FILES} into ${arg_COMMITTED_DIR}"
    VERBATIM)
  set(work_dir ${CMAKE_CURRENT_BINARY_DIR}/${arg_TOOL}_current)
  string(REPLACE "@OUT@" "${work_dir}" check_command "${arg_COMMAND}")
  string(REPLACE ";" "|" check_command "${check_command}")
  add_test(NAME ${arg_TOOL}_current
    COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${check_command}" -DWORK_DIR=${work_dir}
            -DCOMMITTED_DIR=${arg_COMMITTED_DIR} "-DFILES=${arg_FILES}" -DUPDATE=${arg_TOOL}_update
            -P ${CMAKE_SOURCE_DIR}/cmake/freshness_check.cmake
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()
