#include "search/text_ahead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/host_system.h"

namespace {

// The files queued ahead of the walker at most: enough to keep the threads busy while
// the walker takes the answers, few enough that a directory left early costs little.
constexpr size_t kFilesAhead = 32;
constexpr int kMostThreads = 2;
// How long the walker waits for an answer before it asks stop again.
constexpr auto kWaitStep = std::chrono::milliseconds(20);
// A search ahead that gave no answer (the file could not be opened where the scan listed
// it, or the search was dropped): the walker searches the file itself.
constexpr int kUndecided = -1;

struct Job {
  DosFindRecord record;
  std::string text;
  bool taken = false;  // by a thread ahead or by the walker
  bool done = false;
  int result = kUndecided;
  std::atomic<bool> dropped{false};  // nobody wants the answer: the search may end early
};
using JobPointer = std::shared_ptr<Job>;

// The jobs and their flags are read and written under mutex. Only the walker's thread
// adds or removes jobs, and it keeps every job a thread ahead may be searching until that
// thread is done with it, so that a record (and the listing it holds) is always released
// on the walker's thread.
struct Ahead {
  std::mutex mutex;
  std::condition_variable queued;    // a job was queued, or the end came
  std::condition_variable finished;  // a job was done
  std::deque<JobPointer> jobs;       // in the order the walk offers the files
  std::vector<JobPointer> dropped;   // taken by a thread ahead, then dropped by the walker
  bool end = false;
  std::vector<std::thread> threads;
};

Ahead* ahead = nullptr;  // made by the first answer, ended by EndTextAhead

bool SameFile(const DosFindRecord& a, const DosFindRecord& b) {
  return a.state == b.state && a.listingIndex == b.listingIndex && a.name == b.name;
}

// The first queued job nobody has taken, now taken; null when there is none. Called with
// the mutex held.
JobPointer TakeQueued(Ahead& a) {
  for (const JobPointer& job : a.jobs) {
    if (!job->taken) {
      job->taken = true;
      return job;
    }
  }
  return nullptr;
}

int SearchJob(Job& job, const TextSearchStop& stop) {
  MappedFile file;
  if (!file.Open(job.record)) return kUndecided;
  const int result = FileHoldsText(file, job.text, stop);
  return result == kTextStopped ? kUndecided : result;
}

void SearchAhead(Ahead* a) {
  std::unique_lock lock(a->mutex);
  while (true) {
    JobPointer job;
    a->queued.wait(lock, [&] { return a->end || (job = TakeQueued(*a)) != nullptr; });
    if (a->end) return;
    lock.unlock();
    const int result =
        SearchJob(*job, [&job] { return job->dropped.load(std::memory_order_relaxed); });
    lock.lock();
    job->done = true;
    job->result = result;
    job.reset();  // never the last holder: the walker releases the record
    a->finished.notify_all();
  }
}

// Drops a job the walker will not take the answer of. Called with the mutex held.
void Drop(Ahead& a, const JobPointer& job) {
  job->dropped = true;
  if (job->taken && !job->done) a.dropped.push_back(job);
}

int SearchHere(const std::function<bool(MappedFile*)>& open, const std::string& text,
               const TextSearchStop& stop) {
  MappedFile file;
  if (!open(&file)) return kTextNotFound;
  return FileHoldsText(file, text, stop);
}

// Queues the files the scan will offer after found, up to kFilesAhead in all. Only the
// walker's thread changes the queue, so it reads it here unlocked.
void QueueAfter(Ahead& a, const DosFindRecord& found, const std::string& text) {
  if (a.jobs.size() >= kFilesAhead) return;
  std::vector<DosFindRecord> files;
  DosFilesAfter(a.jobs.empty() ? found : a.jobs.back()->record, kFilesAhead - a.jobs.size(),
                &files);
  if (files.empty()) return;
  {
    std::lock_guard lock(a.mutex);
    for (DosFindRecord& file : files) {
      auto job = std::make_shared<Job>();
      job->record = std::move(file);
      job->text = text;
      a.jobs.push_back(std::move(job));
    }
  }
  a.queued.notify_all();
}

}  // namespace

int TextAheadAnswer(const DosFindRecord& found, const std::string& text,
                    const std::function<bool(MappedFile*)>& open, const TextSearchStop& stop) {
  if (!ahead) {
    // the walker's processor, and one or two more
    static const int threads = std::min(HostUsableProcessors() - 1, kMostThreads);
    if (threads < 1) return SearchHere(open, text, stop);
    ahead = new Ahead;
    for (int i = 0; i < threads; ++i) ahead->threads.emplace_back(SearchAhead, ahead);
  }
  Ahead& a = *ahead;
  JobPointer mine;
  {
    std::lock_guard lock(a.mutex);
    std::erase_if(a.dropped, [](const JobPointer& job) { return job->done; });
    // the files queued before this one were not asked about: turned down by their names,
    // or gone
    while (!a.jobs.empty() && !SameFile(a.jobs.front()->record, found)) {
      Drop(a, a.jobs.front());
      a.jobs.pop_front();
    }
    if (!a.jobs.empty() && a.jobs.front()->text != text) {
      for (const JobPointer& job : a.jobs) Drop(a, job);
      a.jobs.clear();
    }
    if (!a.jobs.empty()) {
      mine = std::move(a.jobs.front());
      a.jobs.pop_front();
    }
  }
  QueueAfter(a, found, text);
  if (!mine) return SearchHere(open, text, stop);
  std::unique_lock lock(a.mutex);
  if (!mine->taken) {
    mine->taken = true;
    lock.unlock();
    return SearchHere(open, text, stop);
  }
  while (!mine->done) {
    // a thread ahead searches this file: the walker searches the next one meanwhile
    if (JobPointer other = TakeQueued(a)) {
      lock.unlock();
      const int result = SearchJob(*other, stop);
      lock.lock();
      other->done = true;
      other->result = result;
    } else {
      a.finished.wait_for(lock, kWaitStep);
    }
    // a key read while the walker helped stops this file's search, as it would have
    // stopped the search of this file on its own
    lock.unlock();
    const bool stopped = stop && stop();
    lock.lock();
    if (stopped) {
      Drop(a, mine);
      return kTextStopped;
    }
  }
  const int result = mine->result;
  lock.unlock();
  return result == kUndecided ? SearchHere(open, text, stop) : result;
}

void EndTextAhead() {
  if (!ahead) return;
  {
    std::lock_guard lock(ahead->mutex);
    ahead->end = true;
    for (const JobPointer& job : ahead->jobs) job->dropped = true;
  }
  ahead->queued.notify_all();
  for (std::thread& thread : ahead->threads) thread.join();
  delete ahead;
  ahead = nullptr;
}
