#pragma once
// Field decorations of the engine's editor. They change nothing at run time; they are kept so
// that a field's declaration says how the editor shows it.
#include <typeindex>

namespace game {

// Shows a field read-only in the inspector.
struct ReadOnlyAttribute {};

// Draws a whole-number field as a set of flags of an enumeration.
struct BitMaskAttribute {
  explicit BitMaskAttribute(std::type_index aType) : propType(aType) {}
  std::type_index propType;
};

}  // namespace game
