# Compiles each source as the DOS build does: 16-bit code, no hosted library,
# warnings as errors. -DCOMPILER=... -DROOT=... -DWORK_DIR=... -DSOURCES=a.cpp;b.cpp
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failed "")
foreach(source ${SOURCES})
  file(RELATIVE_PATH name ${ROOT} ${source})
  string(REPLACE "/" "_" name ${name})
  execute_process(
    COMMAND ${COMPILER} -m16 -ffreestanding -fno-exceptions -fno-rtti -Os -Wall -Wextra -Werror
            -I${ROOT} -c ${source} -o ${WORK_DIR}/${name}.o
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message("${errors}")
    list(APPEND failed ${source})
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "not freestanding 16-bit code: ${failed}")
endif()
