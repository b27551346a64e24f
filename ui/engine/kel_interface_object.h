// TKelInterfaceObject: the base of every widget. A named object of the interface engine with
// a position relative to its parent form, a size, an optional picture placed inside it,
// alignment rules, visibility, the script and sound properties of its events, and the dirty
// mark through which the engine learns which screen areas changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/geometry_types.h"
#include "core/kel_object.h"
#include "ui/drawing/kel_graphic.h"
#include "ui/engine/kel_input.h"

namespace zv {

class TKelInterfaceEngine;
class TKelFontEngine;
class TKelForm;

enum class TAutoSizeType : uint8_t { asNone, asPicture, asCaption };
inline constexpr std::string_view kAutoSizeTypeNames[] = {"asNone", "asPicture", "asCaption"};

enum class TPictureHAlignType : uint8_t { phaLeft, phaCenter, phaRight };
inline constexpr std::string_view kPictureHAlignTypeNames[] = {"phaLeft", "phaCenter", "phaRight"};

enum class TPictureVAlignType : uint8_t { pvaTop, pvaCenter, pvaBottom };
inline constexpr std::string_view kPictureVAlignTypeNames[] = {"pvaTop", "pvaCenter", "pvaBottom"};

enum class THAlignType : uint8_t { haNone, haLeft, haCenter, haRight, haJustify };
inline constexpr std::string_view kHAlignTypeNames[] = {"haNone", "haLeft", "haCenter", "haRight",
                                                       "haJustify"};

enum class TVAlignType : uint8_t { vaNone, vaTop, vaCenter, vaBottom, vaJustify };
inline constexpr std::string_view kVAlignTypeNames[] = {"vaNone", "vaTop", "vaCenter", "vaBottom",
                                                       "vaJustify"};

struct TPictureSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

class TKelInterfaceObject : public TKelObject {
public:
  ZV_KEL_CLASS_INFO
  TKelInterfaceObject();
  // Tells the engine, so that nothing keeps pointing at the widget.
  ~TKelInterfaceObject() override;

  // ---- Published fields ----------------------------------------------------------------
  std::string Style;  // free text
  TBlendingMode BlendingMode = TBlendingMode::bmNormal;
  std::string OnDblClick, OnKeyDown, OnKeyPress, OnKeyUp, OnMouseDown, OnMouseMove, OnMouseUp,
      OnMouseWheel;
  std::string SoundKeyDown, SoundKeyPress, SoundKeyUp, SoundMouseDown, SoundMouseMove,
      SoundMouseUp, SoundMouseWheel;

  // ---- Published through setters -------------------------------------------------------
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const std::string& Picture() const { return picture_; }
  const std::string& BumpMapPicture() const { return bumpMapPicture_; }
  TAutoSizeType AutoSize() const { return autoSize_; }
  TPictureHAlignType PictureHAlign() const { return pictureHAlign_; }
  TPictureVAlignType PictureVAlign() const { return pictureVAlign_; }
  int32_t PictureShiftLeft() const { return pictureShiftLeft_; }
  int32_t PictureShiftTop() const { return pictureShiftTop_; }
  uint8_t PictureAlpha() const { return pictureAlpha_; }
  THAlignType HAlign() const { return hAlign_; }
  TVAlignType VAlign() const { return vAlign_; }
  int32_t ShiftLeft() const { return shiftLeft_; }
  int32_t ShiftTop() const { return shiftTop_; }
  bool Visible() const { return visible_; }

  void SetBumpMapPicture(const std::string& name);
  void SetPictureHAlign(TPictureHAlignType a);
  void SetPictureVAlign(TPictureVAlignType a);
  void SetPictureShiftLeft(int32_t v);
  void SetPictureShiftTop(int32_t v);
  void SetPictureAlpha(uint8_t v);
  void SetHAlign(THAlignType a);
  void SetVAlign(TVAlignType a);
  void SetShiftLeft(int32_t v);
  void SetShiftTop(int32_t v);
  // Moves the widget; ignored while either alignment is not none (form dragging uses it).
  void SetPosition(int32_t left, int32_t top);

  // ---- Unpublished state ---------------------------------------------------------------
  int32_t ScreenX = 0;  // absolute position: the parent's ScreenX + Left
  int32_t ScreenY = 0;
  int32_t PictureOffsetX = 0;  // where the picture is drawn inside the widget
  int32_t PictureOffsetY = 0;
  int32_t PictureWidth = 0;  // size of Picture, fetched when set or realigned
  int32_t PictureHeight = 0;
  std::string CurrentBumpMapPicture;  // bump-map picture of the current state
  bool MouseOver = false;             // the mouse was inside at the last move
  bool Dirty = false;                 // changed since the last draw
  TRect OldRect;                      // the area when it first changed since the last draw

  // Screen rectangle with inclusive right and bottom.
  TRect ScreenRect() const;
  // (ScreenX, ScreenY, ScreenX + Width, ScreenY + Height): what the redraw lists use. A
  // widget that draws outside its size (a hint's background) gives its whole area.
  virtual TRect CurrentRect() const;
  // The hit test of every widget: ScreenX <= x < ScreenX + Width, the same for y.
  bool Contains(int32_t x, int32_t y) const;

  // Marks the widget changed; the first change since the last draw records OldRect.
  void Invalidate();
  void ApplyAlign();
  // Alignment, screen position and picture offset again after a change of size.
  void Refit();
  template <class T>
  void Realign(T& field, T value);

  // ---- Virtual operations, in the toolkit's order ----------------------------------------
  virtual void SetHeight(int32_t v);
  virtual void SetLeft(int32_t v);
  virtual void SetPicture(const std::string& name);
  virtual void SetTop(int32_t v);
  virtual void SetWidth(int32_t v);
  virtual void UpdatePictureOffset();
  virtual void SetAutoSize(TAutoSizeType v);
  virtual void SetVisible(bool v);
  // Picture names the widget draws, joined by CR LF.
  virtual std::string GetPictures() const;
  virtual void AutoSizeFromPicture();
  virtual void UpdatePosition();
  virtual void Realign();
  virtual void KeyDown(int32_t& key, TShiftState shift);
  virtual void KeyPress(char16_t& key);
  virtual void KeyUp(int32_t& key, TShiftState shift);
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mouse, bool& handled);
  virtual void Draw();
  // Per-frame update from the engine's Tick for the widgets of visible forms; inTopForm
  // tells whether the widget belongs to the top form (cursors blink and hints count down
  // only there). Effect widgets and moving pictures override it.
  virtual void Tick(uint32_t time, bool inTopForm);
  // Stops a running effect; the form calls it on its effect widgets when it is hidden.
  virtual void StopEffect();

  // Copies the widget's look and scripts from another widget (not its name, parent, style,
  // blending mode, bump-map picture, picture shifts or double-click script).
  void Assign(const TKelObject& source) override;

  // ---- Reaching the engine ---------------------------------------------------------------
  TKelInterfaceEngine* InterfaceEngine() const;
  IKelGraphic* Graphic() const;
  TKelFontEngine* FontEngine() const;
  // The parent if it is a form.
  TKelForm* ParentForm() const;
  // Size of a picture through the drawing interface; 0 x 0 without one.
  TPictureSize PictureSize(std::string_view name) const;
  // Queues a script under the widget's name, with "PlaySound Sound=\"{sound}\";" in front
  // when a sound is named.
  void QueueScript(const std::string& sound, const std::string& script);

protected:
  // The parent's size, or the screen's for a top-level widget.
  void ParentSize(int32_t& width, int32_t& height) const;
  // Picture offsets for a picture of that size placed by the picture alignments and shifts.
  void PlacePicture(TPictureSize size);
  // Draws a picture at the widget's picture place with its alpha, mode and bump map.
  void DrawPictureAt(const std::string& name, int32_t x, int32_t y) const;

  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::string picture_;
  std::string bumpMapPicture_;
  TAutoSizeType autoSize_ = TAutoSizeType::asNone;
  TPictureHAlignType pictureHAlign_ = TPictureHAlignType::phaLeft;
  TPictureVAlignType pictureVAlign_ = TPictureVAlignType::pvaTop;
  int32_t pictureShiftLeft_ = 0, pictureShiftTop_ = 0;
  uint8_t pictureAlpha_ = 255;
  THAlignType hAlign_ = THAlignType::haNone;
  TVAlignType vAlign_ = TVAlignType::vaNone;
  int32_t shiftLeft_ = 0, shiftTop_ = 0;
  bool visible_ = false;
};

}  // namespace zv
