#pragma once
// Moving hazards stop in place when the level is won; after a loss they keep
// moving. Called every frame by the hazards that fall or fly.
namespace engine {
class Rigidbody;
}

// Makes `body` kinematic when the attempt is over and won; true when it did so
// now. A null body, or no game controller in the scene, changes nothing.
bool freezeOnWin(engine::Rigidbody* body);
