// The test-device id: the hash of the device's Android ID, in the form ad networks register test
// devices with; only the hashed form may reach the log.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "online/monetization/AdMobUtility.h"
#include "online/monetization/AdProviders.h"
#include "platform/services/PlatformBridge.h"

namespace game {
namespace {

using platform::PlatformBridgeStandIn;

struct IdCase {
  const char* androidId;
  const char* expected;
};

class TestDeviceId : public ::testing::TestWithParam<IdCase> {};

TEST_P(TestDeviceId, IsTheUpperCaseMd5OfTheAsciiBytesAndLogsOnlyTheHash) {
  engine::Runtime rt;
  engine::LogCapture log;
  platform::PlatformBridge::StandIn().androidId = PlatformBridgeStandIn::Value(GetParam().androidId);
  const std::string id = AdMobUtility::GetTestDeviceId();
  EXPECT_EQ(id, GetParam().expected);
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Android test device id (hashed): " + id));
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find(GetParam().androidId), std::string::npos) << entry.text;
}

INSTANTIATE_TEST_SUITE_P(
    AndroidIds, TestDeviceId,
    ::testing::Values(IdCase{"9774d56d682e549c", "CF95DC53F383F9A836FD749F3EF439CD"},
                      // characters above 127 hash as "?", one per 16-bit unit
                      IdCase{"ab\xC3\xA9" "c", "EC9EE34D2514E99EB1F94E3E028D0C86"},
                      IdCase{"a\xF0\x9F\x98\x80", "DD59FECEDD4C2BF8682C6CC05F051F53"}));

TEST(TestDeviceIdFailure, ABridgeFailureOrNoIdReachesTheCaller) {
  engine::Runtime rt;
  auto& bridge = platform::PlatformBridge::StandIn();
  // A failed call, a missing id and an empty one end in the same exception type, so a caller
  // cannot tell them apart by it.
  for (const auto& answer : {PlatformBridgeStandIn::Fails(), PlatformBridgeStandIn::None(), PlatformBridgeStandIn::Value("")}) {
    bridge.androidId = answer;
    EXPECT_THROW(AdMobUtility::GetTestDeviceId(), std::runtime_error);
  }
}

TEST(AsciiBytes, KeepAsciiAndMarkEveryOtherUnit) {
  EXPECT_EQ(AdMobUtility::GetASCIIBytes("Az09"), (engine::Bytes{'A', 'z', '0', '9'}));
  // Three UTF-8 bytes form one unit, hence one mark. The literal is split because the hex escape
  // would otherwise swallow the 1.
  EXPECT_EQ(AdMobUtility::GetASCIIBytes("\xE2\x82\xAC" "1"), (engine::Bytes{'?', '1'}));
  EXPECT_EQ(AdMobUtility::GetASCIIBytes(""), engine::Bytes{});
  EXPECT_EQ(AdMobUtility::CalculateMD5Hash(std::string()), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(AdMobUtility::CalculateMD5Hash(engine::Bytes{'?'}), AdMobUtility::CalculateMD5Hash(std::string("\xC3\xA9")));
}

TEST(ProviderCredentials, AnyIdsCountsOnlyTheUnitIds) {
  EXPECT_FALSE(AdsProviderCredentials().HasAnyIds());
  // The first two arguments do not count; a lone value in the third or the sixth is enough.
  EXPECT_FALSE(AdsProviderCredentials("app", "app", "", "", "", "").HasAnyIds());
  EXPECT_TRUE(AdsProviderCredentials("", "", "", "", "", "unit").HasAnyIds());
  EXPECT_TRUE(AdsProviderCredentials("", "", "unit", "", "", "").HasAnyIds());
}

}  // namespace
}  // namespace game
