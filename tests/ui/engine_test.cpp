// The interface engine at run time: the modal list, input going to the top form only,
// scripts (parsing, commands, host handlers, re-entry, failures), drawing, ticking, the
// redraw rectangles, deleting widgets and the archive stream.
#include <gtest/gtest.h>

#include "core/files/file_folder.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

// Each test starts with four 100x50 forms, WA to WD, under "Screen". Each form's picture is its
// name plus "Pic". WB alone is moved to (10, 20), so its rectangle {10, 20, 110, 70} differs from
// the others' {0, 0, 100, 50}.
class Engine : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"WA", "WB", "WC", "WD"}) {
      ui.Add<TKelForm>(name, "Screen");
      ui.Set(name, "Width", "100");
      ui.Set(name, "Height", "50");
      ui.Set(name, "Picture", std::string(name) + "Pic");
    }
    // The offset gives WB its own rectangle, so HideModal's uncovered area can be told apart from
    // WA's rectangle.
    ui.Set("WB", "Left", "10");
    ui.Set("WB", "Top", "20");
  }
  TKelForm* F(const std::string& name) { return ui.Ui.GetObjectAs<TKelForm>(name); }
  // Form names in ModalList order: the first form shown comes first, and the last shown is the
  // top.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const TKelForm* f : ui.Ui.ModalList()) names.push_back(f->Name());
    return names;
  }
  // Queued command names, in order.
  std::vector<std::string> Queued() const {
    // Each AddScript call queues one script tag, which holds one tag per parsed command.
    // Flattening the tags shows every pending command across all scripts.
    std::vector<std::string> names;
    for (const auto& script : ui.Ui.Scripts.Tags)
      for (const auto& command : script->Tags) names.push_back(command->Name);
    return names;
  }
  TRecordingUi ui;
};

// ShowModal adds a form only if it is not yet listed, and an unknown name leaves the list as it
// was. Each ShowModal asks for a bump layer rebuild, which Draw later clears.
TEST_F(Engine, ShowModalAppendsOnce) {
  ui.Ui.ShowModal("WA");
  ui.Ui.ShowModal("WB");
  ui.Ui.ShowModal("WA");  // already shown: not brought to the top
  ui.Ui.ShowModal("WNothing");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WA", "WB"}));
  EXPECT_TRUE(F("WA")->Visible());
  EXPECT_TRUE(ui.Ui.BumpDirty);
  EXPECT_EQ(ui.Ui.TopModal(), F("WB"));
}

// Hiding WB also hides WC above it and marks WA dirty. WA's OldRect takes WB's rectangle, so the
// uncovered area is reported first and WA's own rectangle second.
TEST_F(Engine, HideModalClosesTheFormsAboveAndUncoversTheBottom) {
  for (const char* n : {"WA", "WB", "WC"}) ui.Ui.ShowModal(n);
  // Drawing first clears the pending redraw state left by the three shows, so only the effects of
  // the hide remain.
  ui.Ui.Draw();
  ui.Ui.HideModal("WB");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WA"}));
  EXPECT_FALSE(F("WB")->Visible());
  EXPECT_FALSE(F("WC")->Visible());
  EXPECT_TRUE(F("WA")->Dirty);
  EXPECT_EQ(F("WA")->OldRect, (TRect{10, 20, 110, 70}));
  TRects rects;
  ui.Ui.CollectRedrawRects(rects);
  EXPECT_EQ(rects, (TRects{{10, 20, 110, 70}, {0, 0, 100, 50}}));
}

// Both failures report through ShowMessage and name HideModal, so ChangeModal goes through
// HideModal. A failed change shows nothing, so WC stays hidden.
TEST_F(Engine, ModalOperationsOnAFormNotShownShowABox) {
  std::vector<std::string> shown;
  // The hook captures the text instead of showing a box. It is reset before the checks so later
  // tests do not write into this local vector.
  KelLog().ShowMessage = [&](const std::string& m) { shown.push_back(m); };
  ui.Ui.ShowModal("WA");
  ui.Ui.ChangeModal("WB", "WC");
  ui.Ui.HideModal("WD");
  KelLog().ShowMessage = nullptr;
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WA"}));
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Exception error in [TKelInterfaceEngine.HideModal] [Name:WB] not present in ModalList!",
                       "Exception error in [TKelInterfaceEngine.HideModal] [Name:WD] not present in ModalList!"}));
}

// ChangeModal(WB, WD) drops WB and WC above it, then shows WD. ChangeTopModal then swaps the top
// form, WD, for WB.
TEST_F(Engine, ChangeModalReplacesTheFormAndWhatIsAbove) {
  for (const char* n : {"WA", "WB", "WC"}) ui.Ui.ShowModal(n);
  ui.Ui.ChangeModal("WB", "WD");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WA", "WD"}));
  ui.Ui.ChangeTopModal("WB");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WA", "WB"}));
  ui.Ui.HideModalList();
  EXPECT_TRUE(Shown().empty());
  ui.Ui.HideTopModal();  // an empty list: nothing
}

// Each form gets a 100x100 label whose mouse-down script calls a handler named after the form. The
// point (15, 25) lies inside WA's label at (0, 0) and inside WB's label at (10, 20). Only WB, the
// top form, may react.
TEST_F(Engine, InputReachesOnlyTheTopForm) {
  for (const char* n : {"WA", "WB"}) {
    ui.Add<TKelLabel>(std::string(n) + "_L", n);
    ui.Set(std::string(n) + "_L", "Width", "100");
    ui.Set(std::string(n) + "_L", "Height", "100");
    ui.Set(std::string(n) + "_L", "Visible", "True");
    ui.Set(std::string(n) + "_L", "OnMouseDown", std::string("ExecMethod Method=\"") + n + "\";");
    // The form's child list is collected again so it contains the label just added.
    F(n)->CollectChildren();
  }
  std::vector<std::string> calls;
  ui.Ui.HostMethods.Add("WA", [&] { calls.push_back("WA"); });
  ui.Ui.HostMethods.Add("WB", [&] { calls.push_back("WB"); });
  // With no form shown, the click reaches no label.
  ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 15, 25);  // nothing shown
  EXPECT_TRUE(calls.empty());
  ui.Ui.ShowModal("WA");
  ui.Ui.ShowModal("WB");
  ui.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, 15, 25);
  EXPECT_EQ(calls, (std::vector<std::string>{"WB"}));
}

// Every input entry point is called with the modal list empty. The script queued beforehand
// neither runs nor leaves the queue, so input alone does not call RunScripts here.
TEST_F(Engine, InputWithNothingShownRunsNoScripts) {
  int calls = 0;
  ui.Ui.HostMethods.Add("Run", [&] { ++calls; });
  ui.Ui.AddScript("WA", "ExecMethod Method=\"Run\";");
  int32_t key = 65;
  char16_t ch = u'a';
  bool handled = false;
  ui.Ui.KeyDown(key, 0);
  ui.Ui.KeyPress(ch);
  ui.Ui.MouseMove(0, 1, 1);
  ui.Ui.MouseDown(TMouseButton::mbLeft, 0, 1, 1);
  ui.Ui.MouseUp(TMouseButton::mbLeft, 0, 1, 1);
  ui.Ui.MouseWheel(0, kWheelDelta, TPoint{1, 1}, handled);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(Engine, ScriptParsing) {
  struct Case {
    const char* script;
    std::vector<std::string> commands;
  };
  // A command runs from its start to the next ";" outside quotes, and its name ends at the first
  // blank. A blank after ";" therefore gives an empty name, text with no closing ";" is dropped,
  // and a quoted ";" stays inside the value.
  const Case cases[] = {
      {"ShowModal Form=\"WA\";HideModal;", {"ShowModal", "HideModal"}},
      {"ShowModal Form=\"WA\"; HideModal;", {"ShowModal", ""}},  // a leading blank: no name
      {"ShowModal Form=\"WA\";HideModal", {"ShowModal"}},        // no closing ";": not a command
      {"SetProp Object=\"X\" Prop=\"Caption\" Value=\"A;B\";", {"SetProp"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // The queue is cleared before each case, so Queued reflects only that case's script.
    ui.Ui.ClearScripts();
    ui.Ui.AddScript("WA", c.script);
    EXPECT_EQ(Queued(), c.commands) << c.script;
  }
  ui.Ui.ClearScripts();
  ui.Ui.AddScript("WA", "SetProp Object=\"X\" Prop=\"Caption\" Value=\"A;B\";");
  EXPECT_EQ(ui.Ui.Scripts.Tags[0]->Tags[0]->FindAttribute("Value")->Value, "A;B");
  // The sender's name is stored on the script tag, not on its commands.
  EXPECT_EQ(ui.Ui.Scripts.Tags[0]->FindAttribute("Sender")->Value, "WA");
}

// The first three scripts show WA, WB and WC, then hide WC. PlaySound with no volume is recorded
// at 100, and the unknown command is skipped without stopping the run. SetProp matches the
// lower-case "caption". ChangeModal with only ShowForm swaps the top WB for WD. SetProp on a
// missing object does not throw.
TEST_F(Engine, CommandsRun) {
  ui.Add<TKelLabel>("WA_L", "WA");
  ui.Ui.AddScript("WA_L", "ShowModal Form=\"WA\";ShowModal Form=\"WB\";ShowModal Form=\"WC\";");
  ui.Ui.AddScript("WA_L", "HideModal Form=\"WC\";PlaySound Sound=\"Ding\";Unknown X=\"1\";");
  ui.Ui.AddScript("WA_L", "SetProp Object=\"WA_L\" Prop=\"caption\" Value=\"A;B\";ChangeModal ShowForm=\"WD\";");
  ui.Ui.AddScript("WA_L", "SetProp Object=\"WNobody\" Prop=\"Caption\" Value=\"X\";");
  ui.Ui.RunScripts();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WA", "WD"}));
  EXPECT_EQ(ui.Graphic.Sounds, (std::vector<std::pair<std::string, int32_t>>{{"Ding", 100}}));
  EXPECT_EQ(ui.Ui.GetObjectAs<TKelLabel>("WA_L")->Caption(), "A;B");
  EXPECT_TRUE(Queued().empty());
  // The change gives WA, WC, the bare HideModal takes off the top WC, and HideModalList empties
  // what is left.
  ui.Ui.AddScript("WA_L", "ChangeModal HideForm=\"WD\" ShowForm=\"WC\";HideModal;HideModalList;");
  ui.Ui.RunScripts();
  EXPECT_TRUE(Shown().empty());
}

// Handler names are matched regardless of case. An unregistered method is passed over without an
// exception. The sender stays readable after the run ends.
TEST_F(Engine, ExecMethodFindsHandlersIgnoringCase) {
  std::vector<std::string> calls;
  ui.Ui.HostMethods.Add("WTitle_BPlay_MouseUp", [&] { calls.push_back(ui.Ui.ScriptSenderName()); });
  ui.Ui.AddScript("WA", "ExecMethod Method=\"wtitle_bplay_mouseup\";ExecMethod Method=\"NotPublished\";");
  ui.Ui.RunScripts();
  EXPECT_EQ(calls, (std::vector<std::string>{"WA"}));
  EXPECT_EQ(ui.Ui.ScriptSender(), F("WA"));
}

TEST_F(Engine, ASenderDeletedBeforeItsHandlerIsNone) {
  ui.Add<TKelLabel>("WA_L", "WA");
  // The variable starts non-null and is never dereferenced, so a null afterwards proves the
  // handler ran and saw no sender.
  const TKelObject* seen = reinterpret_cast<const TKelObject*>(1);
  ui.Ui.HostMethods.Add("Handler", [&] { seen = ui.Ui.ScriptSender(); });
  ui.Ui.AddScript("WA_L", "ExecMethod Method=\"Handler\";");
  ui.Ui.DeleteObject("WA_L");
  ui.Ui.RunScripts();
  EXPECT_EQ(seen, nullptr);
}

// Trace: the first Outer queues two Inner scripts and runs them in a nested run, giving inner 2.
// The nested run does not repeat the outer script, so outer reaches only 2. The second Outer
// queues one more Inner, which the outer run leaves pending.
TEST_F(Engine, ScriptsQueuedWhileRunningWaitAndNestedRunsAreSafe) {
  int inner = 0;
  int outer = 0;
  ui.Ui.HostMethods.Add("Inner", [&] { ++inner; });
  ui.Ui.HostMethods.Add("Outer", [&] {
    ++outer;
    ui.Ui.AddScript("WA", "ExecMethod Method=\"Inner\";");
    if (outer == 1) {
      ui.Ui.AddScript("WA", "ExecMethod Method=\"Inner\";");
      ui.Ui.RunScripts();  // a handler that feeds input runs scripts again
    }
  });
  ui.Ui.AddScript("WA", "ExecMethod Method=\"Outer\";ExecMethod Method=\"Outer\";");
  ui.Ui.RunScripts();
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, 2);  // both queued before the nested run
  EXPECT_EQ(Queued().size(), 1u);  // queued by the second call: waits for the next run
  ui.Ui.RunScripts();
  EXPECT_EQ(inner, 3);
}

// ShowModal without Form throws TKelException and logs it. The rest of that script and the whole
// second script are dropped, so Run is never called.
TEST_F(Engine, AFailingRunDropsTheQueue) {
  int calls = 0;
  ui.Ui.HostMethods.Add("Run", [&] { ++calls; });
  ui.Ui.AddScript("WA", "ShowModal;ExecMethod Method=\"Run\";");
  ui.Ui.AddScript("WA", "ExecMethod Method=\"Run\";");
  EXPECT_THROW(ui.Ui.RunScripts(), TKelException);
  EXPECT_TRUE(LogHas("Exception error in [TKelInterfaceEngine.RunScripts]"));
  EXPECT_TRUE(Queued().empty());
  ui.Ui.RunScripts();
  EXPECT_EQ(calls, 0);
  // Each command lacks a required attribute, and each run throws. Because a throw empties the
  // queue, every case runs alone.
  for (const char* lacking : {"PlaySound;", "ChangeModal HideForm=\"WA\";", "ExecMethod;",
                              "SetProp Object=\"WA\" Prop=\"Tag\";"}) {
    ui.Ui.AddScript("WA", lacking);
    EXPECT_THROW(ui.Ui.RunScripts(), TKelException) << lacking;
  }
}

// Forms are drawn in list order, bottom first. WC stays in the list but, being invisible, gets
// neither its picture nor a PostForms entry. Draw still clears the Dirty flags of all three forms.
TEST_F(Engine, DrawsTheShownFormsBottomFirst) {
  ui.Ui.ShowModal("WA");
  ui.Ui.ShowModal("WC");
  ui.Ui.ShowModal("WB");
  F("WC")->SetVisible(false);
  ui.Ui.Draw();
  EXPECT_EQ(ui.Graphic.DrawnPictures(), (std::vector<std::string>{"WAPic", "WBPic"}));
  EXPECT_EQ(ui.Graphic.PostForms, (std::vector<std::string>{"WA", "WB"}));
  EXPECT_FALSE(ui.Ui.BumpDirty);
  for (const char* n : {"WA", "WB", "WC"}) EXPECT_FALSE(F(n)->Dirty) << n;
}

// The first Draw after ShowModal rebuilds the bump layer. Calls are recorded as "picture|bump":
// the form gives its picture and no pattern, and the visible label gives only its pattern. The
// hidden label adds no call.
TEST_F(Engine, RebuildsTheBumpLayerWhenAsked) {
  ui.Add<TKelLabel>("WA_L", "WA");
  ui.Add<TKelLabel>("WA_Hidden", "WA");
  ui.Set("WA_L", "Visible", "True");
  ui.Set("WA_L", "BumpMapPicture", "Bumps");
  F("WA")->CollectChildren();
  ui.Ui.ShowModal("WA");
  ui.Ui.Draw();
  ASSERT_EQ(ui.Graphic.BumpCalls.size(), 2u);
  EXPECT_EQ(ui.Graphic.BumpCalls[0].Picture, "WAPic|");
  EXPECT_EQ(ui.Graphic.BumpCalls[1].Picture, "|Bumps");
  // Forget drops the recorded calls, and the second Draw makes none because the rebuild request
  // was cleared.
  ui.Graphic.Forget();
  ui.Ui.Draw();
  EXPECT_TRUE(ui.Graphic.BumpCalls.empty());
}

TEST_F(Engine, OpaqueFormsHideOnlyWhatLiesBelowThem) {
  ui.Add<TKelLabel>("WA_L", "WA");
  ui.Set("WA_L", "Picture", "UnderPic");
  ui.Set("WA_L", "Width", "10");
  ui.Set("WA_L", "Height", "10");
  ui.Set("WA_L", "Visible", "True");
  F("WA")->CollectChildren();
  for (const char* n : {"WA", "WB"}) {
    ui.Set(n, "UseOpaqueRect", "True");
    ui.Set(n, "OpaqueRect", "0;0;50;50;");
    ui.Ui.ShowModal(n);
  }
  ui.Ui.Draw();
  // WA's own picture reaches beyond the rectangle and stays; its label lies under WB's
  // rectangle and is skipped; WA is never hidden by its own rectangle.
  EXPECT_EQ(ui.Graphic.DrawnPictures(), (std::vector<std::string>{"WAPic", "WBPic"}));
  // One rectangle per shown form, in list order. WB's is kept as given, not shifted by WB's (10,
  // 20) position.
  EXPECT_EQ(ui.Ui.OpaqueRects, (TRects{{0, 0, 50, 50}, {0, 0, 50, 50}}));
}

// WA_F_L sits inside WA_F, so its screen rectangle includes WA_F's left of 20. The moved label
// reports its new rectangle, then its old one. A change made in place reports one rectangle.
// CollectAllRects lists the form and every visible widget, nested ones included, in tree order.
TEST_F(Engine, RedrawRectanglesOfChangedWidgets) {
  ui.Add<TKelLabel>("WA_L", "WA");
  ui.Add<TKelForm>("WA_F", "WA");
  ui.Add<TKelLabel>("WA_F_L", "WA_F");
  for (const char* n : {"WA_L", "WA_F", "WA_F_L"}) {
    ui.Set(n, "Width", "5");
    ui.Set(n, "Height", "5");
    ui.Set(n, "Visible", "True");
  }
  F("WA")->CollectChildren();
  F("WA_F")->CollectChildren();
  ui.Set("WA_F", "Left", "20");
  ui.Ui.ShowModal("WA");
  ui.Ui.Draw();
  TRects none;
  ui.Ui.CollectRedrawRects(none);
  EXPECT_TRUE(none.empty());
  ui.Set("WA_L", "Left", "3");      // moved: old and new
  ui.Set("WA_F_L", "Alpha", "10");  // in place: once
  TRects rects;
  ui.Ui.CollectRedrawRects(rects);
  EXPECT_EQ(rects, (TRects{{3, 0, 8, 5}, {0, 0, 5, 5}, {20, 0, 25, 5}}));
  TRects all;
  ui.Ui.CollectAllRects(all);
  EXPECT_EQ(all, (TRects{{0, 0, 100, 50}, {3, 0, 8, 5}, {20, 0, 25, 5}, {20, 0, 25, 5}}));
}

// The first Tick stamps the shown forms and the nested WB_F with its time, and the later 600
// leaves the stamp unchanged. Each widget is told whether its outermost form is on top: false
// under WA, true under WB's nested form.
TEST_F(Engine, TickStartsFormsAndTellsWidgetsWhetherTheirFormIsOnTop) {
  auto* a = ui.Add<TTestFocusable>("WA_T", "WA");
  ui.Add<TKelForm>("WB_F", "WB");
  auto* b = ui.Add<TTestFocusable>("WB_F_T", "WB_F");
  ui.Set("WB_F", "Visible", "True");
  // Collecting each form's children lets ticks reach the widgets, including through WB_F.
  for (const char* n : {"WA", "WB", "WB_F"}) F(n)->CollectChildren();
  ui.Ui.ShowModal("WA");
  ui.Ui.ShowModal("WB");
  ui.Ui.Tick(500);
  ui.Ui.Tick(600);
  EXPECT_EQ(F("WA")->StartTime, 500u);
  EXPECT_EQ(F("WB_F")->StartTime, 500u);
  EXPECT_EQ(a->Ticks, (std::vector<std::pair<uint32_t, bool>>{{500, false}, {600, false}}));
  EXPECT_EQ(b->Ticks, (std::vector<std::pair<uint32_t, bool>>{{500, true}, {600, true}}));
}

// Centring gives Left = (screen width - 100) / 2: 350 on the starting 800-wide screen, 450 after
// UpdateScreenSize reads 1000.
TEST_F(Engine, ScreenSizeChangesRealignTheForms) {
  ui.Set("WA", "HAlign", "haCenter");
  EXPECT_EQ(F("WA")->Left(), 350);
  ui.Graphic.ScreenW = 1000;
  ui.Ui.UpdateScreenSize();
  EXPECT_EQ(ui.Ui.ScreenWidth, 1000);
  EXPECT_EQ(F("WA")->Left(), 450);
}

// Unlike HideModal, deleting WB removes only its own entry and keeps WC. WB's children and nested
// children are deleted with it. Draw then runs on the shortened list, and Clear removes every form
// and object.
TEST_F(Engine, DeletingAShownFormThatIsNotOnTopRemovesItsOwnEntry) {
  ui.Add<TKelLabel>("WB_L", "WB");
  ui.Add<TKelForm>("WB_F", "WB");
  ui.Add<TKelLabel>("WB_F_L", "WB_F");
  F("WB")->CollectChildren();
  F("WB_F")->CollectChildren();
  for (const char* n : {"WA", "WB", "WC"}) ui.Ui.ShowModal(n);
  ui.Ui.DeleteObject("WB");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WA", "WC"}));
  for (const char* gone : {"WB", "WB_L", "WB_F", "WB_F_L"}) EXPECT_EQ(ui.Ui.GetObjectByName(gone), nullptr);
  ui.Ui.DeleteObject("WD");  // not shown: the list stays
  EXPECT_EQ(Shown(), (std::vector<std::string>{"WA", "WC"}));
  ui.Ui.Draw();
  ui.Ui.Clear();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(ui.Ui.ObjectCount(), 0);
}

// Deleting a child makes its form collect its children again, so only WA_Keep remains.
TEST_F(Engine, DeletingAChildCollectsTheFormsChildrenAgain) {
  auto* keep = ui.Add<TKelLabel>("WA_Keep", "WA");
  ui.Add<TKelLabel>("WA_Go", "WA");
  F("WA")->CollectChildren();
  ui.Ui.DeleteObject("WA_Go");
  EXPECT_EQ(F("WA")->Children, (std::vector<TKelInterfaceObject*>{keep}));
}

// Without InterfaceFolder the lookup logs an error and returns nothing. Once the folder is set,
// names match regardless of case, and the returned stream starts at position 0.
TEST_F(Engine, StreamsFromTheArchive) {
  EXPECT_FALSE(ui.Ui.GetStreamFromFolder("efTitle.xml").has_value());
  EXPECT_TRUE(LogHas("Exception error in KelInterfaceEngine. Variable InterfaceFolder not assignment!"));
  TFileFolder folder = TFileFolder::NewFolder("unused.zxc");
  folder.AddFile("efTitle.xml", 0, TMemoryStream(std::string_view("<x/>")));
  // The engine keeps a pointer to this local folder, which lives until the test ends.
  ui.Ui.InterfaceFolder = &folder;
  auto stream = ui.Ui.GetStreamFromFolder("EFTITLE.XML");
  ASSERT_TRUE(stream.has_value());
  EXPECT_EQ(stream->Position(), 0u);
  EXPECT_EQ(stream->AsString(), "<x/>");
  EXPECT_FALSE(ui.Ui.GetStreamFromFolder("missing.xml").has_value());
}

}  // namespace
}  // namespace zv::test
