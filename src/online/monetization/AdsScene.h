#pragma once
// The ads layer's managers, placed by the scenes: the facade that chooses the session's network
// and the first network's manager, which holds the consent form. Apart from the scenes' own file
// because the ads consent service and the analytics service name their consent states alike.
namespace game {

// Creates both managers (each once for the run) after remote configuration, which chooses the
// network and the consent's way; with them the stand-in networks' answers and ad screen.
void AddAdManagers();

}  // namespace game
