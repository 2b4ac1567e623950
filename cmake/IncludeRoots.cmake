# Each library of the client shows its dependants its own folder and nothing else of src/:
# it gets an include root of its own under the build folder, holding a link to that folder
# only. "chrome/TitleBar.h" then resolves for the targets that link lanpo_chrome and for no
# other, so an include against the direction of the layers fails to compile.

set(LANPO_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

function(lanpo_root_of target out)
    set(${out} ${LANPO_INCLUDE_ROOTS}/${target} PARENT_SCOPE)
endfunction()

function(lanpo_add_root target root)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

# lanpo_expose_folder(target folder): `folder` is a path below src/, e.g. platform/qt.
function(lanpo_expose_folder target folder)
    lanpo_root_of(${target} root)
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    lanpo_add_root(${target} ${root})
endfunction()

# lanpo_expose_headers(target folder header...): only the headers named, for a folder whose
# subfolders belong to other libraries (the platform interface above its implementations).
function(lanpo_expose_headers target folder)
    lanpo_root_of(${target} root)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS ARGN)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder}/${header} ${root}/${folder}/${header}
            SYMBOLIC)
    endforeach()
    lanpo_add_root(${target} ${root})
endfunction()
