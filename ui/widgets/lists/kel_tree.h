// TKelTree: an XML item tree shown as an indented list. Items with children have an expander
// picture (collapsed or expanded), any item may show a picture before its caption, and one
// item carries the selection mark "s" in the XML itself, so the selection survives rebuilds
// and is written back with Text. The level-pack screens list packs and their levels in one,
// select by captions and move levels up and down inside their pack.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml.h"
#include "ui/engine/kel_interface_object.h"

namespace zv {

class TKelFont;
class TKelSlider;

// One line in view.
struct TTreeItem {
  TKelXMLTag* Item = nullptr;  // none for a line without an item
  bool HasChildren = false;
  bool Collapsed = false;
  int32_t Indent = 0;
  int32_t LineTop = 0;
  int32_t CaptionWidth = 0;
  std::u16string Caption;
  std::string ItemPicture;
  int32_t ItemPictureWidth = 0;
  int32_t ItemPictureHeight = 0;
};

// Whether item is the parent of `of` or one of its ancestors below the "Items" element.
bool IsAncestorOf(const TKelXMLTag& item, const TKelXMLTag& of);

class TKelTree : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO
  TKelTree();
  ~TKelTree() override;

  // ---- Published -------------------------------------------------------------------------
  const std::string& FontName() const { return fontName_; }
  void SetFontName(const std::string& name);
  uint8_t Alpha = 255;
  int32_t Color = 0;
  int32_t ColorSelected = 0;
  int32_t DeepIndent() const { return deepIndent_; }
  void SetDeepIndent(int32_t v);
  int32_t PicIndent() const { return picIndent_; }
  void SetPicIndent(int32_t v);
  int32_t TextIndent() const { return textIndent_; }
  void SetTextIndent(int32_t v);
  int32_t LineSpace() const { return lineSpace_; }
  void SetLineSpace(int32_t v);
  const std::string& CollapsedImage() const { return collapsedImage_; }
  void SetCollapsedImage(const std::string& v) { collapsedImage_ = v; }
  const std::string& ExpandedImage() const { return expandedImage_; }
  void SetExpandedImage(const std::string& v);
  int32_t CursorColor = 0;
  uint8_t CursorAlpha = 255;
  // The items as XML text: the "Items" element and everything in it.
  std::string Text() const;
  void SetText(const std::string& text);
  const std::string& LinkedObjectName() const { return linkedObjectName_; }
  void SetLinkedObjectName(const std::string& name);

  // ---- State -----------------------------------------------------------------------------
  std::vector<TTreeItem> ViewItems;
  int32_t VisibleLines = 0;
  int32_t TopIndex = 0;      // expanded lines above the first line in view
  int32_t LinesInView = 0;   // lines the last rebuild filled
  int32_t TotalLines = 0;    // expanded lines of the whole tree
  int32_t CursorLine = -1;   // line in view of the selection bar
  int32_t ExpanderWidth = 0;
  int32_t ExpanderHeight = 0;

  // ---- Operations --------------------------------------------------------------------------
  // The item that carried the selection mark in the last rebuild's lines; none when it lies
  // outside them.
  TKelXMLTag* GetSelectedItem() const { return selectedItem_; }
  // Selects the top-level item of that caption (parent "Items"), or the child of that caption
  // of the top-level item of the parent caption, which is expanded.
  void SelectItem(const std::string& parentCaption, const std::string& caption);
  void MoveItemUp();
  void MoveItemDown();
  // One line towards the slider's position.
  void ScrollTo(int32_t position);
  void ScrollDown();
  void ScrollUp();
  void Rebuild();
  // The number of expanded lines of the whole tree.
  int32_t CountLines() const;
  // The "Items" element, or none.
  TKelXMLTag* Items() const;
  void LinkQuietly(const std::string& name) { linkedObjectName_ = name; }
  TKelSlider* LinkedSlider() const;

  // ---- Overridden ------------------------------------------------------------------------
  void SetHeight(int32_t v) override;
  std::string GetPictures() const override;
  void Realign() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mouse, bool& handled) override;
  void Draw() override;

private:
  TKelFont* Font() const;
  int32_t LineHeight() const;
  void UpdateVisibleLines();
  void WalkItem(TKelXMLTag& item, int32_t depth, int32_t& counter);
  void PlaceItem(TKelXMLTag& item, int32_t line, int32_t depth);
  // Rebuilds, and starts from the top when everything fits now but did not before.
  void RebuildKeepingView();
  void SelectItemTag(TKelXMLTag& item);
  void ClickAt(int32_t x, int32_t y, TShiftState shift);
  void MoveItem(int step);
  void DrawCursor(size_t line, const TKelFont& font);
  // Reads a Boolean attribute ("True", "False" in any case, or a number); a value that is
  // neither reads as a missing one (a collapsed, unselected item) and is logged once.
  bool ReadFlag(const TKelXMLTag& item, std::string_view name, bool absent) const;

  std::string fontName_;
  int32_t deepIndent_ = 30;
  int32_t picIndent_ = 3;
  int32_t textIndent_ = 3;
  int32_t lineSpace_ = 0;
  std::string collapsedImage_;
  std::string expandedImage_;
  std::string linkedObjectName_;
  std::unique_ptr<TKelParser> document_;
  TKelXMLTag* selectedItem_ = nullptr;
  mutable bool badFlagLogged_ = false;
};

}  // namespace zv
