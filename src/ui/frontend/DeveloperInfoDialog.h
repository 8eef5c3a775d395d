#pragma once
// The main menu's dialog with a message from the developers: shown when the device is online,
// remote configuration names this build or an older one and the message is not blank. The remote
// text's backslash escapes are resolved ("\n" is a line break); while the dialog shows, it follows
// a change of language.
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace game {

// Resolves the escapes of a remote text: \n \r \t \f \v \a \e \\ \" \' and every other escaped
// punctuation as itself, \xHH, \uHHHH and octal \NNN. None when an escape is malformed (a trailing
// backslash, too few hexadecimal digits, an escaped letter or digit that means nothing).
std::optional<std::string> UnescapeRemoteText(const std::string& text);
// The text with its escapes resolved; a malformed one is logged and the text shown as it came.
std::string UnescapeRemoteTextOrKeep(const std::string& text);

class DeveloperInfoDialog : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> description;
  std::optional<std::string> lastLanguage;
  engine::Ref<engine::ui::Text> headerOuterOutline, headerInnerShadow, headerGradient;

  void ShowDialogIfRequired();
  // Visible for tests: the number of requests.
  int showRequests = 0;

 protected:
  void Update() override;
};

}  // namespace game
