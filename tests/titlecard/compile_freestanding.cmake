# Compiles each source as the DOS build does: 16-bit code, no hosted library.
# -DCOMPILER=... -DROOT=... -DOUT=... -DSOURCES=a.cpp;b.cpp
foreach(source ${SOURCES})
  get_filename_component(name ${source} NAME_WE)
  execute_process(
    COMMAND ${COMPILER} -m16 -ffreestanding -fno-exceptions -fno-rtti -Os -Wall -Wextra -Werror
            -I${ROOT} -c ${source} -o ${OUT}/m16_${name}.o
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${source} does not build freestanding for 16-bit code")
  endif()
endforeach()
