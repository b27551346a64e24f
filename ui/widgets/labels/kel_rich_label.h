// TKelRichLabel: a label whose caption carries mark-up in braces: colour changes "{$FF}" and
// "{/$}", links "{Link Action=script}text{/Link}" that run a script when clicked, forced line
// breaks "{BR/}" and gaps "{BR 12/}", "{HR 8/}", aligned paragraphs "{Center}...{/Center}"
// and simple tables "{Table}{TLeft 10/}...{TRight 200/}...{/Table}"; "{{" and "}}" are
// braces. TKelHint is a rich label on a translucent rectangle that fits itself to its text
// and hides itself after ShowTime.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/widgets/labels/kel_label.h"

namespace zv {

// One laid-out word of a rich label.
struct TRichPiece {
  std::u16string Text;  // empty for a link's piece
  int32_t X = 0;
  int32_t Y = 0;
  uint32_t Color = 0;
  std::string FontName;
  int32_t Width = 0;
  int32_t Gap = 0;     // pixels after the word
  int32_t Blanks = 0;  // blanks after the word
  int32_t Link = -1;   // index into LinkLabels, or none
};

class TKelRichLabel : public TKelLabel {
public:
  ZV_KEL_CLASS_INFO
  TKelRichLabel();
  ~TKelRichLabel() override;

  int32_t LinkColor = 0;
  int32_t LinkMouseOverColor() const { return linkMouseOverColor_; }
  void SetLinkMouseOverColor(int32_t v);

  std::vector<TRichPiece> Pieces;
  // One label per link, outside the engine (owned).
  std::vector<std::unique_ptr<TKelLabel>> LinkLabels;

  void SetCaption(const std::string& utf8) override;
  void SetAlpha(uint8_t v) override;
  // Lays the caption out into Pieces (the label's Lines stay empty).
  void BreakLines() override;
  void Assign(const TKelObject& source) override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void Draw() override;

protected:
  void DrawPieces() const;

private:
  int32_t linkMouseOverColor_ = 0;
};

class TKelHint : public TKelRichLabel {
public:
  ZV_KEL_CLASS_INFO

  int32_t ShowTime = 0;  // milliseconds
  int32_t BackGroundColor = 0;
  uint8_t BackGroundAlpha = 0;
  int32_t MaxWidth = 0;    // the designed width; the hint shrinks to its text within it
  uint32_t ShownAt = 0;    // the tick from which ShowTime counts; 0 until the first tick shown

  // The background rectangle around the text, or the picture's area.
  TRect CurrentRect() const override;
  void SetCaption(const std::string& utf8) override;
  void SetWidth(int32_t v) override;
  void SetVisible(bool v) override;
  void Draw() override;
  void Tick(uint32_t time, bool inTopForm) override;
};

}  // namespace zv
