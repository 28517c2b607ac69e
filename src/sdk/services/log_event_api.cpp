#include "sdk/services/log_event_api.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/net/url_encode.h"
#include "engine/scene/world.h"
#include "engine/time/routine.h"
#include "sdk/base/app_config.h"
#include "sdk/base/device_identity.h"
#include "sdk/base/game_res.h"
#include "sdk/base/player_prefs_util.h"
#include "sdk/base/sdk_util.h"
#include "sdk/services/api_manager.h"
#include "sdk/services/device_id.h"

using vexra::sdk::AppConfig;
using vexra::sdk::DeviceIdentity;
using vexra::sdk::deviceUniqueIdentifier;
using vexra::sdk::GameRes;
using vexra::sdk::PlayerPrefsUtil;
using vexra::sdk::SdkUtil;

namespace Myapi {

namespace {

constexpr std::string_view kSeparator = ";s;";

std::shared_ptr<LogEventApi>& held() {
  static std::shared_ptr<LogEventApi> instance;
  return instance;
}

// The uploader's own lines, written as they are.
void debugLine(const std::string& line) {
  if (engine::World* world = engine::World::current()) world->log().info(line);
}

std::string bodyText(const nlohmann::ordered_json& body) {
  const std::string dumped = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(dumped.size());
  for (char c : dumped) {  // a ';' can only stand inside a string here
    if (c == ';') out += "\\u003b";
    else out += c;
  }
  return out;
}

template <class Int>
bool parseWhole(std::string_view text, Int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// ---------------------------------------------------------------- names

std::string toString(MyEventLog value) {
  switch (value) {
    case MyEventLog::login: return "login";
    case MyEventLog::logLevel: return "logLevel";
    case MyEventLog::logResource: return "logResource";
    case MyEventLog::logSessionMode: return "logSessionMode";
    case MyEventLog::logAd: return "logAd";
  }
  return std::to_string(static_cast<int>(value));
}

std::string toString(LevelPassStatus value) {
  static constexpr const char* kNames[] = {"Play", "PlayBonus", "PlayAgain", "Skip", "Win", "Lose", "EndBonus"};
  const int i = static_cast<int>(value);
  return i >= 0 && i < 7 ? kNames[i] : std::to_string(i);
}

std::string toString(AdsTypeLog value) {
  switch (value) {
    case AdsTypeLog::Interstitial: return "Interstitial";
    case AdsTypeLog::Reward: return "Reward";
  }
  return std::to_string(static_cast<int>(value));
}

std::string toString(TypeDif value) {
  switch (value) {
    case TypeDif::Easy: return "Easy";
    case TypeDif::Normal: return "Normal";
    case TypeDif::Hard: return "Hard";
  }
  return std::to_string(static_cast<int>(value));
}

// ---------------------------------------------------------------- records

std::string ObjectLog::toString() const {
  std::string out = std::to_string(logId);
  out += kSeparator;
  out += std::to_string(tryCount);
  out += kSeparator;
  out += url;
  out += kSeparator;
  out += jsonData;
  return out;
}

const std::string& ObjectLog::line() const {
  if (line_.empty() || lineTryCount_ != tryCount) {
    line_ = toString();
    lineTryCount_ = tryCount;
  }
  return line_;
}

bool ObjectLog::fromData(std::string_view sdata) {
  std::string_view parts[4];
  size_t count = 0, start = 0;
  while (true) {
    const size_t at = sdata.find(kSeparator, start);
    const std::string_view part = sdata.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (count == 4) return false;
    parts[count++] = part;
    if (at == std::string_view::npos) break;
    start = at + kSeparator.size();
  }
  if (count != 4) return false;
  std::int64_t id = 0;
  std::int32_t tries = 0;
  if (!parseWhole(parts[0], id) || !parseWhole(parts[1], tries)) return false;
  logId = id;
  tryCount = tries;
  line_.clear();
  url = std::string(parts[2]);
  jsonData = std::string(parts[3]);
  return true;
}

// ---------------------------------------------------------------- the uploader

LogEventApi::LogEventApi(std::filesystem::path dataDir, bool keepsFile) : dataDir_(std::move(dataDir)) {
  if (keepsFile && !dataDir_.empty()) file_ = std::make_unique<LogQueueFile>(filePath());
}

LogEventApi& LogEventApi::Instance() {
  std::shared_ptr<LogEventApi>& instance = held();
  engine::World* world = engine::World::current();
  const std::filesystem::path dir = world ? world->dataDir() : std::filesystem::path();
  if (!instance || (world && instance->dataDir_ != dir)) {
    instance.reset(new LogEventApi(dir, !(world && world->config().scratchData)));
    instance->readLog();
  }
  return *instance;
}

void LogEventApi::ResetInstance() { held().reset(); }

void LogEventApi::logLogin() {
  const DeviceIdentity* identity = DeviceIdentity::current();
  nlohmann::ordered_json body;
  body["country"] = identity ? identity->countryCode : "";
  const std::string text = bodyText(body);
  debugLine("logLogin:=" + text);
  LogEvent(MyEventLog::login, text);
}

void LogEventApi::logLevel(int lv, TypeDif typeDif, LevelPassStatus passLevelStatus, const std::string& where) {
  nlohmann::ordered_json body;
  body["level"] = lv;
  body["levelDifficulty"] = toString(typeDif);
  body["duration"] = std::to_string(static_cast<long long>(GameRes::duarationPlayLv));
  body["passLevelStatus"] = toString(passLevelStatus);
  body["where"] = where;
  const std::string text = bodyText(body);
  debugLine("loglevel:=" + text);
  LogEvent(MyEventLog::logLevel, text);
}

void LogEventApi::logResource(int lv, const std::string& flowtype, const std::string& itemtype, int itemid,
                              const std::string& currency, int amount, int vaB, int vaA, const std::string& des) {
  nlohmann::ordered_json body;
  body["level"] = lv;
  body["flowType"] = flowtype;
  body["itemType"] = itemtype;
  body["itemId"] = itemid;
  body["currency"] = currency;
  body["amount"] = amount;
  body["valueBefore"] = vaB;
  body["valueAfter"] = vaA;
  body["dictionaryDetail"] = des;
  const std::string text = bodyText(body);
  debugLine("logresource:=" + text);
  LogEvent(MyEventLog::logResource, text);
}

void LogEventApi::logSessionMode(int lv, const std::string& mode, std::int64_t startTime, std::int64_t endTime,
                                 int duration) {
  nlohmann::ordered_json body;
  body["level"] = lv;
  body["mode"] = mode;
  body["startTime"] = startTime;
  body["endTime"] = endTime;
  body["duration"] = duration;
  const std::string text = bodyText(body);
  debugLine("logsession:=" + text);
  LogEvent(MyEventLog::logSessionMode, text);
}

void LogEventApi::LogAds(AdsTypeLog typeLog, const std::string& where) {
  nlohmann::ordered_json body;
  body["level"] = GameRes::Level();
  body["typeAd"] = toString(typeLog);
  body["where"] = where;
  body["count"] = PlayerPrefsUtil::Instance().getInt("gameResCountAds", 1);
  const std::string text = bodyText(body);
  debugLine("logads:=" + text);
  LogEvent(MyEventLog::logAd, text);
}

std::string LogEventApi::getbaseParam(MyEventLog eventlog) const {
  const DeviceIdentity* identity = DeviceIdentity::current();
  std::string deviceId;
  std::string country;
  if (identity) {
    deviceId = identity->AdsIdentify.size() >= 3 ? identity->AdsIdentify : identity->deviceid;
    country = identity->countryCode;
  } else {
    deviceId = deviceUniqueIdentifier();
  }
  std::string url = ApiManager::urlLogEvent() + toString(eventlog) + "?";
  url += "gameid=" + std::to_string(AppConfig::gameID);
  url += "&deviceid=" + engine::urlEncode(deviceId);
  url += "&version=" + std::to_string(AppConfig::verapp);
  url += "&platform=" + engine::urlEncode(platform);
  url += "&country=" + engine::urlEncode(country);
  url += "&createTime=" + std::to_string(SdkUtil::systemCurrentMiliseconds() / 1000);
  return url;
}

bool LogEventApi::isDelivered(bool success, const std::string& text) {
  return success && text.find("\"status\":1") != std::string::npos;
}

void LogEventApi::post(const std::string& url, const std::string& jsonData,
                       std::function<void(bool, std::string)> done) {
  ApiManager* manager = ApiManager::Instance();
  if (!manager) {
    SdkUtil::logE("LogEvent: no ApiManager, post not sent");
    done(false, "no ApiManager");
    return;
  }
  manager->postRequest(url, jsonData, std::move(done));
}

namespace {

// Held by a resend's callback: when the callback is dropped without having
// run (its request died), the pass it belonged to is released.
class ChainHold {
 public:
  ChainHold(std::weak_ptr<LogEventApi> api, std::function<void(LogEventApi&)> release)
      : api_(std::move(api)), release_(std::move(release)) {}
  ChainHold(const ChainHold&) = delete;
  ChainHold& operator=(const ChainHold&) = delete;
  ~ChainHold() {
    if (answered) return;
    if (auto s = api_.lock()) release_(*s);
  }
  bool answered = false;

 private:
  std::weak_ptr<LogEventApi> api_;
  std::function<void(LogEventApi&)> release_;
};

// Runs `go` once the queue file holds `ticket`, checked once a frame by a
// routine of the HTTP helper; when the helper goes first, the hold's release
// runs instead, as for a request that dies.
engine::Routine awaitWritten(std::weak_ptr<LogEventApi> weak, LogQueueFile::Ticket ticket,
                             std::shared_ptr<ChainHold> hold, std::function<void(LogEventApi&)> go) {
  while (true) {
    {
      std::shared_ptr<LogEventApi> self = weak.lock();
      if (!self) break;
      if (self->queueFileHolds(ticket)) {
        hold->answered = true;
        go(*self);
        co_return;
      }
    }
    co_await engine::NextFrame{};
  }
  hold->answered = true;
}

// A try count read from the file can be any integer; it stops at the top.
void countTry(ObjectLog& record) {
  if (record.tryCount < std::numeric_limits<std::int32_t>::max()) record.tryCount += 1;
}

}  // namespace

void LogEventApi::afterWrite(LogQueueFile::Ticket ticket, std::function<void(LogEventApi&)> go,
                             std::function<void(LogEventApi&)> dropped) {
  if (queueFileHolds(ticket)) {
    go(*this);
    return;
  }
  ApiManager* manager = ApiManager::Instance();
  if (!manager) {  // no frames to wait on, and the post fails at once anyway
    file_->flush();
    go(*this);
    return;
  }
  std::weak_ptr<LogEventApi> weak = weak_from_this();
  manager->startRoutine(awaitWritten(weak, ticket, std::make_shared<ChainHold>(weak, std::move(dropped)), std::move(go)));
}

bool LogEventApi::queueFileHolds(LogQueueFile::Ticket ticket) {
  if (!file_) return true;
  reportFileErrors();
  return file_->written(ticket);
}

void LogEventApi::LogEvent(MyEventLog eventLog, const std::string& jsonData) {
  const std::string url = getbaseParam(eventLog);
  // Posted once the file holds it: a crash during the post cannot lose it.
  // No resend pass takes it while this first post waits or is out.
  std::shared_ptr<ObjectLog> record = saveLog(url, jsonData);
  listQueueLog.push_back(record);
  firstPostInFlight_.insert(record.get());
  afterWrite(
      lastWriteTicket_, [record](LogEventApi& api) { api.postFirst(record); },
      // Not posted: the record waits in the queue for a resend pass.
      [record](LogEventApi& api) { api.firstPostInFlight_.erase(record.get()); });
}

void LogEventApi::postFirst(const std::shared_ptr<ObjectLog>& record) {
  std::weak_ptr<LogEventApi> weak = weak_from_this();
  post(record->url, record->jsonData, [weak, record](bool success, std::string text) {
    std::shared_ptr<LogEventApi> self = weak.lock();
    if (!self) return;
    self->firstPostInFlight_.erase(record.get());
    if (isDelivered(success, text)) {
      debugLine("LogEvent new ok");
      self->forget(record);
      // A pass that is running writes the file itself; else the next pass
      // does, or nothing is left to send and the removal is written now.
      if (!self->resendInFlight_ && !self->hasResendable()) self->saveListLog();
      self->pushMemLog();
    } else {
      debugLine("LogEvent new err");
    }
  });
}

void LogEventApi::LogEvent(const std::shared_ptr<ObjectLog>& oblog) {
  if (!oblog) return;
  std::weak_ptr<LogEventApi> weak = weak_from_this();
  const std::uint64_t generation = chainGeneration_;
  auto hold = std::make_shared<ChainHold>(weak, [generation](LogEventApi& api) { api.releaseChain(generation); });
  post(oblog->url, oblog->jsonData, [weak, oblog, hold, generation](bool success, std::string text) {
    hold->answered = true;
    std::shared_ptr<LogEventApi> self = weak.lock();
    if (!self || self->chainGeneration_ != generation || !self->resendInFlight_) return;
    if (isDelivered(success, text)) {
      debugLine("LogEvent try ok");
      self->forget(oblog);
    } else {
      // Refused or not answered: it stays queued and the pass goes on, so
      // that one record the server keeps refusing never holds the rest.
      debugLine("LogEvent try err");
    }
    self->sendNext();
  });
}

void LogEventApi::releaseChain(std::uint64_t generation) {
  if (chainGeneration_ != generation || !resendInFlight_) return;
  passLeft_.clear();
  batch_.clear();
  if (removedSinceWrite_) saveListLog();
  resendInFlight_ = false;
}

void LogEventApi::pushMemLog() {
  if (resendInFlight_) return;  // the running pass reaches every record itself
  if (!hasResendable()) return;
  debugLine("pushMemLog");
  resendInFlight_ = true;
  ++chainGeneration_;
  passLeft_.clear();
  for (const auto& r : listQueueLog)
    if (!firstPostInFlight_.count(r.get()) && !delivered_.count(r.get())) passLeft_.push_back(r);
  nextBatch();
}

bool LogEventApi::hasResendable() const {
  for (const auto& r : listQueueLog)
    if (!firstPostInFlight_.count(r.get()) && !delivered_.count(r.get())) return true;
  return false;
}

void LogEventApi::nextBatch() {
  if (passLeft_.empty()) {
    if (removedSinceWrite_) saveListLog();
    resendInFlight_ = false;
    return;
  }
  // A batch's attempts are counted in one rewrite before any of them is
  // sent; batches grow with the queue so that a pass rewrites the file a
  // bounded number of times, whatever its length.
  const size_t size = std::min(passLeft_.size(), std::max<size_t>(kMinBatch, listQueueLog.size() / kBatchesPerPass));
  for (size_t i = 0; i < size; ++i) {
    countTry(*passLeft_.front());
    batch_.push_back(std::move(passLeft_.front()));
    passLeft_.pop_front();
  }
  saveListLog();
  batchTicket_ = lastWriteTicket_;
  sendNext();
}

void LogEventApi::sendNext() {
  // An answer that comes back at once (no helper to send it) would recurse
  // once per record; the loop below takes over instead.
  if (sending_) {
    answeredAtOnce_ = true;
    return;
  }
  sending_ = true;
  do {
    answeredAtOnce_ = false;
    // Delivered records leave the file at least once a second, so that a
    // crash in a long batch resends few of them.
    if (removedSinceWrite_ && SdkUtil::systemCurrentMiliseconds() - lastWriteMs_ >= 1000) saveListLog();
    if (batch_.empty()) {
      sending_ = false;
      nextBatch();
      return;
    }
    if (!queueFileHolds(batchTicket_)) {
      sending_ = false;
      const std::uint64_t generation = chainGeneration_;
      afterWrite(
          batchTicket_,
          [generation](LogEventApi& api) {
            if (api.chainGeneration_ == generation && api.resendInFlight_) api.sendNext();
          },
          [generation](LogEventApi& api) { api.releaseChain(generation); });
      return;
    }
    std::shared_ptr<ObjectLog> next = std::move(batch_.front());
    batch_.pop_front();
    LogEvent(next);
  } while (answeredAtOnce_ && resendInFlight_);
  sending_ = false;
}

void LogEventApi::forget(const std::shared_ptr<ObjectLog>& record) {
  delivered_.insert(record.get());
  removedSinceWrite_ = true;
}

std::shared_ptr<ObjectLog> LogEventApi::saveLog(const std::string& url, const std::string& jsonData) {
  auto record = std::make_shared<ObjectLog>();
  record->logId = SdkUtil::systemCurrentMiliseconds();
  record->url = url;
  record->jsonData = jsonData;
  record->tryCount = 0;
  // One line at the end: records already delivered leave at the next rewrite.
  if (file_) lastWriteTicket_ = file_->appendLine(record->toString());
  return record;
}

void LogEventApi::saveListLog() {
  if (!delivered_.empty()) {
    std::erase_if(listQueueLog, [&](const std::shared_ptr<ObjectLog>& r) { return delivered_.count(r.get()) > 0; });
    delivered_.clear();
  }
  removedSinceWrite_ = false;
  lastWriteMs_ = SdkUtil::systemCurrentMiliseconds();
  std::vector<const ObjectLog*> records;
  records.reserve(listQueueLog.size());
  for (const auto& r : listQueueLog) records.push_back(r.get());
  writeFile(records);
}

void LogEventApi::flushQueueFile() {
  if (file_) file_->flush();
  reportFileErrors();
}

void LogEventApi::reportFileErrors() {
  if (!file_) return;
  for (const std::string& error : file_->takeErrors()) SdkUtil::logE(error);
}

void LogEventApi::writeFile(const std::vector<const ObjectLog*>& records) {
  if (!file_) return;  // made without a world: the queue lives in memory only
  size_t size = 0;
  for (const ObjectLog* r : records) size += r->line().size() + 1;
  std::string text;
  text.reserve(size);
  for (const ObjectLog* r : records) {
    text += r->line();
    text += '\n';
  }
  lastWriteTicket_ = file_->replace(std::move(text));
  reportFileErrors();
}

void LogEventApi::readLog() {
  if (!file_) return;  // a queue in memory only starts empty
  std::ifstream in(filePath(), std::ios::binary);
  if (!in) return;
  listQueueLog.clear();
  firstPostInFlight_.clear();
  delivered_.clear();
  const std::int64_t now = SdkUtil::systemCurrentMiliseconds();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    debugLine("readlog: memog=" + line);
    auto record = std::make_shared<ObjectLog>();
    if (!record->fromData(line)) continue;
    // Compared as "queued before now minus 72 hours": a stamp read from the
    // file can be any number, and now minus it could overflow.
    if (record->tryCount >= kDropTryCount && record->logId < now - kDropAgeMs) continue;
    debugLine("readlog: add lis");
    listQueueLog.push_back(std::move(record));
  }
  // A last line without its line break (torn by a crash, or written so):
  // the next record appended must not join it.
  in.clear();
  in.seekg(-1, std::ios::end);
  char last = '\n';
  if (in && in.get(last) && last != '\n' && file_) file_->markTornEnd();
}

void LogEventApi::removeLogwhenLogOkOrOvertime(const std::shared_ptr<ObjectLog>& log) {
  forget(log);
  saveListLog();
}

}  // namespace Myapi
