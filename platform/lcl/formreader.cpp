#include "platform/lcl/formreader.h"

#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/lcl/extctrls.h"
#include "platform/lcl/filectrl.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"
#include "platform/lcl/widgets_p.h"
#include "platform/rtl/resources.h"

namespace {

// --- The definition as read: elements with their attributes and lines.

struct TAttribute {
  QString Name;
  QString Value;
  int Line = 0;
};

struct TElement {
  QString Kind;
  int Line = 0;
  std::vector<TAttribute> Attributes;
  std::vector<TElement> Children;

  const TAttribute* Find(const QString& Name) const {
    for (const TAttribute& A : Attributes)
      if (A.Name == Name) return &A;
    return nullptr;
  }
};

class TDefinitionError {
public:
  TDefinitionError(int ALine, std::string AMessage) : Line(ALine), Message(std::move(AMessage)) {}
  int Line;
  std::string Message;
};

std::string Quoted(const QString& Text) {
  return "\"" + ToStdString(Text) + "\"";
}

// Reads the XML text into elements. QXmlStreamReader checks the syntax; the line of each
// attribute is found in the text of its start tag, for messages that point at it.
class TDefinitionText {
public:
  explicit TDefinitionText(std::string_view Bytes)
      : FText(QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()))) {
    FLineStarts.push_back(0);
    for (qsizetype i = 0; i < FText.size(); ++i)
      if (FText[i] == QLatin1Char('\n')) FLineStarts.push_back(i + 1);
  }

  TElement Read() {
    QXmlStreamReader Reader(FText);
    TElement Root;
    bool HaveRoot = false;
    while (!Reader.atEnd()) {
      Reader.readNext();
      if (Reader.isStartElement()) {
        Root = ReadElement(Reader);
        HaveRoot = true;
      } else if (Reader.isCharacters() && !Reader.isWhitespace()) {
        throw TDefinitionError(static_cast<int>(Reader.lineNumber()), "text outside the form");
      }
    }
    if (Reader.hasError())
      throw TDefinitionError(static_cast<int>(Reader.lineNumber()),
                             ToStdString(Reader.errorString()));
    if (!HaveRoot) throw TDefinitionError(1, "the definition holds no form");
    return Root;
  }

private:
  int LineAt(qsizetype Offset) const {
    auto It = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), Offset);
    return static_cast<int>(It - FLineStarts.begin());
  }

  TElement ReadElement(QXmlStreamReader& Reader) {
    TElement Element;
    Element.Kind = Reader.name().toString();
    qsizetype TagEnd = Reader.characterOffset();
    qsizetype TagStart = FText.lastIndexOf(QLatin1Char('<'), std::max<qsizetype>(TagEnd - 1, 0));
    if (TagStart < 0) TagStart = 0;
    QString Tag = FText.mid(TagStart, TagEnd - TagStart);
    Element.Line = LineAt(TagStart);
    for (const QXmlStreamAttribute& A : Reader.attributes()) {
      TAttribute Attribute{A.qualifiedName().toString(), A.value().toString(), Element.Line};
      QRegularExpression At(QStringLiteral("\\s") + QRegularExpression::escape(Attribute.Name) +
                            QStringLiteral("\\s*="));
      QRegularExpressionMatch Match = At.match(Tag);
      if (Match.hasMatch()) Attribute.Line = LineAt(TagStart + Match.capturedStart() + 1);
      Element.Attributes.push_back(std::move(Attribute));
    }
    while (!Reader.atEnd()) {
      Reader.readNext();
      if (Reader.isEndElement()) break;
      if (Reader.isStartElement())
        Element.Children.push_back(ReadElement(Reader));
      else if (Reader.isCharacters() && !Reader.isWhitespace())
        throw TDefinitionError(static_cast<int>(Reader.lineNumber()),
                               "unexpected text in " + ToStdString(Element.Kind));
    }
    return Element;
  }

  QString FText;
  std::vector<qsizetype> FLineStarts;
};

// --- Property values

struct TValue {
  const TAttribute& Attribute;

  [[noreturn]] void Fail(const std::string& What) const {
    throw TDefinitionError(Attribute.Line, Quoted(Attribute.Value) + " is not " + What + " (" +
                                               ToStdString(Attribute.Name) + ")");
  }
  std::string Text() const { return ToStdString(Attribute.Value); }
  int Int() const {
    bool Ok = false;
    int Result = Attribute.Value.trimmed().toInt(&Ok, 10);
    if (!Ok) Fail("an integer");
    return Result;
  }
  bool Bool() const {
    if (Attribute.Value == QLatin1String("true")) return true;
    if (Attribute.Value == QLatin1String("false")) return false;
    Fail("true or false");
  }
  TColor Color() const {
    static const std::map<QString, TColor> Names = {
        {QStringLiteral("clBlack"), clBlack},     {QStringLiteral("clWhite"), clWhite},
        {QStringLiteral("clRed"), clRed},         {QStringLiteral("clNone"), clNone},
        {QStringLiteral("clDefault"), clDefault}, {QStringLiteral("clBtnFace"), clBtnFace},
        {QStringLiteral("clWindow"), clWindow},   {QStringLiteral("clWindowText"), clWindowText},
    };
    auto It = Names.find(Attribute.Value);
    if (It != Names.end()) return It->second;
    // A literal colour as the component library writes it: $00BBGGRR.
    if (Attribute.Value.startsWith(QLatin1Char('$')) && Attribute.Value.size() > 1 &&
        Attribute.Value.size() <= 9) {
      bool Ok = false;
      uint Value = Attribute.Value.mid(1).toUInt(&Ok, 16);
      if (Ok && Value <= 0xFFFFFF) return static_cast<TColor>(Value);
    }
    Fail("a colour");
  }
  template <class E> E Enum(std::initializer_list<std::pair<const char*, E>> Names) const {
    for (const auto& [Name, Value] : Names)
      if (Attribute.Value == QLatin1String(Name)) return Value;
    std::string Allowed;
    for (const auto& Entry : Names)
      Allowed += (Allowed.empty() ? "" : ", ") + std::string(Entry.first);
    Fail("one of " + Allowed);
  }
};

// --- What each kind of component may say

enum class TPlace { Control, FormLevel, MenuEntry, Form };

using TSetter = std::function<void(TComponent&, const TValue&)>;

struct TEventSlot {
  std::size_t Kind; // index into TAnyEvent
  std::function<void(TComponent&, const TAnyEvent&)> Assign;
};

struct TKind {
  TPlace Place = TPlace::Control;
  std::function<TComponent*(TCustomForm& Owner, const TElement& Element)> Create;
  std::map<QString, TSetter> Properties;
  std::map<QString, TEventSlot> Events;
};

template <class C, class E> TEventSlot Slot(E C::*Member) {
  return {TAnyEvent(E()).index(), [Member](TComponent& Component, const TAnyEvent& Handler) {
            static_cast<C&>(Component).*Member = std::get<E>(Handler);
          }};
}

template <class C> TControl& AsControl(TComponent& Component) {
  return static_cast<C&>(Component);
}

void AddControlProperties(TKind& Kind) {
  auto& P = Kind.Properties;
  P[QStringLiteral("Left")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).SetLeft(V.Int());
  };
  P[QStringLiteral("Top")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).SetTop(V.Int());
  };
  P[QStringLiteral("Width")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).SetWidth(V.Int());
  };
  P[QStringLiteral("Height")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).SetHeight(V.Int());
  };
  P[QStringLiteral("Visible")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).SetVisible(V.Bool());
  };
  P[QStringLiteral("Enabled")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).SetEnabled(V.Bool());
  };
  P[QStringLiteral("Color")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).SetColor(V.Color());
  };
  P[QStringLiteral("Font.Height")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).Font().Height = V.Int();
  };
  P[QStringLiteral("Font.Bold")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).Font().Bold = V.Bool();
  };
  P[QStringLiteral("Font.Color")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).Font().Color = V.Color();
  };
}

// Taps: graphic controls and panels hand them to their handlers.
void AddPointerEvents(TKind& Kind) {
  Kind.Events[QStringLiteral("OnClick")] = Slot(&TControl::OnClick);
  Kind.Events[QStringLiteral("OnDblClick")] = Slot(&TControl::OnDblClick);
  Kind.Events[QStringLiteral("OnMouseDown")] = Slot(&TControl::OnMouseDown);
}

void AddWindowedProperties(TKind& Kind) {
  AddControlProperties(Kind);
  Kind.Properties[QStringLiteral("TabOrder")] = [](TComponent& C, const TValue& V) {
    static_cast<TWinControl&>(C).SetTabOrder(V.Int());
  };
  Kind.Events[QStringLiteral("OnKeyDown")] = Slot(&TWinControl::OnKeyDown);
}

template <class C> TKind ControlKind() {
  TKind Kind;
  Kind.Create = [](TCustomForm& Owner, const TElement&) -> TComponent* { return new C(&Owner); };
  return Kind;
}

void AddListBoxProperties(TKind& Kind) {
  Kind.Properties[QStringLiteral("BorderStyle")] = [](TComponent& C, const TValue& V) {
    static_cast<TListBox&>(C).SetBorderStyle(V.Enum<TBorderStyle>(
        {{"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle}}));
  };
  Kind.Events[QStringLiteral("OnClick")] = Slot(&TControl::OnClick);
  Kind.Events[QStringLiteral("OnDblClick")] = Slot(&TControl::OnDblClick);
}

void LoadPicture(TBitmap& Bitmap, const TValue& V) {
  std::string Name = V.Text();
  if (!ResourceExists(Name, "PNG"))
    throw TDefinitionError(V.Attribute.Line,
                           "no picture resource " + Quoted(V.Attribute.Value) + " of type PNG");
  try {
    Bitmap.LoadFromBytes(FindResourceData(Name, "PNG"));
  } catch (const Exception& E) {
    throw TDefinitionError(V.Attribute.Line,
                           "picture " + Quoted(V.Attribute.Value) + ": " + E.Message());
  }
}

const std::map<QString, TKind>& Kinds() {
  static const std::map<QString, TKind> Table = [] {
    std::map<QString, TKind> K;

    TKind Label = ControlKind<TLabel>();
    AddControlProperties(Label);
    AddPointerEvents(Label);
    Label.Properties[QStringLiteral("Caption")] = [](TComponent& C, const TValue& V) {
      static_cast<TLabel&>(C).SetCaption(V.Text());
    };
    Label.Properties[QStringLiteral("AutoSize")] = [](TComponent& C, const TValue& V) {
      static_cast<TLabel&>(C).SetAutoSize(V.Bool());
    };
    Label.Properties[QStringLiteral("Alignment")] = [](TComponent& C, const TValue& V) {
      static_cast<TLabel&>(C).SetAlignment(
          V.Enum<TAlignment>({{"taLeftJustify", TAlignment::taLeftJustify},
                              {"taRightJustify", TAlignment::taRightJustify},
                              {"taCenter", TAlignment::taCenter}}));
    };
    Label.Properties[QStringLiteral("WordWrap")] = [](TComponent& C, const TValue& V) {
      static_cast<TLabel&>(C).SetWordWrap(V.Bool());
    };
    Label.Properties[QStringLiteral("Transparent")] = [](TComponent& C, const TValue& V) {
      static_cast<TLabel&>(C).SetTransparent(V.Bool());
    };
    K[QStringLiteral("TLabel")] = Label;

    TKind Image = ControlKind<TImage>();
    AddControlProperties(Image);
    AddPointerEvents(Image);
    Image.Properties[QStringLiteral("Picture")] = [](TComponent& C, const TValue& V) {
      LoadPicture(static_cast<TImage&>(C).Picture().Bitmap(), V);
    };
    K[QStringLiteral("TImage")] = Image;

    TKind Shape = ControlKind<TShape>();
    AddControlProperties(Shape);
    AddPointerEvents(Shape);
    Shape.Properties[QStringLiteral("Shape")] = [](TComponent& C, const TValue& V) {
      static_cast<TShape&>(C).SetShape(V.Enum<TShapeType>(
          {{"stRectangle", TShapeType::stRectangle}, {"stRoundRect", TShapeType::stRoundRect}}));
    };
    Shape.Properties[QStringLiteral("Pen.Color")] = [](TComponent& C, const TValue& V) {
      static_cast<TShape&>(C).Pen().Color = V.Color();
    };
    Shape.Properties[QStringLiteral("Pen.Width")] = [](TComponent& C, const TValue& V) {
      static_cast<TShape&>(C).Pen().Width = V.Int();
    };
    Shape.Properties[QStringLiteral("Brush.Color")] = [](TComponent& C, const TValue& V) {
      static_cast<TShape&>(C).Brush().Color = V.Color();
    };
    Shape.Properties[QStringLiteral("Brush.Style")] = [](TComponent& C, const TValue& V) {
      static_cast<TShape&>(C).Brush().Style = V.Enum<TBrushStyle>(
          {{"bsSolid", TBrushStyle::bsSolid}, {"bsClear", TBrushStyle::bsClear}});
    };
    K[QStringLiteral("TShape")] = Shape;

    TKind Panel = ControlKind<TPanel>();
    AddWindowedProperties(Panel);
    AddPointerEvents(Panel);
    K[QStringLiteral("TPanel")] = Panel;

    TKind ListBox = ControlKind<TListBox>();
    AddWindowedProperties(ListBox);
    AddListBoxProperties(ListBox);
    ListBox.Properties[QStringLiteral("Sorted")] = [](TComponent& C, const TValue& V) {
      static_cast<TListBox&>(C).SetSorted(V.Bool());
    };
    K[QStringLiteral("TListBox")] = ListBox;

    TKind FileListBox = ControlKind<TFileListBox>();
    AddWindowedProperties(FileListBox);
    AddListBoxProperties(FileListBox);
    FileListBox.Properties[QStringLiteral("Sorted")] = [](TComponent&, const TValue& V) {
      if (!V.Bool()) V.Fail("allowed: a file list box is always sorted");
    };
    FileListBox.Properties[QStringLiteral("Mask")] = [](TComponent& C, const TValue& V) {
      static_cast<TFileListBox&>(C).SetMask(V.Text());
    };
    FileListBox.Properties[QStringLiteral("FileType")] = [](TComponent& C, const TValue& V) {
      TFileType Type = 0;
      QString Set = V.Attribute.Value;
      Set.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
      for (const QString& Part : Set.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString Flag = Part.trimmed();
        if (Flag == QLatin1String("ftNormal"))
          Type |= ftNormal;
        else if (Flag == QLatin1String("ftDirectory"))
          Type |= ftDirectory;
        else
          V.Fail("a set of ftNormal and ftDirectory");
      }
      static_cast<TFileListBox&>(C).SetFileType(Type);
    };
    K[QStringLiteral("TFileListBox")] = FileListBox;

    TKind ComboBox = ControlKind<TComboBox>();
    AddWindowedProperties(ComboBox);
    ComboBox.Properties[QStringLiteral("Style")] = [](TComponent&, const TValue& V) {
      V.Enum<int>({{"csDropDownList", 0}});
    };
    ComboBox.Properties[QStringLiteral("ItemHeight")] = [](TComponent& C, const TValue& V) {
      static_cast<TComboBox&>(C).SetItemHeight(V.Int());
    };
    ComboBox.Properties[QStringLiteral("DropDownCount")] = [](TComponent& C, const TValue& V) {
      static_cast<TComboBox&>(C).SetDropDownCount(V.Int());
    };
    ComboBox.Events[QStringLiteral("OnSelect")] = Slot(&TComboBox::OnSelect);
    K[QStringLiteral("TComboBox")] = ComboBox;

    TKind Edit = ControlKind<TEdit>();
    AddWindowedProperties(Edit);
    Edit.Properties[QStringLiteral("Text")] = [](TComponent& C, const TValue& V) {
      static_cast<TEdit&>(C).SetText(V.Text());
    };
    K[QStringLiteral("TEdit")] = Edit;

    TKind Button = ControlKind<TButton>();
    AddWindowedProperties(Button);
    Button.Properties[QStringLiteral("Caption")] = [](TComponent& C, const TValue& V) {
      static_cast<TButton&>(C).SetCaption(V.Text());
    };
    Button.Events[QStringLiteral("OnClick")] = Slot(&TControl::OnClick);
    K[QStringLiteral("TButton")] = Button;

    TKind Radio = ControlKind<TRadioButton>();
    AddWindowedProperties(Radio);
    Radio.Properties[QStringLiteral("Caption")] = [](TComponent& C, const TValue& V) {
      static_cast<TRadioButton&>(C).SetCaption(V.Text());
    };
    Radio.Properties[QStringLiteral("Checked")] = [](TComponent& C, const TValue& V) {
      static_cast<TRadioButton&>(C).SetChecked(V.Bool());
    };
    Radio.Events[QStringLiteral("OnChange")] = Slot(&TRadioButton::OnChange);
    K[QStringLiteral("TRadioButton")] = Radio;

    TKind Menu;
    Menu.Place = TPlace::FormLevel;
    Menu.Create = [](TCustomForm& Owner, const TElement&) -> TComponent* {
      return new TMainMenu(&Owner);
    };
    K[QStringLiteral("TMainMenu")] = Menu;

    TKind Item;
    Item.Place = TPlace::MenuEntry;
    Item.Create = [](TCustomForm& Owner, const TElement&) -> TComponent* {
      return new TMenuItem(&Owner);
    };
    Item.Properties[QStringLiteral("Caption")] = [](TComponent& C, const TValue& V) {
      static_cast<TMenuItem&>(C).SetCaption(V.Text());
    };
    Item.Properties[QStringLiteral("Enabled")] = [](TComponent& C, const TValue& V) {
      static_cast<TMenuItem&>(C).SetEnabled(V.Bool());
    };
    Item.Events[QStringLiteral("OnClick")] = Slot(&TMenuItem::OnClick);
    K[QStringLiteral("TMenuItem")] = Item;

    TKind Timer;
    Timer.Place = TPlace::FormLevel;
    Timer.Create = [](TCustomForm& Owner, const TElement&) -> TComponent* {
      return new TTimer(&Owner);
    };
    Timer.Properties[QStringLiteral("Interval")] = [](TComponent& C, const TValue& V) {
      static_cast<TTimer&>(C).SetInterval(V.Int());
    };
    Timer.Properties[QStringLiteral("Enabled")] = [](TComponent& C, const TValue& V) {
      static_cast<TTimer&>(C).SetEnabled(V.Bool());
    };
    Timer.Events[QStringLiteral("OnTimer")] = Slot(&TTimer::OnTimer);
    K[QStringLiteral("TTimer")] = Timer;

    // The image size comes first: it is fixed when the list is made.
    TKind ImageList;
    ImageList.Place = TPlace::FormLevel;
    ImageList.Create = [](TCustomForm& Owner, const TElement& Element) -> TComponent* {
      auto Size = [&](const char* Name) {
        const TAttribute* A = Element.Find(QLatin1String(Name));
        return A ? TValue{*A}.Int() : 16;
      };
      return new TImageListComponent(&Owner, Size("Width"), Size("Height"));
    };
    ImageList.Properties[QStringLiteral("Width")] = [](TComponent&, const TValue&) {};
    ImageList.Properties[QStringLiteral("Height")] = [](TComponent&, const TValue&) {};
    ImageList.Properties[QStringLiteral("BkColor")] = [](TComponent& C, const TValue& V) {
      static_cast<TImageListComponent&>(C).BkColor = V.Color();
    };
    ImageList.Properties[QStringLiteral("Images")] = [](TComponent& C, const TValue& V) {
      TBitmap Strip;
      LoadPicture(Strip, V);
      static_cast<TImageListComponent&>(C).AddStrip(Strip);
    };
    K[QStringLiteral("TImageList")] = ImageList;

    return K;
  }();
  return Table;
}

// The window's own properties and events; Menu and ActiveControl name components of the
// definition and are bound once all exist.
TKind FormKind() {
  TKind Form;
  Form.Place = TPlace::Form;
  Form.Properties[QStringLiteral("Caption")] = [](TComponent& C, const TValue& V) {
    static_cast<TCustomForm&>(C).SetCaption(V.Text());
  };
  Form.Properties[QStringLiteral("ClientWidth")] = [](TComponent& C, const TValue& V) {
    static_cast<TCustomForm&>(C).SetClientWidth(V.Int());
  };
  Form.Properties[QStringLiteral("ClientHeight")] = [](TComponent& C, const TValue& V) {
    static_cast<TCustomForm&>(C).SetClientHeight(V.Int());
  };
  Form.Properties[QStringLiteral("Color")] = [](TComponent& C, const TValue& V) {
    static_cast<TControl&>(C).SetColor(V.Color());
  };
  for (const char* Name : {"Font.Height", "Font.Bold", "Font.Color"})
    Form.Properties[QLatin1String(Name)] =
        Kinds().at(QStringLiteral("TLabel")).Properties.at(QLatin1String(Name));
  Form.Properties[QStringLiteral("BorderStyle")] = [](TComponent& C, const TValue& V) {
    static_cast<TCustomForm&>(C).SetBorderStyle(V.Enum<TFormBorderStyle>(
        {{"bsSizeable", TFormBorderStyle::bsSizeable}, {"bsDialog", TFormBorderStyle::bsDialog}}));
  };
  Form.Properties[QStringLiteral("Position")] = [](TComponent& C, const TValue& V) {
    static_cast<TCustomForm&>(C).SetPosition(
        V.Enum<TPosition>({{"poDesigned", TPosition::poDesigned},
                           {"poMainFormCenter", TPosition::poMainFormCenter}}));
  };
  Form.Events[QStringLiteral("OnCreate")] = Slot(&TCustomForm::OnCreate);
  Form.Events[QStringLiteral("OnCloseQuery")] = Slot(&TCustomForm::OnCloseQuery);
  Form.Events[QStringLiteral("OnKeyDown")] = Slot(&TWinControl::OnKeyDown);
  return Form;
}

const char* EventKindName(std::size_t Index) {
  static const char* const Names[] = {"notify", "mouse", "key", "close-query"};
  return Index < 4 ? Names[Index] : "unknown";
}

// --- Building

class TFormBuilder {
public:
  TFormBuilder(TCustomForm& Form, const TPublishedTable& Table) : FForm(Form), FTable(Table) {}

  void Build(const TElement& Root) {
    if (Root.Kind != ToQString(FTable.ClassName))
      throw TDefinitionError(Root.Line, "the root element " + Quoted(Root.Kind) +
                                            " does not name the form class " + FTable.ClassName);
    FRootLine = Root.Line;
    static const TKind Form = FormKind();
    ApplyAttributes(FForm, Form, Root, {QStringLiteral("Menu"), QStringLiteral("ActiveControl")});
    FLines[&FForm] = {Root.Line, Root.Kind};
    for (const TElement& Child : Root.Children) BuildElement(Child, &FForm, nullptr);
    BindReferences(Root);
    for (TControl* Control : FControls) Control->Loaded();
    FForm.Loaded();
    BindFields();
    BindEvents();
  }

private:
  struct TPendingEvent {
    TComponent* Component;
    const TEventSlot* Slot;
    const TAttribute* Attribute;
  };

  void BuildElement(const TElement& Element, TWinControl* Parent, TComponent* MenuParent) {
    auto It = Kinds().find(Element.Kind);
    if (It == Kinds().end())
      throw TDefinitionError(Element.Line, "unknown control kind " + Quoted(Element.Kind));
    const TKind& Kind = It->second;
    std::string Kind8 = ToStdString(Element.Kind);
    bool InMenu = MenuParent != nullptr;
    if (Kind.Place == TPlace::MenuEntry && !InMenu)
      throw TDefinitionError(Element.Line, Kind8 + " lies outside a main menu");
    if (Kind.Place != TPlace::MenuEntry && InMenu)
      throw TDefinitionError(Element.Line, Kind8 + " cannot lie in a main menu");
    if (Kind.Place == TPlace::FormLevel && Parent != &FForm)
      throw TDefinitionError(Element.Line, Kind8 + " must lie directly in the form");

    TComponent* Component = Kind.Create(FForm, Element);
    FLines[Component] = {Element.Line, Element.Kind};
    if (auto* Control = dynamic_cast<TControl*>(Component)) {
      Control->SetParent(Parent);
      FControls.push_back(Control);
    }
    if (auto* Item = dynamic_cast<TMenuItem*>(Component)) {
      if (auto* Menu = dynamic_cast<TMainMenu*>(MenuParent))
        Menu->Items().Add(Item);
      else
        static_cast<TMenuItem*>(MenuParent)->Add(Item);
    }
    ApplyAttributes(*Component, Kind, Element, {});

    bool Container = dynamic_cast<TPanel*>(Component) != nullptr;
    bool Menu = dynamic_cast<TMainMenu*>(Component) || dynamic_cast<TMenuItem*>(Component);
    if (!Element.Children.empty() && !Container && !Menu)
      throw TDefinitionError(Element.Children.front().Line,
                             Kind8 + " " + Component->Name() + " holds no controls");
    for (const TElement& Child : Element.Children)
      BuildElement(Child, Container ? static_cast<TWinControl*>(Component) : Parent,
                   Menu ? Component : nullptr);
  }

  void ApplyAttributes(TComponent& Component, const TKind& Kind, const TElement& Element,
                       const std::vector<QString>& Later) {
    const TAttribute* Name = Element.Find(QStringLiteral("Name"));
    if (Name && &Component == &FForm) {
      // A second window of the class is named Name_1, a third Name_2, and so on.
      std::string Unique = ToStdString(Name->Value);
      TComponent* Owner = FForm.Owner();
      for (int i = 1;
           Owner && Owner->FindComponent(Unique) && Owner->FindComponent(Unique) != &FForm; ++i)
        Unique = ToStdString(Name->Value) + "_" + std::to_string(i);
      FForm.SetName(Unique);
    } else if (Name) {
      try {
        Component.SetName(ToStdString(Name->Value));
      } catch (const EComponentError&) {
        throw TDefinitionError(Name->Line, "duplicate control name " + Quoted(Name->Value));
      }
    }
    for (const TAttribute& Attribute : Element.Attributes) {
      if (Attribute.Name == QLatin1String("Name") ||
          std::find(Later.begin(), Later.end(), Attribute.Name) != Later.end())
        continue;
      if (auto Event = Kind.Events.find(Attribute.Name); Event != Kind.Events.end()) {
        FEvents.push_back({&Component, &Event->second, &Attribute});
        continue;
      }
      auto Property = Kind.Properties.find(Attribute.Name);
      if (Property == Kind.Properties.end())
        throw TDefinitionError(Attribute.Line, "unknown property " + Quoted(Attribute.Name) +
                                                   " of " + ToStdString(Element.Kind));
      Property->second(Component, TValue{Attribute});
    }
  }

  void BindReferences(const TElement& Root) {
    if (const TAttribute* A = Root.Find(QStringLiteral("Menu"))) {
      auto* Menu = dynamic_cast<TMainMenu*>(FForm.FindComponent(ToStdString(A->Value)));
      if (!Menu) throw TDefinitionError(A->Line, "Menu names no TMainMenu: " + Quoted(A->Value));
      FForm.SetMenu(Menu);
    }
    if (const TAttribute* A = Root.Find(QStringLiteral("ActiveControl"))) {
      auto* Control = dynamic_cast<TWinControl*>(FForm.FindComponent(ToStdString(A->Value)));
      if (!Control)
        throw TDefinitionError(A->Line,
                               "ActiveControl names no windowed control: " + Quoted(A->Value));
      FForm.SetActiveControl(Control);
    }
  }

  void BindFields() {
    for (const TPublishedTable::TField& Field : FTable.Fields) {
      TComponent* Component = FForm.FindComponent(Field.Name);
      if (!Component)
        throw TDefinitionError(FRootLine, "field " + Field.Name + " of " + FTable.ClassName +
                                              " has no control in the definition");
      if (!Field.Assign(FForm, Component)) {
        const auto& [Line, Kind] = FLines[Component];
        throw TDefinitionError(Line, "field " + Field.Name + " of " + FTable.ClassName +
                                         " cannot hold the " + ToStdString(Kind) + " " +
                                         Component->Name());
      }
    }
  }

  void BindEvents() {
    for (const TPendingEvent& Pending : FEvents) {
      std::string HandlerName = ToStdString(Pending.Attribute->Value);
      auto Handler = std::find_if(FTable.Handlers.begin(), FTable.Handlers.end(),
                                  [&](const auto& H) { return H.Name == HandlerName; });
      if (Handler == FTable.Handlers.end())
        throw TDefinitionError(Pending.Attribute->Line, "handler " + HandlerName + " of " +
                                                            ToStdString(Pending.Attribute->Name) +
                                                            " is not published by " +
                                                            FTable.ClassName);
      TAnyEvent Bound = Handler->Bind(FForm);
      if (Bound.index() != Pending.Slot->Kind)
        throw TDefinitionError(Pending.Attribute->Line,
                               "handler " + HandlerName + " is a " + EventKindName(Bound.index()) +
                                   " handler, but " + ToStdString(Pending.Attribute->Name) +
                                   " takes a " + EventKindName(Pending.Slot->Kind) + " handler");
      Pending.Slot->Assign(*Pending.Component, Bound);
    }
  }

  TCustomForm& FForm;
  const TPublishedTable& FTable;
  int FRootLine = 1;
  std::vector<TControl*> FControls;
  std::vector<TPendingEvent> FEvents;
  std::map<TComponent*, std::pair<int, QString>> FLines;
};

} // namespace

void ReadFormDefinition(TCustomForm& Form, const TPublishedTable& Table) {
  std::string Prefix = "Form definition " + Table.ClassName;
  if (!ResourceExists(Table.ClassName, "FORMDATA"))
    throw EFormDefinitionError(Prefix + " is not registered (FORMDATA)");
  try {
    TDefinitionText Text(FindResourceData(Table.ClassName, "FORMDATA"));
    TElement Root = Text.Read();
    TFormBuilder(Form, Table).Build(Root);
  } catch (const TDefinitionError& E) {
    throw EFormDefinitionError(Prefix + ", line " + std::to_string(E.Line) + ": " + E.Message);
  }
}
