#pragma once
// Modifiers change a stat's value in four ordered kinds: a fraction of the base, a flat amount
// on the base, a fraction of the value after the base modifiers, and a flat amount last.
// Whoever creates a modifier keeps it to remove it later; stats only list it.
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"

namespace game {

class RPGStatModifier {
 public:
  // Which of the four sums a modifier joins when a stat recomputes.
  enum class Kind { BasePercent, BaseAdd, TotalPercent, TotalAdd };

  virtual ~RPGStatModifier() = default;
  RPGStatModifier(const RPGStatModifier&) = delete;
  RPGStatModifier& operator=(const RPGStatModifier&) = delete;

  virtual int Order() const = 0;
  virtual std::int32_t ApplyModifier(std::int32_t statValue, float modValue) const = 0;

  float Value() const { return _value; }
  // A different value is stored and announced, so every stat holding the modifier recomputes.
  void SetValue(float value);
  // Carried by the modifier; no computation of the model reads it.
  bool Stacks() const { return _stacks; }
  void SetStacks(bool stacks) { _stacks = stacks; }
  Kind kind() const { return kind_; }

  engine::Event<RPGStatModifier*> OnValueChange;

 protected:
  RPGStatModifier(Kind kind, float value, bool stacks) : _value(value), _stacks(stacks), kind_(kind) {}

  float _value = 0.0f;
  bool _stacks = true;

 private:
  Kind kind_;
};

using RPGStatModifierPtr = std::shared_ptr<RPGStatModifier>;

class RPGStatModBasePercent : public RPGStatModifier {
 public:
  RPGStatModBasePercent() : RPGStatModBasePercent(0.0f) {}
  explicit RPGStatModBasePercent(float value, bool stacks = true) : RPGStatModifier(Kind::BasePercent, value, stacks) {}
  int Order() const override { return 1; }
  std::int32_t ApplyModifier(std::int32_t statValue, float modValue) const override;
};

class RPGStatModBaseAdd : public RPGStatModifier {
 public:
  RPGStatModBaseAdd() : RPGStatModBaseAdd(0.0f) {}
  explicit RPGStatModBaseAdd(float value, bool stacks = true) : RPGStatModifier(Kind::BaseAdd, value, stacks) {}
  int Order() const override { return 2; }
  std::int32_t ApplyModifier(std::int32_t statValue, float modValue) const override;
};

class RPGStatModTotalPercent : public RPGStatModifier {
 public:
  RPGStatModTotalPercent() : RPGStatModTotalPercent(0.0f) {}
  explicit RPGStatModTotalPercent(float value, bool stacks = true) : RPGStatModifier(Kind::TotalPercent, value, stacks) {}
  int Order() const override { return 3; }
  std::int32_t ApplyModifier(std::int32_t statValue, float modValue) const override;
};

class RPGStatModTotalAdd : public RPGStatModifier {
 public:
  RPGStatModTotalAdd() : RPGStatModTotalAdd(0.0f) {}
  explicit RPGStatModTotalAdd(float value, bool stacks = true) : RPGStatModifier(Kind::TotalAdd, value, stacks) {}
  int Order() const override { return 4; }
  std::int32_t ApplyModifier(std::int32_t statValue, float modValue) const override;
};

}  // namespace game
