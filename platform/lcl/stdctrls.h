// The standard controls: label, list box, drop-down list, one-line edit, button, radio button.
#pragma once

#include <memory>
#include <string>

#include "platform/lcl/controls.h"
#include "platform/rtl/classes.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TBorderStyle { bsNone, bsSingle };

// A text painted by its parent. With AutoSize (the default) it takes the size of its text;
// with WordWrap as well it keeps its width and takes the height of the wrapped text.
class TLabel : public TGraphicControl {
public:
  explicit TLabel(TComponent* AOwner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // A transparent label (the default) draws its text only; an opaque one fills its
  // rectangle with its colour first.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  void Paint(QPainter& Painter) override;
  void Loaded() override { AdjustSize(); }

private:
  void AdjustSize();

  std::string FCaption;
  bool FAutoSize = true;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  bool FWordWrap = false;
  bool FTransparent = true;
};

class TListBoxStrings;

// A list of texts; a sorted list keeps its items in text order, letter case ignored. Like the
// handheld's list it scrolls only up and down: an item wider than the list is cut at its edge.
// An item that is no UTF-8 shows the replacement character, and Items() gives its bytes.
class TListBox : public TWinControl {
public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;

  // The items; between Items().BeginUpdate() and EndUpdate() the list is not repainted.
  TStrings& Items();
  bool Sorted() const { return FSorted; }
  // Sorting an unsorted list puts its items in order at once.
  void SetSorted(bool Value);
  // The selected item, -1 when none is. Setting an index outside the items selects nothing
  // and raises nothing; setting it from code raises no event.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  void Clear() { Items().Clear(); }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

  // OnClick: the user selected an item (tap, arrow key, or a drag from one item to another);
  // OnDblClick: a double tap on one.

protected:
  void ApplyLook() override;

private:
  friend class TListBoxStrings;
  std::unique_ptr<TListBoxStrings> FItems;
  bool FSorted = false;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

class TComboBoxStrings;

// A drop-down list whose text cannot be typed.
class TComboBox : public TWinControl {
public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;

  TStrings& Items();
  // The selected entry, -1 when none is; outside the entries selects nothing. Setting it
  // from code raises no event.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // How many entries the opened list shows before it scrolls.
  int DropDownCount() const;
  void SetDropDownCount(int Value);
  // The height of one entry of the opened list.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);

  // Runs when the user picks an entry from the opened list, never for a change from code.
  TNotifyEvent OnSelect;

protected:
  void ApplyLook() override;

private:
  std::unique_ptr<TComboBoxStrings> FItems;
  int FItemHeight = 0;
};

// A one-line text field. A text that is no UTF-8 shows the replacement character, and Text()
// gives its bytes back until the user changes it.
class TEdit : public TWinControl {
public:
  explicit TEdit(TComponent* AOwner);
  std::string Text() const;
  void SetText(const std::string& Value);

protected:
  void ApplyLook() override;

private:
  std::string FBytes; // the text set last, when it is no UTF-8
};

class TButton : public TWinControl {
public:
  explicit TButton(TComponent* AOwner);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  // Acts as a tap on the button: runs OnClick.
  void Click();

private:
  std::string FCaption;
};

// A round option button; the radio buttons of one parent form a group, of which at most
// one is checked.
class TRadioButton : public TWinControl {
public:
  explicit TRadioButton(TComponent* AOwner);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool Checked() const { return FChecked; }
  // Checking a button unchecks the others of its group. OnChange runs for every button whose
  // state changes, whether code or the user changes it: first for the one unchecked, then for
  // the one checked.
  void SetChecked(bool Value);

  TNotifyEvent OnChange;

private:
  std::string FCaption;
  bool FChecked = false;
};
