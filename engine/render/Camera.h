#pragma once
// Camera stand-in: the game holds references to cameras and sets what they would draw; the
// projection answers where a world point lands on the screen. `Render` runs what a drawn frame
// runs on the camera's object: the pre-render callbacks, the image effects in component order
// (each hands its image to the next; the last writes the target) and the post-render callbacks.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;
struct Shader;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Implemented by components that want to hear about their camera's frame.
class ICameraRenderCallbacks {
 public:
  virtual ~ICameraRenderCallbacks() = default;
  virtual void OnPreRender() {}
  virtual void OnPostRender() {}
};

// A full-screen image effect: `destination` none means the screen.
class IImageEffect {
 public:
  virtual ~IImageEffect() = default;
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float aspect = 16.0f / 9.0f;  // width over height of the viewport
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height in world units
  // Where the camera draws; none means the screen.
  std::shared_ptr<RenderTexture> targetTexture;
  // Draws every object with this shader instead of its own (none: the objects' own shaders).
  std::shared_ptr<Shader> replacementShader;
  std::string replacementTag;
  int renderedFrames = 0;

  // The enabled camera on an active object tagged "MainCamera" in the current runtime, or none.
  static Camera* main();
  // x and y from 0 (left, bottom) to 1 (right, top) across the view, z the depth in world units
  // in front of the camera (negative behind it).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // The same in pixels of what the camera draws into (its target texture, else the screen),
  // x and y from the bottom-left corner.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  int pixelWidth() const;
  int pixelHeight() const;
  // The ray from the camera through a viewport point (x, y from 0 to 1) or a screen point in
  // pixels; its origin lies on the near plane.
  Ray ViewportPointToRay(Vec2 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  void SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
    replacementShader = std::move(shader);
    replacementTag = std::move(tag);
  }
  // One drawn frame (nothing while disabled or inactive). The scene is drawn into `source`; without
  // one, into a temporary of the target's (else the screen's) size.
  void Render(RenderTexture* source = nullptr);
  // Every enabled camera on an active object, in creation order.
  static void RenderAll();
};

}  // namespace engine
