#pragma once
// Audio clips: a name and a length, nothing to decode. Clips are assets shared by reference; the
// per-runtime registry finds them by name and loads them from a text table.
//
// Table format (one clip per line): name " = " seconds. Blank lines and lines starting with "#"
// are skipped; surrounding white space and a trailing CR are ignored. A line without "=", with an
// empty name or with a length that is not a finite number >= 0 is skipped with a warning that
// names the file and the line number; a name seen twice keeps its first length (warning). The
// game reads its table strictly instead (LoadTableStrict): any such line refuses the table.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Runtime;

// An engine object too, so a translation can name a clip as its asset.
class AudioClip : public NamedObject, public std::enable_shared_from_this<AudioClip> {
 public:
  AudioClip(std::string name, float length) : NamedObject(name), name_(std::move(name)), length_(length) {}
  static std::shared_ptr<AudioClip> Create(std::string name, float length) {
    return std::make_shared<AudioClip>(std::move(name), length);
  }
  const std::string& name() const { return name_; }
  // Seconds at pitch 1.
  float length() const { return length_; }

 private:
  std::string name_;
  float length_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClipRegistry {
 public:
  explicit AudioClipRegistry(Runtime&) {}
  // The registry of the current runtime.
  static AudioClipRegistry& Get();

  // Adds a clip, or returns the one already registered under the name (its length unchanged).
  AudioClipPtr Register(const std::string& name, float length);
  AudioClipPtr Find(const std::string& name) const;
  bool Has(const std::string& name) const { return clips_.count(name) != 0; }
  std::vector<std::string> Names() const;
  std::size_t Count() const { return clips_.size(); }
  void Clear() { clips_.clear(); }

  // Reads a table file; returns the number of clips added, -1 (error log) when the file cannot be read.
  int LoadTable(const std::string& path);
  // Reads table text; `source` names it in warnings.
  int LoadTableText(const std::string& text, const std::string& source);
  // Reads a table file whole before it adds anything: a file that cannot be read or holds no
  // clip, and a line the lenient reader would skip (no "=", an empty name, a bad length, a name
  // seen twice) or that is not UTF-8 text without control characters, refuse it. The problem
  // names the file (and the line, quoted as engine::ShownMessage shows it); none when every clip
  // was added.
  std::optional<std::string> LoadTableStrict(const std::string& path);

 private:
  std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace engine
