#include "sdk/services/log_queue_file.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/store/atomic_file.h"

namespace Myapi {

struct LogQueueFile::Shared {
  std::mutex mutex;
  std::condition_variable idle;
  std::optional<std::string> pending;  // the latest text not yet begun
  Ticket pendingTicket = 0;
  bool running = false;
  std::atomic<Ticket> written{0};
  std::vector<std::string> errors;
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

LogQueueFile::LogQueueFile(std::filesystem::path path) : path_(std::move(path)), shared_(std::make_shared<Shared>()) {}

LogQueueFile::~LogQueueFile() { flush(); }

LogQueueFile::Ticket LogQueueFile::replace(std::string text) {
  const Ticket ticket = ++requested_;
  endsWithLineBreak_ = true;  // every text is whole lines
  std::unique_lock lock(shared_->mutex);
  shared_->pending = std::move(text);
  shared_->pendingTicket = ticket;
  if (shared_->running) return ticket;  // the running writer takes it next
  shared_->running = true;
  try {
    std::thread([shared = shared_, path = path_] {
      std::unique_lock lock(shared->mutex);
      while (shared->pending) {
        const std::string text = std::move(*shared->pending);
        const Ticket ticket = shared->pendingTicket;
        shared->pending.reset();
        lock.unlock();
        const engine::AtomicWriteResult result = replaceFile(path, text);
        lock.lock();
        if (!result) shared->errors.push_back(path.filename().string() + " not written: " + result.message());
        shared->written = ticket;
      }
      shared->running = false;
      shared->idle.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: written here, as before there was one.
    shared_->running = false;
    const std::string now = std::move(*shared_->pending);
    shared_->pending.reset();
    lock.unlock();
    const engine::AtomicWriteResult result = replaceFile(path_, now);
    lock.lock();
    if (!result) shared_->errors.push_back(path_.filename().string() + " not written: " + result.message());
    shared_->written = ticket;
  }
  return ticket;
}

bool LogQueueFile::written(Ticket ticket) const { return shared_->written.load() >= ticket; }

void LogQueueFile::flush() {
  std::unique_lock lock(shared_->mutex);
  shared_->idle.wait(lock, [&] { return !shared_->running; });
}

void LogQueueFile::appendLine(std::string_view line) {
  flush();  // a replacement still to come was made from a queue without this line
  std::string bytes;
  bytes.reserve(line.size() + 2);
  if (!endsWithLineBreak_) bytes += '\n';
  bytes += line;
  bytes += '\n';
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  const engine::AtomicWriteResult result = engine::appendToFile(path_, bytes, 0600);
  endsWithLineBreak_ = static_cast<bool>(result);
  if (!result) {
    std::lock_guard lock(shared_->mutex);
    shared_->errors.push_back(path_.filename().string() + " not written: " + result.message());
  }
}

std::vector<std::string> LogQueueFile::takeErrors() {
  std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->errors, {});
}

}  // namespace Myapi
