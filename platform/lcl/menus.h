// The main menu of a window, shown as the handheld's two soft keys under the client area.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/controls.h"

class TMainMenu;

// One menu entry; a caption of "-" makes it a separator line.
class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool IsLine() const { return FCaption == "-"; }

  // The sub-entries, in menu order.
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  void Add(TMenuItem* Item);
  TMenuItem* Parent() const { return FParent; }

  // Runs OnClick when the entry is enabled, as choosing it does.
  void Click();
  TNotifyEvent OnClick;

  // For the layer: the menu the entry belongs to.
  TMainMenu* Menu() const;

private:
  friend class TMainMenu;
  void Changed();

  std::string FCaption;
  bool FEnabled = true;
  TMenuItem* FParent = nullptr;
  TMainMenu* FMenu = nullptr;
  std::vector<TMenuItem*> FItems;
};

// The menu bar: Items(0) is the left soft key, which opens its sub-entries (or runs its
// OnClick when it has none); Items(1) is the right soft key, which does the same.
class TMainMenu : public TComponent {
public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;

  // The invisible root entry whose sub-entries form the menu bar.
  TMenuItem& Items() { return FRoot; }

  // For the layer: runs after a change of any entry's caption or enabled state.
  std::function<void()> OnChange;

private:
  friend class TMenuItem;
  TMenuItem FRoot;
};
