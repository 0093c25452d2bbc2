// The Test command on several threads. Each worker thread tests whole files
// on a checker of its own, which shares the runner's loaded files and orbit
// index and records what it tells its view. The thread that runs the command
// passes the recorded calls on to the real view in load order, the file in
// front as it is being tested, so that the view sees exactly what one thread
// gives and a file with many findings is never held whole.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/checker.h"
#include "core/orbit_index.h"

namespace zelvor {
namespace {

// The calls a checker made on its view while it tested a file, in one batch:
// the order of the calls, and each kind's arguments in a list of their own,
// so that the many report lines and findings of a faulty world take little
// room. The texts that do not outlive a call are copied into the batch's
// text; the views into the loaded files and their names stay valid, as the
// texts do not change during a run.
struct Batch {
  enum class Kind : std::uint8_t { kReport, kTesting, kFinding, kReading };
  struct Piece {  // a text copied into the batch
    std::size_t begin = 0;
    std::size_t size = 0;
  };
  struct Report {
    Piece text;
    Rgb colour = 0;
  };
  struct Testing {
    TestedFile file;
    Piece title;
  };
  struct Found {
    FindingRecord record;
    Piece message;
    std::optional<Piece> location;
  };

  std::vector<Kind> calls;
  std::string text;
  std::vector<Report> reports;
  std::vector<Testing> testings;
  std::vector<Found> findings;
  std::vector<std::unique_ptr<FileReading>> readings;
  std::size_t readingBytes = 0;

  std::size_t Bytes() const {
    return calls.size() + text.size() + reports.size() * sizeof(Report) +
           testings.size() * sizeof(Testing) + findings.size() * sizeof(Found) + readingBytes;
  }
};

// Recorded calls not yet passed on are held to about this many bytes in all;
// past it a worker whose file is not the one in front waits. The worker of
// the file in front waits only while more than kFrontBytes of its own calls
// are not yet passed on, so that a view slower than the checks (a format
// that writes much per finding) holds the checks back instead of letting
// the calls pile up.
constexpr std::size_t kHeldBytes = std::size_t{4} << 20;
constexpr std::size_t kFrontBytes = std::size_t{1} << 20;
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

  // Worker: a batch of calls recorded for file (and whether its test is
  // over). Waits while too much is held (see kHeldBytes).
  void Hand(std::size_t file, Batch batch, std::size_t bytes, bool done) {
    std::unique_lock<std::mutex> lock(mutex_);
    Pending& pending = files_[file];
    workerWait_.wait(lock, [&] {
      return stopping_ || (file == front_ ? pending.bytes < kFrontBytes : held_ < kHeldBytes);
    });
    pending.batches.push_back(std::move(batch));
    pending.bytes += bytes;
    pending.done = done;
    held_ += bytes;
    // The passing thread waits only for the file in front.
    if (file == front_) frontWait_.notify_one();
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
  std::optional<std::pair<std::deque<Batch>, bool>> Collect(std::size_t file) {
    std::unique_lock<std::mutex> lock(mutex_);
    Pending& pending = files_[file];
    frontWait_.wait(lock, [&] { return stopping_ || !pending.batches.empty() || pending.done; });
    if (stopping_) return std::nullopt;
    std::deque<Batch> calls = std::move(pending.batches);
    pending.batches.clear();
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
    std::deque<Batch> batches;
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

  void AppendReport(std::string_view text, Rgb colour) override {
    batch_.reports.push_back({Copy(text), colour});
    Recorded(Batch::Kind::kReport);
  }
  void TestingFile(const TestedFile& file) override {
    if (reader_) reader_->TestingFile(file);
    batch_.testings.push_back({file, Copy(file.title)});
    Recorded(Batch::Kind::kTesting);
  }
  void Finding(const FindingRecord& record) override {
    if (reader_) reader_->Finding(record);
    Batch::Found& found = batch_.findings.emplace_back();
    found.record = record;
    found.message = Copy(record.message);
    if (record.location) found.location = Copy(*record.location);
    Recorded(Batch::Kind::kFinding);
  }
  void FileTested(const Checker& checker) override {
    if (!reader_) return;
    batch_.readings.push_back(reader_->FileTested(checker));
    batch_.readingBytes += batch_.readings.back()->Bytes();
    Recorded(Batch::Kind::kReading);
  }

 private:
  Batch::Piece Copy(std::string_view text) {
    const Batch::Piece piece{batch_.text.size(), text.size()};
    batch_.text.append(text);
    return piece;
  }
  void Recorded(Batch::Kind kind) {
    batch_.calls.push_back(kind);
    if (batch_.Bytes() >= kBatchBytes) HandOver(false);
  }
  void HandOver(bool done) {
    const std::size_t bytes = batch_.Bytes();
    handover_.Hand(file_, std::move(batch_), bytes, done);
    batch_ = Batch{};
  }

  Handover& handover_;
  std::unique_ptr<TestedFileReader> reader_;
  std::size_t file_ = 0;
  Batch batch_;
};

// Passes the recorded calls of a batch on to view.
void Replay(CheckerView& view, Batch& batch) {
  const std::string_view text = batch.text;
  const auto textOf = [&text](Batch::Piece piece) { return text.substr(piece.begin, piece.size); };
  // Each kind's arguments are taken in the order of its calls.
  std::size_t report = 0;
  std::size_t testing = 0;
  std::size_t finding = 0;
  std::size_t reading = 0;
  for (const Batch::Kind kind : batch.calls) {
    switch (kind) {
      case Batch::Kind::kReport: {
        const Batch::Report& call = batch.reports[report++];
        view.AppendReport(textOf(call.text), call.colour);
        break;
      }
      case Batch::Kind::kTesting: {
        Batch::Testing& call = batch.testings[testing++];
        call.file.title = textOf(call.title);
        view.TestingFile(call.file);
        break;
      }
      case Batch::Kind::kFinding: {
        Batch::Found& call = batch.findings[finding++];
        call.record.message = textOf(call.message);
        if (call.location) call.record.location = textOf(*call.location);
        view.Finding(call.record);
        break;
      }
      case Batch::Kind::kReading:
        view.FileRead(std::move(batch.readings[reading++]));
        break;
    }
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
        for (Batch& batch : collected->first) Replay(view_, batch);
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
