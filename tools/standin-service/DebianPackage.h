#pragma once

#include <cstddef>
#include <string>

namespace standin {

// A small but complete Debian package: an ar archive of debian-binary ("2.0"),
// control.tar.gz (Package lanpo-musicbox, Version 2.0.0.2, Architecture `architecture`) and
// data.tar.gz, which holds a note in /usr/share/doc/lanpo-musicbox and a filler file of
// `fillerSize` random bytes, so that the package is as large (and as slow to fetch) as a
// test asks. dpkg-deb reads it like any other package.
std::string makeDebianPackage(const std::string& architecture, std::size_t fillerSize);

}  // namespace standin
