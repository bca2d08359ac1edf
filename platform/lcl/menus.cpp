/*
 * Keeps a tree of menu entries whose root belongs to a TMainMenu: each entry points to its parent,
 * and the root carries the menu pointer. A change of caption or enabled state, or adding or
 * removing a sub-entry, climbs to the root to find the menu and runs its OnChange. Destroying an
 * entry orphans its children and takes it out of its parent's list.
 */
#include "platform/lcl/menus.h"

#include <algorithm>

// --- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  for (TMenuItem* Item : FItems) {
    Item->FParent = nullptr;
    Item->FMenu = nullptr;
  }
  if (FParent) {
    auto& Siblings = FParent->FItems;
    Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    FParent->Changed();
  }
}

void TMenuItem::SetCaption(const std::string& Value) {
  FCaption = Value;
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  FEnabled = Value;
  Changed();
}

void TMenuItem::Add(TMenuItem* Item) {
  if (Item->FParent) {
    auto& Siblings = Item->FParent->FItems;
    Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), Item), Siblings.end());
  }
  Item->FParent = this;
  FItems.push_back(Item);
  Changed();
}

void TMenuItem::Click() {
  if (!FEnabled || !OnClick) return;
  // A copy runs, so a handler that replaces OnClick during the call keeps running.
  TNotifyEvent Handler = OnClick;
  Handler(this);
}

TMainMenu* TMenuItem::Menu() const {
  const TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  return Root->FMenu;
}

void TMenuItem::Changed() {
  TMainMenu* Owner = Menu();
  if (Owner && Owner->OnChange) Owner->OnChange();
}

// --- TMainMenu

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner), FRoot(nullptr) {
  FRoot.FMenu = this;
}

TMainMenu::~TMainMenu() {
  OnChange = nullptr;
}
