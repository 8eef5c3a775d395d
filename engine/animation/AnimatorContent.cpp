/*
 * Builds animation clips and animator controllers from a line-based text, in which the first word
 * of a line says what it defines. Load reads a file into a string and hands it to Parse, which
 * runs one Reader over it from top to bottom. The Reader remembers the open clip, controller,
 * layer and state, and later lines attach to them, so order matters: clips come before the states
 * that play them, and parameters before the conditions that test them. Transition destinations may
 * come later, as they are checked when their controller closes. An error throws
 * AnimatorContentError with the file name and line, and no partial content is returned.
 */
#include "engine/animation/AnimatorContent.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/services/Utf.h"

namespace engine {
namespace {

class Reader {
 public:
  Reader(std::string fileName, const StateBehaviourTypes& types) : file_(std::move(fileName)), types_(types) {}

  // Must not return: Controller() and State() dereference their pointers right after calling it on
  // null.
  [[noreturn]] void Fail(const std::string& message) const {
    throw AnimatorContentError(file_ + ":" + std::to_string(line_) + ": " + ShownMessage(message));
  }

  void Read(const std::string& text, AnimatorContent& out, std::vector<AnimationClipPtr>& clips,
            std::vector<AnimatorControllerPtr>& controllers) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      // Counted before blank and comment lines are skipped, so messages give the 1-based line of
      // the text.
      ++line_;
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      // A UTF-8 byte order mark would otherwise stick to the first word and make its keyword
      // unknown.
      if (line_ == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
      std::vector<std::string> words = Split(raw);
      // A '#' starts a comment only as the first character of the line's first word; after "clip
      // Run 1" it would be rejected as an unknown clip word.
      if (words.empty() || words[0][0] == '#') continue;
      Line(words, out, clips, controllers);
    }
    // The end of the text closes the last controller; without this its transition destinations
    // would go unchecked.
    FinishController();
  }

 private:
  // Splits at whitespace with no quoting, so names and string values cannot contain spaces.
  static std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }

  float Number(const std::string& word, const char* what) const {
    std::size_t used = 0;
    float v = 0.0f;
    try {
      v = std::stof(word, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stof stops at the first character it cannot use: "1.5s" gives 1.5 with 3 of 4 characters
    // used, and fails here. It also accepts "inf" and "nan", hence the finite check.
    if (used != word.size() || !std::isfinite(v)) Fail(std::string("bad ") + what + " \"" + word + "\"");
    return v;
  }

  int Integer(const std::string& word, const char* what) const {
    std::size_t used = 0;
    int v = 0;
    try {
      v = std::stoi(word, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // "2.5" stops at the point with 1 of 3 characters used, so a fraction is refused rather than
    // cut down to 2.
    if (used != word.size()) Fail(std::string("bad ") + what + " \"" + word + "\"");
    return v;
  }

  // Splits "key=value"; false when the word has no '='.
  static bool KeyValue(const std::string& word, std::string& key, std::string& value) {
    // Splits at the first '=', so the value may contain more of them: "string=a=b" gives "a=b". A
    // word that starts with '=' has no key and is refused.
    const auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
  }

  void Need(const std::vector<std::string>& w, std::size_t count, const char* usage) const {
    if (w.size() < count) Fail(std::string("expected \"") + usage + "\"");
  }

  AnimatorController& Controller() const {
    if (!controller_) Fail("\"" + keyword_ + "\" outside a controller");
    return *controller_;
  }

  AnimatorState& State() const {
    if (!state_) Fail("\"" + keyword_ + "\" before the first state");
    return *state_;
  }

  void Line(const std::vector<std::string>& w, AnimatorContent& out, std::vector<AnimationClipPtr>& clips,
            std::vector<AnimatorControllerPtr>& controllers) {
    keyword_ = w[0];
    if (keyword_ == "clip") {
      // A clip line closes the open controller, so parameter, layer or state lines after it need a
      // new controller line.
      FinishController();
      Need(w, 3, "clip <name> <length> [loop]");
      // Sees the clips of this same read, because Parse passes content's own list as `clips`.
      if (out.clip(w[1])) Fail("clip \"" + w[1] + "\" defined twice");
      const float length = Number(w[2], "clip length");
      if (length <= 0.0f) Fail("clip length must be above 0");
      bool loop = false;
      for (std::size_t i = 3; i < w.size(); ++i) {
        if (w[i] != "loop") Fail("unknown clip word \"" + w[i] + "\"");
        loop = true;
      }
      clip_ = AnimationClip::Create(w[1], length, loop);
      // Listed before its events are read; the event lines that follow reach the same clip through
      // clip_.
      clips.push_back(clip_);
    } else if (keyword_ == "event") {
      if (!clip_) Fail("\"event\" outside a clip");
      Need(w, 3, "event <time> <function> [string=<text>] [int=<n>] [float=<x>]");
      AnimationEvent e;
      e.time = Number(w[1], "event time");
      if (e.time < 0.0f || e.time > clip_->length()) Fail("event time outside the clip");
      e.functionName = w[2];
      for (std::size_t i = 3; i < w.size(); ++i) {
        std::string key, value;
        if (!KeyValue(w[i], key, value)) Fail("unknown event word \"" + w[i] + "\"");
        if (key == "string") e.stringParameter = value;
        else if (key == "int") e.intParameter = Integer(value, "int");
        else if (key == "float") e.floatParameter = Number(value, "float");
        else Fail("unknown event parameter \"" + key + "\"");
      }
      clip_->AddEvent(std::move(e));
    } else if (keyword_ == "controller") {
      FinishController();
      // Event lines belong to a clip, so one that follows a controller line fails.
      clip_ = nullptr;
      Need(w, 2, "controller <name>");
      if (out.controller(w[1])) Fail("controller \"" + w[1] + "\" defined twice");
      controller_ = AnimatorController::Create(w[1]);
      controllers.push_back(controller_);
      out_ = &out;
    } else if (keyword_ == "bool" || keyword_ == "int" || keyword_ == "float" || keyword_ == "trigger") {
      AnimatorController& c = Controller();
      Need(w, 2, "<kind> <name> [default]");
      // The lookup is by name hash alone, so a name can't be reused for another kind of parameter,
      // and two names with equal hashes also clash.
      if (c.FindParameter(Animator::StringToHash(w[1])) >= 0) Fail("parameter \"" + w[1] + "\" declared twice");
      if (w.size() > 3 || (keyword_ == "trigger" && w.size() > 2)) Fail("too many words");
      // Split yields no empty words, so an empty `d` means that no default was given.
      const std::string d = w.size() > 2 ? w[2] : std::string();
      if (keyword_ == "trigger") c.AddTrigger(w[1]);
      else if (keyword_ == "int") c.AddInt(w[1], d.empty() ? 0 : Integer(d, "int default"));
      else if (keyword_ == "float") c.AddFloat(w[1], d.empty() ? 0.0f : Number(d, "float default"));
      else {
        if (!d.empty() && d != "true" && d != "false") Fail("bool default must be true or false");
        c.AddBool(w[1], d == "true");
      }
    } else if (keyword_ == "layer") {
      AnimatorController& c = Controller();
      Need(w, 2, "layer <name> [weight=<w>]");
      for (const auto& l : c.layers())
        if (l.name == w[1]) Fail("layer \"" + w[1] + "\" defined twice");
      AnimatorControllerLayer& l = c.AddLayer(w[1]);
      for (std::size_t i = 2; i < w.size(); ++i) {
        std::string key, value;
        if (!KeyValue(w[i], key, value) || key != "weight") Fail("unknown layer word \"" + w[i] + "\"");
        l.defaultWeight = Number(value, "weight");
      }
      layerIndex_ = c.layerCount() - 1;
      // A behaviour or "to" line must not attach to a state of the previous layer, so the new
      // layer needs its own state first.
      state_ = nullptr;
    } else if (keyword_ == "state") {
      AnimatorController& c = Controller();
      Need(w, 2, "state <name> [clip=<clip>] [speed=<x>] [tag=<tag>]");
      // Before the first layer line, states and any-state transitions go to layer 0.
      if (layerIndex_ < 0) layerIndex_ = 0;
      if (c.layer(layerIndex_).FindState(w[1])) Fail("state \"" + w[1] + "\" defined twice in its layer");
      AnimationClipPtr stateClip;
      float speed = 1.0f;
      std::string tag;
      for (std::size_t i = 2; i < w.size(); ++i) {
        std::string key, value;
        if (!KeyValue(w[i], key, value)) Fail("unknown state word \"" + w[i] + "\"");
        if (key == "clip") {
          stateClip = out_->clip(value);
          if (!stateClip) Fail("unknown clip \"" + value + "\"");
        } else if (key == "speed") {
          speed = Number(value, "speed");
        } else if (key == "tag") {
          tag = value;
        } else {
          Fail("unknown state setting \"" + key + "\"");
        }
      }
      // The pointer leads into the controller's own state. It is replaced by the next state line
      // and cleared by a layer line or the controller's end, so it is not used after another state
      // or layer has been added.
      state_ = &c.AddState(w[1], stateClip, layerIndex_);
      state_->speed = speed;
      state_->tag = tag;
    } else if (keyword_ == "behaviour") {
      AnimatorState& s = State();
      Need(w, 2, "behaviour <type> [key=value ...]");
      auto type = types_.find(w[1]);
      if (type == types_.end()) Fail("unknown behaviour \"" + w[1] + "\"");
      StateBehaviourSettings settings;
      for (std::size_t i = 2; i < w.size(); ++i) {
        std::string key, value;
        if (!KeyValue(w[i], key, value)) Fail("unknown behaviour word \"" + w[i] + "\"");
        // A repeated key keeps its last value.
        settings[key] = value;
      }
      StateBehaviourMaker make = type->second;
      const std::string stateName = s.name;
      // Stores a factory instead of a behaviour; the maker runs whenever the factory is called.
      // Everything is captured by value because the Reader and these locals are gone by then.
      s.behaviours.push_back([make, stateName, settings]() { return make(stateName, settings); });
    } else if (keyword_ == "to" || keyword_ == "any") {
      AnimatorController& c = Controller();
      const bool any = keyword_ == "any";
      Need(w, 2, any ? "any <state> [duration=<s>] [self] [when <condition> ...]"
                     : "to <state> [exit=<t>] [duration=<s>] [when <condition> ...]");
      // Called for its check alone: a "to" line needs a source state, while an "any" line does
      // not.
      if (!any) State();
      if (layerIndex_ < 0) layerIndex_ = 0;
      AnimatorStateTransition& t =
          any ? c.layer(layerIndex_).AddAnyStateTransition(w[1]) : State().AddTransition(w[1]);
      // The destination may not exist yet, so its line and layer are kept for FinishController.
      pending_.push_back({line_, layerIndex_, w[1]});
      bool conditions = false;
      for (std::size_t i = 2; i < w.size(); ++i) {
        // After "when" the remaining words are all conditions, so settings must come before it:
        // "to Run duration=0.2 when Speed>0.1 Grounded" sets the duration and adds two conditions.
        if (conditions) {
          t.conditions.push_back(Condition(c, w[i]));
          continue;
        }
        std::string key, value;
        if (w[i] == "when") conditions = true;
        else if (any && w[i] == "self") t.canTransitionToSelf = true;
        else if (!KeyValue(w[i], key, value)) Fail("unknown transition word \"" + w[i] + "\"");
        else if (key == "exit" && !any) t.ExitTime(Number(value, "exit time"));
        else if (key == "duration") t.Duration(Number(value, "duration"));
        else Fail("unknown transition setting \"" + key + "\"");
      }
      // A bare "when" adds no condition and does not satisfy this.
      if (t.conditions.empty() && !t.hasExitTime) Fail("a transition needs a condition or an exit time");
    } else {
      Fail("unknown word \"" + keyword_ + "\"");
    }
  }

  // Name (true or trigger set), !Name (false), Name>x, Name<x, Name==x, Name!=x.
  AnimatorCondition Condition(const AnimatorController& c, const std::string& word) const {
    AnimatorCondition cond;
    std::string name = word, value;
    static const std::pair<const char*, AnimatorConditionMode> kOps[] = {{"!=", AnimatorConditionMode::NotEqual},
                                                                         {"==", AnimatorConditionMode::Equals},
                                                                         {">", AnimatorConditionMode::Greater},
                                                                         {"<", AnimatorConditionMode::Less}};
    bool compared = false;
    for (const auto& [op, mode] : kOps) {
      const auto at = word.find(op);
      // An operator at the very start leaves no parameter name, so it does not count as a
      // comparison.
      if (at == std::string::npos || at == 0) continue;
      name = word.substr(0, at);
      // "Speed>0.1" splits at index 5 into "Speed" and 0.1. There is no ">=" operator: "Speed>=1"
      // splits at '>' and fails on the value "=1".
      value = word.substr(at + std::string(op).size());
      cond.mode = mode;
      cond.threshold = Number(value, "condition value");
      compared = true;
      break;
    }
    if (!compared && !word.empty() && word[0] == '!') {
      name = word.substr(1);
      cond.mode = AnimatorConditionMode::IfNot;
    }
    const int index = c.FindParameter(Animator::StringToHash(name));
    if (index < 0) Fail("unknown parameter \"" + name + "\"");
    const auto type = c.parameters()[index].type;
    const bool numeric = type == AnimatorControllerParameterType::Float || type == AnimatorControllerParameterType::Int;
    // Int and float parameters need a comparison, while bools and triggers must not have one:
    // "Speed" alone fails for a float, as does "Grounded==1" for a bool.
    if (compared != numeric) Fail("condition \"" + word + "\" does not fit the parameter's kind");
    cond.parameter = name;
    return cond;
  }

  // Destinations may name states defined further down, so they are checked at the end.
  void FinishController() {
    if (!controller_) return;
    for (const Pending& p : pending_)
      if (!controller_->layer(p.layer).FindState(p.destination)) {
        // Fail reports line_, so it is set back to the transition's line instead of the one that
        // closed the controller.
        line_ = p.line;
        Fail("unknown state \"" + p.destination + "\"");
      }
    pending_.clear();
    // Drops the Reader's handle; the finished controller stays in the content's list.
    controller_ = nullptr;
    state_ = nullptr;
    layerIndex_ = -1;
  }

  struct Pending {
    int line;
    int layer;
    std::string destination;
  };

  std::string file_;
  // Borrowed: the caller's table must outlive the Reader.
  const StateBehaviourTypes& types_;
  int line_ = 0;
  // A member so that Controller() and State() can name the offending word in their messages.
  std::string keyword_;
  AnimationClipPtr clip_;
  AnimatorControllerPtr controller_;
  AnimatorState* state_ = nullptr;
  // -1 until a layer, state or transition line of the open controller picks a layer.
  int layerIndex_ = -1;
  // Set by the controller line; state lines look up their clips through it.
  AnimatorContent* out_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace

AnimatorContent AnimatorContent::Load(const std::string& path, const StateBehaviourTypes& behaviourTypes) {
  std::ifstream in(path, std::ios::binary);
  // Without a '/', npos + 1 wraps to 0 and the whole path is kept; "anim/hero.txt" gives
  // "hero.txt".
  const std::string name = path.substr(path.find_last_of('/') + 1);
  if (!in) throw AnimatorContentError(name + ":0: cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), name, behaviourTypes);
}

AnimatorContent AnimatorContent::Parse(const std::string& text, const std::string& fileName,
                                       const StateBehaviourTypes& behaviourTypes) {
  AnimatorContent content;
  Reader reader(fileName, behaviourTypes);
  reader.Read(text, content, content.clips_, content.controllers_);
  return content;
}

// Linear search by exact name; null when there is none, which the Reader uses to detect duplicates
// and unknown clips.
AnimationClipPtr AnimatorContent::clip(const std::string& name) const {
  for (const auto& c : clips_)
    if (c->name() == name) return c;
  return nullptr;
}

AnimatorControllerPtr AnimatorContent::controller(const std::string& name) const {
  for (const auto& c : controllers_)
    if (c->name() == name) return c;
  return nullptr;
}

}  // namespace engine
