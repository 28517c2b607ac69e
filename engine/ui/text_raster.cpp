/*
 * Renders a string to an RGBA picture through SDL_ttf. rasterizeText starts the library, takes the
 * font lock, fetches or opens the font for the size and boldness, renders the glyphs and copies
 * them into an engine image. The lock is held until the call returns, so concurrent calls render
 * one after another.
 */
#include "engine/ui/text_raster.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/platform/image_loader.h"

namespace engine {

namespace {

std::once_flag g_initOnce;
bool g_initOk = false;
std::string g_initError;

// Opened fonts by (pixel size, bold); SDL_ttf fonts are not safe to share
// between threads, so all use of them is under this lock.
std::mutex g_fontMutex;
std::map<std::pair<int, bool>, TTF_Font*> g_fonts;

// call_once makes concurrent callers wait for the first attempt, so the result can be read
// afterwards without a lock. A failed start is not retried: later calls get the stored message.
bool startFontLibrary(std::string* error) {
  std::call_once(g_initOnce, [] {
    g_initOk = TTF_Init() == 0;
    if (!g_initOk) g_initError = std::string("font library: ") + TTF_GetError();
  });
  if (!g_initOk && error) *error = g_initError;
  return g_initOk;
}

// The bold face next to the regular one when it exists ("X.ttf" -> "X-Bold.ttf").
std::string boldFontFile() {
  std::string regular = DRAWGUARD_FONT_FILE;
  if (regular.size() > 4 && regular.ends_with(".ttf")) {
    std::string bold = regular.substr(0, regular.size() - 4) + "-Bold.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(bold, ec)) return bold;
  }
  return {};
}

// Call with g_fontMutex held, as this reads and fills g_fonts. The map keeps ownership of the
// font, so callers must not close it. A font that fails to open is not stored, and the next
// request tries again.
TTF_Font* fontFor(int size, bool bold, std::string* error) {
  auto key = std::make_pair(size, bold);
  if (auto it = g_fonts.find(key); it != g_fonts.end()) return it->second;
  std::string file = DRAWGUARD_FONT_FILE;
  bool synthetic = false;
  if (bold) {
    std::string b = boldFontFile();
    if (b.empty()) synthetic = true;
    else file = b;
  }
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (!font) {
    if (error) *error = "font " + file + ": " + TTF_GetError();
    return nullptr;
  }
  // With no bold file, the regular face is opened a second time and thickened by SDL_ttf. The
  // style stays with this font object, which has its own key, so regular text of the same size is
  // unaffected.
  if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  g_fonts.emplace(key, font);
  return font;
}

}  // namespace

ImageRef rasterizeText(const TextRasterRequest& request, std::string* error) {
  // The C library stops at a NUL: render only what comes before one.
  const std::string text(request.text.substr(0, request.text.find('\0')));
  // Text that begins with a NUL ends here too, as nothing is left of it.
  if (text.empty()) {
    if (error) *error = "no text";
    return nullptr;
  }
  if (!startFontLibrary(error)) return nullptr;
  const int size = std::clamp(request.pixelSize, 1, kMaxTextPixelSize);

  std::lock_guard lock(g_fontMutex);
  TTF_Font* font = fontFor(size, request.bold, error);
  if (!font) return nullptr;
  // Alignment is a setting of the shared font, so it is set on every call; otherwise the previous
  // request's would still apply.
  TTF_SetFontWrappedAlign(font, request.align == TextHAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : request.align == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_LEFT);
  const SDL_Color white{255, 255, 255, 255};
  // The wrap width is unsigned in SDL_ttf: a negative one would become a huge number, so it is
  // raised to 0 first.
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(request.wrapWidth, 0)));
  if (!rendered) {
    if (error) *error = std::string("text rendering: ") + TTF_GetError();
    return nullptr;
  }
  // RGBA32 means the bytes R, G, B, A in memory order on any machine, which lets the rows be
  // copied below as they are.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    if (error) *error = std::string("text rendering: ") + SDL_GetError();
    return nullptr;
  }
  auto image = std::make_shared<RgbaImage>();
  image->width = rgba->w;
  image->height = rgba->h;
  image->pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Copied row by row because surface rows may be padded: pitch is the surface's step in bytes,
  // while the image's rows are packed. A picture 10 pixels wide takes 40 bytes a row here, even if
  // the pitch is larger.
  for (int row = 0; row < rgba->h; ++row)
    std::memcpy(image->pixels.data() + static_cast<size_t>(row) * rgba->w * 4, src + static_cast<size_t>(row) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  image->version = newImageVersion();
  return image;
}

}  // namespace engine
