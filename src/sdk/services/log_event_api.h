#pragma once
// The event log uploader: reports game events to the maker's log server.
//
// Each event is one form POST (through Myapi::ApiManager) to
//   <ApiManager::urlLogEvent()><kind>?gameid=1003&deviceid=..&version=101&platform=ANDROID&country=..&createTime=<s>
// with a small JSON body. A post counts as delivered only when the helper
// reports success and the answer contains "status":1 exactly (no space).
// A new event is queued before its first post, in memory and in the file
// <data folder>/log.dat, one record a line,
//   <logId>;s;<tryCount>;s;<url>;s;<jsonData>
// (logId = milliseconds since 1970 when it was queued), and removed when that
// post is delivered; so a crash during the post cannot lose it. No resend
// takes a record whose first post is still out.
//
// Queued records are resent in passes, one post at a time, oldest first:
// after each delivered post and when pushMemLog() is called (by the SDK
// manager, shortly after start). A pass visits every record once; one that
// is refused stays queued and the pass goes on with the next, so no record
// holds the rest. Attempts are counted in the file before they are sent, a
// batch of records at a time, so a crash cannot hide them; delivered records
// leave the file at the next batch, at the latest a second later, and at the
// end of the pass. Batches grow with the queue, so that the cost of a record
// does not grow with the length of the queue.
// Records with four or more attempts that are older than 72 hours are
// dropped when the queue is loaded.
//
// The file is written off the frame's thread (sdk/services/log_queue_file.h),
// so that the frame never waits for the disk: a new record is added at its
// end in one write; every other change (attempt counts, delivered records
// leaving) replaces it whole, through a temporary file renamed over it. A
// post that needs a write (a new record's first post, a batch's resends)
// starts once the file holds it, from a later frame when the write is not
// done at once. A crash at any moment leaves a readable queue: the old one
// or the new one, with at most a torn last line. The file is not synced to
// the disk (that cost 10 to 20 ms a write): a killed process loses nothing
// that was posted, a power cut may lose the last writes, as with the
// settings store. Lines that do not read as a record are skipped (and
// disappear at the next rewrite). flushQueueFile() waits for the writer;
// dropping the uploader (at exit too) does so.
//
// Query values are percent-encoded and bodies are real JSON with every string
// escaped; a ";" inside a string is written as \u003b, so that no body can
// contain the file's field separator and every record survives a restart.
//
// Only one pass runs at a time: a pushMemLog while one is in flight is
// skipped (the running pass goes on to the next record itself). If a request
// dies without an answer (its helper was destroyed), the pass is released so
// that the next trigger starts a new one.
//
// The uploader is a plain object made on first use. It belongs to the data
// folder it loaded its queue from: when the running world uses another folder
// (another installation, as in tests), Instance() starts a fresh uploader
// there. ResetInstance() drops it, as a new start of the process would.
// Made with no world running, or for a scratch data folder
// (WorldConfig::scratchData) that is thrown away with its queue, it keeps
// its queue in memory only.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "sdk/services/log_queue_file.h"

namespace Myapi {

enum class MyEventLog { login = 0, logLevel = 1, logResource = 3, logSessionMode = 4, logAd = 5 };
enum class LevelPassStatus { Play = 0, PlayBonus = 1, PlayAgain = 2, Skip = 3, Win = 4, Lose = 5, EndBonus = 6 };
enum class AdsTypeLog { Interstitial = 0, Reward = 1 };
enum class TypeDif { Easy = 0, Normal = 1, Hard = 2 };

std::string toString(MyEventLog value);
std::string toString(LevelPassStatus value);
std::string toString(AdsTypeLog value);
std::string toString(TypeDif value);

// One queued record.
struct ObjectLog {
  std::int64_t logId = 0;  // when it was queued, milliseconds since 1970 (UTC)
  std::string url;         // the complete URL of the first attempt
  std::string jsonData;    // the body
  std::int32_t tryCount = 0;

  // "{logId};s;{tryCount};s;{url};s;{jsonData}"
  std::string toString() const;
  // The same text, kept between calls: a queue of hundreds of records is
  // written whole at every resend pass, and only try counts change between
  // passes (logId, url and jsonData are set before a record is queued).
  const std::string& line() const;
  // False (this record unchanged) unless the line splits on ";s;" into exactly
  // four parts whose first two are integers.
  bool fromData(std::string_view sdata);

  // line()'s text and the try count it was made with (not part of the record).
  mutable std::string line_ = {};
  mutable std::int32_t lineTryCount_ = 0;
};

class LogEventApi : public std::enable_shared_from_this<LogEventApi> {
 public:
  static constexpr const char* kFileName = "/log.dat";
  // Records with at least this many attempts...
  static constexpr int kDropTryCount = 4;
  // ...that are older than this are dropped at load.
  static constexpr std::int64_t kDropAgeMs = 259200000;  // 72 hours

  // The uploader, made (and its queue loaded) on first use.
  static LogEventApi& Instance();
  // Forgets the uploader; the next Instance() loads the queue from the file again.
  static void ResetInstance();

  std::string platform = "ANDROID";
  std::vector<std::shared_ptr<ObjectLog>> listQueueLog;  // oldest first

  void logLogin();
  void logLevel(int lv, TypeDif typeDif, LevelPassStatus passLevelStatus, const std::string& where);
  void logResource(int lv, const std::string& flowtype, const std::string& itemtype, int itemid,
                   const std::string& currency, int amount, int vaB, int vaA, const std::string& des);
  void logSessionMode(int lv, const std::string& mode, std::int64_t startTime, std::int64_t endTime, int duration);
  void LogAds(AdsTypeLog typeLog, const std::string& where);

  // Posts a new event; queues it when it is not delivered.
  void LogEvent(MyEventLog eventLog, const std::string& jsonData);
  // Resends a queued record (nothing for a missing one).
  void LogEvent(const std::shared_ptr<ObjectLog>& oblog);
  // Starts a resend pass over the queue, oldest first.
  void pushMemLog();

  std::string getbaseParam(MyEventLog eventlog) const;
  // A record stamped now, asked to be added to the file; the caller queues it.
  std::shared_ptr<ObjectLog> saveLog(const std::string& url, const std::string& jsonData);
  // Rewrites the file from listQueueLog (dropping the delivered records), on the writer thread.
  void saveListLog();
  // Waits until the file holds every change made so far.
  void flushQueueFile();
  // Loads the queue from the file (dropping records past their time).
  void readLog();
  void removeLogwhenLogOkOrOvertime(const std::shared_ptr<ObjectLog>& log);

  // The delivery rule for an outcome of the HTTP helper.
  static bool isDelivered(bool success, const std::string& text);

  std::filesystem::path filePath() const { return dataDir_.string() + kFileName; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  bool resendInFlight() const { return resendInFlight_; }
  // Whether a new event's first post waits for the file or is out.
  bool firstPostPending() const { return !firstPostInFlight_.empty(); }
  // Whether the queue file holds the write of `ticket` (always, without a file).
  bool queueFileHolds(LogQueueFile::Ticket ticket);

 private:
  LogEventApi(std::filesystem::path dataDir, bool keepsFile);
  void post(const std::string& url, const std::string& jsonData, std::function<void(bool, std::string)> done);
  void writeFile(const std::vector<const ObjectLog*>& records);
  // Runs `go` now when the file holds the write of `ticket`, else from a
  // later frame once it does; `dropped` if the frames stop first.
  void afterWrite(LogQueueFile::Ticket ticket, std::function<void(LogEventApi&)> go,
                  std::function<void(LogEventApi&)> dropped);
  void postFirst(const std::shared_ptr<ObjectLog>& record);
  void reportFileErrors();
  // Ends the resend pass of this generation (a later pass is left alone).
  void releaseChain(std::uint64_t generation);
  bool hasResendable() const;
  void nextBatch();
  void sendNext();
  // Marks a delivered record; it leaves the queue at the next rewrite.
  void forget(const std::shared_ptr<ObjectLog>& record);

  static constexpr size_t kMinBatch = 64;
  static constexpr size_t kBatchesPerPass = 8;

  std::filesystem::path dataDir_;
  std::unique_ptr<LogQueueFile> file_;  // none without a data folder
  LogQueueFile::Ticket lastWriteTicket_ = 0;
  LogQueueFile::Ticket batchTicket_ = 0;  // the rewrite that counts the batch being sent
  bool resendInFlight_ = false;
  std::uint64_t chainGeneration_ = 0;
  std::deque<std::shared_ptr<ObjectLog>> passLeft_;  // not yet in a batch
  std::deque<std::shared_ptr<ObjectLog>> batch_;     // counted, not yet sent
  std::unordered_set<const ObjectLog*> firstPostInFlight_;
  std::unordered_set<const ObjectLog*> delivered_;
  bool removedSinceWrite_ = false;
  std::int64_t lastWriteMs_ = 0;
  bool sending_ = false;
  bool answeredAtOnce_ = false;
};

}  // namespace Myapi
