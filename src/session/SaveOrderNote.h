#pragma once
// The save order note: one small file per character beside its saves that names the primary
// saves the game issued last, newest first, each with the SHA-256 of its stored text, and the
// character's primary files that were on disk before its first save of the run.
//
// A save that changes the file name (the hero's level or floor changed) commits the new file and
// only then removes the older one; a kill in between leaves two primaries whose write times may
// be equal or misleading. The note is written before every primary write, so after such a kill
// the start-up repair can tell, from the files' contents alone, which one the game wrote last;
// while the writes all go to the character's one primary (or its first), none is written, as
// no kill can then leave two.
//
// The note is replaced by a rename, without a device sync: it has to survive a killed process,
// not a power cut; when a power cut takes it, the repair leaves the files to the loading rule.
//
// File: Saves/<character name in lower case>.saveorder, lines of text:
//   dungeon save order 1
//   write <64 hex digits> <save file name>     (newest first, at most kKeptWrites)
//   found <save file name>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/SaveIoWorker.h"

namespace game {

class SaveOrderNote {
 public:
  SaveOrderNote() = delete;

  static constexpr std::string_view kSuffix = ".saveorder";
  static constexpr std::size_t kKeptWrites = 8;
  // A note lists a few writes, a few kilobytes; a larger file is read as a damaged note, never
  // read whole.
  static constexpr std::size_t kMaxNoteBytes = 64 * 1024;

  struct Contents {
    struct Write {
      std::string digest;  // SHA-256 of the stored text, 64 lower-case hex digits
      std::string fileName;
    };
    std::vector<Write> writes;  // newest first
    std::vector<std::string> found;
  };

  // A note's file name: a safe, lower-case character name + kSuffix.
  static bool IsNoteName(std::string_view fileName);
  // The note's path for a character; none when the name cannot be part of a path.
  static std::optional<std::string> PathFor(std::string_view characterName);

  // Records the coming write of `fileName` with `storedText` and writes the note at once (the
  // synchronous saves). False when the note could not be written; the note is then removed, so
  // that the repair never trusts a note that misses a write.
  static bool NoteNow(std::string_view characterName, const std::string& fileName, const std::string& storedText);
  // The same, the note written by the save writer ahead of the queued primary write: the digest
  // is taken there, off the main thread, from the text the save's own request shares. False when
  // the note request could not be queued; a note request that fails on the writer (also when
  // the writes to note were settled already) is reported as the writer's failures are.
  static bool QueueNote(std::string_view characterName, const std::string& fileName,
                        std::shared_ptr<const std::string> storedText);

  // After a primary write and after a save's clean-up: removes the note once no write of the
  // character is outstanding, no later one was issued and at most one primary is left.
  static void Settle(std::string_view characterName);

  // None for a note that cannot be read, does not parse or is larger than kMaxNoteBytes.
  static std::optional<Contents> Read(const std::string& notePath);
  static std::string Format(const Contents& contents);
  static std::optional<Contents> Parse(std::string_view text);

  // The start-up repair of one note: when the note accounts for every primary save of its
  // character in `saveFolder`, keeps the newest listed write whose file holds exactly its text
  // and removes the others; otherwise leaves the files to the loading rule. The note goes
  // afterwards, unless a removal failed (the next start tries again). Logs what it did.
  static void FinishInterruptedSave(const std::string& notePath, const std::string& saveFolder);
  // FinishInterruptedSave for every note in the save folder (inside the data folder only).
  static void FinishInterruptedSaves(const std::string& saveFolder);
};

}  // namespace game
