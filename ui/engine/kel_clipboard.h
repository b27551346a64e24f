// IKelClipboard: the text clipboard the edits and memos copy to and paste from. The host
// gives the engine the desktop's clipboard; without one the engine keeps its own, so that
// copy and paste still work inside the game (headless runs, tests).
#pragma once

#include <string>

namespace zv {

class IKelClipboard {
public:
  virtual ~IKelClipboard() = default;
  // The clipboard's text as UTF-8; false when it cannot be read or holds no text.
  virtual bool GetText(std::string& utf8) = 0;
  // Puts UTF-8 text on the clipboard; a clipboard that cannot be written changes nothing.
  virtual void SetText(const std::string& utf8) = 0;
};

// A clipboard held in memory.
class TMemoryClipboard : public IKelClipboard {
public:
  bool GetText(std::string& utf8) override {
    if (text_.empty()) return false;
    utf8 = text_;
    return true;
  }
  void SetText(const std::string& utf8) override { text_ = utf8; }

private:
  std::string text_;
};

}  // namespace zv
