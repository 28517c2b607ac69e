#pragma once
// Stored settings: a string-keyed store of integers, floats and texts that
// survives restarts and crashes. One SQLite file (settings.db) in the data
// folder, WAL journal, every write its own committed statement with bound
// parameters. Reads of absent keys return the caller's default. A world whose
// data is scratch (thrown away after the run) keeps its values in memory only.
//
// A key holds one value of one kind; writing another kind replaces it. Reading
// a key with the wrong kind returns the default (as an absent key would).
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/world.h"

namespace engine {

class Settings : public Service {
 public:
  // Opens <dataDir>/settings.db, creating the folder and file when missing;
  // with scratch data (WorldConfig::scratchData) it touches no file.
  explicit Settings(World& world);
  ~Settings() override;

  int getInt(std::string_view key, int fallback) const;
  float getFloat(std::string_view key, float fallback) const;
  std::string getString(std::string_view key, std::string_view fallback) const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool has(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();

  // False when the store could not be opened (the world's log says why), or
  // when the world's data is scratch: values then last for this run only.
  bool persistent() const;

  // Makes the writes done while it lives one commit, so that a crash keeps
  // all of them or none: for values that only make sense together (a win's
  // level and coins). Batches may nest; the outermost one commits.
  class Batch {
   public:
    explicit Batch(Settings& settings);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Settings& settings_;
  };

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
