#pragma once
// The drawn top view's mark of a character (engine::draw::DrawHint): the hero, an enemy or an
// ally, with its facing and the share of its health vital. Added at the character's start only
// while frames are drawn, so that headless runs make the same objects as ever.
namespace game {

class CustomCharacter;

void AddDrawHint(CustomCharacter& character);

}  // namespace game
