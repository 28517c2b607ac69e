// Stroke files: a fault must be an AssetError; a stroke that loads must give
// a finger timeline that starts with Down, ends with Up and never goes back
// in time.
#include <cstdlib>
#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/stroke_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::StrokeFile stroke;
  try {
    stroke = engine::parseStrokeFile(std::string(fuzz_support::text(data, size)), "fuzz.json");
  } catch (const engine::AssetError&) {
    return 0;
  }
  const auto samples = stroke.samples();
  if (samples.size() != stroke.points.size() + 1) std::abort();
  if (samples.front().kind != engine::StrokeSample::Kind::Down) std::abort();
  if (samples.back().kind != engine::StrokeSample::Kind::Up) std::abort();
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i].time < samples[i - 1].time) std::abort();
  for (const auto& s : samples) engine::StrokeFile::designPixelToScreen(s.point, 720, 1280);
  return 0;
}
