cmake_minimum_required(VERSION 3.25)
# Runs the asset generator into a fresh folder and compares every file it writes, byte
# for byte, with the committed one; also checks that it writes every embedded asset. A
# bitmap or icon that differs in its bytes still matches when its pixels are within one
# step of the committed ones (close_pixels.py): Qt's painter rounds a few blended pixels
# the other way on some processors.
# cmake -DGENERATOR=<lanpo-asset-gen> -DASSETS_DIR=<src/assets> -DOUT_DIR=<scratch>
#       -DPYTHON=<python3 with PIL> -P ...
file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")
execute_process(COMMAND "${GENERATOR}" "${OUT_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lanpo-asset-gen failed: ${result}")
endif()

file(GLOB_RECURSE generated RELATIVE "${OUT_DIR}" "${OUT_DIR}/*")
list(LENGTH generated count)
set(differing "")
foreach(name IN LISTS generated)
    if(NOT EXISTS "${ASSETS_DIR}/${name}")
        list(APPEND differing "${name} (not committed)")
        continue()
    endif()
    file(SHA256 "${OUT_DIR}/${name}" fresh)
    file(SHA256 "${ASSETS_DIR}/${name}" committed)
    if(NOT fresh STREQUAL committed)
        set(close 1)
        if(name MATCHES "\\.(bmp|ico)$")
            execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/close_pixels.py"
                "${OUT_DIR}/${name}" "${ASSETS_DIR}/${name}" RESULT_VARIABLE close)
        endif()
        if(NOT close EQUAL 0)
            list(APPEND differing "${name}")
        endif()
    endif()
endforeach()

# Every file the resources embed is one the generator draws.
file(READ "${ASSETS_DIR}/assets.qrc" qrc)
string(REGEX MATCHALL "<file>[^<]+</file>" entries "${qrc}")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "</?file>" "" name "${entry}")
    if(NOT name IN_LIST generated)
        list(APPEND differing "${name} (embedded but not generated)")
    endif()
endforeach()

if(differing)
    list(JOIN differing "\n  " text)
    message(FATAL_ERROR "the committed assets differ from the generator's output "
                        "(run lanpo-asset-gen src/assets):\n  ${text}")
endif()
message(STATUS "${count} generated files match the committed assets")
