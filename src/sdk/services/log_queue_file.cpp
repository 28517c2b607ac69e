#include "sdk/services/log_queue_file.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "engine/store/atomic_file.h"

namespace Myapi {

struct LogQueueFile::Shared {
  const pid_t process = getpid();  // the process whose thread writes for it
  std::mutex mutex;
  std::condition_variable idle;
  std::optional<std::string> replacement;  // the latest whole queue not yet begun
  std::string appended;                    // lines to add after it (or to the file as it is)
  Ticket pendingTicket = 0;
  bool running = false;
  bool endsWithLineBreak = true;
  std::atomic<Ticket> written{0};
  std::vector<std::string> errors;

  // Writes what is pending; called with `lock` held, returns with it held.
  void writePending(const std::filesystem::path& path, std::unique_lock<std::mutex>& lock);
};

namespace {

engine::AtomicWriteResult replaceFile(const std::filesystem::path& path, std::string_view text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Not durable: a sync costs 10 to 20 ms, and a killed process loses
  // nothing without it; the rename keeps the file whole.
  engine::AtomicWriteOptions options;
  options.durable = false;
  options.mode = 0600;
  return engine::writeFileAtomically(path, text, options);
}

}  // namespace

void LogQueueFile::Shared::writePending(const std::filesystem::path& path, std::unique_lock<std::mutex>& lock) {
  std::optional<std::string> text = std::move(replacement);
  replacement.reset();
  std::string lines = std::exchange(appended, {});
  const Ticket ticket = pendingTicket;
  bool whole = endsWithLineBreak;
  lock.unlock();
  std::vector<std::string> failures;
  if (text) {
    const engine::AtomicWriteResult result = replaceFile(path, *text);
    if (result) whole = true;  // every text is whole lines
    else failures.push_back(path.filename().string() + " not written: " + result.message());
  }
  if (!lines.empty()) {
    if (!whole) lines.insert(lines.begin(), '\n');  // a torn last line is not joined
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const engine::AtomicWriteResult result = engine::appendToFile(path, lines, 0600);
    whole = static_cast<bool>(result);
    if (!result) failures.push_back(path.filename().string() + " not written: " + result.message());
  }
  lock.lock();
  endsWithLineBreak = whole;
  errors.insert(errors.end(), failures.begin(), failures.end());
  written = ticket;
}

LogQueueFile::LogQueueFile(std::filesystem::path path) : path_(std::move(path)), shared_(std::make_shared<Shared>()) {}

LogQueueFile::~LogQueueFile() { flush(); }

LogQueueFile::Shared& LogQueueFile::own() {
  if (shared_->process != getpid()) {
    // Inherited through fork. The parent's writer thread, if it ran, is not
    // in this process and keeps its own reference, so the old state is never
    // freed or locked here; whether the file ends whole is not known.
    shared_ = std::make_shared<Shared>();
    shared_->endsWithLineBreak = false;
    shared_->written = requested_;
  }
  return *shared_;
}

LogQueueFile::Ticket LogQueueFile::replace(std::string text) {
  std::unique_lock lock(own().mutex);
  shared_->replacement = std::move(text);
  shared_->appended.clear();  // the new queue holds those lines
  return start(lock);
}

LogQueueFile::Ticket LogQueueFile::appendLine(std::string_view line) {
  std::unique_lock lock(own().mutex);
  shared_->appended += line;
  shared_->appended += '\n';
  return start(lock);
}

void LogQueueFile::markTornEnd() {
  std::lock_guard lock(own().mutex);
  shared_->endsWithLineBreak = false;
}

LogQueueFile::Ticket LogQueueFile::start(std::unique_lock<std::mutex>& lock) {
  const Ticket ticket = ++requested_;
  shared_->pendingTicket = ticket;
  if (shared_->running) return ticket;  // the running writer takes it next
  shared_->running = true;
  lock.unlock();  // without a thread the writer runs within post()
  writer_.post([shared = shared_, path = path_] {
    std::unique_lock lock(shared->mutex);
    while (shared->replacement || !shared->appended.empty()) shared->writePending(path, lock);
    shared->running = false;
    shared->idle.notify_all();
  });
  return ticket;
}

bool LogQueueFile::written(Ticket ticket) { return own().written.load() >= ticket; }

void LogQueueFile::flush() {
  std::unique_lock lock(own().mutex);
  shared_->idle.wait(lock, [&] { return !shared_->running; });
}

std::vector<std::string> LogQueueFile::takeErrors() {
  std::lock_guard lock(own().mutex);
  return std::exchange(shared_->errors, {});
}

}  // namespace Myapi
