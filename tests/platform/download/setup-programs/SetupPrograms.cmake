# Real Windows setup programs for the tests of what the updater reads from one: the version
# resource of setup-program.rc (and of the program's own resource script), compiled by the
# MinGW resource compiler and linked with a one-instruction entry into a PE file of each
# machine. Built with the tests, into LANPO_SETUP_PROGRAMS_DIR; the target
# lanpo_setup_programs builds them all.

find_program(LANPO_WINDRES x86_64-w64-mingw32-windres REQUIRED)
find_program(LANPO_MINGW_AS x86_64-w64-mingw32-as REQUIRED)
find_program(LANPO_MINGW_LD x86_64-w64-mingw32-ld REQUIRED)
find_program(LANPO_HOST_CPP cpp REQUIRED)

set(LANPO_SETUP_PROGRAMS_DIR ${CMAKE_CURRENT_BINARY_DIR}/setup-programs)
set(setup_sources ${CMAKE_CURRENT_LIST_DIR})

# lanpo_setup_program(name MACHINE x64|x86 [DEFINES ...] [SCRIPT rc FILES_IN folder]):
# ${name}.exe, of setup-program.rc or of another resource script whose files are in `folder`.
function(lanpo_setup_program name)
    cmake_parse_arguments(ARG "" "MACHINE;SCRIPT;FILES_IN" "DEFINES" ${ARGN})
    if(NOT ARG_SCRIPT)
        set(ARG_SCRIPT ${setup_sources}/setup-program.rc)
        set(ARG_FILES_IN ${setup_sources})
    endif()
    if(ARG_MACHINE STREQUAL "x64")
        set(format pe-x86-64)
        set(word --64)
        set(emulation i386pep)
    else()
        set(format pe-i386)
        set(word --32)
        set(emulation i386pe)
    endif()
    set(out ${LANPO_SETUP_PROGRAMS_DIR}/${name})
    list(TRANSFORM ARG_DEFINES PREPEND -D)
    # The host's C preprocessor stands in for the MinGW compiler's.
    add_custom_command(OUTPUT ${out}.exe
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LANPO_SETUP_PROGRAMS_DIR}
        COMMAND ${LANPO_WINDRES} --preprocessor=${LANPO_HOST_CPP} --preprocessor-arg=-E
            --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED ${ARG_DEFINES}
            -I ${ARG_FILES_IN} -F ${format} -i ${ARG_SCRIPT} -O coff -o ${out}.res.o
        COMMAND ${LANPO_MINGW_AS} ${word} -o ${out}.start.o ${setup_sources}/start.s
        COMMAND ${LANPO_MINGW_LD} -m ${emulation} -T ${setup_sources}/pe.ld -e _start
            -o ${out}.exe ${out}.start.o ${out}.res.o
        DEPENDS ${ARG_SCRIPT} ${setup_sources}/start.s
            ${setup_sources}/pe.ld
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY LANPO_SETUP_PROGRAM_FILES ${out}.exe)
endfunction()

lanpo_setup_program(newer-x64 MACHINE x64 DEFINES FIXTURE_VERSION=2,0,0,2)
lanpo_setup_program(newer-x86 MACHINE x86 DEFINES FIXTURE_VERSION=2,0,0,2)
lanpo_setup_program(newer-major-ten-x64 MACHINE x64 DEFINES FIXTURE_VERSION=10,0,0,0)
lanpo_setup_program(same-x64 MACHINE x64 DEFINES FIXTURE_VERSION=2,0,0,1)
lanpo_setup_program(older-x64 MACHINE x64 DEFINES FIXTURE_VERSION=1,9,65535,65535)
lanpo_setup_program(other-product-x64 MACHINE x64
    DEFINES FIXTURE_VERSION=9,0,0,0 FIXTURE_OTHER_PRODUCT)
lanpo_setup_program(no-version-resource-x64 MACHINE x64 DEFINES FIXTURE_NO_VERSION_RESOURCE)
# The program's own resources: the name and version it carries are the ones it expects.
get_filename_component(assets ${CMAKE_CURRENT_LIST_DIR}/../../../../src/assets ABSOLUTE)
lanpo_setup_program(own-resources-x64 MACHINE x64
    SCRIPT ${assets}/windows/lanpo-musicbox.rc FILES_IN ${assets})

get_property(setup_programs GLOBAL PROPERTY LANPO_SETUP_PROGRAM_FILES)
add_custom_target(lanpo_setup_programs DEPENDS ${setup_programs})
