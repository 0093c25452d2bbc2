// The Test command on several threads. Each worker thread tests whole files
// on a checker of its own, which shares the runner's loaded files and orbit
// index and records what it tells its view. The thread that runs the command
// passes the recorded calls on to the real view in load order, the file in
// front as it is being tested, so that the view sees exactly what one thread
// gives and a file with many findings is never held whole.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "core/checker.h"
#include "core/orbit_index.h"

namespace zelvor {
namespace {

// The calls a checker makes on its view while it tests a file, with copies of
// the texts that do not outlive the call. The views into the loaded files
// and their names stay valid: the texts do not change during a run.
struct ReportCall {
  std::string text;
  Rgb colour = 0;
};
struct TestingCall {
  TestedFile file;
  std::string title;
};
struct FindingCall {
  FindingRecord record;
  std::string message;
  std::optional<std::string> location;
};
struct ReadingCall {
  std::unique_ptr<FileReading> reading;
};
using ViewCall = std::variant<ReportCall, TestingCall, FindingCall, ReadingCall>;

// Recorded calls not yet passed on are held to about this many bytes in all;
// past it a worker whose file is not the one in front waits.
constexpr std::size_t kHeldBytes = std::size_t{8} << 20;
// A worker hands its calls over in batches of about this many bytes.
constexpr std::size_t kBatchBytes = std::size_t{64} << 10;

// What the workers and the passing thread share, under one lock.
class Handover {
 public:
  explicit Handover(std::size_t files) : files_(files) {}

  // Worker: the next file to test, in load order; nothing when all are
  // taken or the run is stopping.
  std::optional<std::size_t> Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || next_ == files_.size()) return std::nullopt;
    return next_++;
  }

  // Worker: calls recorded for file (and whether its test is over). Waits
  // while the file is not in front and too much is held.
  void Hand(std::size_t file, std::vector<ViewCall>& calls, std::size_t bytes, bool done) {
    std::unique_lock<std::mutex> lock(mutex_);
    workerWait_.wait(lock, [&] { return stopping_ || file == front_ || held_ < kHeldBytes; });
    Pending& pending = files_[file];
    for (ViewCall& call : calls) pending.calls.push_back(std::move(call));
    pending.bytes += bytes;
    pending.done = done;
    held_ += bytes;
    calls.clear();
    frontWait_.notify_one();
  }

  // Worker: its test failed; the run stops and the passing thread rethrows.
  void Fail(std::exception_ptr error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!error_) error_ = std::move(error);
    stopping_ = true;
    frontWait_.notify_one();
    workerWait_.notify_all();
  }

  // Passing thread: waits for calls of file (which is in front); gives them
  // back and whether the file is done. Nothing when the run is stopping.
  std::optional<std::pair<std::deque<ViewCall>, bool>> Collect(std::size_t file) {
    std::unique_lock<std::mutex> lock(mutex_);
    Pending& pending = files_[file];
    frontWait_.wait(lock, [&] { return stopping_ || !pending.calls.empty() || pending.done; });
    if (stopping_) return std::nullopt;
    std::deque<ViewCall> calls = std::move(pending.calls);
    pending.calls.clear();
    held_ -= pending.bytes;
    pending.bytes = 0;
    if (pending.done) front_ = file + 1;
    workerWait_.notify_all();
    return std::make_pair(std::move(calls), pending.done);
  }

  // Passing thread: the view failed; the workers stop.
  void Stop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    workerWait_.notify_all();
  }

  std::exception_ptr Error() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return error_;
  }

 private:
  struct Pending {
    std::deque<ViewCall> calls;
    std::size_t bytes = 0;
    bool done = false;
  };

  std::mutex mutex_;
  std::condition_variable workerWait_;
  std::condition_variable frontWait_;
  std::vector<Pending> files_;
  std::size_t next_ = 0;   // the next file to take
  std::size_t front_ = 0;  // the file whose calls are being passed on
  std::size_t held_ = 0;   // bytes recorded and not yet collected
  bool stopping_ = false;
  std::exception_ptr error_;
};

// A worker checker's view: records each call for the file under test and
// hands the calls over in batches. With a reader, the reader reads the
// checker after each file and what it makes is recorded.
class Recorder final : public CheckerView {
 public:
  Recorder(Handover& handover, std::unique_ptr<TestedFileReader> reader)
      : handover_(handover), reader_(std::move(reader)) {}

  void Begin(std::size_t file) { file_ = file; }
  void End() { HandOver(true); }

  std::size_t ReportLength() const override { return 0; }
  void AppendReport(std::string_view text, Rgb colour) override {
    Record(ReportCall{std::string(text), colour}, text.size());
  }
  void ClearReport() override {}
  void ClearFileList() override {}
  void AddFileRow(std::string_view) override {}
  std::optional<std::string> ChooseFolder(const std::string&) override { return std::nullopt; }
  void TestingFile(const TestedFile& file) override {
    if (reader_) reader_->TestingFile(file);
    Record(TestingCall{file, std::string(file.title)}, file.title.size());
  }
  void Finding(const FindingRecord& record) override {
    if (reader_) reader_->Finding(record);
    FindingCall call{record, std::string(record.message), std::nullopt};
    if (record.location) call.location = std::string(*record.location);
    const std::size_t size =
        record.message.size() + (record.location ? record.location->size() : 0);
    Record(std::move(call), size);
  }
  void FileTested(const Checker& checker) override {
    if (!reader_) return;
    std::unique_ptr<FileReading> reading = reader_->FileTested(checker);
    const std::size_t size = reading->Bytes();
    Record(ReadingCall{std::move(reading)}, size);
  }

 private:
  template <typename Call>
  void Record(Call call, std::size_t textBytes) {
    calls_.emplace_back(std::in_place_type<Call>, std::move(call));
    bytes_ += sizeof(ViewCall) + textBytes;
    if (bytes_ >= kBatchBytes) HandOver(false);
  }
  void HandOver(bool done) {
    handover_.Hand(file_, calls_, bytes_, done);
    bytes_ = 0;
  }

  Handover& handover_;
  std::unique_ptr<TestedFileReader> reader_;
  std::size_t file_ = 0;
  std::vector<ViewCall> calls_;
  std::size_t bytes_ = 0;
};

// Passes one recorded call on to view.
void Replay(CheckerView& view, ViewCall& call) {
  if (auto* report = std::get_if<ReportCall>(&call)) {
    view.AppendReport(report->text, report->colour);
  } else if (auto* testing = std::get_if<TestingCall>(&call)) {
    testing->file.title = testing->title;
    view.TestingFile(testing->file);
  } else if (auto* finding = std::get_if<FindingCall>(&call)) {
    finding->record.message = finding->message;
    if (finding->location) finding->record.location = *finding->location;
    view.Finding(finding->record);
  } else {
    view.FileRead(std::move(std::get<ReadingCall>(call).reading));
  }
}

}  // namespace

void Checker::TestFilesOnThreads(std::size_t threads,
                                 std::vector<std::unique_ptr<TestedFileReader>> readers) {
  readers.resize(threads);
  // Built before the workers start; they only ask it questions.
  orbitIndex_ = std::make_shared<OrbitIndex>(LocationFile);
  Handover handover(LocationFile.size());

  struct Worker {
    Worker(Handover& handover, std::unique_ptr<TestedFileReader> reader,
           const CheckSelection& checks)
        : recorder(handover, std::move(reader)), checker(recorder, CheckerEnvironment{}, checks) {}
    Recorder recorder;
    Checker checker;
  };
  std::vector<std::unique_ptr<Worker>> workers;
  for (std::size_t w = 0; w < threads; ++w) {
    auto worker = std::make_unique<Worker>(handover, std::move(readers[w]), checks_);
    worker->checker.files_ = this;
    worker->checker.orbitIndex_ = orbitIndex_;
    worker->checker.loaded = true;
    workers.push_back(std::move(worker));
  }

  std::vector<std::thread> running;
  {
    // Joins the workers however this block is left.
    struct Joiner {
      std::vector<std::thread>& threads;
      Handover& handover;
      ~Joiner() {
        handover.Stop();
        for (std::thread& thread : threads) thread.join();
      }
    } joiner{running, handover};

    for (const std::unique_ptr<Worker>& worker : workers) {
      running.emplace_back([&handover, w = worker.get()] {
        try {
          while (const std::optional<std::size_t> file = handover.Take()) {
            w->recorder.Begin(*file);
            w->checker.TestFileAt(*file);
            w->recorder.End();
          }
        } catch (...) {
          handover.Fail(std::current_exception());
        }
      });
    }
    for (std::size_t file = 0; file < LocationFile.size(); ++file) {
      bool done = false;
      while (!done) {
        auto collected = handover.Collect(file);
        if (!collected) break;
        for (ViewCall& call : collected->first) Replay(view_, call);
        done = collected->second;
      }
      if (!done) break;
      Yield();
    }
  }
  if (const std::exception_ptr error = handover.Error()) std::rethrow_exception(error);

  for (const std::unique_ptr<Worker>& worker : workers) {
    errors = errors || worker->checker.errors;
    warnings = warnings || worker->checker.warnings;
    countedErrors += worker->checker.countedErrors;
    countedWarnings += worker->checker.countedWarnings;
  }
}

}  // namespace zelvor
