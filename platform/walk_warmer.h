// A walk's cache warmer: threads that read the directories below a walk's start, and the
// status of the files the walk will ask about, ahead of the walk and in its order, only
// so that the host's cache holds them when the walk comes. Many reads then wait on the
// disk at once, where the walk and its read-ahead wait for one directory after another.
// What the warmer reads is thrown away: the walk lists every directory itself, so its
// list and order are the same with the warmer or without it. Only platform/ includes
// this header.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/find.h"

// A directory the warmer starts from: its host path, its level below the walk's start,
// and its place in the walk's order (the position of each directory of its path among
// its parent's entries in byte order, from the start directory's down).
struct WarmStart {
  std::string hostPath;
  int level = 0;
  std::vector<uint32_t> order;
};

struct WalkWarmer;

// Starts the warmer's threads on the directories `starts` and those below them, on the
// filesystem `device`, to the plan's deepest level: each warms the directory that comes
// first in the walk's order of those nobody has warmed, and the status of its plain files
// whose names match spec (upper case) and of which the plan wants details. It keeps at
// most a few thousand directories ahead of what the walk entered (WalkWarmerEntered).
// The threads start with the caller's signal mask. Null when no thread could start.
std::shared_ptr<WalkWarmer> StartWalkWarmer(std::vector<WarmStart> starts, dev_t device,
                                            const std::string& spec, const DosWalkPlan& plan);

// The walk entered one more directory. Safe on any thread.
void WalkWarmerEntered(WalkWarmer& warmer);

// Stops the warmer: returns once its threads ended, each after the read it waits for.
void StopWalkWarmer(WalkWarmer& warmer);
