#pragma once
// What the commands share: how a fault is printed, a throw-away data folder,
// and the check that a data folder given on the command line can be used.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/stroke_file.h"
#include "signal_exit.h"

// A fault in the arguments of `drawguard <command>` ("" for none): prints
// "drawguard <command>: <message> (see drawguard <command> --help)" on stderr
// and returns 2, the status of every usage fault.
int usageFault(const std::string& command, const std::string& message);
// A file named on the command line that is missing or malformed (a stroke
// file, an asset): "drawguard: <message>", also 2.
int fileFault(const std::string& message);
// The same for a failure of the machine (no display, a file not written): 1.
int failure(const std::string& message);
// Reads the stroke file of a --stroke option into `stroke` (left empty when
// `file` is): 0, or fileFault's status with the fault printed.
int readStrokeOption(const std::string& file, std::optional<engine::StrokeFile>& stroke);

// A fresh folder under the system's temporary folder, removed with the object
// or, on Ctrl-C or SIGTERM, before the process ends.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  signal_exit::Cleanup removeOnSignal_;
};

// Creates the folder when missing and checks that files can be made in it;
// the reason when it cannot serve as a data folder (not a folder, cannot be
// created, not writable), none when it can.
std::optional<std::string> dataDirProblem(const std::filesystem::path& dir);

// "WxH" with both at least 1; false when the text is not of that form.
bool parseScreenSize(const std::string& text, int& width, int& height);
