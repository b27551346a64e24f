// The memo's kept picture: through seeded typing, deleting, caret moves, selections, the
// clipboard, scrolling, clicks, blinks, focus changes and changes of what lies under it, the
// memo drawing only what changed shows on the screen exactly what it shows drawn whole.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text_helpers.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/inputs/kel_memo.h"
#include "tests/ui/ui_fixture.h"

namespace zv::test {
namespace {

// A memo on a dialog: see-through text, a selection colour, and a caret taller than a line
// of the 9-pixel test font, so that the caret overlaps the line below its own.
struct TMemoOnDialog {
  TUiWorld world;
  TKelForm* form = nullptr;
  TKelMemo* memo = nullptr;

  TMemoOnDialog() {
    world.Ui.AddObject("WDialog", "Screen", "TKelForm");
    world.Ui.AddObject("WDialog_MNotes", "WDialog", "TKelMemo");
    world.Ui.SetParents();
    for (auto [prop, value] : {std::pair{"Left", "100"}, {"Top", "80"}, {"Width", "400"}, {"Height", "260"},
                               {"Picture", "DialogBack"}, {"Visible", "True"}})
      world.Ui.SetObjectProperty("WDialog", prop, value);
    for (auto [prop, value] :
         {std::pair{"Left", "30"}, {"Top", "40"}, {"Width", "120"}, {"Height", "58"}, {"FontName", "TestFont"},
          {"Alpha", "190"}, {"Color", "4251903"}, {"SelectColor", "2105376"}, {"SelectBackColor", "10547440"},
          {"CursorPicture", "CheckOn"}, {"TextShiftLeft", "4"}, {"TextShiftTop", "3"}, {"MaxCharsCount", "600"},
          {"MaxLinesCount", "40"}, {"Visible", "True"}})
      world.Ui.SetObjectProperty("WDialog_MNotes", prop, value);
    form = world.Ui.GetObjectAs<TKelForm>("WDialog");
    memo = world.Ui.GetObjectAs<TKelMemo>("WDialog_MNotes");
    form->CollectChildren();
    form->BuildFocusList();
    world.Ui.ShowModal("WDialog");
    memo->SetFocused(true);
  }
  std::vector<uint8_t> Screen() const { return world.Surfaces.FindSurface("MemorySurface")->Pixels; }
  // The frame as the memo draws it whole, on the screen restored.
  std::vector<uint8_t> WholeRedraw() {
    memo->KeepDrawnLines = false;
    world.Frame();
    memo->KeepDrawnLines = true;
    return Screen();
  }
};

// Where two frames differ first, as "x,y".
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return std::to_string(i / 4 % 800) + "," + std::to_string(i / 4 / 800);
  return a.size() == b.size() ? "none" : "size";
}

TEST(MemoKeptPicture, ShowsWhatAWholeRedrawShows) {
  TMemoOnDialog box;
  std::mt19937 random(20261213);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .:!";
  uint32_t time = 1000;
  for (int step = 0; step < 600; ++step) {
    bool underChanged = false;
    switch (pick(14)) {
      case 0:
      case 1:
      case 2: {
        char16_t c = letters[static_cast<size_t>(pick(static_cast<int>(letters.size())))];
        box.world.Ui.KeyPress(c);
        break;
      }
      case 3: {
        int32_t key = pick(3) == 0 ? kKeyReturn : kKeyBack;
        box.world.Ui.KeyDown(key, 0);
        break;
      }
      case 4: {
        int32_t key = kKeyDelete;
        box.world.Ui.KeyDown(key, 0);
        break;
      }
      case 5:
      case 6: {
        const int32_t keys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyHome, kKeyEnd};
        int32_t key = keys[pick(6)];
        const TShiftState shifts[] = {0, kShiftKey, kShiftCtrl, kShiftKey | kShiftCtrl};
        box.world.Ui.KeyDown(key, shifts[pick(4)]);
        break;
      }
      case 7: {
        char16_t c = u"\x01\x03\x18\x16"[pick(4)];  // select all, copy, cut, paste
        box.world.Ui.KeyPress(c);
        break;
      }
      case 8:  // a click or a drag inside the memo
        box.world.Ui.MouseMove(0, 130 + pick(120), 120 + pick(60));
        box.world.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 130 + pick(120), 120 + pick(60));
        box.world.Ui.MouseMove(kShiftLeftButton, 130 + pick(120), 120 + pick(60));
        box.world.Ui.MouseUp(TMouseButton::mbLeft, 0, 130 + pick(120), 120 + pick(60));
        break;
      case 9:  // the caret blinks
        time += 500;
        break;
      case 10:
        box.memo->SetFocused(!box.memo->Focused());
        break;
      case 11:  // what lies under the memo changes
        box.world.Ui.SetObjectProperty("WDialog", "Picture", pick(2) == 0 ? "DialogBack" : "TabBack");
        underChanged = true;
        break;
      case 12:
        box.world.Ui.SetObjectProperty("WDialog_MNotes", "Width", std::to_string(90 + pick(60)));
        underChanged = true;
        break;
      default:
        box.memo->TopLine = pick(static_cast<int>(box.memo->Lines.size()) + 1);
        break;
    }
    box.world.Ui.Tick(time);
    // Mostly the screen is restored under the memo, as a frame of the game does; sometimes it
    // still shows the last frame, as where nothing else was drawn since.
    if (step > 0 && !underChanged && pick(3) == 0)
      box.memo->Draw();
    else
      box.world.Frame();
    const std::vector<uint8_t> kept = box.Screen();
    const std::vector<uint8_t> whole = box.WholeRedraw();
    ASSERT_TRUE(kept == whole) << "step " << step << ", first difference at " << FirstDifference(kept, whole)
                           << ", text \"" << WideToUtf8(box.memo->Caption()) << "\"";
  }
}

}  // namespace
}  // namespace zv::test
