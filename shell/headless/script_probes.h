// What "expect" in a headless script can look at: named probes that read a piece of the
// game's state as text ("state" -> "0", "top-form" -> "WTitle"). A probe may take arguments
// (the widget and property of "prop"). New screens add their probes to the table in
// script_probes.cpp.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TKelGameEngine;

struct TScriptProbe {
  std::string_view Name;
  int ArgCount = 0;  // words before the expected value
  std::string_view Help;
  std::function<std::string(TKelGameEngine&, std::span<const std::string> args)> Read;
};

std::span<const TScriptProbe> ScriptProbes();
const TScriptProbe* FindScriptProbe(std::string_view name);

}  // namespace zv
