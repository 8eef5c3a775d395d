#pragma once
// The layouts of the character sheet's shop, character and skills pages, with the scene's binding of
// their buttons. The gameplay scene and the tests lay the pages out through these functions.
namespace engine {
class SceneObject;
}

namespace game {

class UIInaAppPurchasePanel;
class UIShopList;
class UISkillsPanel;
class UIStatsPanel;

// The shop tab: the list with its row template, the description, the buy button and the buy,
// discount and not-enough dialogs.
UIShopList& AddShopList(engine::SceneObject& page);
// The character tab's stat points: the four attributes with their add buttons and the points.
UIStatsPanel& AddStatsPanel(engine::SceneObject& page);
// The skills tab: the sixteen tree icons (a click shows the skill), the picked skill's panel with
// its plus and select buttons, the five slot buttons and the slot choice.
UISkillsPanel& AddSkillsPanel(engine::SceneObject& page);
// The gem store tab: a card per product (the gem packs, "No Ads", the daily gems, gems for a
// rewarded ad, gold for gems, the starter pack and the next-purchase bonus), the selected one's
// description with its buy button and spinner, the restore button, the bonus offer and the
// rewarded ad's offer with its connection dialog; every part at its rectangle on the page.
UIInaAppPurchasePanel& AddGemStorePanel(engine::SceneObject& page);

}  // namespace game
