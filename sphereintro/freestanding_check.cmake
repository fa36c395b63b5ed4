# Compiles every source of the intro's logic with the flags of the DOS build.
file(GLOB sources ${ROOT}/sphereintro/*.cpp ${ROOT}/sphereintro/data/*.cpp)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failed "")
foreach(source ${sources})
  file(RELATIVE_PATH name ${ROOT} ${source})
  string(REPLACE "/" "_" name ${name})
  execute_process(
    COMMAND ${COMPILER} -m16 -ffreestanding -fno-exceptions -fno-rtti -Os -Wall -Wextra
            -I ${ROOT} -c ${source} -o ${WORK_DIR}/${name}.o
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
