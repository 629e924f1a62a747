// A walk's read-ahead: a second thread that lists the directories a walk will enter, in
// the order it will enter them, and reads the details of the files the walk's plan names,
// while the walk handles the directories before them. Only platform/ includes this header.
//
// The directories known to the read-ahead form a tree below the start directory: the
// subdirectories of every directory listed so far that the walk has not yet passed. A
// directory is listed once, by whichever thread comes to it first: the walker, when it
// enters a directory nobody has listed, lists it itself instead of waiting. The helper
// lists the first directory (in walk order) that nobody has claimed, and stays at most
// kAheadDirectories listed directories ahead of the walker. While its listings come from
// the disk (a cold cache), it starts a few more helpers that do the same, and the walk's
// cache warmer (walk_warmer.h), which keeps many directory reads further ahead waiting on
// the disk at once; the walk's order and list stay the same.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/find.h"
#include "platform/name_map.h"
#include "platform/open_directory.h"

struct WalkAhead;
struct WalkAheadNode;

// Where a scan stands in its walk's read-ahead: the walk and the scan's directory.
struct WalkAheadPlace {
  std::shared_ptr<WalkAhead> walk;
  std::shared_ptr<WalkAheadNode> node;
  // Held by the start directory's scan alone: its release stops the helper.
  std::shared_ptr<void> run;
};

// The read-ahead of a walk from the start directory at hostPath, listed as map, whose
// scans offer the plain files that match spec (upper case), on the plan DosPlanWalk set
// last. An empty place when the read-ahead is off.
WalkAheadPlace BeginWalkAhead(const std::string& hostPath, std::shared_ptr<const DirectoryMap> map,
                              const std::string& spec);

// The listing of the subdirectory that is entry listingIndex of the directory at `from`,
// listed now by the caller when nobody has; *to becomes its place. Null when the
// read-ahead does not know that entry: the caller enters it itself.
std::shared_ptr<ListedDirectory> TakeSubdirectory(const WalkAheadPlace& from, size_t listingIndex,
                                                  WalkAheadPlace* to);

// The find-first name test of a spec already in upper case (find.cpp).
bool MatchesUpperSpec(const std::string& spec, const std::string& name);
