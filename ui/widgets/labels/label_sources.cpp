// TKelLabel sources: a label whose caption is built from a template and the captions of
// other labels, rebuilt whenever one of them changes.
#include <algorithm>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/text_helpers.h"
#include "ui/widgets/labels/kel_label.h"

namespace zv {

namespace {

// Splits at every ';' and drops empty pieces, so "a;;b;" gives a and b.
std::vector<std::string> SplitNames(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) names.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

std::string TKelLabel::FormatCaption() const { return WideToUtf8(formatCaption_); }

// The new template takes effect at once through Update.
void TKelLabel::SetFormatCaption(const std::string& utf8) {
  KelGuard("TKelLabel.SetFormatCaption", [&] {
    formatCaption_ = Utf8ToWide(utf8);
    Update();
  });
}

// A name equal to this label's own throws before any link changes. Old links are dropped on both
// sides. Names that resolve to no label are logged and skipped, so sourcesList_ keeps only the
// names that were found, in the order that numbers them for %s1 to %s9.
void TKelLabel::SetSourcesList(const std::string& names) {
  KelGuard("TKelLabel.SetSourceName", [&] {
    const std::vector<std::string> wanted = SplitNames(names);
    for (const std::string& name : wanted) {
      if (name == Name())
        throw TKelException(KelErrorMessage("TKelLabel.SetSourceName") + name + "have not be Source!");
    }
    // The old sources no longer feed this label.
    for (TKelLabel* old : Sources) std::erase(old->Destinations, this);
    Sources.clear();
    std::string found;
    const TKelEngine* engine = Engine();
    for (const std::string& name : wanted) {
      auto* source = engine != nullptr ? engine->GetObjectAs<TKelLabel>(name) : nullptr;
      if (source == nullptr) {
        KelLog().LogAndShow("Exception error in [TKelLabel.SetSourceName (ObjectName:\"" + Name() +
                            "\")] " + name + " not found!");
        continue;
      }
      Sources.push_back(source);
      KelGuard("AddDestination", [&] {
        // The find keeps one Destinations entry per label even when a source name is listed twice.
        if (std::find(source->Destinations.begin(), source->Destinations.end(), this) ==
            source->Destinations.end())
          source->Destinations.push_back(this);
      });
      if (!found.empty()) found += ';';
      found += name;
    }
    sourcesList_ = found;
    Update();
  });
}

// Expands formatCaption_: %% gives a percent sign, and %sN with N from 1 to 9 gives the caption of
// source N, or nothing when there are fewer sources. %s followed by anything else gives the first
// source's caption and keeps that character, and any other %x is copied. Example: "%s2 of %s1%%"
// with source captions 3 and 7 gives "7 of 3%".
void TKelLabel::Update() {
  if (Sources.empty() || formatCaption_.empty() || updating_) return;
  // Set while the caption is assigned, so a re-entrant call returns at once; the catch resets it
  // before rethrowing, so an exception cannot leave the label blocked.
  updating_ = true;
  try {
    KelGuard("TKelLabel.Update", [&] {
      const std::u16string& t = formatCaption_;
      std::u16string text;
      for (size_t i = 0; i < t.size();) {
        if (t[i] != u'%' || i + 1 >= t.size()) {
          text += t[i++];
          continue;
        }
        const char16_t next = t[i + 1];
        if (next == u'%') {
          text += u'%';
          i += 2;
        } else if (next == u's') {
          if (i + 2 < t.size() && t[i + 2] >= u'1' && t[i + 2] <= u'9') {
            const size_t k = static_cast<size_t>(t[i + 2] - u'1');
            if (k < Sources.size()) text += Sources[k]->WideCaption();
            i += 3;
          } else {
            text += Sources.front()->WideCaption();
            if (i + 2 < t.size()) text += t[i + 2];
            i += 3;
          }
        } else {
          text += t[i];
          text += next;
          i += 2;
        }
      }
      KelGuard("UpdateDestination", [&] { SetCaptionWide(text); });
    });
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
}

TKelLabel::~TKelLabel() {
  // Sources and destinations point both ways: leave no label pointing here.
  for (TKelLabel* source : Sources) std::erase(source->Destinations, this);
  for (TKelLabel* destination : Destinations) std::erase(destination->Sources, this);
}

}  // namespace zv
