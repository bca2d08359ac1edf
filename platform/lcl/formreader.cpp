/*
 * Turns a stored XML form definition into live components on a form. ReadElements parses the text
 * into a tree of TElement, and Kinds() and FormKind() say, for each tag, how to create the
 * component, where it may stand, which attributes are properties (parsed through TValue and
 * applied by a setter) and which are events. TFormBuilder walks the tree: it creates and parents
 * components and applies properties at once, but it queues events. It then resolves Menu and
 * ActiveControl, ends loading, binds the published fields and binds the handlers last. Each
 * problem is raised as TDefinitionError with a line, and ReadFormDefinition rewraps it as
 * EFormDefinitionError.
 */
#include "platform/lcl/formreader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/lcl/extctrls.h"
#include "platform/lcl/filectrl.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/xmlparser.h"

namespace {

// --- The definition as read: elements with their attributes and lines.

using TAttribute = TXmlParser::TAttribute;

// One element of the definition: its tag name, the line of its tag, its attributes in document
// order, and its nested elements, held by value.
struct TElement {
  std::string Kind;
  int Line = 0;
  std::vector<TAttribute> Attributes;
  std::vector<TElement> Children;

  // Linear search that returns the first attribute with that name, or nullptr; the pointer points
  // into Attributes, so it stays valid only while the vector is unchanged.
  const TAttribute* Find(std::string_view Name) const {
    for (const TAttribute& A : Attributes)
      if (A.Name == Name) return &A;
    return nullptr;
  }
};

// Internal error that carries the definition line; ReadFormDefinition catches it and adds the
// definition's name.
class TDefinitionError {
public:
  TDefinitionError(int ALine, std::string AMessage) : Line(ALine), Message(std::move(AMessage)) {}
  int Line;
  std::string Message;
};

// Wraps the text in double quotes for messages; quotes inside the text are left as they are.
std::string Quoted(std::string_view Text) {
  return "\"" + std::string(Text) + "\"";
}

// Reads the XML text into elements. The run-time library's scanner checks the syntax and
// gives every tag and attribute the line it stands on, for messages that point at it.
TElement ReadElements(std::string_view Bytes) {
  TXmlParser Parser;
  Parser.LoadFromBuffer(Bytes);
  TElement Root;
  bool HaveRoot = false;
  // The elements whose end tag is still to come; only the innermost one gains children, so
  // the others stay where they are.
  std::vector<TElement*> Open;
  try {
    while (Parser.Scan()) {
      switch (Parser.CurPartType()) {
      case ptStartTag:
      case ptEmptyTag: {
        // Placed starts at Root, so the first tag becomes the root and every later one becomes a
        // child of the innermost open element.
        TElement Element{Parser.CurName(), Parser.CurLine(), Parser.CurAttributes(), {}};
        TElement* Placed = &Root;
        if (Open.empty()) {
          Root = std::move(Element);
          HaveRoot = true;
        } else {
          // emplace_back may move the earlier siblings, but none of them is open any more, so the
          // pointers in Open stay valid; the reference it returns is pushed below if the tag waits
          // for an end tag.
          Placed = &Open.back()->Children.emplace_back(std::move(Element));
        }
        // An empty tag is complete at once, so only a start tag is kept open.
        if (Parser.CurPartType() == ptStartTag) Open.push_back(Placed);
        break;
      }
      case ptEndTag:
        // Closes the innermost element, so its parent gains the next children.
        Open.pop_back();
        break;
      case ptContent:
      case ptCData:
        // All data lives in attributes, so any text or CDATA part is refused, naming the enclosing
        // element when there is one.
        throw TDefinitionError(Parser.CurLine(), Open.empty()
                                                     ? "text outside the form"
                                                     : "unexpected text in " + Open.back()->Kind);
      default: // declaration, comments, processing instructions, a document type
        break;
      }
    }
  } catch (const EXmlError& E) {
    // Scanner errors keep their line and reason, so every read failure reaches the caller as the
    // same type.
    throw TDefinitionError(E.Line, E.Reason);
  }
  if (!HaveRoot) throw TDefinitionError(1, "the definition holds no form");
  return Root;
}

// --- Property values

bool IsXmlBlank(char C) {
  return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// Views one attribute and parses its value into the type a property wants; each parser either
// returns a value or throws through Fail with the attribute's line. It holds a reference, so it
// must not outlive the element.
struct TValue {
  const TAttribute& Attribute;

  // Example: Left="abc" read as an integer gives the message "abc" in quotes, then "is not an
  // integer (Left)".
  [[noreturn]] void Fail(const std::string& What) const {
    throw TDefinitionError(Attribute.Line, Quoted(Attribute.Value) + " is not " + What + " (" +
                                               Attribute.Name + ")");
  }
  std::string Text() const { return Attribute.Value; }
  int Int() const {
    // XML blanks around the number are trimmed, so " 12 " reads as 12; TryStrToInt then reads the
    // result into 32 bits.
    std::string_view S = Attribute.Value;
    while (!S.empty() && IsXmlBlank(S.front())) S.remove_prefix(1);
    while (!S.empty() && IsXmlBlank(S.back())) S.remove_suffix(1);
    std::int32_t Result = 0;
    if (!TryStrToInt(S, Result)) Fail("an integer");
    return Result;
  }
  // An integer from Low to High.
  int Within(int Low, int High) const {
    // Example: Within(0, 100) on "150" fails with "is not a number from 0 to 100".
    int Result = Int();
    if (Result < Low || Result > High)
      Fail("a number from " + std::to_string(Low) + " to " + std::to_string(High));
    return Result;
  }
  bool Bool() const {
    // Only these exact lowercase words are accepted; "True" or "1" fail.
    if (Attribute.Value == "true") return true;
    if (Attribute.Value == "false") return false;
    Fail("true or false");
  }
  TColor Color() const {
    static const std::map<std::string, TColor, std::less<>> Names = {
        {"clBlack", clBlack},   {"clWhite", clWhite},           {"clRed", clRed},
        {"clNone", clNone},     {"clDefault", clDefault},       {"clBtnFace", clBtnFace},
        {"clWindow", clWindow}, {"clWindowText", clWindowText},
    };
    const std::string& S = Attribute.Value;
    // Named colours are looked up before the literal form.
    if (auto It = Names.find(S); It != Names.end()) return It->second;
    // A literal colour as the component library writes it: $00BBGGRR.
    if (S.size() > 1 && S.size() <= 9 && S.front() == '$') {
      std::uint32_t Value = 0;
      auto [End, Error] = std::from_chars(S.data() + 1, S.data() + S.size(), Value, 16);
      if (Error == std::errc() && End == S.data() + S.size() && Value <= 0xFFFFFF)
        return static_cast<TColor>(Value);
    }
    Fail("a colour");
  }
  // Matches in table order; on failure the message lists every allowed name, e.g. "one of bsNone,
  // bsSingle".
  template <class E> E Enum(const std::vector<std::pair<const char*, E>>& Names) const {
    for (const auto& [Name, Value] : Names)
      if (Attribute.Value == Name) return Value;
    std::string Allowed;
    for (const auto& Entry : Names)
      Allowed += (Allowed.empty() ? "" : ", ") + std::string(Entry.first);
    Fail("one of " + Allowed);
  }
};

// The kinds of value a property takes: &TValue::Int, &TValue::Bool, &TValue::Color,
// &TValue::Text, a number of a range, or one of a few names. Places and sizes stay far from
// where the layer's sums (a right edge is left plus width) would overflow.
int Place(const TValue& V) {
  // A signed 16-bit range, so a control may be placed at a negative position.
  return V.Within(-32768, 32767);
}
int Extent(const TValue& V) {
  // Sizes are never negative and share the same bound as places, so left plus width stays far
  // inside int.
  return V.Within(0, 32767);
}
int FontHeight(const TValue& V) {
  return V.Within(-1000, 1000);
}
int PenWidth(const TValue& V) {
  // The pen width is at least zero and at most 100.
  return V.Within(0, 100);
}
int Interval(const TValue& V) {
  // Any interval that is not negative is accepted.
  return V.Within(0, INT_MAX);
}

// Copies the names into a vector held by the returned lambda, because the array behind an
// initializer_list does not outlive the call; the lambda serves as the Read argument of Setter or
// PartField.
template <class E> auto Choice(std::initializer_list<std::pair<const char*, E>> Names) {
  return [Table = std::vector<std::pair<const char*, E>>(Names)](const TValue& V) {
    return V.Enum(Table);
  };
}

// --- What each kind of component may say

enum class TPlace { Control, FormLevel, MenuEntry, Form };

using TSetter = std::function<void(TComponent&, const TValue&)>;

// A property handed to a setter of the component: Setter(&TLabel::SetCaption, &TValue::Text).
template <class C, class A, class Kind> TSetter Setter(void (C::*Set)(A), Kind Read) {
  // std::invoke lets Read be a member pointer such as &TValue::Bool or a plain function such as
  // Extent. The static_cast relies on the table pairing this setter with a Create that makes a C.
  return [Set, Read](TComponent& Component, const TValue& V) {
    (static_cast<C&>(Component).*Set)(std::invoke(Read, V));
  };
}
// A property that is a field of component class C: Field<TImageListComponent>(
// &TImageListComponent::BkColor, &TValue::Color); C is named, the field may be its base's.
template <class C, class B, class F, class Kind> TSetter Field(F B::*Member, Kind Read) {
  // Assigns the field directly, so no setter of the component runs.
  return [Member, Read](TComponent& Component, const TValue& V) {
    static_cast<C&>(Component).*Member = std::invoke(Read, V);
  };
}
// A property that is a field of a part of the component:
// PartField(&TControl::Font, &TFont::Bold, &TValue::Bool) for "Font.Bold".
template <class C, class P, class F, class Kind>
TSetter PartField(P& (C::*Part)(), F P::*Member, Kind Read) {
  // Calls the part's accessor to get a reference, then assigns the member of that part.
  return [Part, Member, Read](TComponent& Component, const TValue& V) {
    (static_cast<C&>(Component).*Part)().*Member = std::invoke(Read, V);
  };
}

// Kind must equal the index of the handler's alternative in TAnyEvent; BindEvents checks this
// before Assign runs, so std::get finds the alternative.
struct TEventSlot {
  std::size_t Kind; // index into TAnyEvent
  std::function<void(TComponent&, const TAnyEvent&)> Assign;
};

// Place restricts where the element may stand, Create makes the component owned by the form, and
// the two maps send each attribute name to a property setter or an event slot.
struct TKind {
  TPlace Place = TPlace::Control;
  std::function<TComponent*(TCustomForm& Owner, const TElement& Element)> Create;
  std::map<std::string, TSetter, std::less<>> Properties;
  std::map<std::string, TEventSlot, std::less<>> Events;
};

template <class C, class E> TEventSlot Slot(E C::*Member) {
  // A default-built E gives the variant index this slot expects, and BindEvents compares that
  // index with the bound handler's.
  return {TAnyEvent(E()).index(), [Member](TComponent& Component, const TAnyEvent& Handler) {
            static_cast<C&>(Component).*Member = std::get<E>(Handler);
          }};
}

void AddFontProperties(TKind& Kind) {
  auto& P = Kind.Properties;
  // The font is reached through TControl's Font accessor, so both controls and the form can share
  // these entries.
  P["Font.Height"] = PartField(&TControl::Font, &TFont::Height, FontHeight);
  P["Font.Bold"] = PartField(&TControl::Font, &TFont::Bold, &TValue::Bool);
  P["Font.Color"] = PartField(&TControl::Font, &TFont::Color, &TValue::Color);
}

void AddControlProperties(TKind& Kind) {
  auto& P = Kind.Properties;
  P["Left"] = Setter(&TControl::SetLeft, Place);
  P["Top"] = Setter(&TControl::SetTop, Place);
  P["Width"] = Setter(&TControl::SetWidth, Extent);
  P["Height"] = Setter(&TControl::SetHeight, Extent);
  P["Visible"] = Setter(&TControl::SetVisible, &TValue::Bool);
  P["Enabled"] = Setter(&TControl::SetEnabled, &TValue::Bool);
  P["Color"] = Setter(&TControl::SetColor, &TValue::Color);
  AddFontProperties(Kind);
}

// Taps: graphic controls and panels hand them to their handlers.
void AddPointerEvents(TKind& Kind) {
  Kind.Events["OnClick"] = Slot(&TControl::OnClick);
  Kind.Events["OnDblClick"] = Slot(&TControl::OnDblClick);
  Kind.Events["OnMouseDown"] = Slot(&TControl::OnMouseDown);
}

// Windowed controls add tab order and key events on top of the control properties.
void AddWindowedProperties(TKind& Kind) {
  AddControlProperties(Kind);
  Kind.Properties["TabOrder"] = Setter(&TWinControl::SetTabOrder, &TValue::Int);
  Kind.Events["OnKeyDown"] = Slot(&TWinControl::OnKeyDown);
}

template <class C> TKind ControlKind() {
  TKind Kind;
  // The element is not read here; properties come afterwards through ApplyAttributes.
  Kind.Create = [](TCustomForm& Owner, const TElement&) -> TComponent* { return new C(&Owner); };
  return Kind;
}

template <class C> TKind FormLevelKind() {
  TKind Kind;
  // FormLevel kinds are accepted only directly under the form, and only TControl descendants get a
  // parent.
  Kind.Place = TPlace::FormLevel;
  Kind.Create = [](TCustomForm& Owner, const TElement&) -> TComponent* { return new C(&Owner); };
  return Kind;
}

void AddListBoxProperties(TKind& Kind) {
  Kind.Properties["BorderStyle"] = Setter(
      &TListBox::SetBorderStyle, Choice<TBorderStyle>({{"bsNone", TBorderStyle::bsNone},
                                                       {"bsSingle", TBorderStyle::bsSingle}}));
  // List boxes take click and double click, but not OnMouseDown.
  Kind.Events["OnClick"] = Slot(&TControl::OnClick);
  Kind.Events["OnDblClick"] = Slot(&TControl::OnDblClick);
}

// The attribute names a resource of type PNG. It is checked for existence first, so a missing
// resource and a picture that cannot be decoded give different messages, both with the attribute's
// line.
void LoadPicture(TBitmap& Bitmap, const TValue& V) {
  const std::string& Name = V.Attribute.Value;
  if (!ResourceExists(Name, "PNG"))
    throw TDefinitionError(V.Attribute.Line,
                           "no picture resource " + Quoted(Name) + " of type PNG");
  try {
    Bitmap.LoadFromBytes(FindResourceData(Name, "PNG"));
  } catch (const Exception& E) {
    throw TDefinitionError(V.Attribute.Line, "picture " + Quoted(Name) + ": " + E.Message());
  }
}

// "[ftDirectory, ftNormal]" or a single flag.
TFileType FileTypeOf(const TValue& V) {
  // Splits on commas and strips blanks and brackets from each part: "[ftDirectory, ftNormal]"
  // gives "ftDirectory" and "ftNormal", so the result is ftDirectory|ftNormal. Empty parts are
  // skipped, so "[]" gives 0.
  TFileType Type = 0;
  std::string_view Set = V.Attribute.Value;
  while (!Set.empty()) {
    std::size_t Comma = Set.find(',');
    std::string_view Part = Set.substr(0, Comma);
    Set = Comma == std::string_view::npos ? std::string_view() : Set.substr(Comma + 1);
    while (!Part.empty() && (IsXmlBlank(Part.front()) || Part.front() == '['))
      Part.remove_prefix(1);
    while (!Part.empty() && (IsXmlBlank(Part.back()) || Part.back() == ']')) Part.remove_suffix(1);
    if (Part == "ftNormal")
      Type |= ftNormal;
    else if (Part == "ftDirectory")
      Type |= ftDirectory;
    else if (!Part.empty())
      V.Fail("a set of ftNormal and ftDirectory");
  }
  return Type;
}

const std::map<std::string, TKind, std::less<>>& Kinds() {
  // Built once, on first use, as a function-local static; the keys are the tag names the
  // definition uses.
  static const std::map<std::string, TKind, std::less<>> Table = [] {
    std::map<std::string, TKind, std::less<>> K;

    TKind Label = ControlKind<TLabel>();
    AddControlProperties(Label);
    AddPointerEvents(Label);
    Label.Properties["Caption"] = Setter(&TLabel::SetCaption, &TValue::Text);
    Label.Properties["AutoSize"] = Setter(&TLabel::SetAutoSize, &TValue::Bool);
    Label.Properties["Alignment"] = Setter(
        &TLabel::SetAlignment, Choice<TAlignment>({{"taLeftJustify", TAlignment::taLeftJustify},
                                                   {"taRightJustify", TAlignment::taRightJustify},
                                                   {"taCenter", TAlignment::taCenter}}));
    Label.Properties["WordWrap"] = Setter(&TLabel::SetWordWrap, &TValue::Bool);
    Label.Properties["Transparent"] = Setter(&TLabel::SetTransparent, &TValue::Bool);
    K["TLabel"] = Label;

    TKind Image = ControlKind<TImage>();
    AddControlProperties(Image);
    AddPointerEvents(Image);
    // Decodes the named resource into the image's picture bitmap.
    Image.Properties["Picture"] = [](TComponent& C, const TValue& V) {
      LoadPicture(static_cast<TImage&>(C).Picture().Bitmap(), V);
    };
    K["TImage"] = Image;

    TKind Shape = ControlKind<TShape>();
    AddControlProperties(Shape);
    AddPointerEvents(Shape);
    Shape.Properties["Shape"] =
        Setter(&TShape::SetShape, Choice<TShapeType>({{"stRectangle", TShapeType::stRectangle},
                                                      {"stRoundRect", TShapeType::stRoundRect}}));
    Shape.Properties["Pen.Color"] = PartField(&TShape::Pen, &TPen::Color, &TValue::Color);
    Shape.Properties["Pen.Width"] = PartField(&TShape::Pen, &TPen::Width, PenWidth);
    Shape.Properties["Brush.Color"] = PartField(&TShape::Brush, &TBrush::Color, &TValue::Color);
    Shape.Properties["Brush.Style"] =
        PartField(&TShape::Brush, &TBrush::Style,
                  Choice<TBrushStyle>(
                      {{"bsSolid", TBrushStyle::bsSolid}, {"bsClear", TBrushStyle::bsClear}}));
    K["TShape"] = Shape;

    TKind Panel = ControlKind<TPanel>();
    AddWindowedProperties(Panel);
    AddPointerEvents(Panel);
    K["TPanel"] = Panel;

    TKind ListBox = ControlKind<TListBox>();
    AddWindowedProperties(ListBox);
    AddListBoxProperties(ListBox);
    ListBox.Properties["Sorted"] = Setter(&TListBox::SetSorted, &TValue::Bool);
    K["TListBox"] = ListBox;

    TKind FileListBox = ControlKind<TFileListBox>();
    AddWindowedProperties(FileListBox);
    AddListBoxProperties(FileListBox);
    // Only "true" is accepted, and nothing is set; "false" gives "is not allowed: a file list box
    // is always sorted (Sorted)".
    FileListBox.Properties["Sorted"] = [](TComponent&, const TValue& V) {
      if (!V.Bool()) V.Fail("allowed: a file list box is always sorted");
    };
    FileListBox.Properties["Mask"] = Setter(&TFileListBox::SetMask, &TValue::Text);
    FileListBox.Properties["FileType"] = Setter(&TFileListBox::SetFileType, FileTypeOf);
    K["TFileListBox"] = FileListBox;

    TKind ComboBox = ControlKind<TComboBox>();
    AddWindowedProperties(ComboBox);
    // The only style there is; the value is checked all the same.
    ComboBox.Properties["Style"] = [](TComponent&, const TValue& V) {
      // Any other value fails with "one of csDropDownList"; nothing is stored.
      V.Enum<int>({{"csDropDownList", 0}});
    };
    ComboBox.Properties["ItemHeight"] = Setter(&TComboBox::SetItemHeight, Extent);
    ComboBox.Properties["DropDownCount"] = Setter(&TComboBox::SetDropDownCount, Extent);
    ComboBox.Events["OnSelect"] = Slot(&TComboBox::OnSelect);
    K["TComboBox"] = ComboBox;

    TKind Edit = ControlKind<TEdit>();
    AddWindowedProperties(Edit);
    Edit.Properties["Text"] = Setter(&TEdit::SetText, &TValue::Text);
    K["TEdit"] = Edit;

    TKind Button = ControlKind<TButton>();
    AddWindowedProperties(Button);
    Button.Properties["Caption"] = Setter(&TButton::SetCaption, &TValue::Text);
    Button.Events["OnClick"] = Slot(&TControl::OnClick);
    K["TButton"] = Button;

    TKind Radio = ControlKind<TRadioButton>();
    AddWindowedProperties(Radio);
    Radio.Properties["Caption"] = Setter(&TRadioButton::SetCaption, &TValue::Text);
    Radio.Properties["Checked"] = Setter(&TRadioButton::SetChecked, &TValue::Bool);
    Radio.Events["OnChange"] = Slot(&TRadioButton::OnChange);
    K["TRadioButton"] = Radio;

    K["TMainMenu"] = FormLevelKind<TMainMenu>();

    TKind Item = FormLevelKind<TMenuItem>();
    Item.Place = TPlace::MenuEntry;
    Item.Properties["Caption"] = Setter(&TMenuItem::SetCaption, &TValue::Text);
    Item.Properties["Enabled"] = Setter(&TMenuItem::SetEnabled, &TValue::Bool);
    Item.Events["OnClick"] = Slot(&TMenuItem::OnClick);
    K["TMenuItem"] = Item;

    TKind Timer = FormLevelKind<TTimer>();
    Timer.Properties["Interval"] = Setter(&TTimer::SetInterval, Interval);
    Timer.Properties["Enabled"] = Setter(&TTimer::SetEnabled, &TValue::Bool);
    Timer.Events["OnTimer"] = Slot(&TTimer::OnTimer);
    K["TTimer"] = Timer;

    // The image size comes first: it is fixed when the list is made. Images are icons; a
    // larger size would make every image of a strip a picture of its own size.
    TKind ImageList;
    ImageList.Place = TPlace::FormLevel;
    // Width and Height are read straight from the element because the constructor needs them; a
    // missing one gives 16, and a present one must lie from 1 to 1024.
    ImageList.Create = [](TCustomForm& Owner, const TElement& Element) -> TComponent* {
      auto Size = [&](const char* Name) {
        const TAttribute* A = Element.Find(Name);
        return A ? TValue{*A}.Within(1, 1024) : 16;
      };
      return new TImageListComponent(&Owner, Size("Width"), Size("Height"));
    };
    // These setters do nothing: Create has already used both sizes, and without an entry here the
    // attributes would be reported as unknown properties.
    ImageList.Properties["Width"] = [](TComponent&, const TValue&) {};
    ImageList.Properties["Height"] = [](TComponent&, const TValue&) {};
    ImageList.Properties["BkColor"] =
        Field<TImageListComponent>(&TImageListComponent::BkColor, &TValue::Color);
    // Decodes the named PNG into a temporary bitmap and hands it to AddStrip.
    ImageList.Properties["Images"] = [](TComponent& C, const TValue& V) {
      TBitmap Strip;
      LoadPicture(Strip, V);
      static_cast<TImageListComponent&>(C).AddStrip(Strip);
    };
    K["TImageList"] = ImageList;

    return K;
  }();
  return Table;
}

// The window's own properties and events; Menu and ActiveControl name components of the
// definition and are bound once all exist.
TKind FormKind() {
  // Build keeps the result in a function static, so this runs only once.
  TKind Form;
  Form.Place = TPlace::Form;
  Form.Properties["Caption"] = Setter(&TCustomForm::SetCaption, &TValue::Text);
  Form.Properties["ClientWidth"] = Setter(&TCustomForm::SetClientWidth, Extent);
  Form.Properties["ClientHeight"] = Setter(&TCustomForm::SetClientHeight, Extent);
  Form.Properties["Color"] = Setter(&TControl::SetColor, &TValue::Color);
  AddFontProperties(Form);
  Form.Properties["BorderStyle"] =
      Setter(&TCustomForm::SetBorderStyle,
             Choice<TFormBorderStyle>({{"bsSizeable", TFormBorderStyle::bsSizeable},
                                       {"bsDialog", TFormBorderStyle::bsDialog}}));
  Form.Properties["Position"] =
      Setter(&TCustomForm::SetPosition,
             Choice<TPosition>({{"poDesigned", TPosition::poDesigned},
                                {"poMainFormCenter", TPosition::poMainFormCenter}}));
  Form.Events["OnCreate"] = Slot(&TCustomForm::OnCreate);
  Form.Events["OnCloseQuery"] = Slot(&TCustomForm::OnCloseQuery);
  Form.Events["OnKeyDown"] = Slot(&TWinControl::OnKeyDown);
  return Form;
}

const char* EventKindName(std::size_t Index) {
  // Gives a name for each TAnyEvent index, for the mismatch message only; indices past 3 read
  // "unknown".
  static const char* const Names[] = {"notify", "mouse", "key", "close-query"};
  return Index < 4 ? Names[Index] : "unknown";
}

// --- Building

class TFormBuilder {
public:
  // Keeps references to the form and the table, so both must outlive the builder.
  TFormBuilder(TCustomForm& Form, const TPublishedTable& Table) : FForm(Form), FTable(Table) {}

  void Build(const TElement& Root) {
    // The root tag must equal the table's class name; for a class TMainWindow the root must be
    // <TMainWindow ...>.
    if (Root.Kind != FTable.ClassName)
      throw TDefinitionError(Root.Line, "the root element " + Quoted(Root.Kind) +
                                            " does not name the form class " + FTable.ClassName);
    FRootLine = Root.Line;
    static const TKind Form = FormKind();
    // Menu and ActiveControl name components that do not exist yet, so they are skipped here and
    // resolved in BindReferences.
    ApplyAttributes(FForm, Form, Root, {"Menu", "ActiveControl"});
    // Records the root's line and tag so BindFields can point at the form.
    FLines[&FForm] = {Root.Line, Root.Kind};
    for (const TElement& Child : Root.Children) BuildElement(Child, &FForm, nullptr);
    // Runs in this order: references once every component exists, then Loaded on each control in
    // creation order with loading cleared, then the form's Loaded, then fields, and events last.
    BindReferences(Root);
    for (TControl* Control : FControls) {
      Control->SetLoading(false);
      Control->Loaded();
    }
    FForm.Loaded();
    BindFields();
    BindEvents();
  }

private:
  // Points into the function-static kind tables and into the element tree, which
  // ReadFormDefinition keeps alive for the whole Build.
  struct TPendingEvent {
    TComponent* Component;
    const TEventSlot* Slot;
    const TAttribute* Attribute;
  };

  // MenuParent is set only beneath a TMainMenu or TMenuItem, and Parent changes only at panels. So
  // a menu item is accepted only under a menu, nothing else is accepted there, and a timer inside
  // a panel is refused because its Parent is not the form.
  void BuildElement(const TElement& Element, TWinControl* Parent, TComponent* MenuParent) {
    auto It = Kinds().find(Element.Kind);
    if (It == Kinds().end())
      throw TDefinitionError(Element.Line, "unknown control kind " + Quoted(Element.Kind));
    const TKind& Kind = It->second;
    const std::string& KindName = Element.Kind;
    bool InMenu = MenuParent != nullptr;
    if (Kind.Place == TPlace::MenuEntry && !InMenu)
      throw TDefinitionError(Element.Line, KindName + " lies outside a main menu");
    if (Kind.Place != TPlace::MenuEntry && InMenu)
      throw TDefinitionError(Element.Line, KindName + " cannot lie in a main menu");
    if (Kind.Place == TPlace::FormLevel && Parent != &FForm)
      throw TDefinitionError(Element.Line, KindName + " must lie directly in the form");

    // Create gets the element, so a kind can read attributes that are needed at construction.
    TComponent* Component = Kind.Create(FForm, Element);
    FLines[Component] = {Element.Line, Element.Kind};
    if (auto* Control = dynamic_cast<TControl*>(Component)) {
      // Loading is set before parenting and properties; Build clears it just before each control's
      // Loaded.
      Control->SetLoading(true);
      Control->SetParent(Parent);
      FControls.push_back(Control);
    }
    if (auto* Item = dynamic_cast<TMenuItem*>(Component)) {
      // A menu item always has a MenuParent here, because of the checks above; it is either the
      // main menu or another item, so the static_cast holds.
      if (auto* Menu = dynamic_cast<TMainMenu*>(MenuParent))
        Menu->Items().Add(Item);
      else
        static_cast<TMenuItem*>(MenuParent)->Add(Item);
    }
    // Properties are applied after parenting and menu insertion.
    ApplyAttributes(*Component, Kind, Element, {});

    // Only panels take child controls, and only menus and items take items. A child of any other
    // kind fails at the first child's line and names the component.
    bool Container = dynamic_cast<TPanel*>(Component) != nullptr;
    bool Menu = dynamic_cast<TMainMenu*>(Component) || dynamic_cast<TMenuItem*>(Component);
    if (!Element.Children.empty() && !Container && !Menu)
      throw TDefinitionError(Element.Children.front().Line,
                             KindName + " " + Component->Name() + " holds no controls");
    // A panel becomes the parent of its children. A menu's children keep the menu's Parent, which
    // is the form because menus are form-level.
    for (const TElement& Child : Element.Children)
      BuildElement(Child, Container ? static_cast<TWinControl*>(Component) : Parent,
                   Menu ? Component : nullptr);
  }

  void ApplyAttributes(TComponent& Component, const TKind& Kind, const TElement& Element,
                       const std::vector<std::string_view>& Later) {
    const TAttribute* Name = Element.Find("Name");
    // The form's name is made unique among its owner's components. If the owner already holds
    // another MainWindow, MainWindow_1 is tried, then MainWindow_2, and so on.
    if (Name && &Component == &FForm) {
      // A second window of the class is named Name_1, a third Name_2, and so on.
      std::string Unique = Name->Value;
      TComponent* Owner = FForm.Owner();
      for (int i = 1;
           Owner && Owner->FindComponent(Unique) && Owner->FindComponent(Unique) != &FForm; ++i)
        Unique = Name->Value + "_" + std::to_string(i);
      FForm.SetName(Unique);
    } else if (Name) {
      // For any other component, an EComponentError from SetName is reported as a duplicate name
      // at the Name attribute's line.
      try {
        Component.SetName(Name->Value);
      } catch (const EComponentError&) {
        throw TDefinitionError(Name->Line, "duplicate control name " + Quoted(Name->Value));
      }
    }
    // The other attributes are handled in document order: events are queued, properties are
    // applied at once, and any unknown name fails.
    for (const TAttribute& Attribute : Element.Attributes) {
      if (Attribute.Name == "Name" ||
          std::find(Later.begin(), Later.end(), Attribute.Name) != Later.end())
        continue;
      if (auto Event = Kind.Events.find(Attribute.Name); Event != Kind.Events.end()) {
        // Stores a pointer to the attribute in the tree rather than a copy; it is used in
        // BindEvents.
        FEvents.push_back({&Component, &Event->second, &Attribute});
        continue;
      }
      auto Property = Kind.Properties.find(Attribute.Name);
      if (Property == Kind.Properties.end())
        throw TDefinitionError(Attribute.Line, "unknown property " + Quoted(Attribute.Name) +
                                                   " of " + Element.Kind);
      // The setter parses through TValue and may throw a TDefinitionError at this attribute's
      // line.
      Property->second(Component, TValue{Attribute});
    }
  }

  void BindReferences(const TElement& Root) {
    if (const TAttribute* A = Root.Find("Menu")) {
      // Looks the name up among the form's components; the dynamic_cast also checks the kind, so a
      // Menu that names a TTimer fails.
      auto* Menu = dynamic_cast<TMainMenu*>(FForm.FindComponent(A->Value));
      if (!Menu) throw TDefinitionError(A->Line, "Menu names no TMainMenu: " + Quoted(A->Value));
      FForm.SetMenu(Menu);
    }
    if (const TAttribute* A = Root.Find("ActiveControl")) {
      auto* Control = dynamic_cast<TWinControl*>(FForm.FindComponent(A->Value));
      if (!Control)
        throw TDefinitionError(A->Line,
                               "ActiveControl names no windowed control: " + Quoted(A->Value));
      FForm.SetActiveControl(Control);
    }
  }

  void BindFields() {
    // Every field of the table needs a component of that name. Assign returns false when the
    // component's type does not fit, and FLines then gives that component's line and tag.
    for (const TPublishedTable::TField& Field : FTable.Fields) {
      TComponent* Component = FForm.FindComponent(Field.Name);
      if (!Component)
        throw TDefinitionError(FRootLine, "field " + Field.Name + " of " + FTable.ClassName +
                                              " has no control in the definition");
      if (!Field.Assign(FForm, Component)) {
        const auto& [Line, Kind] = FLines[Component];
        throw TDefinitionError(Line, "field " + Field.Name + " of " + FTable.ClassName +
                                         " cannot hold the " + Kind + " " + Component->Name());
      }
    }
  }

  void BindEvents() {
    for (const TPendingEvent& Pending : FEvents) {
      const std::string& HandlerName = Pending.Attribute->Value;
      // Looks the handler up by name among the table's published handlers. Bind ties it to this
      // form, and its variant index must match the slot's, so a handler of the wrong signature is
      // reported with both kind names.
      auto Handler = std::find_if(FTable.Handlers.begin(), FTable.Handlers.end(),
                                  [&](const auto& H) { return H.Name == HandlerName; });
      if (Handler == FTable.Handlers.end())
        throw TDefinitionError(Pending.Attribute->Line,
                               "handler " + HandlerName + " of " + Pending.Attribute->Name +
                                   " is not published by " + FTable.ClassName);
      TAnyEvent Bound = Handler->Bind(FForm);
      if (Bound.index() != Pending.Slot->Kind)
        throw TDefinitionError(Pending.Attribute->Line,
                               "handler " + HandlerName + " is a " + EventKindName(Bound.index()) +
                                   " handler, but " + Pending.Attribute->Name + " takes a " +
                                   EventKindName(Pending.Slot->Kind) + " handler");
      Pending.Slot->Assign(*Pending.Component, Bound);
    }
  }

  TCustomForm& FForm;
  const TPublishedTable& FTable;
  // Starts at 1 and is replaced by the root's line in Build; field errors point here.
  int FRootLine = 1;
  // Controls in creation order, parents before children, for the Loaded pass.
  std::vector<TControl*> FControls;
  std::vector<TPendingEvent> FEvents;
  // The line and tag of each built component, used by field error messages.
  std::map<TComponent*, std::pair<int, std::string>> FLines;
};

} // namespace

void ReadFormDefinition(TCustomForm& Form, const TPublishedTable& Table) {
  std::string Prefix = "Form definition " + Table.ClassName;
  if (!ResourceExists(Table.ClassName, "FORMDATA"))
    throw EFormDefinitionError(Prefix + " is not registered (FORMDATA)");
  try {
    TElement Root = ReadElements(FindResourceData(Table.ClassName, "FORMDATA"));
    TFormBuilder(Form, Table).Build(Root);
  } catch (const TDefinitionError& E) {
    throw EFormDefinitionError(Prefix + ", line " + std::to_string(E.Line) + ": " + E.Message);
  }
}
