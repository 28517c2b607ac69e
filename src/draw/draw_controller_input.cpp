// The input half of DrawController: when a stroke may begin, how samples are
// taken while the finger is held, and what release does.
#include <limits>

#include "core/attempt_control.h"
#include "core/stage_controller.h"
#include "draw/draw_controller.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "hazards/player_controller.h"

namespace {

// Samples are spaced more than this apart on the surface.
constexpr float kMinSampleSpacing = 0.2f;
// After leaving the surface the stroke resumes only this close to where it left.
constexpr float kResumeDistance = 0.5f;

}  // namespace

void DrawController::fields(engine::Fields& f) {
  f("timeDelay", timeDelay)("camera", camera)("layerMask", layerMask)("layerMask3", layerMask3)
   ("width", width)("widthCollider", widthCollider)("depth", depth)("drawPhysicMat", drawPhysicMat);
}

void DrawController::onStart() {
  // One finger draws; any other finger is not even reported.
  world().service<engine::Input>().multiTouchEnabled = false;
}

void DrawController::onFrame() {
  if (isShoping) return;
  IAttemptControl* attempt = IAttemptControl::current();
  if (!attempt) return;
  if (attempt->won()) {
    // A won level freezes the drawing where it is.
    if (auto* body = object().getComponent<engine::Rigidbody>(); body && !body->isKinematic())
      body->setKinematic(true);
  }
  if (attempt->drawing()) InputMove();
}

void DrawController::InputMove() {
  beginStroke();
  endStroke();
  sample();
}

void DrawController::beginStroke() {
  auto& input = world().service<engine::Input>();
  if (input.touchCount() < 1) return;
  const engine::Touch& touch = input.getTouch(0);
  if (touch.phase != engine::TouchPhase::Began) return;
  if (input.isTouchOverInterface(touch.fingerId)) return;
  if (!input.mouseButtonDown(0)) return;
  if (!isFirstTouch) return;
  if (input.touchCount() > 1) return;
  if (input.isPointerOverInterface()) return;
  isHoldMouse = true;
  isFirstCreateMesh = true;
  if (IAttemptControl* attempt = IAttemptControl::current()) attempt->strokeStarted();
}

void DrawController::endStroke() {
  auto& input = world().service<engine::Input>();
  if (!input.mouseButtonUp(0) || !isFirstTouch || !isHoldMouse) return;
  isHoldMouse = false;
  if (!verticesRenderer.empty()) {
    isFirstTouch = false;  // the one stroke of this attempt
    if (canCreateLastDraw) CreateLastQuad();
    canDraw = false;
    canCreateLastDraw = false;
    Action();
    return;
  }
  // A tap without a sample: nothing was drawn, so another stroke may begin.
  isFirstCreateMesh = false;
  for (engine::Object* child : std::vector<engine::Object*>(object().children())) world().destroy(child);
}

void DrawController::sample() {
  if (!isHoldMouse) return;
  auto& input = world().service<engine::Input>();
  auto& physics = world().service<engine::PhysicsWorld>();
  engine::Camera* cam = camera.get();
  if (!cam) return;

  ray = cam->screenPointToRay(input.pointerPosition());
  auto found = physics.raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                               layerMask.resolve(world().layers()));
  if (!found) return;  // the sampling timer waits too
  hit = *found;

  if (!isFirstCreateMesh) {
    if (auto blocker = physics.linecastHit(lastPosition, hit.point, layerMask3.resolve(world().layers()))) {
      world().log().info(blocker->collider->object().name);
      return;
    }
  }

  if (!hit.collider->object().compareTag("PlaneRay")) {
    canDraw = false;
    canCreateLastDraw = false;
    return;
  }
  canCreateLastDraw = true;

  if (!canDraw) {
    if (glm::distance(hit.point, lastPosition) < kResumeDistance || isFirstCreateMesh) canDraw = true;
    else return;
  }

  if (timer > timeDelay) {
    if (isFirstCreateMesh) {
      AddVerticesInfo(hit.point, engine::Vec3(1, 0, 0));
      lastPosition = hit.point;
      CreateFirstQuad();
      isFirstCreateMesh = false;
    } else if (glm::distance(hit.point, lastPosition) > kMinSampleSpacing) {
      AddVerticesInfo(hit.point, hit.point - lastPosition);
      CreateAMesh(hit.point, lastPosition);
      lastPosition = hit.point;
      CreateNextQuad2();
    }
    timer = 0;
  }
  timer += world().clock().deltaTime();
}

void DrawController::Action() {
  if (auto* body = object().getComponent<engine::Rigidbody>()) {
    body->setUseGravity(true);
    body->setKinematic(false);
  }
  // A missing controller is a scene fault that Instance() has already logged.
  if (IAttemptControl* attempt = IAttemptControl::current()) attempt->strokeReleased();
  if (StageController* stage = StageController::Instance()) stage->ActiveAction();
  if (PlayerController* player = PlayerController::Instance()) player->Action();
}

void DrawController::Reset() {
  triangleId = 0;
  timer = 0;
  isHoldMouse = false;
  isFirstTouch = true;
  isFirstCreateMesh = false;
  canDraw = true;
}

DRAWGUARD_COMPONENT(DrawController)
