/*
 * Drives one attempt from scene load to result. Start-up places the camera and enters DRAW; the
 * stroke's start runs ActiveStart(), its release enters ACTION, and from then on CheckWin() adds
 * up frame time until it calls ActiveWin(). A loss arrives from outside through characterLost().
 * Both endings stop the timer by entering COMPLETE, report to AttemptOutcome and start a routine
 * on the UI controller.
 */
#include "core/game_master.h"

#include <fmt/format.h>

#include "core/attempt_outcome.h"
#include "core/stage_controller.h"
#include "core/user_data.h"
#include "core/utils.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/render/animator.h"
#include "engine/store/settings.h"
#include "hazards/player_controller.h"
#include "sdk/base/game_res.h"
#include "sdk/base/level_store_keys.h"
#include "sdk/base/stored_settings.h"
#include "sdk/device/game_helper.h"
#include "ui/audio_manager.h"
#include "ui/ui_controller.h"

DRAWGUARD_COMPONENT(GameMaster)

IAttemptControl* IAttemptControl::current() { return GameMaster::Instance(); }

using vexra::sdk::GameRes;

void GameMaster::onCreate() {
  world().service<AttemptOutcome>().reset();
  auto& screen = world().service<engine::Screen>();
  const int w = screen.width(), h = screen.height();
  world().log().info(fmt::format("{}screen ratio", w > 0 ? h / w : 0));
  if (engine::Camera* cam = cam1.get()) {
    // Squarer screens (tablets) get the camera farther away.
    const float ratio = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 0.0f;
    auto& t = cam->transform();
    engine::Vec3 p = t.position();
    // A 1536x2048 screen has ratio 1.33 and gets -16; 1080x1920 has 1.78 and gets -11. A width of
    // zero counts as ratio 0 and so also gets -16.
    p.z = ratio < 1.5f ? -16.0f : -11.0f;
    t.setPosition(p);
  }
}

void GameMaster::onStart() {
  if (GameRes::Level() == 4 && isShowRating() == 0) {
    // Stored before the request is made, so playing level 4 again does not ask a second time.
    setIsShowRating(1);
    if (GameHelper* helper = GameHelper::Instance()) helper->appReview();
  }
  gameState = GameState::DRAW;
  ShowbannerAndroidOnTop();
}

void GameMaster::CheckWin() {
  // ActiveWin() and ActiveLose() both leave ACTION, so this test also keeps a win from firing
  // again on later frames and a lost attempt from turning into a win.
  if (gameState != GameState::ACTION) return;
  timer += world().clock().deltaTime();
  StageController* stage = StageController::Instance();
  // The time limit lives in the level, so without a loaded one the timer runs but no win can
  // follow.
  if (!stage || !stage->currentLevel) return;
  if (timer > stage->currentLevel->timeSurviveToWin) ActiveWin();
}

// Reached through strokeStarted(). The state remains DRAW while the stroke is being drawn;
// strokeReleased() moves it to ACTION, and survival time counts only from there.
void GameMaster::ActiveStart() {
  GameRes::startLevel();
  if (UIController* ui = UIController::Instance()) {
    if (ui->MenuUi) ui->MenuUi->setActive(false);
    if (ui->GameUi) ui->GameUi->setActive(true);
  }
  if (PlayerController* player = PlayerController::Instance()) player->SwitchFaceEmotion(FaceStates::Angry);
  gameState = GameState::DRAW;
}

void GameMaster::ActiveWin() {
  PlayerController* player = PlayerController::Instance();
  if (player) player->SwitchFaceEmotion(FaceStates::Smile);
  GameRes::endLevel();
  if (AudioManager* audio = AudioManager::Instance()) audio->playSfx(audio->sfx_win);
  // A win puts the count back to 1, while each loss adds one to it.
  Utils::setCountPlayerDie(1);
  gameState = GameState::COMPLETE;
  if (player) {
    // A kinematic body is no longer moved by forces or gravity, so the character stays in place
    // while the victory animation plays.
    if (auto* body = player->object().getComponent<engine::Rigidbody>()) body->setKinematic(true);
  }
  isWin = true;
  world().service<AttemptOutcome>().report(AttemptResult::Win, "survived", world().clock().time);
  if (player) {
    if (auto* animator = player->object().getComponentInChildren<engine::Animator>()) animator->play("Victory");
  }
  if (StageController* stage = StageController::Instance()) stage->ActiveComplete();
  if (UIController* ui = UIController::Instance()) ui->startRoutine(ui->CoActiveWinUi());
}

void GameMaster::ActiveLose(const char* cause) {
  world().service<AttemptOutcome>().report(AttemptResult::Lose, cause, world().clock().time);
  Utils::setCountPlayerDie(Utils::CountPlayerDie() + 1);
  GameRes::endLevel();
  gameState = GameState::COMPLETE;
  // COMPLETE is shared by both endings; this flag is what makes won() answer false after a loss.
  isWin = false;
  if (UIController* ui = UIController::Instance()) ui->startRoutine(ui->CoActiveLoseUi());
}

void GameMaster::WathAdsNextLevel() {
  {
    // Both numbers move together, as a win's do.
    engine::Settings::Batch skip(world().service<engine::Settings>());
    GameRes::setLevel(GameRes::Level() + 1);
    if (UserData* user = UserData::Instance()) user->setLevelTextUi(user->LevelTextUi() + 1);
  }
  // The block above has closed the batch, so both numbers are written before the reloaded scene
  // reads them to choose its level.
  world().loadScene("Game");
}

void GameMaster::ShowbannerAndroidOnTop() {
  ShowBanneriOSOnTop();
  world().log().info(fmt::format("{}", world().service<engine::Screen>().safeArea().y));
}

void GameMaster::ShowBanneriOSOnTop() {
  auto& screen = world().service<engine::Screen>();
  const float H = static_cast<float>(screen.height());
  const auto safe = screen.safeArea();  // x, y, width, height in pixels from the bottom-left
  const float top = safe.yMax();
  const float D = screen.dpi();
  banner_.anchorMin = {0, 0};
  // Height as a fraction of the screen: the strip above the safe area plus 50 units scaled from
  // 160 dpi to pixels. With H 2400, top 2300 and 480 dpi that is (100 + 150) / 2400, about 0.104.
  banner_.anchorMax = {1, H > 0 ? (H - top + D * 50.0f / 160.0f) / H : 0.0f};
  banner_.sizeDelta = {0, 0};
  banner_.anchoredPosition = {0, 0};
  applyBannerLayout();
}

// Copies the kept layout onto the panel. Without a panel banner_ still holds the values, so
// bannerLayout() can be read either way.
void GameMaster::applyBannerLayout() {
  engine::RectTransform* panel = bgbanner.get();
  if (!panel) return;
  panel->anchorMin = banner_.anchorMin;
  panel->anchorMax = banner_.anchorMax;
  panel->sizeDelta = banner_.sizeDelta;
  panel->anchoredPosition = banner_.anchoredPosition;
}

engine::Routine GameMaster::ShowBanner() { co_await engine::WaitSeconds{2}; }

int GameMaster::loseCount() const { return storedSettings(*this).getInt(level_store::kLoseCount, 0); }
void GameMaster::setLoseCount(int value) { storedSettings(*this).setInt(level_store::kLoseCount, value); }
int GameMaster::isShowRating() const { return storedSettings(*this).getInt("isShowRating", 0); }
void GameMaster::setIsShowRating(int value) { storedSettings(*this).setInt("isShowRating", value); }
