#pragma once
// The SDK's persistent housekeeping component: one live instance for the
// whole run (the first marks itself kept across scene loads; later copies
// remove their object). It counts program starts ("mem_gl_count_play"), sets
// the target frame rate ("cf_PFS_And_High", default 40), sends the login
// event 3 s after its first frame and pushes the event queue 5 s after that,
// adds frame times to the current level's play time while a level runs, and
// offers screenshots and a small picture cache:
//   <data folder>/image_<id>.dat   PNG data, id = createIdImgFromUrl(url)
// An id that is not a cache name (see cache_names.h) is refused with a log
// line, so no id can reach outside the data folder.
//
// Screenshots are read back from the renderer after the current frame has
// been drawn; without a renderer that can read back (tests, headless runs)
// the request is skipped with a log line and the callback is not called.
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

using TakeScreenShootCallback = std::function<void(engine::ImageRef texture)>;

class SDKManager : public engine::Component {
 public:
  static SDKManager* Instance() { return instance_.get(); }
  // Program starts so far, this one included.
  inline static int globalCountPlay = 0;

  TakeScreenShootCallback _cb;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;

  void Screenshot(TakeScreenShootCallback cb);

  bool checkTextureInLocal(const std::string& textureId) const;
  // The picture of the file, or null when it is missing, unreadable or the id
  // is not a cache name. Its own size replaces w x h.
  engine::ImageRef LoadTextureInLocal(const std::string& textureId, int w, int h) const;
  // Writes the picture as PNG; a failure is logged.
  void SaveTextureInLocal(const engine::RgbaImage& texture, const std::string& textureId) const;
  // Base64 of the URL's bytes with every "/" removed.
  static std::string createIdImgFromUrl(const std::string& url);
  // <data folder>/image_<id>.dat; empty for an id that is not a cache name.
  std::string getPathFromIdImg(const std::string& idimg) const;

  // Downloads a picture and shows it on an interface image.
  void DownloadImage(engine::Image* img, const std::string& url);
  // Downloads a picture into the cache and reports its id.
  void DownloadImageWithCB(const std::string& url, std::function<void(const std::string& id)> cbload);

 private:
  engine::Routine loginLog();
  engine::Routine screenshotRoutine();
  engine::Routine downloadImage(engine::Ref<engine::Image> img, std::string url);
  engine::Routine downloadImageWithCB(std::string url, std::function<void(const std::string&)> cbload);

  inline static engine::Ref<SDKManager> instance_;
};

}  // namespace vexra::sdk
