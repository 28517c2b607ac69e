/*
 * Runs the long-lived SDK object: it counts starts, sets the frame rate, schedules the event log's
 * first work and moves pictures between the network, the screen and a disk cache. The first
 * instance to be created claims a shared slot, and a later one destroys itself. Work that has to
 * wait runs as routines that suspend between frames. Downloaded bytes are decoded, then either
 * shown on an image or stored as PNG under an id derived from the URL, which later finds the file
 * again.
 */
#include "sdk/services/sdk_manager.h"

#include <unistd.h>

#include "engine/assets/component_registry.h"
#include "engine/net/http_client.h"
#include "engine/platform/image_loader.h"
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "sdk/base/game_res.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/cache_names.h"
#include "sdk/services/file_handler.h"
#include "sdk/services/log_event_api.h"

namespace vexra::sdk {

namespace {

// Gives 0 when the system cannot report either value, as sysconf then returns -1. The page count
// is widened before the multiplication, so the byte total does not overflow a 32-bit long: 1048576
// pages of 4096 bytes give 4096.
long long systemMemoryMb() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<long long>(pages) * pageSize / (1024 * 1024);
}

// Null when the bytes do not decode as a picture, so callers test the result before using it.
engine::ImageRef decoded(const std::vector<std::uint8_t>& bytes) {
  engine::DecodedImage d = engine::decodeImage(bytes);
  if (!d) return nullptr;
  return std::make_shared<engine::RgbaImage>(std::move(*d.image));
}

}  // namespace

// Only the instance that claims the slot raises the start count, so a duplicate leaves it alone.
// With nothing stored, the first start counts as 1.
void SDKManager::onCreate() {
  if (!instance_) {
    instance_ = this;
    PlayerPrefsUtil& prefs = PlayerPrefsUtil::Instance();
    const int count = prefs.getInt("mem_gl_count_play", 0) + 1;
    prefs.setInt("mem_gl_count_play", count);
    globalCountPlay = count;
    GameRes::applyPendingChanges();
    world().keepOnLoad(&object());
  } else if (instance_.get() != this) {
    world().destroy(&object());
  }
}

void SDKManager::onStart() {
  // A duplicate must not start a second login routine.
  if (instance_.get() != this) return;
  startRoutine(loginLog());
  world().clock().targetFrameRate = PlayerPrefsUtil::Instance().getInt("cf_PFS_And_High", 40);
  SdkUtil::logd("Android set pfs=40");
  SdkUtil::logd("systemMemorySize=" + std::to_string(systemMemoryMb()));
  SdkUtil::logd("graphicsMemorySize=0");  // not known without asking the renderer's driver
}

void SDKManager::onFrame() {
  if (GameRes::timeStartGame > 0) GameRes::duarationPlayLv += world().clock().deltaTime();
}

// The login event goes out after 3 seconds and the resend pass is asked for 5 seconds later, at
// about 8. If a delivered post has already started a pass, that request is skipped.
engine::Routine SDKManager::loginLog() {
  co_await engine::WaitSeconds{3};
  Myapi::LogEventApi::Instance().logLogin();
  co_await engine::WaitSeconds{5};
  Myapi::LogEventApi::Instance().pushMemLog();
}

// ---------------------------------------------------------------- screenshots

void SDKManager::Screenshot(TakeScreenShootCallback cb) {
  _cb = std::move(cb);
  startRoutine(screenshotRoutine());
}

// Without a renderer to read from, the routine ends and the callback is not called.
engine::Routine SDKManager::screenshotRoutine() {
  // The frame being built is drawn at the end of this frame; read it at the next.
  co_await engine::NextFrame{};
  engine::Graphics* graphics = world().findService<engine::Graphics>();
  engine::RenderBackend* backend = graphics ? graphics->backend() : nullptr;
  auto shot = std::make_shared<engine::RgbaImage>();
  if (!backend || !backend->readPixels(*shot)) {
    SdkUtil::logd("Screenshot skipped: no renderer to read the screen from");
    co_return;
  }
  // Alpha is every fourth byte, starting at index 3: two pixels take 8 bytes, of which 3 and 7 are
  // set.
  for (size_t i = 3; i < shot->pixels.size(); i += 4) shot->pixels[i] = 255;  // an RGB texture: opaque
  shot->version = engine::newImageVersion();
  if (_cb) _cb(shot);
}

// ---------------------------------------------------------------- picture cache

std::string SDKManager::createIdImgFromUrl(const std::string& url) { return cacheNameFromUrl(url, 0); }

// An empty result means the id is not a valid cache name. The check comes before the id becomes
// part of a file name, so every cache access should get its path here.
std::string SDKManager::getPathFromIdImg(const std::string& idimg) const {
  if (!isCacheName(idimg)) return "";
  return world().dataDir().string() + "/image_" + idimg + ".dat";
}

bool SDKManager::checkTextureInLocal(const std::string& textureId) const {
  const std::string path = getPathFromIdImg(textureId);
  return !path.empty() && FileHandler::isExist(path);
}

// The size arguments are ignored; the picture comes back as it was stored. Null covers a bad id, a
// missing file and undecodable content alike.
engine::ImageRef SDKManager::LoadTextureInLocal(const std::string& textureId, int /*w*/, int /*h*/) const {
  const std::string path = getPathFromIdImg(textureId);
  if (path.empty()) {
    SdkUtil::logW("LoadTextureInLocal: not a picture id");
    return nullptr;
  }
  if (!FileHandler::isExist(path)) return nullptr;
  return decoded(FileHandler::readBytes(path));
}

void SDKManager::SaveTextureInLocal(const engine::RgbaImage& texture, const std::string& textureId) const {
  const std::string path = getPathFromIdImg(textureId);
  if (path.empty()) {
    SdkUtil::logE("SaveTextureInLocal err=not a picture id");
    return;
  }
  // The cache holds PNG whatever format was downloaded, despite the .dat ending.
  const std::vector<std::uint8_t> png = engine::encodePng(texture);
  if (png.empty()) {
    SdkUtil::logE("SaveTextureInLocal err=the picture could not be encoded");
    return;
  }
  if (!FileHandler::writeBytes(path, png)) SdkUtil::logE("SaveTextureInLocal err=the file could not be written");
}

void SDKManager::DownloadImage(engine::Image* img, const std::string& url) {
  startRoutine(downloadImage(engine::Ref<engine::Image>(img), url));
}

// The URL is taken by value because the routine outlives the caller's string once it suspends.
engine::Routine SDKManager::downloadImage(engine::Ref<engine::Image> img, std::string url) {
  auto request = world().service<engine::HttpClient>().get(url, engine::kMaxDownloadBytes);
  co_await engine::WaitHttp{request};
  if (request->failed()) {
    SdkUtil::logd(request->error());
    co_return;
  }
  engine::ImageRef texture = decoded(request->bytes());
  if (!texture) {
    SdkUtil::logd("DownloadImage: not a picture url=" + url);
    co_return;
  }
  // The image may have been destroyed during the download, so the reference is resolved only now.
  if (engine::Image* target = img.get()) target->sprite = engine::Sprite::fromImage(texture);
}

void SDKManager::DownloadImageWithCB(const std::string& url, std::function<void(const std::string&)> cbload) {
  startRoutine(downloadImageWithCB(url, std::move(cbload)));
}

engine::Routine SDKManager::downloadImageWithCB(std::string url, std::function<void(const std::string&)> cbload) {
  SdkUtil::logd("cbDownloadImageWithCB=" + url);
  auto request = world().service<engine::HttpClient>().get(url, engine::kMaxDownloadBytes);
  co_await engine::WaitHttp{request};
  if (request->failed()) {
    SdkUtil::logd(request->error());
    co_return;
  }
  const std::string id = createIdImgFromUrl(url);
  SdkUtil::logd("cbDownloadImageWithCB imgid=" + id);
  if (engine::ImageRef texture = decoded(request->bytes())) SaveTextureInLocal(*texture, id);
  // Runs even when the bytes were no picture and nothing was stored, but not after a failed
  // request; having the id does not prove that the file exists.
  if (cbload) cbload(id);
}

}  // namespace vexra::sdk

DRAWGUARD_COMPONENT_AS(vexra::sdk::SDKManager, "SDKManager")
