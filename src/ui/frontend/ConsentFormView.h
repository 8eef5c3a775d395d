#pragma once
// The consent service's forms on the menu's screen. The platform draws its consent form itself;
// the stand-in platform of this build draws nothing, so this window stands for it: it answers the
// service's information update as a launch inside the region is answered (consent required until
// the player has answered once; the answer is kept in the preferences, "PERSONALIZED_ADS"), delivers the form it is asked to load, and shows itself while the consent
// form or the privacy-options form is up. Consent and Do not consent both answer the form (ads may
// then be requested; the answer decides personalisation only) and dismiss it, which hands control
// back to whoever showed it (the menu's Play resumes). With a real consent binding installed the
// window does nothing.
#include "engine/Engine.h"

namespace game {

class ConsentFormView : public engine::Component {
 public:
  // The window itself (a child of the canvas), shown while a form is up.
  engine::Ref<engine::SceneObject> window;
  // The last answer given: true for Consent.
  bool personalized = false;

  void Update() override;
  void Consent();
  void DoNotConsent();

 private:
  void Answer(bool personalizedAds);
};

}  // namespace game
