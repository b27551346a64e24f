// TKelLabel: a UTF-8 caption drawn with a bitmap font, word-wrapped to the label's width,
// aligned and laid out inside it, optionally tilted, optionally flowing beside its picture,
// optionally built from the captions of other labels. With pictures for the normal,
// mouse-over and pressed states and scripts on its mouse events it is also the toolkit's
// button.
#pragma once

#include <string>
#include <vector>

#include "ui/engine/kel_interface_object.h"

namespace zv {

class TKelFont;

enum class TTextAlignment : uint8_t { taLeft, taCenter, taRight, taJustify };
inline constexpr std::string_view kTextAlignmentNames[] = {"taLeft", "taCenter", "taRight",
                                                           "taJustify"};

enum class TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
inline constexpr std::string_view kTextLayoutNames[] = {"tlTop", "tlCenter", "tlBottom"};

// One laid-out line of a label (and a word of a rich label).
struct TTextBlock {
  std::u16string Text;
  int32_t X = 0;  // relative to the widget
  int32_t Y = 0;
  uint32_t Color = 0;
  uint32_t MouseOverColor = 0;
  uint32_t ThirdColor = 0;  // the checked or link colour
  uint8_t Alpha = 255;
  std::string FontName;
  int32_t Width = 0;   // pixels
  int32_t Blanks = 0;  // blanks in the text
  int32_t Gap = 0;     // pixels after a word (rich labels)
  bool Indented = false;  // shifted by the picture's width (floating text)
};

// The font every label starts with.
inline constexpr std::string_view kDefaultFontName = "KelUnicode";

class TKelLabel : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO
  TKelLabel();
  // Leaves the Sources and Destinations of the other labels.
  ~TKelLabel() override;

  // ---- Published -------------------------------------------------------------------------
  std::string Caption() const;  // UTF-8
  const std::u16string& WideCaption() const { return caption_; }
  // Decodes the text; lays it out when the label has a size; updates the labels built from
  // this one.
  virtual void SetCaption(const std::string& utf8);
  std::string FormatCaption() const;
  void SetFormatCaption(const std::string& utf8);
  const std::string& SourcesList() const { return sourcesList_; }
  void SetSourcesList(const std::string& names);
  const std::string& FontName() const { return fontName_; }
  void SetFontName(const std::string& name);
  uint8_t Alpha() const { return alpha_; }
  virtual void SetAlpha(uint8_t v);
  int32_t Color = 0;           // 0x00BBGGRR
  int32_t MouseOverColor = 0;  // while the mouse is over
  TTextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TTextAlignment v);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout v);
  int32_t TextShiftLeft() const { return textShiftLeft_; }
  void SetTextShiftLeft(int32_t v);
  int32_t TextShiftTop() const { return textShiftTop_; }
  void SetTextShiftTop(int32_t v);
  int32_t LineSpace() const { return lineSpace_; }
  void SetLineSpace(int32_t v);
  int32_t TextDownShiftLeft = 0;  // text offset while pressed
  int32_t TextDownShiftTop = 0;
  std::string MouseOverPicture;
  std::string MouseDownPicture;
  std::string MouseDownBumpMapPicture;
  bool Floating() const { return floating_; }
  void SetFloating(bool v);
  int32_t CharShiftAngle() const { return charShiftAngle_; }
  void SetCharShiftAngle(int32_t v);

  // ---- State -----------------------------------------------------------------------------
  bool Pressed = false;  // the last left press was inside
  std::vector<TTextBlock> Lines;
  std::vector<TKelLabel*> Sources;       // labels named by SourcesList (not owned)
  std::vector<TKelLabel*> Destinations;  // labels whose Sources hold this one (not owned)

  // The font named by FontName, or none.
  TKelFont* Font() const;

  // ---- Layout (label_layout.cpp) ---------------------------------------------------------
  virtual void BreakLines();
  void PlaceLines();
  virtual void ApplyLineStyle();
  virtual int32_t TextAreaWidth() const;

  // Rebuilds the caption from FormatCaption and the sources' captions (label_sources.cpp).
  void Update();

  // ---- Overridden --------------------------------------------------------------------------
  void Assign(const TKelObject& source) override;
  void SetPicture(const std::string& name) override;
  void SetWidth(int32_t v) override;
  void SetHeight(int32_t v) override;
  std::string GetPictures() const override;
  void Realign() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void Draw() override;

protected:
  // Draws the laid-out lines with their top-left corner at (x, y) plus each line's place:
  // justified lines spread their blanks, tilted text slopes, others are plain.
  void DrawLines(int32_t x, int32_t y, uint32_t color) const;
  void DrawJustified(const TKelFont& font, const TTextBlock& line, int32_t x, int32_t y,
                     uint32_t color) const;
  void DrawTilted(const TKelFont& font, const TTextBlock& line, int32_t x, int32_t y,
                  uint32_t color) const;
  // Sets the caption from 16-bit text through SetCaption.
  void SetCaptionWide(const std::u16string& text);

  std::u16string caption_;
  std::u16string formatCaption_;
  std::string sourcesList_;
  std::string fontName_{kDefaultFontName};
  uint8_t alpha_ = 255;
  TTextAlignment alignment_ = TTextAlignment::taLeft;
  TTextLayout layout_ = TTextLayout::tlTop;
  int32_t textShiftLeft_ = 0;
  int32_t textShiftTop_ = 0;
  int32_t lineSpace_ = 0;
  bool floating_ = false;
  int32_t charShiftAngle_ = 0;
  // Set while Update runs: a chain of sources that leads back here stops instead of
  // recursing without end.
  bool updating_ = false;
};

}  // namespace zv
