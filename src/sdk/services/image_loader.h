#pragma once
// The SDK's loader of remote pictures (promo-game icons, house-banner
// images): one persistent component (the first is kept across scene loads,
// later copies remove their object). It downloads one picture at a time;
// requests made meanwhile wait in listLoad in arrival order. Every
// downloaded picture is cached as PNG data in
//   <data folder>/caches/<url2nameImg(url)>.dat
// and a cached picture is delivered at once, never waiting for the queue.
// A failed download is logged, its callback is not called, and the queue
// moves on. A cache file that no longer decodes is removed and fetched again.
//
// Sprites are the pictures themselves (engine::ImageRef): a sprite over the
// whole texture with its pivot at the bottom-left corner.
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/image.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace engine {
class Image;
}

namespace vexra::sdk {

using onLoadImage = std::function<void(engine::ImageRef sprite)>;

// A queued request; a plain one (type 0) carries url, cb, wImg and hImg.
struct Object4Imageloadder {
  int type = 0;
  std::string url;
  engine::Ref<engine::Image> img;          // stays empty for a plain request
  engine::Ref<engine::Component> spRender;  // stays empty for a plain request
  onLoadImage cb;
  int wImg = 0;
  int hImg = 0;
};

class ImageLoader : public engine::Component {
 public:
  // The profile-picture address of the social network: <base><user id>/picture?width=..&height=..
  static constexpr const char* kProfilePictureBase = "https://graph.facebook.com/";

  static ImageLoader* Instance() { return instance_.get(); }

  onLoadImage _cb;  // the receiver of the download in progress
  bool isloading = false;
  std::deque<Object4Imageloadder> listLoad;

  void onCreate() override;

  // Delivers the picture at url to cb, from the cache at once or by download.
  static void loadImage(const std::string& url, int w, int h, onLoadImage cb);
  static void loadImageFB(const std::string& fbId, onLoadImage s, int w, int h);
  static engine::ImageRef CreateSprite(engine::ImageRef texture);
  // Base64 of the URL's bytes with every "/" replaced by "_".
  static std::string url2nameImg(const std::string& url);
  // <data folder>/caches/<name>.dat of a URL; empty when no world is running.
  static std::filesystem::path cacheFile(const std::string& url);

 private:
  void _loadimage(const std::string& url, int w, int h, onLoadImage cb);
  engine::Routine download(std::string url);

  inline static engine::Ref<ImageLoader> instance_;
};

}  // namespace vexra::sdk
