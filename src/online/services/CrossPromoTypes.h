#pragma once
// The cross-promotion catalogue's records as the backend stores them (field names are the JSON
// keys and the table's columns), the panel's places, and its forced letter cases.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/JsonFields.h"

namespace game {

struct CrossPromoLocalizedText {
  std::string lang;  // a language code, with or without region; case and separator free
  std::string text;
  JSON_FIELDS(CrossPromoLocalizedText, lang, text)
};

struct CrossPromoGame {
  std::string id;
  std::string ios_id;
  std::string title;
  std::vector<CrossPromoLocalizedText> short_descriptions;
  std::string thumbnail_url;
  std::string store_url_android;
  std::string store_url_ios;
  std::int32_t weight = 0;
  bool is_active = false;
  JSON_FIELDS(CrossPromoGame, id, ios_id, title, short_descriptions, thumbnail_url, store_url_android, store_url_ios,
              weight, is_active)
};

struct CrossPromoGameList {
  std::vector<CrossPromoGame> items;
  JSON_FIELDS(CrossPromoGameList, items)
};

enum class CrossPromoAnalyticsDialogOrigin { MainMenu = 0, MenuExit = 1, InGameExit = 2 };

enum class CrossPromoTextCase { Normal = 0, AllCaps = 1, AllLowercase = 2 };

// Letter case by the rules of a language: Turkish and Azeri upper-case i to the dotted capital and
// lower-case I to the dotless small letter; a code no culture answers to cases by the invariant rules.
class CrossPromoTextCaseUtil {
 public:
  static std::string Apply(const std::string& text, CrossPromoTextCase mode, const std::string& languageCode);
};

}  // namespace game
