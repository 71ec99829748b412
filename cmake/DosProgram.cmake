# Rules for 16-bit DOS programs: g++ -m16 objects, linked with our linker
# script into an ELF (kept for its symbols and relocations), checked by
# resident_check, then flattened to a .COM.
#
# The C++ sources of a program's SOURCES are optimised as one at link time
# (-flto in one partition: no local symbol is renamed). Installer sources are
# compiled as they are, each on its own: their sections are renamed to .init.*
# after compiling, which an optimised whole could no longer tell apart. The
# resident functions they call therefore keep their global names.
#
# The objects are compiled by custom commands with exactly the flags below:
# nothing of the host build (CMAKE_BUILD_TYPE, CXXFLAGS, CFLAGS, ASFLAGS,
# LDFLAGS from the environment) reaches them.
#
# The hand-written assembly follows -mregparm=3 and keeps EBP like any other
# callee-saved register; none of it returns a struct, calls a C++ function
# that returns one, or finds C++ data through EBP or an assumed stack
# alignment. So -freg-struct-return, -fomit-frame-pointer and
# -mpreferred-stack-boundary=2 only make the code smaller.

set(VUZ_DOS_FLAGS
  -m16 -march=i386 -Oz -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie
  -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-stack-protector
  -fcf-protection=none -mregparm=3 -ffunction-sections -fdata-sections
  -fno-jump-tables -malign-data=abi -fomit-frame-pointer -freg-struct-return
  -mpreferred-stack-boundary=2 -Wall -Wextra -Werror)
set(VUZ_DOS_CXX_FLAGS -std=gnu++20)
# The resident code's loops are short and run over a few bytes: copying their
# headers and hoisting invariants out of them cost more bytes than they save
# instructions (measured: the resident part 144 bytes smaller, the logged
# path a few instructions faster).
set(VUZ_DOS_LTO_FLAGS -flto -flto-partition=one -fno-tree-ch -fno-move-loop-invariants)
set(VUZ_LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/src/platform/com.ld)

# Platform sources every DOS program is linked with; the guard flags, as
# DosCall raises one of them.
set(VUZ_DOS_PLATFORM_SOURCES
  ${PROJECT_SOURCE_DIR}/src/platform/startup.S
  ${PROJECT_SOURCE_DIR}/src/platform/int_call.S
  ${PROJECT_SOURCE_DIR}/src/platform/interrupt_entry.S
  ${PROJECT_SOURCE_DIR}/src/platform/dos_services.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/exit_chain.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/memory_builtins.cpp
  ${PROJECT_SOURCE_DIR}/src/resident/guard_flags.cpp)

# Compiles <source> for <target> with the include directories given after
# <kind>; sets <out_var> to the object. <kind> INSTALLER: every allocated
# section of the object is renamed into its .init.* counterpart, so all of
# it lands after _resident_end.
function(_vuz_dos_object out_var target source kind)
  get_filename_component(source ${source} ABSOLUTE)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
  string(REPLACE "../" "__/" relative ${relative})
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}.dir/${relative}.o)
  get_filename_component(object_dir ${object} DIRECTORY)
  file(MAKE_DIRECTORY ${object_dir})

  if(source MATCHES "\\.S$")
    set(compiler ${CMAKE_ASM_COMPILER})
    set(flags ${VUZ_DOS_FLAGS})
  else()
    set(compiler ${CMAKE_CXX_COMPILER})
    set(flags ${VUZ_DOS_FLAGS} ${VUZ_DOS_CXX_FLAGS})
    if(kind STREQUAL "RESIDENT")
      list(APPEND flags ${VUZ_DOS_LTO_FLAGS})
    endif()
  endif()
  set(compiled ${object})
  set(rename)
  if(kind STREQUAL "INSTALLER")
    # Sections already marked .init.* would become .init.init.*: objcopy
    # renames them back to the plain name first, then prefixes them all.
    set(compiled ${object}.plain)
    set(rename COMMAND objcopy
      --rename-section .init.text=.text --rename-section .init.rodata=.rodata
      --rename-section .init.data=.data --rename-section .init.bss=.bss
      --prefix-alloc-sections=.init ${compiled} ${object})
  endif()
  list(TRANSFORM ARGN PREPEND -I OUTPUT_VARIABLE include_flags)

  add_custom_command(
    OUTPUT ${object}
    COMMAND ${compiler} ${flags} -DVUZ_TARGET_DOS=1 ${include_flags}
            -MD -MT ${object} -MF ${object}.d -c ${source} -o ${compiled}
    ${rename}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Building 16-bit object ${target}.dir/${relative}.o"
    VERBATIM)
  set(${out_var} ${object} PARENT_SCOPE)
endfunction()

# add_dos_program(<target> OUTPUT <FILE.COM> SOURCES <sources...>
#                 [INSTALLER_SOURCES <sources...>] [INCLUDES <dirs...>] [TRANSIENT])
# Builds <FILE.COM> and <FILE.elf> in the current binary directory.
# INSTALLER_SOURCES: files whose code, data and texts are all installer-only.
# TRANSIENT: the program never stays resident; its link skips the check of
# the resident part and its budget.
function(add_dos_program target)
  cmake_parse_arguments(PROG "TRANSIENT" "OUTPUT" "SOURCES;INSTALLER_SOURCES;INCLUDES" ${ARGN})
  get_filename_component(stem ${PROG_OUTPUT} NAME_WE)
  set(com ${CMAKE_CURRENT_BINARY_DIR}/${PROG_OUTPUT})
  set(elf ${CMAKE_CURRENT_BINARY_DIR}/${stem}.elf)

  set(includes ${PROJECT_SOURCE_DIR}/src)
  foreach(dir ${PROG_INCLUDES})
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND includes ${dir})
  endforeach()

  # Installer objects come last: an inline function both parts use is then
  # kept in its resident copy.
  set(objects)
  foreach(source ${PROG_SOURCES} ${VUZ_DOS_PLATFORM_SOURCES})
    _vuz_dos_object(object ${target} ${source} RESIDENT ${includes})
    list(APPEND objects ${object})
  endforeach()
  foreach(source ${PROG_INSTALLER_SOURCES})
    _vuz_dos_object(object ${target} ${source} INSTALLER ${includes})
    list(APPEND objects ${object})
  endforeach()

  set(budget)
  set(check_mode)
  if(PROG_TRANSIENT)
    set(budget -Wl,--defsym=__resident_budget=0x10000)
    set(check_mode --transient)
  endif()

  add_custom_command(
    OUTPUT ${com} ${elf}
    COMMAND ${CMAKE_CXX_COMPILER} ${VUZ_DOS_FLAGS} ${VUZ_DOS_LTO_FLAGS} -nostdlib -static
            -Wl,-z,noexecstack,--no-warn-rwx-segments,--build-id=none ${budget}
            -Wl,-T,${VUZ_LINKER_SCRIPT},--gc-sections,--emit-relocs,-Map=${stem}.map
            -o ${elf} ${objects}
    COMMAND objcopy -O binary ${elf} ${com}
    COMMAND resident_check ${check_mode} ${elf} ${com}
    DEPENDS ${objects} ${VUZ_LINKER_SCRIPT} resident_check
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Linking ${PROG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${com} ${elf})
  set_target_properties(${target} PROPERTIES COM_FILE ${com} ELF_FILE ${elf})
endfunction()
