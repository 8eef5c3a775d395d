#pragma once
// A trail left behind a moving object (a swung weapon). Headless: whether it emits new trail
// points, its colour and how often it was cleared are plain state that tests read.
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  // Off: the object leaves no new trail; the existing one fades out.
  bool emitting = true;
  Color color = Color::white();
  float time = 0.3f;  // seconds a trail point lives

  // Forgets the trail drawn so far.
  void Clear() { ++clearCount_; }
  int clearCount() const { return clearCount_; }

 private:
  int clearCount_ = 0;
};

// A line drawn through points (beams, aim lines); nothing is drawn headless.
class LineRenderer : public Renderer {};

}  // namespace engine
