// Loading every picture of the game at start-up with the loading bar: the fixed pictures, the
// pieces with their shadows and small pictures, the list "surfaces.dat" (0..50 %) and the
// pictures the fonts and the interface name (50..100 %). Each group is one batch of the surface
// engine, decoded on every core and stored in list order.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/text_helpers.h"
#include "shell/kel_game_engine.h"

namespace zv {

namespace {

constexpr const char* kLoadingForm = "WGameLoading";
constexpr const char* kLoadingBar = "WGameLoading_PBGameLoading";
constexpr const char* kLevelLoadingBar = "WGameLoading_PBLoadLevel";
constexpr const char* kCursor = "cursor.png";
// The shortest time between two presents of the loading screen in a window.
constexpr int kLoadingPresentMs = 30;

// The lines of a text (CR LF, CR or LF), blanks around each trimmed, empty ones left out.
std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
    pos = end + 1;
  }
  return lines;
}

bool EndsWithPng(const std::string& name) {
  return name.size() >= 3 && SameTextAscii(std::string_view(name).substr(name.size() - 3), "png");
}

// Percent of line i of count for a list that covers 50 points from `from`, rounded.
int ListPercent(size_t i, size_t count, int from) {
  if (count < 2) return from + 50;
  return from + static_cast<int>(std::lround(static_cast<double>(i) * 100.0 / static_cast<double>(count - 1) / 2.0));
}

// A picture of the archive under its own name (a PNG or else a JPEG); none for an empty name.
void AddPicture(std::vector<TPictureRequest>& requests, const std::string& name) {
  if (!name.empty()) requests.push_back({name, name, EndsWithPng(name)});
}

}  // namespace

void TKelGameEngine::LoadPicture(const std::string& name) {
  if (name.empty() || Surfaces.IndexOfSurface(name) >= 0) return;
  if (EndsWithPng(name))
    Surfaces.LoadPNGFromFolder(*Archive, name, "", name);
  else
    Surfaces.LoadJPEGFromFolder(*Archive, name, name);
}

void TKelGameEngine::LoadPictureList(const std::string& text, int fromPercent) {
  std::vector<TPictureRequest> requests;
  for (const std::string& name : TextLines(text)) AddPicture(requests, name);
  const size_t count = requests.size();
  const size_t step = std::max<size_t>(count / 20, 1);
  size_t nextReport = step;
  // Decoded on every core; the surfaces come into the store, and the bar moves, in list order.
  Surfaces.LoadPictureBatch(*Archive, requests, [&](size_t i) {
    if (i >= nextReport) {
      nextReport += step;
      LoadingProgress(ListPercent(i, count, fromPercent));
    }
  });
  LoadingProgress(fromPercent + 50);
}

void TKelGameEngine::LoadSurfaces(const std::string& listFile) {
  std::vector<TPictureRequest> first;
  for (const char* name : {"LocSqr1.png", "LocTri1.png", "LocTri2.png", "LocTri3.png", "LocTri4.png"})
    AddPicture(first, name);
  for (int k = 1; k <= 4; ++k) {
    const std::string name = "FragMask" + std::to_string(k);
    first.push_back({name, name + "a.png", true});
  }
  for (TFishkaType& type : Geometry.FishkaTypes) {
    if (type.Picture.size() < 4) continue;
    AddPicture(first, type.Picture);
    type.ShadowPicture = type.Picture.substr(0, type.Picture.size() - 4) + "s.png";
    AddPicture(first, type.ShadowPicture);
    if (type.Picture.find("BigTrap") == std::string::npos) AddPicture(first, "Small" + type.Picture);
  }

  // The loading screen's own pictures before the lists, so that the bar shows from the start.
  for (const char* object : {kLoadingBar, kLoadingForm})
    if (Ui.GetObjectByName(object) != nullptr) AddPicture(first, Ui.GetObjectValue(object, "Picture").AsText());
  if (Ui.GetObjectByName(kLoadingBar) != nullptr)
    AddPicture(first, Ui.GetObjectValue(kLoadingBar, "BarPicture").AsText());
  for (const char* name : {"KelUnicode.png", kCursor}) AddPicture(first, name);
  Surfaces.LoadPictureBatch(*Archive, first);
  Ui.RealignForms();
  loadingScreenShown_ = false;
  ShowLoadingScreen(0);

  TMemoryStream list;
  if (Archive->ReadEntry(listFile, list))
    LoadPictureList(list.AsString(), 0);
  LoadPictureList(Fonts.GetFontPictures() + "\r\n" + Ui.GetPictureList(), 50);

  CursorSize = Surfaces.GetSurfaceSize(kCursor);
  // The element buttons' pictures are prepared here once play exists.
  if (Surfaces.IndexOfSurface("SmallBack0") < 0 && Surfaces.CreateEmptySurface("SmallBack0", 178, 125)) {
    TSurface& back = *Surfaces.FindSurface("SmallBack0");
    back.AlphaPitch = back.Width;
    back.Alpha.assign(static_cast<size_t>(back.Width) * back.Height, 220);
  }
  Ui.RealignForms();
}

void TKelGameEngine::LoadingProgress(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (Ui.GetObjectByName(kLevelLoadingBar) != nullptr)
    Ui.SetObjectProperty(kLevelLoadingBar, "Position", std::to_string(percent));
  if (Ui.GetObjectByName(kLoadingBar) == nullptr) return;
  if (ParseInt(Ui.GetObjectValue(kLoadingBar, "Position").AsText()) == percent) return;
  Ui.SetObjectProperty(kLoadingBar, "Position", std::to_string(percent));
  ShowLoadingScreen(percent);
}

void TKelGameEngine::ShowLoadingScreen(int percent) {
  if (!Display || Surfaces.FindSurface(kMemorySurface) == nullptr) return;
  // The whole screen once; after that only the bars' place, and in a window not more often
  // than every kLoadingPresentMs: presenting is what a window pays for (the upload and the
  // wait for the display), and a bar that moves a few times is all a player can see. The
  // last step is always shown. A headless run shows every step, the same in every run.
  const auto now = std::chrono::steady_clock::now();
  const bool whole = !loadingScreenShown_;
  if (!whole && !Headless && percent < 100 && now - loadingPresentedAt_ < std::chrono::milliseconds(kLoadingPresentMs))
    return;
  loadingPresentedAt_ = now;
  TSurface& memory = *Surfaces.FindSurface(kMemorySurface);
  if (whole) Surfaces.FillSurface(kMemorySurface, 0);
  // The loading form is the one shown form while pictures load (InitGame shows it).
  Ui.Draw();
  if (whole) {
    Display->PresentAll(Surfaces, memory);
    loadingScreenShown_ = true;
    return;
  }
  TRects bars;
  for (const char* bar : {kLoadingBar, kLevelLoadingBar}) {
    const TRect r = WidgetScreenRect(Ui, bar);
    if (r.Right > r.Left && r.Bottom > r.Top) bars.push_back(r);
  }
  Display->Present(Surfaces, memory, bars);
}

}  // namespace zv
