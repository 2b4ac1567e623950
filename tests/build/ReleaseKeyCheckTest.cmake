# The release-key guard of the build, run with `cmake -P`: which hosts count as this
# machine, and that the refusal names the option to set. ROOT is the source tree.
include(${ROOT}/cmake/ReleaseKeyCheck.cmake)

set(failures 0)
function(expect_loopback value expected)
    lanpo_host_of("${value}" host)
    lanpo_is_loopback("${host}" loopback)
    if(NOT loopback STREQUAL expected)
        message(SEND_ERROR "'${value}' (host '${host}'): loopback ${loopback}, expected ${expected}")
    endif()
endfunction()

# host or address                      loopback?
expect_loopback("127.0.0.1:18080"                 TRUE)
expect_loopback("127.1.2.3"                       TRUE)
expect_loopback("localhost"                       TRUE)
expect_loopback("LOCALHOST:8080"                  TRUE)
expect_loopback("[::1]:18080"                     TRUE)
expect_loopback("http://127.0.0.1:18080/t/vorlu"  TRUE)
expect_loopback("http://user@localhost/t"         TRUE)
expect_loopback("www.example-music.cn"            FALSE)
expect_loopback("dl.example-music.cn:8080"        FALSE)
expect_loopback("http://t.qq.com/example"         FALSE)
expect_loopback("127.0.0.1.example.cn"            FALSE)
expect_loopback("localhost.example.cn"            FALSE)
expect_loopback("http://127.0.0.1@evil.example/x" FALSE)
expect_loopback("10.0.0.1"                        FALSE)
expect_loopback("[2001:db8::1]:80"                FALSE)
