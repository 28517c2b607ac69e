/*
 * Delivers pictures by URL, from PNG files on disk or by download. loadImage tries the cache first
 * and hands a miss to the live component, where _loadimage starts a download or queues the
 * request. One download runs at a time, guarded by isloading, with its receiver in _cb. When it
 * ends, download answers that receiver, writes the cache file and feeds listLoad back through
 * loadImage.
 */
#include "sdk/services/image_loader.h"

#include <system_error>

#include "engine/assets/component_registry.h"
#include "engine/net/http_client.h"
#include "engine/net/url_encode.h"
#include "engine/platform/image_loader.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "sdk/base/log_lines.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/cache_names.h"
#include "sdk/services/file_handler.h"

namespace vexra::sdk {

namespace {

engine::ImageRef decoded(const std::vector<std::uint8_t>& bytes) {
  engine::DecodedImage d = engine::decodeImage(bytes);
  // Null stands for bytes that are no picture: loadImage then fetches again, and download counts
  // it as a failure.
  if (!d) return nullptr;
  return std::make_shared<engine::RgbaImage>(std::move(*d.image));
}

}  // namespace

void ImageLoader::onCreate() {
  if (!instance_) {
    instance_ = this;
    listLoad.clear();
    _cb = nullptr;
    world().keepOnLoad(&object());
  } else if (instance_.get() != this) {
    // Reached only by a later copy; the test against this spares the registered loader if onCreate
    // runs on it again.
    world().destroy(&object());
  }
}

std::string ImageLoader::url2nameImg(const std::string& url) { return cacheNameFromUrl(url, '_'); }

std::filesystem::path ImageLoader::cacheFile(const std::string& url) {
  engine::World* world = engine::World::current();
  if (!world) return {};
  return world->dataDir().string() + "/caches/" + url2nameImg(url) + ".dat";
}

engine::ImageRef ImageLoader::CreateSprite(engine::ImageRef texture) { return texture; }

void ImageLoader::loadImage(const std::string& url, int w, int h, onLoadImage cb) {
  plainLine("imageLoader:=" + url);
  const std::filesystem::path file = cacheFile(url);
  if (file.empty()) return;  // no world running: nowhere to cache or download
  if (FileHandler::isExist(file.string())) {
    if (engine::ImageRef texture = decoded(FileHandler::readBytes(file.string()))) {
      if (cb) cb(CreateSprite(texture));
      return;
    }
    SdkUtil::logW("imageLoader: cache file does not decode, fetching again");
    FileHandler::Delete(file.string());
  }
  ImageLoader* live = Instance();
  if (!live) {
    SdkUtil::logE("imageLoader: no live loader for url=" + url);
    return;
  }
  live->_loadimage(url, w, h, std::move(cb));
}

void ImageLoader::loadImageFB(const std::string& fbId, onLoadImage s, int w, int h) {
  // The size is part of the address, so the same user at 64x64 and at 128x128 gets two cache
  // files.
  const std::string url = std::string(kProfilePictureBase) + engine::urlEncode(fbId) +
                          "/picture?width=" + std::to_string(w) + "&height=" + std::to_string(h);
  loadImage(url, w, h, std::move(s));
}

void ImageLoader::_loadimage(const std::string& url, int w, int h, onLoadImage cb) {
  if (isloading) {
    plainLine("imageLoader: pending");
    Object4Imageloadder request;
    request.type = 0;
    request.url = url;
    request.cb = std::move(cb);
    request.wImg = w;
    request.hImg = h;
    listLoad.push_back(std::move(request));
    return;
  }
  // One slot is enough, because isloading sends later requests to listLoad until this download
  // ends.
  _cb = std::move(cb);
  isloading = true;
  startRoutine(download(url));
}

// url is taken by value so that the routine owns it across the wait, when the caller's string may
// be gone.
engine::Routine ImageLoader::download(std::string url) {
  SdkUtil::logd("imageLoader:l=" + url);
  const std::filesystem::path file = cacheFile(url);
  auto request = world().service<engine::HttpClient>().get(url, engine::kMaxDownloadBytes);
  co_await engine::WaitHttp{request};
  // Must be cleared before the loop at the end, which runs only while no download is in progress.
  isloading = false;
  engine::ImageRef texture = request->failed() ? nullptr : decoded(request->bytes());
  if (texture) {
    SdkUtil::logd("imageLoader: Success");
    // Delivered ahead of the cache write, so a failed write costs a later download but not this
    // picture.
    if (_cb) _cb(CreateSprite(texture));
    // Cached as PNG whatever the download was. Sampling (point, clamp) is the
    // renderer's business here: a picture carries only its pixels.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::vector<std::uint8_t> png = engine::encodePng(*texture);
    if (png.empty() || !FileHandler::writeBytes(file.string(), png))
      SdkUtil::logE("imageLoader: cache not written url=" + url);
  } else {
    SdkUtil::logd("imageLoader: err");
  }
  // The next request; one answered from the cache lets the one after it go on at once.
  while (!listLoad.empty() && !isloading) {
    Object4Imageloadder next = std::move(listLoad.front());
    // Taken off the queue before loading, since a cached picture runs its callback at once and
    // that may queue more.
    listLoad.pop_front();
    // Going through loadImage checks the cache again: a URL queued twice during its own download
    // is answered both times from the file just written.
    loadImage(next.url, next.wImg, next.hImg, std::move(next.cb));
  }
}

}  // namespace vexra::sdk

DRAWGUARD_COMPONENT_AS(vexra::sdk::ImageLoader, "ImageLoader")
