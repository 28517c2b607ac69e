#pragma once
// Pieces shared by the fault tests: the Game scene played in-process, a
// reader of a stored-settings file as another process sees it, a way to kill
// a process at an exact write to its settings, and an HTTP server that plays
// the maker's log server in every bad mood.
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/attempt_outcome.h"
#include "engine/assets/stroke_file.h"
#include "engine/input/input.h"
#include "engine/input/stroke_replay.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/store/settings.h"
#include "tools/logserver/form_decode.h"

namespace faults {

// ---------------------------------------------------------------- the game

// One attempt of the Game scene at a level over a data folder, stepped by
// the caller one fixed frame at a time, with an optional stroke as touch 0.
class GameRun {
 public:
  GameRun(const std::filesystem::path& dataDir, int level, std::optional<engine::StrokeFile> stroke = {},
          const std::filesystem::path& assetRoot = DRAWGUARD_ASSET_DIR)
      : world({.assetRoot = assetRoot, .dataDir = dataDir, .seed = 1}) {
    world.service<engine::Screen>().setSize(720, 1280);
    auto& settings = world.service<engine::Settings>();
    settings.setInt("game_res_level", level);
    settings.setInt("LevelTextUi", level);
    loaded = world.loadAsset("Level/Level " + std::to_string(level)) && world.loadSceneNow("Game");
    if (stroke) world.service<engine::Input>().addSource(engine::strokeReplayInput(*stroke, world));
  }

  void frame() { world.frame(1.0f / 60.0f); }
  AttemptResult result() { return world.service<AttemptOutcome>().result(); }

  engine::World world;
  bool loaded = false;
};

inline engine::StrokeFile solution(int level) {
  return engine::loadStrokeFile(std::filesystem::path(DRAWGUARD_ASSET_DIR) / "solutions" /
                                ("Level " + std::to_string(level) + ".json"));
}

// ---------------------------------------------------------------- the store

// The settings file read the way the next start of the game reads it.
class StoreReader {
 public:
  explicit StoreReader(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) close();
  }
  ~StoreReader() { close(); }
  StoreReader(const StoreReader&) = delete;
  StoreReader& operator=(const StoreReader&) = delete;

  std::string integrity() { return text("PRAGMA integrity_check", "no database"); }
  // The integer under key, or `fallback` when it is absent.
  int integer(const std::string& key, int fallback) {
    const std::string v = text("SELECT ival FROM settings WHERE key = ?1", "", &key);
    return v.empty() ? fallback : std::stoi(v);
  }

 private:
  std::string text(const char* sql, const std::string& fallback, const std::string* key = nullptr) {
    if (!db_) return fallback;
    sqlite3_stmt* st = nullptr;
    std::string out = fallback;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK &&
        (!key || sqlite3_bind_text(st, 1, key->c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK) &&
        sqlite3_step(st) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      out = t ? t : "";
    }
    sqlite3_finalize(st);
    return out;
  }
  void close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }
  sqlite3* db_ = nullptr;
};

// ---------------------------------------------------------------- a kill at a write

// Made the default database layer of a (forked) process, it passes every
// call to the system's layer and kills the process with SIGKILL just before
// the n-th write to any database file once armed: the moment a power cut or
// a task killer would leave the files in.
class KillAtWrite {
 public:
  static void install() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "kill-at-write";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Kills before the n-th write from now (1 = the next one).
  static void arm(int n) { remaining_ = n; }
  // Writes still to go before the kill.
  static int remaining() { return remaining_; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<File*>(file);
    f->base.pMethods = nullptr;
    const int rc = real_->xOpen(real_, name, f->real(), flags, outFlags);
    if (f->real()->pMethods) {
      methods_ = *f->real()->pMethods;
      methods_.xClose = [](sqlite3_file* x) { return real(x)->pMethods->xClose(real(x)); };
      methods_.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) { return real(x)->pMethods->xRead(real(x), b, n, o); };
      methods_.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
        if (remaining_ > 0 && --remaining_ == 0) ::raise(SIGKILL);
        return real(x)->pMethods->xWrite(real(x), b, n, o);
      };
      methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 s) { return real(x)->pMethods->xTruncate(real(x), s); };
      methods_.xSync = [](sqlite3_file* x, int fl) { return real(x)->pMethods->xSync(real(x), fl); };
      methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* s) { return real(x)->pMethods->xFileSize(real(x), s); };
      methods_.xLock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xLock(real(x), l); };
      methods_.xUnlock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xUnlock(real(x), l); };
      methods_.xCheckReservedLock = [](sqlite3_file* x, int* r) { return real(x)->pMethods->xCheckReservedLock(real(x), r); };
      methods_.xFileControl = [](sqlite3_file* x, int op, void* a) { return real(x)->pMethods->xFileControl(real(x), op, a); };
      methods_.xSectorSize = [](sqlite3_file* x) { return real(x)->pMethods->xSectorSize(real(x)); };
      methods_.xDeviceCharacteristics = [](sqlite3_file* x) { return real(x)->pMethods->xDeviceCharacteristics(real(x)); };
      methods_.xShmMap = [](sqlite3_file* x, int i, int sz, int e, void volatile** p) { return real(x)->pMethods->xShmMap(real(x), i, sz, e, p); };
      methods_.xShmLock = [](sqlite3_file* x, int o, int n, int fl) { return real(x)->pMethods->xShmLock(real(x), o, n, fl); };
      methods_.xShmBarrier = [](sqlite3_file* x) { real(x)->pMethods->xShmBarrier(real(x)); };
      methods_.xShmUnmap = [](sqlite3_file* x, int d) { return real(x)->pMethods->xShmUnmap(real(x), d); };
      methods_.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) { return real(x)->pMethods->xFetch(real(x), o, n, p); };
      methods_.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) { return real(x)->pMethods->xUnfetch(real(x), o, p); };
      f->base.pMethods = &methods_;
    }
    return rc;
  }

  inline static sqlite3_vfs* real_ = nullptr;
  inline static sqlite3_vfs vfs_{};
  inline static sqlite3_io_methods methods_{};
  inline static int remaining_ = 0;
};

// ---------------------------------------------------------------- the log server

// A stand-in for the maker's log server on a fixed loopback port. Event
// posts are stored (form-decoded) and answered {"status":1} in Good mode;
// the other modes fail them each in their own way. Down closes the port
// itself, so that connections are refused; the same port serves again after.
class FaultServer {
 public:
  enum class Mode { Good, Down, Slow, Error500, Garbage, CloseMidAnswer };
  static constexpr int kSlowMs = 3000;

  FaultServer() { listen(0); }
  ~FaultServer() { shutdown(); }

  void setMode(Mode mode) {
    if (mode == Mode::Down) shutdown();
    else if (!server_) listen(port_);
    std::lock_guard lock(mutex_);
    mode_ = mode;
  }
  // Calls f (from the server's thread) when the n-th post arrives, before it is answered.
  void onPost(int n, std::function<void()> f) {
    std::lock_guard lock(mutex_);
    hookAt_ = n;
    hook_ = std::move(f);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::vector<std::string> bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  int posts() const { return posts_; }

 private:
  void listen(int port) {
    server_ = std::make_unique<httplib::Server>();
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void shutdown() {
    if (!server_) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    server_->stop();
    thread_.join();
    server_.reset();
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  void serve(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    const int n = ++posts_;
    if (hook_ && n == hookAt_) hook_();
    static const std::string kOk = R"({"status":1,"message":"ok"})";
    switch (mode_) {
      case Mode::Good:
      case Mode::Down:
        bodies_.push_back(logserver::formDecode(req.body));
        res.set_content(kOk, "application/json");
        return;
      case Mode::Slow:
        wake_.wait_for(lock, std::chrono::milliseconds(kSlowMs), [this] { return stopping_; });
        bodies_.push_back(logserver::formDecode(req.body));
        res.set_content(kOk, "application/json");
        return;
      case Mode::Error500:
        res.status = 500;
        res.set_content(kOk, "application/json");
        return;
      case Mode::Garbage:
        res.set_content(std::string("\x89<html>\0\xff status 1", 18), "application/json");
        return;
      case Mode::CloseMidAnswer:
        // Promises the whole answer, sends the part that holds "status":1, then hangs up.
        res.set_content_provider(kOk.size(), "application/json", [](size_t, size_t, httplib::DataSink& sink) {
          sink.write(kOk.data(), 12);
          return false;
        });
        return;
    }
  }

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  Mode mode_ = Mode::Good;
  std::atomic<int> posts_{0};
  int hookAt_ = 0;
  std::function<void()> hook_;
  std::vector<std::string> bodies_;
};

// The records of a pending-log file: one entry per line.
inline std::vector<std::string> fileLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace faults
