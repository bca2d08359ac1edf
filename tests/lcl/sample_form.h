// A window with every kind of control, built from a definition of its own; the UI tests of
// the layer drive it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lcl_support.h"
#include "platform/lcl/extctrls.h"
#include "platform/lcl/filectrl.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"
#include "platform/lcl/testdriver.h"

// Client coordinates (240 x 268):
//   Picture 0,0 40x40 (green PNG)       Grid 90,0 52x52, Frame 115,0 26x26 above it
//   Under 0,44 80x12 opaque, Over 0,44 on top of it (no handler)
//   Panel 0,60 240x100: List 0,0 120x90; Radio1 130,0; Radio2 130,20; PanelLabel 130,60
//   Covered 200,150 (under the panel)   Combo 0,165 200x19   Edit 0,190   Button 160,190
//   Files 0,215 hidden; Desc 105,215 130x40 word-wrapped, right-justified
inline const char* const SampleDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- every kind of control, in stacking order -->
<TSampleForm Name="SampleForm" Caption="Probe" ClientWidth="240" ClientHeight="268"
             Menu="MainMenu" OnCreate="FormCreate" OnCloseQuery="FormCloseQuery"
             OnKeyDown="FormKeyDown">
  <TImage Name="Picture" Left="0" Top="0" Width="40" Height="40" Picture="TEST_GREEN"
          OnClick="ControlClick"/>
  <TImage Name="Grid" Left="90" Top="0" Width="52" Height="52" OnMouseDown="ControlMouseDown"/>
  <TShape Name="Frame" Left="115" Top="0" Width="26" Height="26" Pen.Color="clRed"
          Brush.Style="bsClear" OnMouseDown="ControlMouseDown"/>
  <TLabel Name="Under" Left="0" Top="44" Width="80" Height="12" AutoSize="false"
          Transparent="false" Color="clWindow" Caption="" OnClick="ControlClick"/>
  <TLabel Name="Over" Left="0" Top="44" Caption="Top" Font.Height="9" Font.Bold="true"
          OnDblClick="ControlDblClick"/>
  <TPanel Name="Panel" Left="0" Top="60" Width="240" Height="100" Color="$00FF9020">
    <TListBox Name="List" Left="0" Top="0" Width="120" Height="90" Sorted="true"
              BorderStyle="bsNone" TabOrder="0" OnClick="ListClick" OnDblClick="ListDblClick"
              OnKeyDown="ListKeyDown"/>
    <TRadioButton Name="Radio1" Left="130" Top="0" Width="80" Height="16" Caption="240x320"
                  TabOrder="1" OnChange="RadioChange"/>
    <TRadioButton Name="Radio2" Left="130" Top="20" Width="80" Height="16" Caption="240x400"
                  TabOrder="2" OnChange="RadioChange"/>
    <TLabel Name="PanelLabel" Left="130" Top="60" Caption="Formate" OnClick="ControlClick"/>
  </TPanel>
  <TLabel Name="Covered" Left="200" Top="150" Caption="verdeckt" OnClick="ControlClick"/>
  <TComboBox Name="Combo" Left="0" Top="165" Width="200" Height="19" Style="csDropDownList"
             ItemHeight="11" DropDownCount="5" OnSelect="ComboSelect"/>
  <TEdit Name="Edit" Left="0" Top="190" Width="150" Height="19" Text="kader"/>
  <TButton Name="Button" Left="160" Top="190" Width="70" Height="19" Caption="OK"
           OnClick="ButtonClick"/>
  <TFileListBox Name="Files" Left="0" Top="215" Width="100" Height="40" Visible="false"
                Mask="*.gtb" FileType="[ftDirectory, ftNormal]" Sorted="true"/>
  <TLabel Name="Desc" Left="105" Top="215" Width="130" Height="40" AutoSize="false"
          WordWrap="true" Alignment="taRightJustify" Font.Height="-9"
          Caption="Ein längerer Text, der umbricht."/>
  <TMainMenu Name="MainMenu">
    <TMenuItem Name="MenuFile" Caption="Datei">
      <TMenuItem Name="FileNew" Caption="Neu" OnClick="MenuClick"/>
      <TMenuItem Name="Divider1" Caption="-"/>
      <TMenuItem Name="FileOff" Caption="Aus" Enabled="false" OnClick="MenuClick"/>
    </TMenuItem>
    <TMenuItem Name="ShowSkills" Caption="Fertigkeiten" OnClick="MenuClick"/>
  </TMainMenu>
  <TTimer Name="Timer1" Interval="1" Enabled="false" OnTimer="Timer1Timer"/>
  <TImageList Name="Icons" Width="16" Height="16" BkColor="clBtnFace" Images="TEST_STRIP"/>
</TSampleForm>
)";

// Declared ahead so that the global pointer below can name the type.
class TSampleForm;
// Set by CreateForm before the window is built.
inline TSampleForm* SampleForm = nullptr;

// The handler names in SampleDefinition's On... attributes and its Name attributes match the
// entries of the Published table below, which binds them to the member functions and fields of
// this class.
class TSampleForm : public TForm {
public:
  using TForm::TForm;

  // Null until the window is built. After that each field holds the component whose Name matches
  // the field's entry in the Published table.
  TImage* Picture = nullptr;
  TImage* Grid = nullptr;
  TShape* Frame = nullptr;
  TLabel* Under = nullptr;
  TLabel* Over = nullptr;
  TPanel* Panel = nullptr;
  TListBox* List = nullptr;
  TRadioButton* Radio1 = nullptr;
  TRadioButton* Radio2 = nullptr;
  TLabel* PanelLabel = nullptr;
  TLabel* Covered = nullptr;
  TComboBox* Combo = nullptr;
  TEdit* Edit = nullptr;
  TButton* Button = nullptr;
  TFileListBox* Files = nullptr;
  TLabel* Desc = nullptr;
  TMainMenu* MainMenu = nullptr;
  TMenuItem* FileNew = nullptr;
  TTimer* Timer1 = nullptr;
  TImageListComponent* Icons = nullptr;

  // Every handler appends one entry, and tests compare the entries in order.
  TEventLog Log;
  // True only if, when OnCreate ran, the listed components and the handlers on them were already
  // set. That shows the whole definition had been read before FormCreate.
  bool CreatedComplete = false;
  // Records whether the global SampleForm already pointed at this window when OnCreate ran.
  bool ReferenceSetBeforeCreate = false;
  // FormCloseQuery hands this back as CanClose, so a test sets it to false to have a close
  // refused.
  bool AllowClose = true;
  // Runs inside the handlers that the tests want to act through.
  std::function<void()> OnButton;

  void FormCreate(TObject*) {
    ReferenceSetBeforeCreate = SampleForm == this;
    // The components checked are taken from across the definition: the first control, a late
    // control, the timer, a menu item and the image list near the end.
    CreatedComplete = Picture && Button && Button->OnClick && List->OnDblClick && Timer1 &&
                      Timer1->OnTimer && FileNew && FileNew->OnClick && Icons;
    Log.Add("FormCreate");
  }
  void FormCloseQuery(TObject*, bool& CanClose) {
    Log.Add("FormCloseQuery");
    CanClose = AllowClose;
  }
  // The entry is the sender's name as NameOf gives it, followed by the key code as a number.
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState) {
    Log.Add(NameOf(Sender) + ".OnKeyDown " + std::to_string(Key));
  }
  void ControlClick(TObject* Sender) { Log.Add(NameOf(Sender) + ".OnClick"); }
  void ControlDblClick(TObject* Sender) { Log.Add(NameOf(Sender) + ".OnDblClick"); }
  // X and Y are logged exactly as the handler receives them, so a test can check the coordinates
  // the layer delivers for the Grid image or the Frame shape.
  void ControlMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    Log.Add(NameOf(Sender) + ".OnMouseDown " + std::to_string(X) + "," + std::to_string(Y));
  }
  // ItemIndex is read inside the handler, so the entry shows the selection as it stands when
  // OnClick fires. The double-click and combo handlers below do the same.
  void ListClick(TObject*) { Log.Add("List.OnClick " + std::to_string(List->ItemIndex())); }
  void ListDblClick(TObject*) { Log.Add("List.OnDblClick " + std::to_string(List->ItemIndex())); }
  void ListKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    Log.Add("List.OnKeyDown " + std::to_string(Key));
    // Key is a reference, so setting it to 0 for X lets a test see how the caller treats a key
    // that a handler has cleared.
    if (Key == 'X') Key = 0;
  }
  void RadioChange(TObject* Sender) {
    // The cast holds because only Radio1 and Radio2 name RadioChange in the definition.
    auto* Radio = static_cast<TRadioButton*>(Sender);
    // For example "Radio2.OnChange checked", showing the state after the change.
    Log.Add(Radio->Name() + ".OnChange " + (Radio->Checked() ? "checked" : "unchecked"));
  }
  void ComboSelect(TObject*) { Log.Add("Combo.OnSelect " + std::to_string(Combo->ItemIndex())); }
  void ButtonClick(TObject*) {
    Log.Add("Button.OnClick");
    // OnButton is empty unless a test sets it, and calling an empty std::function would throw.
    if (OnButton) OnButton();
  }
  void MenuClick(TObject* Sender) { Log.Add(NameOf(Sender) + ".OnClick"); }
  void Timer1Timer(TObject*) { Log.Add("Timer1Timer"); }

protected:
  // The first list maps handler names to member functions and the second maps component names to
  // fields. The table is a function-local static, so it is built once, on first use, and shared by
  // every instance.
  const TPublishedTable& Published() const override {
    static const TPublishedTable Table = TPublishedTable::Of<TSampleForm>(
        "TSampleForm",
        {
            {"FormCreate", &TSampleForm::FormCreate},
            {"FormCloseQuery", &TSampleForm::FormCloseQuery},
            {"FormKeyDown", &TSampleForm::FormKeyDown},
            {"ControlClick", &TSampleForm::ControlClick},
            {"ControlDblClick", &TSampleForm::ControlDblClick},
            {"ControlMouseDown", &TSampleForm::ControlMouseDown},
            {"ListClick", &TSampleForm::ListClick},
            {"ListDblClick", &TSampleForm::ListDblClick},
            {"ListKeyDown", &TSampleForm::ListKeyDown},
            {"RadioChange", &TSampleForm::RadioChange},
            {"ComboSelect", &TSampleForm::ComboSelect},
            {"ButtonClick", &TSampleForm::ButtonClick},
            {"MenuClick", &TSampleForm::MenuClick},
            {"Timer1Timer", &TSampleForm::Timer1Timer},
        },
        {
            {"Picture", &TSampleForm::Picture},   {"Grid", &TSampleForm::Grid},
            {"Frame", &TSampleForm::Frame},       {"Under", &TSampleForm::Under},
            {"Over", &TSampleForm::Over},         {"Panel", &TSampleForm::Panel},
            {"List", &TSampleForm::List},         {"Radio1", &TSampleForm::Radio1},
            {"Radio2", &TSampleForm::Radio2},     {"PanelLabel", &TSampleForm::PanelLabel},
            {"Covered", &TSampleForm::Covered},   {"Combo", &TSampleForm::Combo},
            {"Edit", &TSampleForm::Edit},         {"Button", &TSampleForm::Button},
            {"Files", &TSampleForm::Files},       {"Desc", &TSampleForm::Desc},
            {"MainMenu", &TSampleForm::MainMenu}, {"FileNew", &TSampleForm::FileNew},
            {"Timer1", &TSampleForm::Timer1},     {"Icons", &TSampleForm::Icons},
        });
    // Returned by reference, which is valid because the table is static.
    return Table;
  }
};

// Registers the sample window's definition and pictures (the program folder holds the
// pictures' scratch file).
inline void RegisterSampleForm(const std::string& Folder) {
  // The definition is registered under the class name TSampleForm with type FORMDATA.
  RegisterTestResource("TSampleForm", "FORMDATA", SampleDefinition);
  // 40 x 40 matches the Picture control's size in the definition.
  RegisterTestResource("TEST_GREEN", "PNG", PngBytes(Folder, 40, 40, RGBToColor(0, 160, 0)));
  // Three 16 x 16 images: red, red/blue, blue.
  TBitmap Strip;
  // The strip is 48 wide, three images of 16 each, as Icons' Width and Height of 16 expect.
  Strip.SetSize(48, 16);
  Strip.Canvas().Brush().Color = clRed;
  // Red covers x 0 to 23: all of image 0 and the left half of image 1, which is x 16 to 23.
  Strip.Canvas().FillRect(Rect(0, 0, 24, 16));
  Strip.Canvas().Brush().Color = RGBToColor(0, 0, 255);
  // Blue covers x 24 to 47: the right half of image 1 and all of image 2.
  Strip.Canvas().FillRect(Rect(24, 0, 48, 16));
  // The strip goes through a file so that the resource holds PNG bytes, as TEST_GREEN does.
  Strip.SaveToPngFile(Folder + "strip.png");
  RegisterTestResource("TEST_STRIP", "PNG", ReadFileBytes(Folder + "strip.png"));
}

// A UI test of the layer over the sample window, built and its log emptied.
class SampleFormTest : public ::testing::Test {
protected:
  // The resources must be registered before CreateForm reads the definition and its pictures.
  void SetUp() override {
    RegisterSampleForm(Driver.ProgramFolder());
    Application->CreateForm(SampleForm);
    F = SampleForm;
    // Drops FormCreate's entry, so each test sees only the entries it causes.
    F->Log.Clear();
  }

  // Constructed before SetUp runs, so its ProgramFolder is ready for the registration.
  TTestDriver Driver;
  // The same window as the global SampleForm, under a short name for the tests.
  TSampleForm* F = nullptr;
};
