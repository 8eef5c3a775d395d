#pragma once
// How the HUD canvas scales with the screen.
namespace game {

struct HudCanvasProfile {
  static constexpr float WIDESCREEN_ASPECT = 1.7777778f;  // 16:9
  // The desktop width/height match: the ultrawide one above 16:9, the default one otherwise.
  static float PcMatch(float aspect, float defaultMatch, float ultrawideMatch) {
    return aspect > WIDESCREEN_ASPECT ? ultrawideMatch : defaultMatch;
  }
};

}  // namespace game
