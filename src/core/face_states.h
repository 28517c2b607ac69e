#pragma once
// The face the character shows; the character switches the matching face
// object on and the others off.
#include <cstdint>

enum class FaceStates : std::int32_t {
  Normal = 0,  // default
  Smile = 1,   // the level is won
  Angry = 2,   // the player starts drawing
};
