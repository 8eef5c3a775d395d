#pragma once
// Test mode of the file layer: a power cut.
//
// A killed process keeps what the kernel has cached; a power cut keeps only what was made
// durable. While the mode is on, the file layer keeps, beside the live files under one root
// folder, their durable image by the rules of a journaling file system that promises no more
// than it must:
//   - a file's data is durable as it was at its last fsync (a file never synced is empty);
//   - a folder's entries (names and the files or folders they lead to) are durable as they were
//     at the folder's last fsync; a folder made since then is not in its parent;
//   - everything under the root when the mode began is durable.
// Every step of the file layer under the root that changes files or makes them durable (make a
// folder, create, write, fsync, close, link, rename, unlink, fsync a folder) is counted. At the
// chosen step the power goes: the durable image stays as it was, and that step and every later
// operation of the file layer under the root fails with an Io error (questions answer false), as
// for a machine that is off, so that nothing can report a success it did not reach before the
// cut. RestoreDurableImage then puts the root folder back to its durable image, which is what a
// restart after the cut finds. While the mode is on the image is what counts as durable, so the
// syncs are not sent to the device (runs of hundreds of cuts stay fast).
//
// Test hook: one mode per process, thread-safe (the background save writer runs beside the
// test). A mode begun while a runtime is current ends with that runtime. One begun between
// runtimes is the machine's across a restart: the runtimes made meanwhile all run on it, and it
// lasts until the image is restored or the mode is ended.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PowerCut {
 public:
  static constexpr int kNever = -1;

  // Takes everything under `root` as durable and starts counting steps; the power goes at step
  // `cutAtStep` (0 is the first step), or never.
  static void Begin(const std::string& root, int cutAtStep = kNever);
  static bool Active();
  // Steps counted so far (a step refused by the cut counts too), and what each was: the system
  // call and the path under the root, "rename Saves/Hero.save.tmp -> Saves/Hero.save".
  static int StepCount();
  static std::vector<std::string> StepLog();
  static bool HasCut();
  // Replaces what is under the root by the durable image (files come back in the order they
  // were first made, with their last write times) and ends the mode.
  static void RestoreDurableImage();
  // Ends the mode and leaves the live files as they are.
  static void End();
};

// The file layer's side of the power-cut mode (engine/services/Files.cpp). Each call is a quick
// no-op while the mode is off.
namespace power_cut {

// Counts a step under the root; raises the cut's Io failure at the cut and after it.
void Step(const char* call, const std::string& path, const std::string& otherPath = {});
// Raises the cut's Io failure for an operation on a path under the root after the cut.
void FailIfCut(const std::string& path);
// Whether an fsync goes to the device: not under the root while the mode is on.
bool SyncReachesDevice(const std::string& path);
// After a successful fsync of a file or a folder: its data or its entries are durable now.
void Synced(int fd, const std::string& path);
// Around a call that may drop a file's last link (unlink, a rename over a file, removing a
// tree): the image forgets the file's identity once it is gone, so that a new file the system
// gives the same inode number is a new file to the image too.
struct Leaving {
  std::vector<std::pair<unsigned long long, unsigned long long>> inodes;
};
Leaving WhatLeaves(const std::string& path, bool wholeTree = false);
void Left(const Leaving& leaving);

}  // namespace power_cut
}  // namespace engine
