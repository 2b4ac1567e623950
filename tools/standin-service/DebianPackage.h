#pragma once

#include <cstddef>
#include <string>

namespace standin {

// What a package's control file says; the defaults make the client's next version.
struct DebianControl {
    std::string package = "lanpo-musicbox";
    std::string version = "2.0.0.2";
    std::string architecture;
    // False: the control member is garbled, so that no control file can be read from it.
    bool readable = true;
};

// A small but complete Debian package: an ar archive of debian-binary ("2.0"),
// control.tar.gz (the fields of `control`) and data.tar.gz, which holds a note in
// /usr/share/doc/lanpo-musicbox and a filler file of `fillerSize` random bytes, so that the
// package is as large (and as slow to fetch) as a test asks. dpkg-deb reads it like any
// other package.
std::string makeDebianPackage(const DebianControl& control, std::size_t fillerSize);

}  // namespace standin
