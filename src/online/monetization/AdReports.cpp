/*
 * Passes the ad handlers' events on to the analytics senders and reads the loaded floor and
 * location from the session data. Nearly everything is a plain forward; the exception is the
 * forced-interstitial property, which keeps a saved flag so that it is sent once.
 */
#include "online/monetization/AdReports.h"

#include "online/services/CustomAnalyticsSender.h"

#include "online/services/FirebaseConst.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

void MarkForcedInterstitialShownOnce() {
  // The saved flag is tested first, so once it is set the call ends without touching the remote
  // configuration.
  if (GamePrefs::LoadBool(GamePrefKey::USER_PROPERTY__FORCED_ADS_INTERSTITIAL_SHOWN, false)) return;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  // Neither a missing configuration nor an unforced interstitial sets the flag, so a later forced
  // one can still be the first to count.
  if (!remote || !remote->GetInterstitialForced()) return;
  platform::AnalyticsService::Get().SetUserProperty(FirebaseConst::USER_PROPERTY__FORCED_ADS_INTERSTITIAL_SHOWN, "SHOWN");
  // Saved after the property is set: if that call throws, the flag stays off and the next
  // interstitial tries again.
  GamePrefs::SaveBool(GamePrefKey::USER_PROPERTY__FORCED_ADS_INTERSTITIAL_SHOWN, true);
}

void ReportAdShowStarted(const std::string& format, const std::string& network) {
  CustomAnalyticsSender::RecordAdShowStarted(format, network);
}
void ReportAdShown(const std::string& format) { CustomAnalyticsSender::SendAdShown(format); }
void ReportAdNetwork(const std::string& network) { CustomAnalyticsSender::RecordAdNetwork(network); }
void ReportAdImpression(const std::string& network, const std::string& format, const std::string& adUnit,
                        std::optional<double> revenue) {
  // Lives on the stack for the length of the call. An absent revenue is passed on as absent, not
  // as zero.
  const CustomAnalyticsSender::AdImpression impression{network, format, adUnit, revenue};
  CustomAnalyticsSender::SendAdImpressionRevenue(&impression);
}
void ReportAdClosed(const std::string& format, bool rewardGranted) {
  CustomAnalyticsSender::SendAdClosed(format, rewardGranted);
}

std::string LoadedFloorName() {
  const GameData* data = GameData::InstanceIfSet();
  // Before any game data exists the name is that of NONE, so log lines can be built at any time.
  return ToString(data ? data->loadFloorNumber : DungeonFloor::NONE);
}
std::string LoadedLocationName() {
  const GameData* data = GameData::InstanceIfSet();
  return ToString(data ? data->loadLocation : CustomLocation::NONE);
}

void ReportAdOffer(const std::string& placement) { CustomAnalyticsSender::SendAdOffer(placement); }
void ReportAdStart() { CustomAnalyticsSender::SendAdStart(); }
void ReportAdSkip(const std::string& placement) { CustomAnalyticsSender::SendAdSkip(placement); }
void ReportAdLoadFailed() { CustomAnalyticsSender::SendAdLoadFailed(); }
void ReportCustomEvent(const std::string& name) { CustomAnalyticsSender::SendCustomEvent(name); }
void ReportBoosterDialog(bool activate) { CustomAnalyticsSender::SendBoosterDialogEvent(activate); }

}  // namespace game
