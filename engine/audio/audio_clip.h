#pragma once
// A sound by asset path ("audio/Win"). The file is found once, when the clip
// is first asked for; decoding it is left to the audio backend, which does so
// on first play.
#include <filesystem>
#include <string>

namespace engine {

struct AudioClip {
  std::string name;            // the path's last part: "Win"
  std::string path;            // asset path: "audio/Win"
  std::filesystem::path file;  // the file found for it; empty when there is none
};

}  // namespace engine
