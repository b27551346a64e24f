// The effects manager's lists: creating entries from effect files, removing them (with or
// without their callbacks), the per-frame tick, path effects and the preloaded effects.
#include "shell/effects/effects_manager.h"

#include <charconv>
#include <utility>

#include "core/kel_exception.h"
#include "ui/fonts/kel_font_engine.h"
#include "render/surf_engine.h"

namespace zv {

namespace {

constexpr const char* kRainEffects[] = {"efRain1.xml", "efRain2.xml", "efRain3.xml"};

std::string DecimalText(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

bool IsRainEffect(const std::string& name) {
  for (const char* rain : kRainEffects)
    if (name == rain) return true;
  return false;
}

std::string MoveEffectScript(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
                             double timing) {
  const std::string target = "(" + std::to_string(targetX) + "," + std::to_string(targetY) + ")";
  return "Set Linear; Set Timing " + DecimalText(timing) + "; Path (" + std::to_string(startX) +
         "," + std::to_string(startY) + ") " + target + "; Ending Stop " + target + ";";
}

void TEffectsManager::WriteLog(const std::string& line) const {
  if (Log) Log(line);
}

void TEffectsManager::CreateKelEffectFromFile(TScreenEffects& list, const TEffectRequest& r) {
  TMemoryStream bytes;
  if (!ReadEntry || !ReadEntry(r.FileName, bytes)) {
    WriteLog("Can not find file name " + r.FileName + " in GameFolder");
    return;
  }
  TPartEffect e;
  try {
    e.Name = r.Name;
    e.Surface = r.SurfaceOrText;
    e.IsText = r.IsText;
    e.TextColor = r.TextColor;
    e.Started = r.Started;
    e.RepeatDelay = r.RepeatDelay;
    e.OnRemove = r.OnRemove;
    e.Data = r.Data;
    e.Layer = r.Layer;
    e.EndTime = -1;
    e.X = r.X;
    e.Y = r.Y;
    e.ClipRect = r.ClipRect.value_or(kScreenClip);
    if (r.IsText) {
      e.FontName = r.FontName;
      if (Fonts == nullptr || Fonts->FindFont(r.FontName) == nullptr)
        throw TKelException("Can not find font " + r.FontName + " in Effect " + r.Name + "!");
    } else if (!r.SurfaceOrText.empty() && surfaces_.FindSurface(r.SurfaceOrText) == nullptr) {
      throw TKelException("Can not find surface " + r.SurfaceOrText + " in Effect " + r.Name + "!");
    }
  } catch (const TKelException&) {
    throw;
  } catch (const std::exception&) {
    throw TKelException("Exception error in TKelGameEngine.CreateKelEffectFromFile " + r.Name);
  }
  if (Loader) {
    try {
      bytes.SetPosition(0);
      e.Effect = Loader(bytes, r.FileName);
    } catch (const std::exception&) {
      e.Effect.reset();
    }
    if (e.Effect == nullptr)
      throw TKelException("Error in CTKelGameEngine.CreateKelEffectFromFile. Could not LoadFromStream " +
                          r.FileName);
  }
  const int32_t start = r.StartTick == -1 ? FrameTick : r.StartTick;
  // An entry made not started waits for its start time; the tick starts it once that time
  // has passed (without it the entry would wait for ever).
  if (!e.Started) e.StartTime = start;
  if (e.Effect != nullptr) {
    e.Effect->SetStartTime(start);
    if (e.Started) e.Effect->Start();
  }
  list.push_back(std::move(e));
}

void TEffectsManager::DeleteKelScreenEffect(TScreenEffects& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    throw TKelException("Exception error in DeleteKelScreenEffect");
  TEffectCallback callback = std::move(list[static_cast<size_t>(index)].OnRemove);
  const std::string data = list[static_cast<size_t>(index)].Data;
  list.erase(list.begin() + index);
  // The entry is gone before its callback runs, so the callback may change the list.
  if (callback) callback(data);
}

void TEffectsManager::DeleteKelScreenEffectByName(TScreenEffects& list, const std::string& name) {
  const int32_t i = IndexOfScreenEffect(list, name);
  if (i >= 0) list.erase(list.begin() + i);
}

void TEffectsManager::DeleteAllScreenEffectByName(TScreenEffects& list, const std::string& name) {
  std::erase_if(list, [&](const TPartEffect& e) { return e.Name == name; });
}

void TEffectsManager::DeleteAllScreenEffects(TScreenEffects& list) { list.clear(); }

int32_t TEffectsManager::IndexOfScreenEffect(const TScreenEffects& list, const std::string& name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Name == name) return static_cast<int32_t>(i);
  return -1;
}

bool TEffectsManager::IsRunning(const std::string& name) const {
  return IndexOfScreenEffect(Main, name) >= 0 || IndexOfScreenEffect(Second, name) >= 0;
}

bool TEffectsManager::TickScreenEffects(int32_t tick) {
  FrameTick = tick;
  bool rainEnded = false;
  for (TScreenEffects* list : {&Main, &Second}) {
    // Callbacks of removed entries run after the walk, so that a callback that adds or
    // deletes effects cannot shift the list under it.
    std::vector<std::pair<TEffectCallback, std::string>> callbacks;
    for (size_t i = 0; i < list->size();) {
      TPartEffect& e = (*list)[i];
      if (!e.Started || e.PauseTime >= 1) {
        ++i;
        continue;
      }
      bool finished;
      if (e.Effect != nullptr) {
        e.Effect->Tick(tick);
        finished = e.Effect->Ended();
      } else {
        // No particle effect to run (the effect library does not read this file yet): the
        // entry has nothing to show and ends at once, so nothing waits on it forever.
        finished = true;
      }
      if (e.EndTime > 0 && e.EndTime < tick) finished = true;
      if (!finished) {
        ++i;
        continue;
      }
      if (e.RepeatDelay < 1) {
        if (IsRainEffect(e.Name)) rainEnded = true;
        if (e.OnRemove) callbacks.emplace_back(std::move(e.OnRemove), e.Data);
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      e.Started = false;
      const int32_t lastStart = e.Effect != nullptr ? e.Effect->StartTime() : tick;
      e.StartTime = lastStart + e.RepeatDelay;
      ++i;
    }
    for (auto& [callback, data] : callbacks) callback(data);
  }
  for (TScreenEffects* list : {&Main, &Second}) {
    for (TPartEffect& e : *list) {
      if (e.Started || e.StartTime <= 0 || e.StartTime >= tick) continue;
      e.Started = true;
      e.StartTime = -1;
      if (e.Effect != nullptr) {
        e.Effect->SetStartTime(tick);
        e.Effect->Start();
      }
    }
  }
  if (TickOtherEffects) TickOtherEffects(tick);
  return rainEnded;
}

void TEffectsManager::CreateMoveEffect(const std::string& name, const IScreenEffect* templ,
                                       int32_t targetY, int32_t targetX, int32_t startY,
                                       int32_t startX, double timing, const std::string& picture) {
  TPartEffect e;
  e.Name = name;
  e.Surface = picture;
  e.RepeatDelay = 0;
  e.Layer = 0;
  e.Started = true;
  e.Script = MoveEffectScript(startX, startY, targetX, targetY, timing);
  if (templ != nullptr) {
    e.Effect = templ->Clone();
    if (e.Effect != nullptr) {
      // A template without the path function still makes an effect; it stays at its start.
      if (!e.Effect->SetFunctionScript("FPath", e.Script))
        WriteLog("Exception error in TKelGameEngine.CreateMoveEffect!");
      e.Effect->SetStartTime(FrameTick);
      e.Effect->Start();
    }
  }
  Main.push_back(std::move(e));
}

void TEffectsManager::LoadGameEffects() {
  static constexpr const char* kFiles[kGameEffectCount] = {
      "efDrop.xml", "efDrop2.xml", "efDrop.xml", nullptr,
      "efPowerToFire.xml", "efPowerToAir.xml", "efPowerToWater.xml", "efPowerToEarth.xml"};
  for (auto& slot : GameEffects) slot.reset();
  if (!Loader) return;
  // Each effect on its own: one that is missing or broken is logged and its slot stays
  // empty (its flights then have no effect), the others still load.
  for (int32_t i = 0; i < kGameEffectCount; ++i)
    if (kFiles[i] != nullptr)
      GameEffects[static_cast<size_t>(i)] = LoadEffectFile(kFiles[i], "Exception error in TKelGameEngine.LoadGameEffects!");
}

std::unique_ptr<IScreenEffect> TEffectsManager::LoadEffectFile(const std::string& fileName, const std::string& logAs) {
  if (!Loader) return nullptr;
  try {
    TMemoryStream bytes;
    if (!ReadEntry || !ReadEntry(fileName, bytes))
      throw TKelException("Can not find file name " + fileName + " in GameFolder");
    bytes.SetPosition(0);
    return Loader(bytes, fileName);
  } catch (const std::exception& e) {
    WriteLog(logAs + " " + e.what());
  }
  return nullptr;
}

void TEffectsManager::ResumeFrozenEffects(const std::string& name, int32_t pausedMs) {
  for (TScreenEffects* list : {&Main, &Second})
    for (TPartEffect& e : *list) {
      if (e.Name != name || e.PauseTime < 1) continue;
      e.PauseTime = 0;
      if (pausedMs <= 0) continue;
      if (e.Effect != nullptr) e.Effect->ShiftClock(pausedMs);
      if (e.EndTime > 0) e.EndTime += pausedMs;
      if (!e.Started && e.StartTime > 0) e.StartTime += pausedMs;
    }
}

}  // namespace zv
