#pragma once
// The SDK's wrapper of the stored-settings store. With isEncode off (as it
// always is in the game) keys and values pass through unchanged. With it on,
// keys have their ASCII letters substituted through one fixed table, numbers
// are stored through one fixed invertible affine map (stored = value * a + b)
// and read back through its inverse, and texts are stored unchanged.
#include <memory>
#include <string>

namespace vexra::sdk {

class PlayerPrefsUtil {
 public:
  // The shared instance, made on first call.
  static PlayerPrefsUtil& Instance();

  bool isEncode = false;

  std::string getKey(const std::string& key) const;

  // The default goes to the store as given, so with isEncode on an absent key
  // reads back as the inverse map of the default.
  int getInt(const std::string& key, int valdef) const;
  void setInt(const std::string& key, int val) const;
  float getFloat(const std::string& key, float valdef) const;
  void setFloat(const std::string& key, float val) const;
  std::string getString(const std::string& key, const std::string& valdef) const;
  void setString(const std::string& key, const std::string& val) const;

 private:
  static std::unique_ptr<PlayerPrefsUtil> _instance;
};

}  // namespace vexra::sdk
