// The gem wallet's ledger: the cached list behind the balance, its compaction of older entries
// into day and month buckets, and the merge of two ledgers (devices, cloud copies).
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/DateTime.h"
#include "foundation/WrappingSum.h"
#include "online/cloud/CloudSaveManager.h"
#include "characters/PlayerCharacter.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "ui/screens/GuiManager.h"
#include "session/GameManager.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

engine::DateTime DaysAgo(int days) { return engine::DateTime::UtcNow().AddDays(-static_cast<double>(days)); }

GemOperation* FindByKey(std::vector<GemOperation>& operations, const std::string& key) {
  for (GemOperation& operation : operations)
    if (operation.dateUTCKey == key) return &operation;
  return nullptr;
}

}  // namespace

void InAppPurchaseManager::DebugLog(const std::string& text) const {
  if (debugEnabled) engine::Log::Info(text);
}

std::int64_t InAppPurchaseManager::GetCurrentGemCount() { return GamePrefs::LoadLong(GamePrefKey::MONETIZATION_GEMS, 0); }

void InAppPurchaseManager::SetCurrentGemCount(std::int64_t gemCount) {
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_GEMS, gemCount);
  OnGemChange.Raise(*this, GemChangedEventArgs{gemCount});
  SaveGameToCloud(true, SaveReason::GEMS_SET_CURRENT_COUNT);
}

void InAppPurchaseManager::AddGems(std::int64_t gems, bool cloudSaveOnly, GemPurpose purpose) {
  gemAdds_.push_back({gems, cloudSaveOnly, purpose});
  ChangeGems(gems, cloudSaveOnly, SaveReason::GEMS_ADDED);
  if (purpose == GemPurpose::PLAY) GamePrefs::IncrementLongBy(GamePrefKey::TOTAL_GEMS_FROM_PLAY, gems, 0);
  CustomAnalyticsSender::GemsReceived(purpose, gems);
}

void InAppPurchaseManager::RemoveGems(std::int64_t gems, bool cloudSaveOnly, GemPurpose purpose) {
  GamePrefs::IncrementLongBy(GamePrefKey::TOTAL_GEMS_SPENT, gems, 0);
  ChangeGems(-gems, cloudSaveOnly, SaveReason::GEMS_REMOVED);
  CustomAnalyticsSender::GemsSpent(purpose, gems);
}

void InAppPurchaseManager::ChangeGems(std::int64_t change, bool cloudSaveOnly, SaveReason reason) {
  std::vector<GemOperation> operations = GetGemOperations();
  operations.emplace_back(change);
  SaveGemOperations(&operations);
  GamePrefs::IncrementLongBy(GamePrefKey::MONETIZATION_GEMS, change, 0);
  OnGemChange.Raise(*this, GemChangedEventArgs{change});
  SaveGameToCloud(cloudSaveOnly, reason);
}

void InAppPurchaseManager::SaveGameToCloud(bool cloudSaveOnly, SaveReason reason) {
  // In a game the hero's save carries the shared record up with it.
  if (!cloudSaveOnly && GameManager::IsInstanceSet()) {
    GameManager::Instance().SavePlayerToSaveGame(true, true, reason);
    return;
  }
  if (CloudSaveManager::IsInstanceSet()) CloudSaveManager::Instance().SaveSharedDataToCloud(ToString(reason));
}

std::int64_t InAppPurchaseManager::GetTotalOperationGemCount() {
  // Wraps around like the stored counters, instead of overflowing on an edited ledger.
  std::int64_t total = 0;
  for (const GemOperation& operation : GetGemOperations()) total = WrappingSum(total, operation.value);
  return total;
}

std::vector<GemOperation> InAppPurchaseManager::GetGemOperations() {
  if (_gemOpsCache.empty()) _gemOpsCache = LoadGemOperationsFromPrefs();
  return _gemOpsCache;
}

std::vector<GemOperation> InAppPurchaseManager::LoadGemOperationsFromPrefs() {
  const std::optional<GemOperationList> stored =
      GamePrefs::LoadObject<GemOperationList>(GamePrefKey::MONETIZATION_GEM_OPERATIONS);
  return stored ? stored->gemOperations : std::vector<GemOperation>{};
}

void InAppPurchaseManager::SaveGemOperations(const std::vector<GemOperation>* gemOperations) {
  // An empty ledger is never written.
  if (!gemOperations || gemOperations->empty()) return;
  _gemOpsCache = *gemOperations;
  GamePrefs::SaveObject(GamePrefKey::MONETIZATION_GEM_OPERATIONS, GemOperationList{*gemOperations});
}

std::optional<std::vector<GemOperation>> InAppPurchaseManager::CopyGemOperations(
    const std::vector<GemOperation>* operations) {
  if (!operations) return std::nullopt;
  return *operations;
}

std::vector<GemOperation> InAppPurchaseManager::HistorizeGemOperations(const std::vector<GemOperation>* operations,
                                                                       bool& compacted) {
  compacted = false;
  if (!operations || operations->empty()) return {};
  const engine::DateTime dayLimit = DaysAgo(MERGE_DAYS_LIMIT);
  const engine::DateTime monthLimit = DaysAgo(MERGE_DAYS_ONLY_MONTHS_EXPORT_LIMIT);
  DebugLog("HistorizeGemOperations Merge All older than this date: " + dayLimit.ToString("dddd, MMMM d, yyyy"));
  std::vector<GemOperation> result;
  for (const GemOperation& operation : *operations) {
    engine::DateTime date;
    try {
      date = operation.GetDateUTC();
    } catch (const std::exception& e) {
      DebugLog("Exception in parsing date: " + operation.dateUTCKey + " e: " + e.what());
      continue;  // left out of a rebuilt ledger
    }
    std::optional<engine::DateTime> bucket;
    if (date <= monthLimit) {
      bucket = engine::DateTime(date.Year(), date.Month(), 1, 0, 0, 0, 0, date.Kind());
    } else if (date <= dayLimit) {
      bucket = engine::DateTime(date.Year(), date.Month(), date.Day(), 0, 0, 0, 0, date.Kind());
    }
    if (!bucket) {
      result.push_back(operation);
      continue;
    }
    const GemOperation bucketOperation(*bucket, operation.value);
    if (GemOperation* existing = FindByKey(result, bucketOperation.dateUTCKey)) {
      existing->value = WrappingSum(existing->value, operation.value);
    } else {
      result.push_back(bucketOperation);
    }
    compacted = true;
  }
  if (compacted) return result;
  DebugLog("HistorizeGemOperations: no older records, not historizing");
  return *operations;
}

std::vector<GemOperation> InAppPurchaseManager::MergeGemOperationLists(const std::vector<GemOperation>* gemOperations1,
                                                                       const std::vector<GemOperation>* gemOperations2,
                                                                       bool saveToPrefs, bool saveAlways) {
  const std::optional<std::vector<GemOperation>> list1 = CopyGemOperations(gemOperations1);
  const std::optional<std::vector<GemOperation>> list2 = CopyGemOperations(gemOperations2);
  const bool has1 = list1 && !list1->empty();
  const bool has2 = list2 && !list2->empty();
  if (!has1 && !has2) return {};
  DebugLog("MergeGemOperationLists: started");
  const engine::DateTime limit = DaysAgo(MERGE_DAYS_LIMIT);

  if (!has1 || !has2) {
    bool compacted = false;
    std::vector<GemOperation> only = HistorizeGemOperations(has1 ? &*list1 : &*list2, compacted);
    if (saveAlways || (saveToPrefs && compacted)) SaveGemOperations(&only);
    return only;
  }

  bool changed = false;
  std::vector<GemOperation> base = HistorizeGemOperations(&*list1, changed);
  bool otherCompacted = false;
  const std::vector<GemOperation> other = HistorizeGemOperations(&*list2, otherCompacted);
  for (const GemOperation& operation : other) {
    // An entry left as it was by the compaction may hold a date that cannot be read; like the
    // compaction, the merge leaves it out.
    engine::DateTime date;
    try {
      date = operation.GetDateUTC();
    } catch (const std::exception& e) {
      engine::Log::Error("MergeGemOperationLists: entry left out, its date cannot be read: " + operation.dateUTCKey +
                         " e: " + e.what());
      continue;
    }
    GemOperation* existing = FindByKey(base, operation.dateUTCKey);
    if (date <= limit) {
      // Old entries are day or month buckets on both sides: the larger bucket wins.
      if (!existing) {
        base.push_back(operation);
        changed = true;
      } else if (operation.value != 0) {
        existing->value = std::max(existing->value, operation.value);
      }
    } else if (!existing) {
      // A recent entry with the same second is the same operation.
      base.push_back(operation);
      changed = true;
    }
  }
  if (saveAlways || (saveToPrefs && changed)) SaveGemOperations(&base);
  return base;
}

void InAppPurchaseManager::GiveStarterPackRewards(PlayerCharacter* hero) {
  if (!hero) {
    GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, true);
    return;
  }
  const bool pending = GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false);
  starterPackRewardsGiven_.push_back(hero->name);
  if (pending)
    if (GuiManager* gui = GuiManager::InstanceIfSet())
      gui->ShowImportantMessage("inapp__product11__success", InfoPanelScript::InfoPanelMessageDuration::LONG,
                                InfoPanelScript::InfoPanelMessagePriority::HIGH);
  GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER);
  GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID);
  GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME);
}

}  // namespace game
