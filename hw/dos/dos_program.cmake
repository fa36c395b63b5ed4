# add_dos_program(TARGET OUTPUT_FILE SOURCES...): builds a tiny-model .COM for a
# 386 in real mode from C++ sources with the host's g++ (-m16: 32-bit code with
# operand and address prefixes in a 16-bit segment), the start stub and the
# link script of hw/dos. There is no 16-bit C++ runtime: no libgcc, no libstdc++,
# only the memcpy and memset of hw/dos/runtime.cpp.
# add_dos_binary(TARGET OUTPUT_FILE LINK_SCRIPT SOURCES...): the same for a flat
# binary laid out by another link script (the boot loader's), with no start stub.
set(DOS_COMPILE_FLAGS
  -m16 -march=i386 -Os
  -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics
  # Debian's compiler defaults: no PC thunk, no endbr32 at every function; and
  # what a packager's flags add: no stack canary (it lives at GS:14h, and GS here
  # holds display memory) and no fortified library calls (there is no library).
  -fno-pic -fno-pie -fcf-protection=none -fno-stack-protector -U_FORTIFY_SOURCE
  -mpreferred-stack-boundary=2 -fno-asynchronous-unwind-tables
  # Keep loops as loops: a loop turned into a memset call would need a library.
  -fno-tree-loop-distribute-patterns
  # Display memory and ports are low addresses, not null pointers.
  --param=min-pagesize=0
  -ffunction-sections -fdata-sections
  # Link-time optimisation: each hardware operation is an instruction or two and
  # is inlined into the logic that calls it (full rate at 2850 DOSBox cycles
  # instead of 6000, and 1 KB smaller).
  -flto
  -Wall -Wextra)
# One partition: the start stub and the tick stub name C++ symbols from assembly.
set(DOS_LINK_FLAGS
  -flto-partition=one -nostdlib -no-pie -Wl,-m,elf_i386 -Wl,--gc-sections -Wl,--build-id=none -Wl,--no-warn-rwx-segments)

set(DOS_RUNTIME_SOURCES
  ${CMAKE_SOURCE_DIR}/hw/dos/crt0.cpp
  ${CMAKE_SOURCE_DIR}/hw/dos/runtime.cpp)

function(add_dos_program target output)
  add_dos_binary(${target} ${output} ${CMAKE_SOURCE_DIR}/hw/dos/com.ld ${DOS_RUNTIME_SOURCES} ${ARGN})
endfunction()

function(add_dos_binary target output link_script)
  add_library(${target}_objects OBJECT ${ARGN})
  # Replaces the host's options (warnings, sanitizers) rather than adding to them.
  set_target_properties(${target}_objects PROPERTIES COMPILE_OPTIONS "${DOS_COMPILE_FLAGS}")
  target_include_directories(${target}_objects PRIVATE ${CMAKE_SOURCE_DIR})
  get_filename_component(dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_CXX_COMPILER} ${DOS_COMPILE_FLAGS} ${DOS_LINK_FLAGS} -Wl,-T,${link_script}
            $<TARGET_OBJECTS:${target}_objects> -o ${CMAKE_CURRENT_BINARY_DIR}/${target}.elf
    COMMAND ${CMAKE_OBJCOPY} -O binary ${CMAKE_CURRENT_BINARY_DIR}/${target}.elf ${output}
    DEPENDS ${target}_objects $<TARGET_OBJECTS:${target}_objects> ${link_script}
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# The sources of a library target, as absolute paths.
function(dos_sources_of library result)
  get_target_property(sources ${library} SOURCES)
  get_target_property(source_dir ${library} SOURCE_DIR)
  set(absolute "")
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    list(APPEND absolute ${path})
  endforeach()
  set(${result} ${absolute} PARENT_SCOPE)
endfunction()
