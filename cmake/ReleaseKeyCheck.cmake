# Refuses a build that points at real hosts but would still trust the test signing key,
# whose private seed is committed in tests/support: anyone could sign an "installer" that
# such a client would start. Builds against the local stand-in (loopback hosts only) keep
# the test key as their default.

# The host part of "host", "host:port", "[v6]:port" or a whole http(s) address.
function(lanpo_host_of value out)
    string(REGEX REPLACE "^[A-Za-z][A-Za-z0-9+.-]*://" "" rest "${value}")
    string(REGEX REPLACE "[/?#].*$" "" rest "${rest}")
    string(REGEX REPLACE "^[^@]*@" "" rest "${rest}")
    if(rest MATCHES "^\\[([^]]*)\\]")
        set(host "${CMAKE_MATCH_1}")
    else()
        string(REGEX REPLACE ":[0-9]*$" "" host "${rest}")
    endif()
    string(TOLOWER "${host}" host)
    set(${out} "${host}" PARENT_SCOPE)
endfunction()

function(lanpo_is_loopback host out)
    if(host STREQUAL "localhost" OR host STREQUAL "::1"
       OR host MATCHES "^127\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# test_key: the key whose seed is public. Each remaining argument names a cache variable
# holding a host or an address.
function(lanpo_refuse_test_key_for_real_hosts test_key)
    if(NOT LANPO_UPDATE_PUBLIC_KEY STREQUAL test_key)
        return()
    endif()
    foreach(variable IN LISTS ARGN)
        lanpo_host_of("${${variable}}" host)
        lanpo_is_loopback("${host}" loopback)
        if(NOT loopback)
            message(FATAL_ERROR
                "${variable} is '${${variable}}', a host other than this machine, but "
                "LANPO_UPDATE_PUBLIC_KEY is still the public test key. Set "
                "-DLANPO_UPDATE_PUBLIC_KEY=<base64 Ed25519 public key of the release "
                "signatures>.")
        endif()
    endforeach()
endfunction()
