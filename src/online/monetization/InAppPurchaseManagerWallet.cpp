// The gem wallet's ledger: the cached list behind the balance, its compaction of older entries
// into day and month buckets, and the merge of two ledgers (devices, cloud copies).
#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/services/DateTime.h"
#include "foundation/WrappingSum.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "session/GameManager.h"
#include "session/GamePrefsObjects.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {

// Counts back from the current UTC time, so the cut-off moves with the device clock and two calls
// give slightly different limits.
engine::DateTime DaysAgo(int days) { return engine::DateTime::UtcNow().AddDays(-static_cast<double>(days)); }

// Whether a change from outside keeps the ledger's total in range: no overflow, and not below zero
// unless the total was already below zero and the change does not lower it.
bool LeavesSoundTotal(std::int64_t total, std::int64_t change) {
  // The built-in reports overflow instead of causing undefined behaviour. A total of 10 with a
  // change of -20 is refused (-10), while a total of -50 with a change of +20 passes: -30 is still
  // negative, but the change is a rise.
  std::int64_t after = 0;
  if (__builtin_add_overflow(total, change, &after)) return false;
  return after >= 0 || change >= 0;
}

// Returns the first match, or null. The pointer reaches into the vector, so any push_back or erase
// on it makes the pointer unusable.
GemOperation* FindByKey(std::vector<GemOperation>& operations, const std::string& key) {
  for (GemOperation& operation : operations)
    if (operation.dateUTCKey == key) return &operation;
  return nullptr;
}

}  // namespace

void InAppPurchaseManager::DebugLog(const std::string& text) const {
  if (debugEnabled) engine::Log::Info(text);
}

// Reads the stored counter, not the ledger. The two are separate records of the same balance, and
// SyncCurrentGemCountFromOperations brings the counter back in line.
std::int64_t InAppPurchaseManager::GetCurrentGemCount() {
  return GamePrefs::LoadLong(GamePrefKey::MONETIZATION_GEMS, 0);
}

// Replaces the counter without adding a ledger entry, so a value that differs from the ledger's
// total lasts only until the next sync. The event carries the new balance here, whereas
// AnnounceAndSave passes the signed change.
void InAppPurchaseManager::SetCurrentGemCount(std::int64_t gemCount) {
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_GEMS, gemCount);
  OnGemChange.Raise(*this, GemChangedEventArgs{gemCount});
  SaveGameToCloud(true, SaveReason::GEMS_SET_CURRENT_COUNT);
}

// The ledger wins over the counter. An equal total returns early, so listeners are not called for
// nothing; unlike SetCurrentGemCount, this asks for no cloud save.
void InAppPurchaseManager::SyncCurrentGemCountFromOperations() {
  const std::int64_t total = GetTotalOperationGemCount();
  if (total == GetCurrentGemCount()) return;
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_GEMS, total);
  OnGemChange.Raise(*this, GemChangedEventArgs{total});
}

// Start-up rebuilds the counter from the ledger, so an empty ledger sets it to 0. It also raises
// the event and requests a cloud save, even when the balance is unchanged.
void InAppPurchaseManager::InitializeSingleton() { SetCurrentGemCount(GetTotalOperationGemCount()); }

namespace {

// Null while no CharacterManager exists; callers then skip the hero's own counters and update only
// the stored totals.
PlayerCharacter* Hero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

}  // namespace

// The balance and the ledger change first, then the statistics, and AnnounceAndSave comes last so
// that the save it triggers already holds all of them. A purpose without a case still changes the
// balance and is sent to analytics; PLAY has a stored total but no hero counter and is not sent.
void InAppPurchaseManager::AddGems(std::int64_t gems, bool cloudSaveOnly, GemPurpose purpose) {
  DebugLog("AddGems: " + std::to_string(gems));
  gemAdds_.push_back({gems, cloudSaveOnly, purpose});
  ChangeGems(gems);
  PlayerCharacter* hero = Hero();
  const char* total = nullptr;
  std::int64_t* heroCounter = nullptr;
  switch (purpose) {
    case GemPurpose::PLAY:
      total = GamePrefKey::TOTAL_GEMS_FROM_PLAY;
      break;
    case GemPurpose::WATCH_AD:
      total = GamePrefKey::TOTAL_GEMS_FROM_ADS;
      if (hero) heroCounter = &hero->charGemsFromAds;
      break;
    case GemPurpose::NO_AD:
      total = GamePrefKey::TOTAL_GEMS_FROM_NO_ADS;
      if (hero) heroCounter = &hero->charGemsFromNoAds;
      break;
    case GemPurpose::BOUGHT:
      total = GamePrefKey::TOTAL_GEMS_BOUGHT;
      if (hero) heroCounter = &hero->charGemsBought;
      break;
    case GemPurpose::DAILY:
      total = GamePrefKey::TOTAL_GEMS_FROM_DAILY_GEMS;
      if (hero) heroCounter = &hero->charGemsFromDaily;
      break;
    default:
      break;
  }
  if (total) GamePrefs::IncrementLongBy(total, gems, 0);
  if (heroCounter) *heroCounter = WrappingSum(*heroCounter, gems);
  AnnounceAndSave(gems, cloudSaveOnly, SaveReason::GEMS_ADDED);
  if (purpose != GemPurpose::PLAY) CustomAnalyticsSender::GemsReceived(purpose, gems);
}

// Takes the amount as a positive number: RemoveGems(30) appends -30 to the ledger and adds +30 to
// the spent counters. The balance is not checked here, so the caller has to know that the gems are
// there.
void InAppPurchaseManager::RemoveGems(std::int64_t gems, bool cloudSaveOnly, GemPurpose purpose) {
  PlayerCharacter* hero = Hero();
  // Wraps like the stored counters (the most negative amount stays itself).
  const std::int64_t change = static_cast<std::int64_t>(0ULL - static_cast<std::uint64_t>(gems));
  ChangeGems(change);
  GamePrefs::IncrementLongBy(GamePrefKey::TOTAL_GEMS_SPENT, gems, 0);
  if (hero) hero->charGemsSpent = WrappingSum(hero->charGemsSpent, gems);
  AnnounceAndSave(change, cloudSaveOnly, SaveReason::GEMS_REMOVED);
  if (purpose != GemPurpose::NONE) CustomAnalyticsSender::GemsSpent(purpose, gems);
}

// Applies one change to both records, counter and ledger, which is what keeps them equal. The list
// has at least the new entry when it is saved, so the save's refusal of empty lists never applies
// here.
void InAppPurchaseManager::ChangeGems(std::int64_t change) {
  GamePrefs::IncrementLongBy(GamePrefKey::MONETIZATION_GEMS, change, 0);
  std::vector<GemOperation> operations = GetGemOperations();
  operations.emplace_back(change);
  SaveGemOperations(&operations);
}

void InAppPurchaseManager::AnnounceAndSave(std::int64_t change, bool cloudSaveOnly, SaveReason reason) {
  OnGemChange.Raise(*this, GemChangedEventArgs{change});
  SaveGameToCloud(cloudSaveOnly, reason);
}

// With cloudSaveOnly, or outside a game, only the shared record is sent. If there is no
// CloudSaveManager either, the request is dropped and the change exists only in the local prefs.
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

// An empty cache doubles as "not loaded yet", so an empty ledger is read from the prefs on each
// call. The caller gets a copy; changes to it count only once they go through SaveGemOperations.
std::vector<GemOperation> InAppPurchaseManager::GetGemOperations() {
  if (_gemOpsCache.empty()) _gemOpsCache = LoadGemOperationsFromPrefs();
  return _gemOpsCache;
}

std::vector<GemOperation> InAppPurchaseManager::LoadGemOperationsFromPrefs() {
  const std::optional<GemOperationList> stored =
      GamePrefs::LoadObject<GemOperationList>(GamePrefKey::MONETIZATION_GEM_OPERATIONS);
  return stored ? stored->gemOperations : std::vector<GemOperation>{};
}

// Cache and prefs are written together so that they cannot drift apart. Null or empty input leaves
// both as they were, which means this method cannot be used to clear the ledger.
void InAppPurchaseManager::SaveGemOperations(const std::vector<GemOperation>* gemOperations) {
  // An empty ledger is never written.
  if (!gemOperations || gemOperations->empty()) return;
  _gemOpsCache = *gemOperations;
  GamePrefs::SaveObject(GamePrefKey::MONETIZATION_GEM_OPERATIONS, GemOperationList{*gemOperations});
}

// Returns a filtered copy and logs each refusal with the side it came from. An entry is accepted
// up to MERGE_FUTURE_TOLERANCE_HOURS ahead of this device's clock, and a value exactly at plus or
// minus MAX_GEM_OPERATION_VALUE still passes.
std::vector<GemOperation> InAppPurchaseManager::WithoutRefusedEntries(const std::vector<GemOperation>& operations,
                                                                      const char* side) {
  const engine::DateTime latest = engine::DateTime::UtcNow().AddHours(MERGE_FUTURE_TOLERANCE_HOURS);
  std::vector<GemOperation> kept;
  kept.reserve(operations.size());
  for (const GemOperation& operation : operations) {
    std::string refusal;
    // GetDateUTC throws on a key it cannot read; catching inside the loop costs only that entry,
    // not the whole merge.
    try {
      if (operation.GetDateUTC() > latest) refusal = "dated in the future";
    } catch (const std::exception& e) {
      refusal = std::string("its date cannot be read: ") + e.what();
    }
    if (refusal.empty() && (operation.value > MAX_GEM_OPERATION_VALUE || operation.value < -MAX_GEM_OPERATION_VALUE))
      refusal = "value out of range";
    if (refusal.empty()) {
      kept.push_back(operation);
    } else {
      engine::Log::Error(std::string("MergeGemOperationLists: refused ") + side + " entry, " + refusal + ": " +
                         operation.ToString());
    }
  }
  return kept;
}

// Removes debts that only one side knows until the total is no longer negative, and returns
// whether it removed any so that the caller can save. With +50, -30 and -40 the total is -20;
// dropping the -40 makes it 20 and the -30 stays. If the debts that remain are all held by both
// lists, the total can stay negative.
bool InAppPurchaseManager::DropDebtsBelowZero(std::vector<GemOperation>& merged, const std::vector<GemOperation>& list1,
                                              const std::vector<GemOperation>& list2) {
  auto holds = [](const std::vector<GemOperation>& list, const std::string& key) {
    return std::any_of(list.begin(), list.end(), [&](const GemOperation& o) { return o.dateUTCKey == key; });
  };
  std::int64_t total = 0;
  for (const GemOperation& operation : merged) total = WrappingSum(total, operation.value);
  bool dropped = false;
  // The latest debts first; an entry both lists hold is agreed, never dropped.
  for (std::size_t i = merged.size(); i-- > 0 && total < 0;) {
    const GemOperation& operation = merged[i];
    const bool in1 = holds(list1, operation.dateUTCKey), in2 = holds(list2, operation.dateUTCKey);
    if (operation.value >= 0 || (in1 && in2)) continue;
    engine::Log::Error(std::string("MergeGemOperationLists: refused ") + (in1 ? "list 1" : "list 2") +
                       " entry, it would leave the ledger's total negative: " + operation.ToString());
    // Done before the erase because operation refers into merged. Walking from the end means that
    // an erase shifts only entries already visited.
    total -= operation.value;
    merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i));
    dropped = true;
  }
  return dropped;
}

// Gives the merge its own lists to filter, and turns a null pointer into an empty optional.
std::optional<std::vector<GemOperation>> InAppPurchaseManager::CopyGemOperations(
    const std::vector<GemOperation>* operations) {
  if (!operations) return std::nullopt;
  return *operations;
}

// Folds old entries into one entry per day, and still older ones into one per month. Two entries
// of the same old day, +20 at 10:00 and -5 at 18:00, become a single +15 dated to midnight. An
// entry that already is a bucket takes the same path and also sets compacted.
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
    // The month test has to come first: a date beyond the month limit also lies beyond a nearer
    // day limit and would otherwise end up in a day bucket.
    if (date <= monthLimit) {
      bucket = engine::DateTime(date.Year(), date.Month(), 1, 0, 0, 0, 0, date.Kind());
    } else if (date <= dayLimit) {
      bucket = engine::DateTime(date.Year(), date.Month(), date.Day(), 0, 0, 0, 0, date.Kind());
    }
    if (!bucket) {
      result.push_back(operation);
      continue;
    }
    // Built only to get the key for the bucket's date. The first entry of a bucket fixes its place
    // in the result, later ones add to its value.
    const GemOperation bucketOperation(*bucket, operation.value);
    if (GemOperation* existing = FindByKey(result, bucketOperation.dateUTCKey)) {
      existing->value = WrappingSum(existing->value, operation.value);
    } else {
      result.push_back(bucketOperation);
    }
    compacted = true;
  }
  // Without any compaction the input comes back whole, including entries skipped above for an
  // unreadable date.
  if (compacted) return result;
  DebugLog("HistorizeGemOperations: no older records, not historizing");
  return *operations;
}

// Filters both lists, compacts them, adds list 2 into list 1 and then removes debts that would
// sink the total. Two empty lists return early and nothing is saved, even with saveAlways. The
// stored gem counter is not touched here.
std::vector<GemOperation> InAppPurchaseManager::MergeGemOperationLists(const std::vector<GemOperation>* gemOperations1,
                                                                       const std::vector<GemOperation>* gemOperations2,
                                                                       bool saveToPrefs, bool saveAlways) {
  std::optional<std::vector<GemOperation>> list1 = CopyGemOperations(gemOperations1);
  std::optional<std::vector<GemOperation>> list2 = CopyGemOperations(gemOperations2);
  if (list1) list1 = WithoutRefusedEntries(*list1, "list 1");
  if (list2) list2 = WithoutRefusedEntries(*list2, "list 2");
  const bool has1 = list1 && !list1->empty();
  const bool has2 = list2 && !list2->empty();
  if (!has1 && !has2) return {};
  DebugLog("MergeGemOperationLists: started");
  const engine::DateTime limit = DaysAgo(MERGE_DAYS_LIMIT);

  // Either list may be the shared record from outside: by one rule for both, the merged ledger
  // never leaves the wallet below zero (DropDebtsBelowZero).
  if (!has1 || !has2) {
    bool compacted = false;
    std::vector<GemOperation> only = HistorizeGemOperations(has1 ? &*list1 : &*list2, compacted);
    // With a single list, the other side is passed as empty, so no entry counts as agreed and any
    // debt may be dropped.
    const std::vector<GemOperation> held = only, none;
    if (DropDebtsBelowZero(only, has1 ? held : none, has1 ? none : held)) compacted = true;
    if (saveAlways || (saveToPrefs && compacted)) SaveGemOperations(&only);
    return only;
  }

  bool changed = false;
  std::vector<GemOperation> base = HistorizeGemOperations(&*list1, changed);
  // Copied before list 2 is merged in: DropDebtsBelowZero needs to know which entries list 1 held
  // by itself.
  const std::vector<GemOperation> first = base;
  bool otherCompacted = false;
  const std::vector<GemOperation> other = HistorizeGemOperations(&*list2, otherCompacted);
  std::int64_t baseTotal = 0;
  for (const GemOperation& operation : base) baseTotal = WrappingSum(baseTotal, operation.value);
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
    const bool appended = !existing;
    // With 40 in the base bucket, an incoming 25 is skipped, while 60 gives a change of 20 and
    // replaces the 40. An incoming 0 is skipped too, even against a negative bucket.
    if (!appended && (date > limit || operation.value == 0 || operation.value <= existing->value))
      continue;  // the same recent operation, or an old bucket that stays the larger one
    // Old entries are day or month buckets on both sides: the larger bucket wins. A recent entry
    // with the same second is the same operation.
    const std::int64_t change = appended ? operation.value : operation.value - existing->value;
    if (!LeavesSoundTotal(baseTotal, change)) {
      engine::Log::Error(
          "MergeGemOperationLists: refused list 2 entry, it would leave the ledger's total negative or "
          "out of range: " +
          operation.ToString());
      continue;
    }
    // Cannot overflow, since LeavesSoundTotal has just tried this same sum.
    baseTotal += change;
    if (appended) {
      base.push_back(operation);
      changed = true;
    } else {
      existing->value = operation.value;
    }
  }
  // The check per entry is not enough: list 1 may start out negative, and rises are accepted even
  // if they do not lift it to zero.
  if (DropDebtsBelowZero(base, first, other)) changed = true;
  if (saveAlways || (saveToPrefs && changed)) SaveGemOperations(&base);
  return base;
}

}  // namespace game
