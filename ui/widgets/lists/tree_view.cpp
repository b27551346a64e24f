// TKelTree on screen: the expanders, item pictures, captions and the selection bar; clicks
// that expand, collapse and select; the wheel.
#include <algorithm>

#include "ui/drawing/ui_math.h"
#include "ui/fonts/kel_font.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/lists/kel_tree.h"

namespace zv {

// Draws the lines that Rebuild placed in ViewItems and turns left clicks into expanding,
// collapsing and selecting. Draw reads the "s" mark from each item on every frame, and DrawCursor
// records the marked slot in CursorLine, which moving items and collapsing rely on. ClickAt
// changes the XML flags and rebuilds. MouseWheel scrolls one line per event and sets the linked
// slider to match.
void TKelTree::Draw() {
  TKelInterfaceObject::Draw();
  const TKelFont* font = Font();
  IKelGraphic* graphic = Graphic();
  if (font == nullptr || graphic == nullptr) return;
  // Centres the expander and item pictures on the font height: a font of 20 and an expander of 12
  // put them 4 pixels down.
  const int32_t e = (font->Height - ExpanderHeight) / 2;
  for (size_t k = 0; k < ViewItems.size(); ++k) {
    const TTreeItem& line = ViewItems[k];
    if (line.Item == nullptr) continue;
    const int64_t x0 = int64_t{ScreenX} + line.Indent;
    const int64_t y0 = int64_t{ScreenY} + line.LineTop;
    if (line.HasChildren)
      graphic->Draw(line.Collapsed ? collapsedImage_ : expandedImage_, "", BlendingMode, Clamp32(x0),
                    Clamp32(y0 + e), 255, nullptr);
    uint32_t color = static_cast<uint32_t>(Color);
    // The mark is read from the XML on every draw, not from selectedItem_.
    if (ReadFlag(*line.Item, "s", false)) {
      DrawCursor(k, *font);
      color = static_cast<uint32_t>(ColorSelected);
    }
    const int64_t pictureX = x0 + ExpanderWidth + picIndent_;
    if (!line.ItemPicture.empty())
      graphic->Draw(line.ItemPicture, "", BlendingMode, Clamp32(pictureX), Clamp32(y0 + e), 255, nullptr);
    // Caption width left after the pictures and indents, at least 1; the line's own indent is not
    // taken off.
    const int64_t room = int64_t{width_} - line.ItemPictureWidth - ExpanderWidth - picIndent_ - textIndent_;
    font->DrawText(Clamp32(pictureX + line.ItemPictureWidth + textIndent_), Clamp32(y0),
                   Clamp32(std::max<int64_t>(room, 1)), line.Caption, Alpha, color);
  }
}

void TKelTree::DrawCursor(size_t k, const TKelFont& font) {
  const TTreeItem& line = ViewItems[k];
  const int64_t left = int64_t{ScreenX} + line.Indent + ExpanderWidth + picIndent_ + line.ItemPictureWidth + textIndent_;
  const int64_t top = int64_t{ScreenY} + static_cast<int64_t>(k) * LineHeight();
  const int64_t room = int64_t{width_} - line.ItemPictureWidth - ExpanderWidth - picIndent_ - textIndent_;
  const int64_t right = left + std::min<int64_t>(line.CaptionWidth, room);
  // The bar is no taller than a line, so a negative LineSpace does not make it reach into the next
  // line.
  const int64_t bottom = top + std::min<int64_t>(font.Height, LineHeight());
  Graphic()->DrawRect("", TRect{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)},
                      static_cast<uint32_t>(CursorColor), CursorAlpha, true);
  // Set as a side effect of drawing; MoveItem and collapsing use this slot.
  CursorLine = static_cast<int32_t>(k);
}

void TKelTree::ClickAt(int32_t x, int32_t y, TShiftState shift) {
  const int32_t lineHeight = LineHeight();
  if (Font() == nullptr || lineHeight == 0) return;
  // Rows are LineHeight apart from the tree's top; the slot may be blank past the tree's end.
  const int64_t k = (int64_t{y} - ScreenY) / lineHeight;
  if (k < 0 || k >= static_cast<int64_t>(ViewItems.size()) || ViewItems[static_cast<size_t>(k)].Item == nullptr)
    return;
  TTreeItem& line = ViewItems[static_cast<size_t>(k)];
  const int64_t a = int64_t{ScreenX} + line.Indent;
  // Strictly inside the expander box; its edges do not count.
  const bool onExpander = a < x && x < a + ExpanderWidth;
  const bool doubleOnCaption = (shift & kShiftDoubleClick) != 0 && a + ExpanderWidth < x &&
                               x < a + ExpanderWidth + line.CaptionWidth;
  if (line.HasChildren && (onExpander || doubleOnCaption)) {
    TKelXMLTag& item = *line.Item;
    // Collapsing a parent moves the selection from its hidden child to it.
    if (CursorLine >= 0 && k < CursorLine && static_cast<size_t>(CursorLine) < ViewItems.size()) {
      const TKelXMLTag* selected = ViewItems[static_cast<size_t>(CursorLine)].Item;
      // Only when the selected line lies below the clicked one and belongs to it.
      if (selected != nullptr && IsAncestorOf(item, *selected)) SelectItemTag(item);
    }
    // A missing "c" already reads as collapsed, so the first click writes False and expands.
    if (TKelParserAttribute* c = item.FindAttribute("c"))
      c->Value = ReadFlag(item, "c", true) ? "False" : "True";
    else
      item.AddAttribute("c", "False");
    RebuildKeepingView();
  }
  // The rebuild may have sent the view back to the top, so slot k is read again and may now hold
  // another item.
  if (k >= static_cast<int64_t>(ViewItems.size())) return;
  const TTreeItem& now = ViewItems[static_cast<size_t>(k)];
  if (now.Item == nullptr) return;
  const int64_t captionX = int64_t{ScreenX} + now.Indent + ExpanderWidth;
  // An item's picture stands before its caption and pushes the text right: the part of the
  // line that takes the click grows by as much, or the end of the caption would not select.
  const int64_t picture = now.ItemPictureWidth > 0 ? int64_t{picIndent_} + now.ItemPictureWidth + textIndent_ : 0;
  // A 16-pixel picture with both indents at 3 widens this area by 22 pixels. Clicks on the
  // expander never land here, because the expander ends where this area starts.
  if (captionX < x && x < captionX + picture + now.CaptionWidth) {
    SelectItemTag(*now.Item);
    CursorLine = static_cast<int32_t>(k);
  }
}

void TKelTree::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button != TMouseButton::mbLeft || !Contains(x, y)) return;
  QueueScript(SoundMouseDown, OnMouseDown);
  ClickAt(x, y, shift);
  Invalidate();
}

void TKelTree::MouseWheel(TShiftState, int32_t wheelDelta, TPoint mouse, bool&) {
  // One line per event whatever the delta's size; a negative delta scrolls down.
  if (!Contains(mouse.X, mouse.Y) || wheelDelta == 0) return;
  if (wheelDelta < 0)
    ScrollDown();
  else
    ScrollUp();
  // Keeps the slider on the same line as the tree.
  if (TKelSlider* slider = LinkedSlider()) slider->SetPositionQuietly(TopIndex);
}

}  // namespace zv
