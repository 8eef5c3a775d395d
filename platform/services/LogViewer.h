#pragma once
// The in-game log viewer: a scene component that counts the errors the engine log receives and
// raises ErrorLogged once per error, on the main thread (an error logged by a worker thread is
// announced in the viewer's next frame).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace platform {

class LogViewer : public engine::Component {
 public:
  // The errors logged since the viewer was made (announced or not).
  int errorCount() const;
  engine::Event<> ErrorLogged;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Counts;
  std::shared_ptr<Counts> counts_;
  int listener_ = -1;
  int announced_ = 0;
};

}  // namespace platform
