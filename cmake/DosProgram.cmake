# Rules for 16-bit DOS programs: g++ -m16 objects, linked by ld with our
# linker script into an ELF (kept for its symbols), then flattened to a .COM.

set(VUZ_DOS_FLAGS
  -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie
  -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector
  -fcf-protection=none -mregparm=3 -ffunction-sections -fdata-sections
  -fno-jump-tables -Wall -Wextra -Werror)
set(VUZ_LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/src/platform/com.ld)
set(VUZ_SIZE_REPORT ${PROJECT_SOURCE_DIR}/cmake/report-size.sh)

# Platform sources every DOS program is linked with.
set(VUZ_DOS_PLATFORM_SOURCES
  ${PROJECT_SOURCE_DIR}/src/platform/startup.S
  ${PROJECT_SOURCE_DIR}/src/platform/int_call.S
  ${PROJECT_SOURCE_DIR}/src/platform/interrupt_entry.S
  ${PROJECT_SOURCE_DIR}/src/platform/dos_services.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/exit_chain.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/memory_builtins.cpp)

# add_dos_program(<target> OUTPUT <FILE.COM> SOURCES <sources...>)
# Builds <FILE.COM> and <FILE.elf> in the current binary directory.
function(add_dos_program target)
  cmake_parse_arguments(PROG "" "OUTPUT" "SOURCES;INCLUDES" ${ARGN})
  get_filename_component(stem ${PROG_OUTPUT} NAME_WE)
  set(com ${CMAKE_CURRENT_BINARY_DIR}/${PROG_OUTPUT})
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${stem}.elf)

  add_library(${target}_objects OBJECT ${PROG_SOURCES} ${VUZ_DOS_PLATFORM_SOURCES})
  target_compile_options(${target}_objects PRIVATE ${VUZ_DOS_FLAGS})
  target_compile_definitions(${target}_objects PRIVATE VUZ_TARGET_DOS=1)
  target_include_directories(${target}_objects PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROG_INCLUDES})

  add_custom_command(
    OUTPUT ${com} ${elf}
    COMMAND ld -m elf_i386 -z noexecstack --no-warn-rwx-segments -T ${VUZ_LINKER_SCRIPT} --gc-sections -Map=${stem}.map
            -o ${elf} $<TARGET_OBJECTS:${target}_objects>
    COMMAND objcopy -O binary ${elf} ${com}
    COMMAND sh ${VUZ_SIZE_REPORT} ${elf} ${com}
    DEPENDS $<TARGET_OBJECTS:${target}_objects> ${VUZ_LINKER_SCRIPT} ${VUZ_SIZE_REPORT}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${com} ${elf})
  add_dependencies(${target} ${target}_objects)
  set_target_properties(${target} PROPERTIES COM_FILE ${com} ELF_FILE ${elf})
endfunction()
