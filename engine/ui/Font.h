#pragma once
// A font asset: only its name matters headless. Shared by reference between text widgets.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine::ui {

class Font : public NamedObject, public std::enable_shared_from_this<Font> {
 public:
  explicit Font(std::string name) : NamedObject(std::move(name)) {}
  static std::shared_ptr<Font> Create(std::string name) { return std::make_shared<Font>(std::move(name)); }
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine::ui
