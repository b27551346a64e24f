// THostMethods: the handlers of the host program that interface scripts may call with
// "ExecMethod". The host enters each parameterless handler under its name (for example
// "WTitle_BPlay_MouseUp"); names are found ignoring ASCII case. Only what is entered here
// can be reached from interface and language files.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class THostMethods {
public:
  using Handler = std::function<void()>;

  // Enters a handler; a name already entered (ignoring case) gets the new handler.
  void Add(std::string name, Handler handler);
  void Remove(std::string_view name);
  bool Contains(std::string_view name) const;
  // Calls the handler of that name; false (and nothing called) when none is entered.
  bool Call(std::string_view name) const;
  size_t Count() const { return entries_.size(); }

private:
  struct Entry {
    std::string Name;
    Handler Run;
  };
  const Entry* Find(std::string_view name) const;
  std::vector<Entry> entries_;
};

}  // namespace zv
