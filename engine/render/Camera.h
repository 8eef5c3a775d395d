#pragma once
// Camera stand-in: the game holds references to cameras and sets what they would draw; the
// projection answers where a world point lands on the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float aspect = 16.0f / 9.0f;  // width over height of the viewport
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;

  // The enabled camera on an active object tagged "MainCamera" in the current runtime, or none.
  static Camera* main();
  // x and y from 0 (left, bottom) to 1 (right, top) across the view, z the depth in world units
  // in front of the camera (negative behind it).
  Vec3 WorldToViewportPoint(Vec3 world) const;
};

}  // namespace engine
