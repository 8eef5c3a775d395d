// The tour of the screens: its driver finds what is shown and presses it as a player does, the
// run tells each screen reached and stops at the first that is not, and the game's own tour
// reaches every screen of its table from a first launch.
#include <gtest/gtest.h>

#include <sstream>

#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/GameTour.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

TEST(GameTour, TheDriverFindsShownObjectsByPathAndPressesThemThroughTheVirtualSource) {
  FrontEnd f;  // the main menu, with its event system
  TourDriver d(f.rt, [&f] { f.Frames(1); }, 100, {});
  struct Case {
    const char* path;
    bool found;
  };
  // The exit dialog is hidden: none of its children count as shown.
  for (const Case c : {Case{"PlayButton", true}, Case{"MainMenuCanvas/PlayButton", true},
                       Case{"MainMenuCanvas/NoSuchButton", false}, Case{"ExitDialog/YesButton", false},
                       Case{"MainMenuCanvas/ExitDialog/YesButton", false}, Case{"", false}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(d.Shown(c.path), c.found);
  }
  EXPECT_FALSE(d.Press("ExitDialog/YesButton"));
  EXPECT_EQ(d.frames(), 0);  // nothing to press, no frame spent

  AutoTestVirtualActions::Enable();
  EXPECT_FALSE(d.Shown("LocalizationDialog"));
  EXPECT_TRUE(d.Press("LanguageButton"));
  EXPECT_EQ(d.frames(), 2);  // submit held for one frame, let go for the next
  EXPECT_TRUE(d.Shown("LocalizationDialog"));
}

TEST(GameTour, EachScreenReachedIsToldAndTheTourStopsAtTheFirstThatIsNot) {
  FrontEnd f;
  int ranAfterFailure = 0;
  const std::vector<TourStep> steps{
      {"first", [](TourDriver&) { return TourOutcome(); }},
      {"second", [](TourDriver& d) { return d.Until([&d] { return d.frames() >= 3; }) ? TourOutcome() : "late"; }},
      {"third", [](TourDriver& d) { return TourOutcome(d.Until([] { return false; }) ? "" : d.RanOut("the third")); }},
      {"fourth", [&ranAfterFailure](TourDriver&) {
         ++ranAfterFailure;
         return TourOutcome();
       }},
  };
  std::ostringstream out;
  const TourResult result = RunTour(f.rt, [&f] { f.Frames(1); }, 10, {}, out, steps);
  EXPECT_EQ(out.str(),
            "tour: first reached\n"
            "tour: second reached\n"
            "tour: third not reached: the third was not reached within 10 frames\n"
            "tour: 2 of 4 screens reached\n");
  EXPECT_EQ(result.reached, 2);
  EXPECT_EQ(result.total, 4);
  EXPECT_FALSE(result.Passed());
  EXPECT_EQ(ranAfterFailure, 0);
  EXPECT_TRUE(AutoTestVirtualActions::IsEnabled());  // the fixture's: left as it was found

  // Stopped from outside: the step runs out at once.
  AutoTestVirtualActions::Disable();
  std::ostringstream stopped;
  const TourResult cut = RunTour(f.rt, [&f] { f.Frames(1); }, 10, [] { return true; }, stopped,
                                 {{"only", [](TourDriver& d) { return d.More() ? TourOutcome() : "stopped"; }}});
  EXPECT_EQ(stopped.str(), "tour: only not reached: stopped\ntour: 0 of 1 screens reached\n");
  EXPECT_FALSE(cut.Passed());
  EXPECT_FALSE(AutoTestVirtualActions::IsEnabled());
}

TEST(GameTour, TheGamesTourReachesEveryScreenFromAFirstLaunch) {
  FrontEnd f(platform::PlatformProfile::Android, true, DUNGEON_ASSETS);  // with the shipped phrase tables
  AutoTestVirtualActions::Disable();
  std::ostringstream out;
  // The floor played to its end and the city take most of the frames.
  const TourResult result = RunTour(f.rt, [&f] { f.Frames(1); }, 40000, {}, out);
  EXPECT_TRUE(result.Passed()) << out.str();
  EXPECT_EQ(result.total, static_cast<int>(TourSteps().size()));
  std::string expected;
  for (const TourStep& step : TourSteps()) expected += std::string("tour: ") + step.screen + " reached\n";
  expected += "tour: " + std::to_string(result.total) + " of " + std::to_string(result.total) + " screens reached\n";
  EXPECT_EQ(out.str(), expected);
}

}  // namespace
}  // namespace game
