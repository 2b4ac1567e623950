#pragma once

#include <string>

namespace standin {

// A built-in tune (24 s) as a 16-bit mono WAV file, so the player page has something real
// to play without any media file on disk.
std::string makeDemoTrack();

}  // namespace standin
