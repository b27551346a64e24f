// TKelTree: its properties, the items document, rebuilding the lines in view, selecting,
// moving and scrolling.
#include "ui/widgets/lists/kel_tree.h"

#include <algorithm>

#include "core/files/memory_stream.h"
#include "core/kel_log.h"
#include "core/text_helpers.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/fonts/ui_text.h"
#include "ui/widgets/choices/kel_slider.h"

namespace zv {

namespace {

// Keeps the items as an XML document whose "Items" element holds top-level items with captions
// "t", pictures "p", collapse flags "c" and selection marks "s". Only the lines from TopIndex to
// TopIndex + VisibleLines - 1 are filled into ViewItems. Setters, loading text, selecting, moving
// and scrolling change the document or TopIndex and then call Rebuild. Rebuild walks the expanded
// tree with WalkItem and PlaceItem, counts all expanded lines with CountLines and gives the range
// that does not fit to a linked slider. A font and a non-zero line height must exist before any
// line is built; without them Rebuild does nothing.
constexpr std::string_view kItemsName = "Items";
// Items deeper than this are neither shown nor counted: a pack file nests two levels, and a
// damaged one must not run the walk out of stack.
constexpr int32_t kMaxDepth = 64;

// Appends the "p" picture of every item below item, depth first, each after a CR LF once the list
// has text; items without a picture add nothing.
void CollectPictures(const TKelXMLTag& item, std::string& list, int32_t depth) {
  if (depth > kMaxDepth) return;
  for (const auto& child : item.Tags) {
    if (const TKelParserAttribute* p = child->FindAttribute("p"); p != nullptr && !p->Value.empty()) {
      if (!list.empty()) list += "\r\n";
      list += p->Value;
    }
    CollectPictures(*child, list, depth + 1);
  }
}

// Removes the "s" mark from every item below item, so that a mark added afterwards is the only
// one.
void ClearSelectionMarks(TKelXMLTag& item, int32_t depth) {
  if (depth > kMaxDepth) return;
  for (const auto& child : item.Tags) {
    child->DeleteAttribute("s");
    ClearSelectionMarks(*child, depth + 1);
  }
}

// The first child whose caption is exactly that text.
TKelXMLTag* ChildByCaption(const TKelXMLTag& parent, const std::string& caption) {
  for (const auto& child : parent.Tags)
    if (const TKelParserAttribute* t = child->FindAttribute("t"); t != nullptr && t->Value == caption)
      return child.get();
  return nullptr;
}

}  // namespace

const TKelClassInfo& TKelTree::ClassInfo() {
  using T = TKelTree;
  static const TKelClassInfo info = MakeClassInfo<TKelTree>(
      "TKelTree", &TKelInterfaceObject::ClassInfo(),
      {
          Prop::Str("FontName", &T::FontName, &T::SetFontName),
          Prop::Byte("Alpha", &T::Alpha),
          Prop::Int("Color", &T::Color),
          Prop::Int("ColorSelected", &T::ColorSelected),
          Prop::Int("DeepIndent", &T::DeepIndent, &T::SetDeepIndent),
          Prop::Int("PicIndent", &T::PicIndent, &T::SetPicIndent),
          Prop::Int("TextIndent", &T::TextIndent, &T::SetTextIndent),
          Prop::Int("LineSpace", &T::LineSpace, &T::SetLineSpace),
          Prop::Str("CollapsedImage", &T::CollapsedImage, &T::SetCollapsedImage),
          Prop::Str("ExpandedImage", &T::ExpandedImage, &T::SetExpandedImage),
          Prop::Int("CursorColor", &T::CursorColor),
          Prop::Byte("CursorAlpha", &T::CursorAlpha),
          Prop::Str("Text", &T::Text, &T::SetText),
          Prop::Str("LinkedObjectName", &T::LinkedObjectName, &T::SetLinkedObjectName),
      });
  return info;
}

TKelTree::TKelTree() : document_(std::make_unique<TKelParser>()) {}

TKelTree::~TKelTree() = default;

// None when there is no font engine or no font name; the layout and drawing paths all check for
// that.
TKelFont* TKelTree::Font() const {
  TKelFontEngine* fonts = FontEngine();
  return fonts != nullptr && !fontName_.empty() ? fonts->FindFont(fontName_) : nullptr;
}

// Font height plus LineSpace, or 0 without a font; callers take 0 to mean nothing can be laid out.
int32_t TKelTree::LineHeight() const {
  const TKelFont* font = Font();
  return font != nullptr ? font->Height + lineSpace_ : 0;
}

TKelXMLTag* TKelTree::Items() const { return document_->FindTag(kItemsName); }

bool TKelTree::ReadFlag(const TKelXMLTag& item, std::string_view name, bool absent) const {
  const TKelParserAttribute* a = item.FindAttribute(name);
  if (a == nullptr) return absent;
  // Compared without regard to case, so "TRUE" and "true" read the same.
  if (SameTextAscii(a->Value, "True")) return true;
  if (SameTextAscii(a->Value, "False")) return false;
  // Any whole number: "0" is false, "1" or "-2" true.
  if (const auto number = StrictInteger(a->Value)) return *number != 0;
  // badFlagLogged_ is per tree and mutable, so this const reader logs the first bad value and
  // stays quiet for later ones.
  if (!badFlagLogged_) {
    badFlagLogged_ = true;
    KelLog().Log("[TKelTree] [Name:" + Name() + "] \"" + a->Value + "\" is not a Boolean value of \"" +
                 std::string(name) + "\"; read as if it were missing");
  }
  return absent;
}

// Starts at the parent of `of`, so an item is never its own ancestor, and stops at the "Items"
// element, which is therefore never reported.
bool IsAncestorOf(const TKelXMLTag& item, const TKelXMLTag& of) {
  for (const TKelXMLTag* up = of.Parent; up != nullptr && up->Name != kItemsName; up = up->Parent)
    if (up == &item) return true;
  return false;
}

// ---- Setters ------------------------------------------------------------------------------------

void TKelTree::UpdateVisibleLines() {
  const int32_t line = LineHeight();
  // With no font, a height of zero or less, or no line height, the old VisibleLines is kept.
  if (Font() == nullptr || height_ <= 0 || line == 0) return;
  // Whole lines only: a height of 100 with lines of 18 gives 5, and the last 10 pixels stay empty.
  VisibleLines = std::max(height_ / line, 0);
  Rebuild();
}

void TKelTree::SetFontName(const std::string& name) {
  fontName_ = name;
  UpdateVisibleLines();
  Invalidate();
}

void TKelTree::SetHeight(int32_t v) {
  TKelInterfaceObject::SetHeight(v);
  UpdateVisibleLines();
}

void TKelTree::SetLineSpace(int32_t v) {
  lineSpace_ = v;
  UpdateVisibleLines();
  Invalidate();
}

void TKelTree::SetDeepIndent(int32_t v) {
  deepIndent_ = v;
  Rebuild();
}

void TKelTree::SetPicIndent(int32_t v) {
  picIndent_ = v;
  Rebuild();
}

void TKelTree::SetTextIndent(int32_t v) {
  textIndent_ = v;
  Rebuild();
}

void TKelTree::SetExpandedImage(const std::string& v) {
  expandedImage_ = v;
  // The expanded picture's size stands for both expander pictures; the collapsed one is drawn in
  // the same box and its own size is never read.
  const TPictureSize size = PictureSize(v);
  ExpanderWidth = size.Width;
  ExpanderHeight = size.Height;
}

void TKelTree::Realign() {
  TKelInterfaceObject::Realign();
  // Re-reads the expander size from its picture and rebuilds, so the lines use the sizes as they
  // are after realigning.
  SetExpandedImage(expandedImage_);
  Rebuild();
}

std::string TKelTree::Text() const {
  const TKelXMLTag* items = Items();
  return items != nullptr ? items->WriteTag(0) : std::string();
}

void TKelTree::SetText(const std::string& text) {
  // Empty text is ignored and the current items stay.
  if (text.empty()) return;
  TMemoryStream stream(text);
  document_->LoadFromStream(stream);
  // The pointer may refer to items from before the load; it is cleared, and the rebuild finds the
  // "s" mark again if it is in view.
  selectedItem_ = nullptr;
  RebuildKeepingView();
  Invalidate();
}

TKelSlider* TKelTree::LinkedSlider() const {
  const TKelInterfaceEngine* engine = InterfaceEngine();
  if (engine == nullptr || linkedObjectName_.empty()) return nullptr;
  auto* slider = engine->GetObjectAs<TKelSlider>(linkedObjectName_);
  // A slider counts as linked only when it names this tree back, so a one-sided name links
  // nothing.
  return slider != nullptr && slider->LinkedObjectName() == Name() ? slider : nullptr;
}

void TKelTree::SetLinkedObjectName(const std::string& name) {
  linkedObjectName_ = name;
  if (TKelInterfaceEngine* engine = InterfaceEngine())
    if (auto* slider = engine->GetObjectAs<TKelSlider>(name)) {
      // Points the slider back at this tree and sets its range to the lines that do not fit: 40
      // total with 10 in view gives a maximum of 30.
      slider->LinkQuietly(Name());
      slider->SetMaxQuietly(TotalLines - LinesInView);
    }
  Invalidate();
}

std::string TKelTree::GetPictures() const {
  std::string list;
  // The tree's own picture comes first, then the two expander pictures, then every item's picture;
  // empty names are skipped.
  for (const std::string* name : {&picture_, &collapsedImage_, &expandedImage_}) {
    if (name->empty()) continue;
    if (!list.empty()) list += "\r\n";
    list += *name;
  }
  if (const TKelXMLTag* items = Items()) CollectPictures(*items, list, 0);
  return list;
}

// ---- Rebuilding the lines in view -----------------------------------------------------------------

void TKelTree::PlaceItem(TKelXMLTag& item, int32_t line, int32_t depth) {
  // line is a slot in view, 0 to VisibleLines - 1; anything else is dropped and LinesInView is not
  // counted.
  if (line < 0 || static_cast<size_t>(line) >= ViewItems.size()) return;
  TTreeItem& view = ViewItems[static_cast<size_t>(line)];
  // Starts from a blank slot, so nothing of the item that last used this slot remains.
  view = TTreeItem{};
  view.Item = &item;
  ++LinesInView;
  view.Indent = depth * deepIndent_;
  view.LineTop = line * LineHeight();
  // The selection is found only here, so selectedItem_ stays none when the marked item is scrolled
  // out or hidden under a collapsed parent.
  if (item.FindAttribute("s") != nullptr) selectedItem_ = &item;
  // Captions are UTF-8 in the XML and UTF-16 for the font.
  if (const TKelParserAttribute* t = item.FindAttribute("t")) view.Caption = Utf8ToWide(t->Value);
  if (const TKelFont* font = Font()) view.CaptionWidth = font->TextWidth(view.Caption);
  if (const TKelParserAttribute* p = item.FindAttribute("p")) {
    view.ItemPicture = p->Value;
    const TPictureSize size = PictureSize(p->Value);
    view.ItemPictureWidth = size.Width;
    view.ItemPictureHeight = size.Height;
  }
}

void TKelTree::WalkItem(TKelXMLTag& item, int32_t depth, int32_t& c) {
  const int64_t last = int64_t{VisibleLines} + TopIndex - 1;
  if (c >= last || depth > kMaxDepth) return;
  ++c;
  // Lines above TopIndex are counted but not placed, so the walk still has to pass through them.
  const bool placed = c >= TopIndex;
  if (placed) PlaceItem(item, c - TopIndex, depth);
  if (item.Tags.empty()) return;
  // A missing "c" reads as collapsed, so items stay folded until their "c" is False.
  const bool collapsed = ReadFlag(item, "c", true);
  if (placed) {
    TTreeItem& view = ViewItems[static_cast<size_t>(c - TopIndex)];
    view.HasChildren = true;
    view.Collapsed = collapsed;
  }
  if (collapsed) return;
  // Leaf children are counted and placed here directly; children with children of their own
  // recurse one level deeper.
  for (const auto& child : item.Tags) {
    if (!child->Tags.empty()) {
      WalkItem(*child, depth + 1, c);
    } else if (c < last) {
      ++c;
      if (c >= TopIndex) PlaceItem(*child, c - TopIndex, depth + 1);
    }
  }
}

namespace {

// Counts an item's own line plus, when it is expanded, its children's lines. collapsed is a plain
// function that gets the tree through the void pointer, so it can call ReadFlag without capturing
// anything.
int32_t ItemLines(const TKelXMLTag& item, int32_t depth, bool (*collapsed)(const TKelXMLTag&, const void*),
                  const void* tree) {
  if (item.Tags.empty() || depth > kMaxDepth || collapsed(item, tree)) return 1;
  int64_t lines = 1;
  for (const auto& child : item.Tags)
    lines += child->Tags.empty() ? 1 : ItemLines(*child, depth + 1, collapsed, tree);
  // Summed in 64 bits and capped at INT32_MAX, so a huge tree cannot wrap the count negative.
  return static_cast<int32_t>(std::min<int64_t>(lines, INT32_MAX));
}

}  // namespace

int32_t TKelTree::CountLines() const {
  const TKelXMLTag* items = Items();
  if (items == nullptr) return 0;
  // Has no captures, so it converts to the function pointer that ItemLines takes.
  const auto collapsed = [](const TKelXMLTag& item, const void* tree) {
    return static_cast<const TKelTree*>(tree)->ReadFlag(item, "c", true);
  };
  int64_t lines = 0;
  for (const auto& child : items->Tags) lines += ItemLines(*child, 1, collapsed, this);
  return static_cast<int32_t>(std::min<int64_t>(lines, INT32_MAX));
}

void TKelTree::Rebuild() {
  // Without a font or a line height nothing changes, not even the old lines.
  if (Font() == nullptr || LineHeight() == 0) return;
  selectedItem_ = nullptr;
  // One blank slot per visible line; slots past the end of the tree keep a null Item, and drawing
  // and clicking skip them.
  ViewItems.assign(static_cast<size_t>(std::max(VisibleLines, 0)), TTreeItem{});
  LinesInView = 0;
  TotalLines = 0;
  TKelXMLTag* items = Items();
  // Without an "Items" element the view stays blank with zero counts, and the slider is left as it
  // was.
  if (items == nullptr) return;
  int32_t counter = -1;
  for (const auto& child : items->Tags) WalkItem(*child, 0, counter);
  TotalLines = CountLines();
  if (TKelSlider* slider = LinkedSlider()) {
    // The slider's range is the lines that do not fit; its position is pulled back when the tree
    // has shrunk below it.
    slider->SetMaxQuietly(TotalLines - LinesInView);
    if (slider->Position() > slider->Max()) slider->SetPositionQuietly(slider->Max());
  }
}

void TKelTree::RebuildKeepingView() {
  const int32_t before = TotalLines;
  Rebuild();
  if (VisibleLines >= TotalLines && VisibleLines < before) {
    TopIndex = 0;
    Rebuild();
  }
}

// ---- Selecting and moving -----------------------------------------------------------------------

void TKelTree::SelectItemTag(TKelXMLTag& item) {
  // Clears every mark below "Items" first so that one item alone carries "s". Nothing is rebuilt
  // here; Draw reads the mark straight from the XML.
  if (TKelXMLTag* items = Items()) ClearSelectionMarks(*items, 0);
  item.AddAttribute("s", "True");
  selectedItem_ = &item;
}

void TKelTree::SelectItem(const std::string& parentCaption, const std::string& caption) {
  TKelXMLTag* items = Items();
  if (items == nullptr) return;
  TKelXMLTag* parent = items;
  // The parent caption "Items" means a top-level item. Any other caption names a top-level item
  // that is expanded by setting "c" to False, so the chosen child gets a line. It is expanded even
  // when no child of that caption is found.
  if (parentCaption != kItemsName) {
    parent = ChildByCaption(*items, parentCaption);
    if (parent == nullptr) return;
    if (TKelParserAttribute* c = parent->FindAttribute("c"))
      c->Value = "False";
    else
      parent->AddAttribute("c", "False");
  }
  if (TKelXMLTag* item = ChildByCaption(*parent, caption)) {
    SelectItemTag(*item);
    Rebuild();
    Invalidate();
  }
}

void TKelTree::MoveItem(int step) {
  // CursorLine is the slot where Draw last put the selection bar, or where a click last selected.
  if (CursorLine < 0 || static_cast<size_t>(CursorLine) >= ViewItems.size()) return;
  TKelXMLTag* item = ViewItems[static_cast<size_t>(CursorLine)].Item;
  // Top-level items and lines without an item do not move.
  if (item == nullptr || item->Parent == nullptr || item->Parent->Name == kItemsName) return;
  const int64_t otherLine = int64_t{CursorLine} + step;
  // The neighbour must be in view too, so the top slot cannot move up and the bottom slot cannot
  // move down.
  if (otherLine < 0 || otherLine >= static_cast<int64_t>(ViewItems.size())) return;
  TKelXMLTag* other = ViewItems[static_cast<size_t>(otherLine)].Item;
  // Only a sibling trades places: the line beside may belong to another pack.
  if (other == nullptr || other->Parent != item->Parent) return;
  // Three Assign calls through a temporary exchange the two tags the way a swap does. The tag
  // objects keep their places in the parent's list, and the view slots keep pointing at them.
  TKelXMLTag temp;
  temp.Assign(other);
  other->Assign(item);
  item->Assign(&temp);
  Rebuild();
  Invalidate();
}

void TKelTree::MoveItemUp() { MoveItem(-1); }
void TKelTree::MoveItemDown() { MoveItem(1); }

// ---- Scrolling ----------------------------------------------------------------------------------

void TKelTree::ScrollDown() {
  const int32_t line = LineHeight();
  // Stops when the view is not full (fewer lines placed than fit in the height) or when the bottom
  // line in view is already the tree's last: with 12 lines, 5 visible and TopIndex 7, 7 + 5
  // reaches 12.
  if (line == 0 || LinesInView < height_ / line || int64_t{TopIndex} + VisibleLines >= TotalLines) return;
  ++TopIndex;
  Rebuild();
  Invalidate();
}

void TKelTree::ScrollUp() {
  if (TopIndex <= 0) return;
  --TopIndex;
  Rebuild();
  Invalidate();
}

void TKelTree::ScrollTo(int32_t position) {
  // A position equal to TopIndex does nothing; a far position still moves only one line per call.
  if (TopIndex < position)
    ScrollDown();
  else if (position < TopIndex)
    ScrollUp();
}

}  // namespace zv
