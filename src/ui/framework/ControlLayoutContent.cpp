/*
 * Turns the lines of a text file into a ControlLayoutCatalog and keeps one such catalogue per
 * runtime. Load picks a branch by a line's first word, and the helpers check the remaining words
 * before they store them. Order in the file matters: an item joins the scheme read last, and the
 * pc, circle, box and label lines change the item read last. The checks rely on the reader's Fail
 * not returning, since the code after them uses what they tested.
 */
#include "ui/framework/ControlLayoutContent.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Runtime.h"
#include "foundation/ContentReader.h"

namespace game {

namespace {

using Reader = ContentReader<ControlLayoutContentError>;

// A canvas length: nothing on a HUD is larger than a few screens.
constexpr float kMaxLength = 10000.0f;

// Length admits negative values, as offsets and shape centres need them; Size starts at zero.
float Length(const Reader& r, const std::string& word) { return r.Float(word, -kMaxLength, kMaxLength); }
float Size(const Reader& r, const std::string& word) { return r.Float(word, 0.0f, kMaxLength); }

// The words from `first` on, joined by single spaces (names and labels may hold spaces).
std::string Rest(const std::vector<std::string>& words, std::size_t first) {
  std::string text;
  for (std::size_t i = first; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
  return text;
}

CatalogPlacement Placement(const Reader& r, const std::string& side, const std::string& x, const std::string& y) {
  CatalogPlacement placement;
  placement.side = r.Int(side, 0, 1);
  placement.offset = {Length(r, x), Length(r, y)};
  return placement;
}

// The reference points into a vector that grows with the next item line, so use it within the
// current line and don't keep it.
CatalogItem& LastItem(const Reader& r, std::vector<CatalogScheme>& schemes, const std::string& key) {
  if (schemes.empty() || schemes.back().items.empty()) r.Fail("\"" + key + "\" before any item");
  return schemes.back().items.back();
}

// Word order: id, kind, side, x, y, width, height, smallest and largest scale. An id may return in
// another scheme but not in the same one, where Find would reach just the first.
void ReadItem(const Reader& r, const std::vector<std::string>& w, std::vector<CatalogScheme>& schemes) {
  r.Count(w, 10, 10);
  if (schemes.empty()) r.Fail("an item before any scheme");
  CatalogScheme& scheme = schemes.back();
  if (scheme.Find(w[1])) r.Fail("a second item \"" + w[1] + "\" in scheme " + std::to_string(scheme.scheme));
  if (w[2] != "movement" && w[2] != "button") r.Fail("\"" + w[2] + "\" is neither movement nor button");
  CatalogItem item;
  item.id = w[1];
  item.isMovement = w[2] == "movement";
  item.placement = Placement(r, w[3], w[4], w[5]);
  item.extent = {Size(r, w[6]), Size(r, w[7])};
  // What must stay on screen is the whole frame.
  item.clampBox = {{0, 0}, item.extent};
  // The two ranges meet at 1, so the authored size is within an item's limits whatever the file
  // says.
  item.minScale = r.Float(w[8], 0.1f, 1.0f);
  item.maxScale = r.Float(w[9], 1.0f, 4.0f);
  scheme.items.push_back(std::move(item));
}

// Word order: kind, anchor x and y, offset x and y, width, height, name. A circle line needs a
// height too, though its diameter is the width.
void ReadZone(const Reader& r, const std::vector<std::string>& w, std::vector<CatalogZone>& zones) {
  r.Count(w, 9);
  CatalogZone zone;
  if (w[1] == "box")
    zone.kind = LayoutZoneKind::Box;
  else if (w[1] == "circle")
    zone.kind = LayoutZoneKind::Circle;
  else
    r.Fail("\"" + w[1] + "\" is neither box nor circle");
  zone.anchor = {r.Float(w[2], 0.0f, 1.0f), r.Float(w[3], 0.0f, 1.0f)};
  zone.offset = {Length(r, w[4]), Length(r, w[5])};
  zone.size = {Size(r, w[6]), Size(r, w[7])};
  // The name comes last because it takes the remaining words, spaces included.
  zone.name = Rest(w, 8);
  for (const CatalogZone& other : zones)
    if (other.name == zone.name) r.Fail("a second zone \"" + zone.name + "\"");
  zones.push_back(std::move(zone));
}

struct ContentHolder {
  // Empty means not loaded yet, which differs from a loaded catalogue without entries: a missing
  // file is looked for once, not at every call.
  std::optional<ControlLayoutCatalog> catalog;
};

}  // namespace

ControlLayoutCatalog ControlLayoutContent::Load(const std::string& path) {
  ControlLayoutCatalog catalog;
  Reader r(path);
  std::vector<std::string> w;
  while (r.Next(w)) {
    const std::string& key = w[0];
    if (key == "hud") {
      r.Count(w, 8, 8);
      catalog.hud.mobileReference = {r.Float(w[1], 1.0f, kMaxLength), r.Float(w[2], 1.0f, kMaxLength)};
      catalog.hud.mobileMatch = r.Float(w[3], 0.0f, 1.0f);
      catalog.hud.pcReference = {r.Float(w[4], 1.0f, kMaxLength), r.Float(w[5], 1.0f, kMaxLength)};
      catalog.hud.pcDefaultMatch = r.Float(w[6], 0.0f, 1.0f);
      catalog.hud.pcUltrawideMatch = r.Float(w[7], 0.0f, 1.0f);
    } else if (key == "safe_shift") {
      r.Count(w, 3, 3);
      catalog.leftSafeAreaShift = Size(r, w[1]);
      catalog.rightSafeAreaShift = Size(r, w[2]);
    } else if (key == "zone") {
      ReadZone(r, w, catalog.zones);
    } else if (key == "scheme") {
      r.Count(w, 2, 2);
      const int scheme = r.Int(w[1], 1, 8);
      if (catalog.FindScheme(scheme)) r.Fail("a second scheme " + w[1]);
      catalog.schemes.push_back({scheme, {}});
    } else if (key == "item") {
      ReadItem(r, w, catalog.schemes);
    } else if (key == "pc") {
      CatalogItem& item = LastItem(r, catalog.schemes, key);
      // Set for "pc hidden" as well; without it PlacementFor would fall back to the phone
      // placement and the control would show on PC.
      item.hasPcPlacement = true;
      if (w.size() == 2 && w[1] == "hidden") {
        item.pcPlacement.hidden = true;
      } else {
        r.Count(w, 4, 4);
        item.pcPlacement = Placement(r, w[1], w[2], w[3]);
      }
    } else if (key == "circle") {
      r.Count(w, 4, 4);
      // Circle and box lines add up, so several of them build one compound shape.
      LastItem(r, catalog.schemes, key).shape.circles.push_back({{Length(r, w[1]), Length(r, w[2])}, Size(r, w[3])});
    } else if (key == "box") {
      r.Count(w, 5, 5);
      LastItem(r, catalog.schemes, key)
          .shape.boxes.push_back({{Length(r, w[1]), Length(r, w[2])}, {Size(r, w[3]), Size(r, w[4])}});
    } else if (key == "label") {
      r.Count(w, 2);
      CatalogItem& item = LastItem(r, catalog.schemes, key);
      LayoutArtLayer layer;
      layer.text = Rest(w, 1);
      // Takes the frame from the item line; with the layer's centre left at zero the text sits in
      // the middle of the control.
      layer.size = item.extent;
      layer.fontSize = 18;
      layer.alignment = LayoutTextAnchor::MiddleCenter;
      item.layers.push_back(std::move(layer));
    } else {
      r.Fail("unknown line \"" + key + "\"");
    }
  }
  // A scheme's items follow it, so an empty scheme shows up only after the last line. There is no
  // line to name here, hence the direct throw with the path.
  for (const CatalogScheme& scheme : catalog.schemes)
    if (scheme.items.empty())
      throw ControlLayoutContentError(path + ": scheme " + std::to_string(scheme.scheme) + " has no item");
  return catalog;
}

std::string ControlLayoutContent::DefaultPath() { return AssetsFolder() + "/" + FOLDER + "/" + FILE_NAME; }

const ControlLayoutCatalog& ControlLayoutContent::ForRuntime() {
  ContentHolder& holder = engine::Runtime::Current().Service<ContentHolder>();
  if (!holder.catalog) {
    const std::string path = DefaultPath();
    // If Load throws, nothing is stored and the next call reads the file again.
    holder.catalog = std::filesystem::is_regular_file(path) ? Load(path) : ControlLayoutCatalog{};
  }
  return *holder.catalog;
}

}  // namespace game
