/*
 * Implements the standard controls on Qt widgets: a label painted by itself, and a list box, combo
 * box, edit, button and radio button backed by widget classes. The list box and combo box expose
 * their entries as TStrings adapters that read and write the Qt widget directly, with no copy of
 * their own. Text that is not UTF-8 keeps its own bytes beside the shown text under TextBytesRole,
 * so that reading an entry gives those bytes back. With AutoSize on, a label's size follows its
 * caption, font and wrapping. Radio buttons under one parent uncheck each other.
 */
#include "platform/lcl/stdctrls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

#include "platform/lcl/widgets_p.h"

namespace {

// A new list entry for S, its own bytes kept beside when they are no UTF-8.
QListWidgetItem* NewItem(const std::string& S, const QString& Shown) {
  auto* Item = new QListWidgetItem(Shown);
  // Extra data is set only when KeptBytes gives a valid value, so plain UTF-8 entries carry none.
  if (QVariant Bytes = KeptBytes(S); Bytes.isValid()) Item->setData(TextBytesRole, Bytes);
  return Item;
}

[[noreturn]] void ListIndexError(int Index) {
  throw EStringListError("List index (" + std::to_string(Index) + ") out of bounds");
}

// Line breaks of the handheld's texts (CR LF) as Qt lays them out.
QString LabelText(const std::string& Caption) {
  QString Text = ToQString(Caption);
  // CR LF must become one break before lone CRs are replaced, or it would give two.
  Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return Text;
}

int AlignmentFlags(TAlignment Alignment) {
  switch (Alignment) {
  case TAlignment::taRightJustify:
    return Qt::AlignRight;
  case TAlignment::taCenter:
    return Qt::AlignHCenter;
  default:
    return Qt::AlignLeft;
  }
}

// Text order of a sorted list: letter case ignored, ties broken by case so that the
// order is total.
bool TextBefore(const QString& A, const QString& B) {
  // Example: "apple" and "Apple" are equal without case, so the case-sensitive compare decides and
  // "Apple" ('A' is 0x41, 'a' is 0x61) comes first.
  int Order = QString::compare(A, B, Qt::CaseInsensitive);
  return Order != 0 ? Order < 0 : QString::compare(A, B, Qt::CaseSensitive) < 0;
}

// Entries of an opened drop-down list of a fixed height.
class TItemHeightDelegate : public QStyledItemDelegate {
public:
  TItemHeightDelegate(int Height, QObject* Parent) : QStyledItemDelegate(Parent), FHeight(Height) {}
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    // The style keeps deciding the width; only the height is fixed.
    return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), FHeight);
  }

private:
  int FHeight;
};

void SetBaseColor(QWidget& Widget, TColor Color) {
  QPalette Palette = Widget.palette();
  Palette.setColor(QPalette::Base, ToQColor(Color));
  Widget.setPalette(Palette);
}

} // namespace

// --- TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TLabel::SetCaption(const std::string& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  AdjustSize();
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustSize();
}

void TLabel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  FWordWrap = Value;
  AdjustSize();
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  FTransparent = Value;
  Invalidate();
}

void TLabel::AdjustSize() {
  // Nothing happens while the control is loading or when AutoSize is off.
  if (!FAutoSize || Loading()) return;
  QFontMetrics Metrics(ToQFont(std::as_const(*this).Font()));
  QString Text = LabelText(FCaption);
  if (FWordWrap) {
    // The box is 1 << 20 pixels high so that only the width limits wrapping; a width of at least 1
    // lets a zero-width label still be measured.
    QRect Wrapped = Metrics.boundingRect(QRect(0, 0, std::max(FWidth, 1), 1 << 20),
                                         Qt::TextWordWrap | AlignmentFlags(FAlignment), Text);
    // The width stays; the height is never less than one line, so an empty caption still keeps one
    // line's height.
    SetBounds(FLeft, FTop, FWidth, std::max(Wrapped.height(), Metrics.height()));
  } else {
    // Without wrap flags the size follows the caption's own line breaks only.
    QSize Size = Metrics.size(0, Text);
    SetBounds(FLeft, FTop, Size.width(), std::max(Size.height(), Metrics.height()));
  }
}

void TLabel::Paint(QPainter& Painter) {
  QRect Bounds(0, 0, FWidth, FHeight);
  // Without the fill, whatever was painted under the label shows through.
  if (!FTransparent) Painter.fillRect(Bounds, ToQColor(EffectiveColor()));
  const TFont& Current = std::as_const(*this).Font();
  Painter.setFont(ToQFont(Current));
  Painter.setPen(ToQColor(Current.Color));
  // Text always starts at the top; only the horizontal alignment varies.
  int Flags = AlignmentFlags(FAlignment) | Qt::AlignTop | (FWordWrap ? Qt::TextWordWrap : 0);
  Painter.drawText(Bounds, Flags, LabelText(FCaption));
}

// --- TListBox

class TListBoxStrings : public TStrings {
public:
  explicit TListBoxStrings(TListBox& Owner) : FOwner(Owner) {}

  // The owner's widget is the TListWidget its constructor creates, hence the cast.
  QListWidget& List() const { return static_cast<QListWidget&>(*FOwner.Widget()); }

  int Count() const override { return List().count(); }
  std::string Get(int Index) const override {
    Check(Index);
    const QListWidgetItem& Item = *List().item(Index);
    // StoredText gives the kept bytes when the entry has them, otherwise the shown text.
    return StoredText(Item.text(), Item.data(TextBytesRole));
  }
  void Put(int Index, const std::string& S) override {
    Check(Index);
    QListWidgetItem& Item = *List().item(Index);
    // Written even when KeptBytes gives nothing, so that bytes kept for the old text do not
    // outlive it.
    Item.setData(TextBytesRole, KeptBytes(S));
    Item.setText(ToQString(S));
  }
  void Insert(int Index, const std::string& S) override {
    // Index may equal Count, which appends; Insert places the entry there even in a sorted list.
    if (Index < 0 || Index > Count()) ListIndexError(Index);
    List().insertItem(Index, NewItem(S, ToQString(S)));
  }
  int Add(const std::string& S) override {
    const QString Text = ToQString(S);
    int Index = Count();
    if (FOwner.Sorted()) {
      // After the equal items, so that equal texts keep the order they came in.
      int Low = 0, High = Count();
      // A binary search for the first entry that Text comes before. Example: adding "b" to "a",
      // "b", "b", "c" ends with Low at 3, so it lands before "c" and after the other two "b".
      while (Low < High) {
        int Middle = (Low + High) / 2;
        if (TextBefore(Text, List().item(Middle)->text()))
          High = Middle;
        else
          Low = Middle + 1;
      }
      Index = Low;
    }
    List().insertItem(Index, NewItem(S, Text));
    return Index;
  }
  void Delete(int Index) override {
    Check(Index);
    // takeItem removes the entry and hands it over; deleting it frees it.
    delete List().takeItem(Index);
  }
  void AddStrings(const TStrings& Strings) override {
    // A sorted list adds entry by entry through Add, so that each one lands in its place.
    if (FOwner.Sorted()) return TStrings::AddStrings(Strings);
    // One insertion for all: a folder's listing may hold tens of thousands of entries.
    const int First = Count(), Added = Strings.Count();
    QStringList Texts;
    Texts.reserve(Added);
    std::vector<std::pair<int, QVariant>> Bytes;
    for (int i = 0; i < Added; ++i) {
      const std::string S = Strings.Get(i);
      Texts.append(ToQString(S));
      if (QVariant Kept = KeptBytes(S); Kept.isValid()) Bytes.emplace_back(i, Kept);
    }
    // addItems appends after the First existing entries, so the kept bytes go to First + Index.
    List().addItems(Texts);
    for (const auto& [Index, Kept] : Bytes)
      List().item(First + Index)->setData(TextBytesRole, Kept);
  }
  void Clear() override { List().clear(); }
  void BeginUpdate() override {
    // Calls nest: only the outermost BeginUpdate stops repainting, and an EndUpdate without a
    // matching BeginUpdate is ignored.
    if (FUpdates++ == 0) List().setUpdatesEnabled(false);
  }
  void EndUpdate() override {
    if (FUpdates > 0 && --FUpdates == 0) List().setUpdatesEnabled(true);
  }

  // The items are taken out whole, keeping their kept bytes; the stable sort leaves equal texts in
  // their former order.
  void Sort() {
    std::vector<QListWidgetItem*> Items;
    while (List().count() > 0) Items.push_back(List().takeItem(0));
    std::stable_sort(Items.begin(), Items.end(), [](QListWidgetItem* A, QListWidgetItem* B) {
      return TextBefore(A->text(), B->text());
    });
    for (QListWidgetItem* Item : Items) List().addItem(Item);
  }

private:
  void Check(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
  }

  TListBox& FOwner;
  int FUpdates = 0;
};

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner, new TListWidget), FItems(std::make_unique<TListBoxStrings>(*this)) {
  SetColor(clWindow);
}

TListBox::~TListBox() = default;

TStrings& TListBox::Items() {
  return *FItems;
}

void TListBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  // Turning sorting off leaves the entries in their current order.
  if (FSorted) FItems->Sort();
}

int TListBox::ItemIndex() const {
  auto& List = FItems->List();
  int Row = List.currentRow();
  // A current row that is not selected counts as no selection, giving -1.
  return Row >= 0 && List.item(Row)->isSelected() ? Row : -1;
}

void TListBox::SetItemIndex(int Value) {
  auto& List = FItems->List();
  // Any out-of-range value, -1 included, clears both the selection and the current row.
  if (Value < 0 || Value >= List.count()) {
    List.clearSelection();
    List.setCurrentRow(-1);
  } else {
    List.setCurrentRow(Value);
  }
}

void TListBox::SetBorderStyle(TBorderStyle Value) {
  FBorderStyle = Value;
  FItems->List().setFrameShape(Value == TBorderStyle::bsNone ? QFrame::NoFrame
                                                             : QFrame::StyledPanel);
}

void TListBox::ApplyLook() {
  TWinControl::ApplyLook();
  // Base is the background behind the entries, so the control's colour is set there too.
  SetBaseColor(*Widget(), EffectiveColor());
}

// --- TComboBox

class TComboBoxStrings : public TStrings {
public:
  explicit TComboBoxStrings(TComboBox& Owner) : FOwner(Owner) {}

  QComboBox& Combo() const { return static_cast<QComboBox&>(*FOwner.Widget()); }

  int Count() const override { return Combo().count(); }
  std::string Get(int Index) const override {
    Check(Index);
    return StoredText(Combo().itemText(Index), Combo().itemData(Index, TextBytesRole));
  }
  void Put(int Index, const std::string& S) override {
    Check(Index);
    Combo().setItemText(Index, ToQString(S));
    Combo().setItemData(Index, KeptBytes(S), TextBytesRole);
  }
  void Insert(int Index, const std::string& S) override {
    if (Index < 0 || Index > Count()) ListIndexError(Index);
    // A new entry selects nothing by itself, as on the handheld.
    int Before = Combo().currentIndex();
    Combo().insertItem(Index, ToQString(S));
    if (QVariant Bytes = KeptBytes(S); Bytes.isValid())
      Combo().setItemData(Index, Bytes, TextBytesRole);
    // Qt selects the first entry inserted into an empty combo box; Before being -1 undoes that.
    if (Before < 0) Combo().setCurrentIndex(-1);
  }
  void Delete(int Index) override {
    Check(Index);
    // Deleting the selected entry leaves none selected.
    bool WasSelected = Combo().currentIndex() == Index;
    Combo().removeItem(Index);
    // Otherwise Qt would move the selection to a neighbouring entry.
    if (WasSelected) Combo().setCurrentIndex(-1);
  }
  void Clear() override { Combo().clear(); }

private:
  void Check(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
  }

  TComboBox& FOwner;
};

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner, new TComboWidget), FItems(std::make_unique<TComboBoxStrings>(*this)) {
  // Eight entries are shown when the list opens, until SetDropDownCount changes it.
  FItems->Combo().setMaxVisibleItems(8);
  SetColor(clWindow);
}

TComboBox::~TComboBox() = default;

TStrings& TComboBox::Items() {
  return *FItems;
}

int TComboBox::ItemIndex() const {
  return FItems->Combo().currentIndex();
}

void TComboBox::SetItemIndex(int Value) {
  auto& Combo = FItems->Combo();
  // An out-of-range value, such as 5 in a three-entry list, selects nothing.
  Combo.setCurrentIndex(Value >= 0 && Value < Combo.count() ? Value : -1);
}

int TComboBox::DropDownCount() const {
  return FItems->Combo().maxVisibleItems();
}

void TComboBox::SetDropDownCount(int Value) {
  // Values below 1 give 1.
  FItems->Combo().setMaxVisibleItems(std::max(Value, 1));
}

void TComboBox::SetItemHeight(int Value) {
  FItemHeight = Value;
  auto& Combo = FItems->Combo();
  QAbstractItemDelegate* Old = Combo.itemDelegate();
  // A value of 0 or less goes back to the standard delegate with the style's own heights.
  Combo.setItemDelegate(Value > 0 ? new TItemHeightDelegate(Value, &Combo)
                                  : new QStyledItemDelegate(&Combo));
  // setItemDelegate does not delete the delegate it replaces, so the old one is freed here.
  delete Old;
}

void TComboBox::ApplyLook() {
  TWinControl::ApplyLook();
  SetBaseColor(*Widget(), EffectiveColor());
}

// --- TEdit

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new TEditWidget) {
  SetColor(clWindow);
}

std::string TEdit::Text() const {
  const QString Shown = static_cast<QLineEdit*>(Widget())->text();
  // A text set from code gives its own bytes back for as long as it stands unchanged.
  if (!FBytes.empty() && Shown == ToQString(FBytes)) return FBytes;
  return ToStdString(Shown);
}

void TEdit::SetText(const std::string& Value) {
  // UTF-8 text needs no kept bytes, so FBytes is emptied for it.
  FBytes = IsUTF8(Value) ? std::string() : Value;
  static_cast<QLineEdit*>(Widget())->setText(ToQString(Value));
}

void TEdit::ApplyLook() {
  TWinControl::ApplyLook();
  SetBaseColor(*Widget(), EffectiveColor());
}

// --- TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new TButtonWidget) {}

void TButton::SetCaption(const std::string& Value) {
  FCaption = Value;
  static_cast<QPushButton*>(Widget())->setText(ToQString(Value));
}

void TButton::Click() {
  if (!OnClick) return;
  // A copy runs, so a handler that replaces OnClick during the call keeps running.
  TNotifyEvent Handler = OnClick;
  Handler(this);
}

// --- TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner, new TRadioWidget) {}

void TRadioButton::SetCaption(const std::string& Value) {
  FCaption = Value;
  static_cast<QRadioButton*>(Widget())->setText(ToQString(Value));
}

void TRadioButton::SetChecked(bool Value) {
  // Returning early on no change means no OnChange fires and the sibling calls below stop
  // recursing.
  if (FChecked == Value) return;
  FChecked = Value;
  static_cast<QRadioButton*>(Widget())->setChecked(Value);
  // Only TRadioButton siblings under the same parent are unchecked, each through SetChecked, so
  // each one's OnChange runs too.
  if (Value && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* Sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
      if (Sibling && Sibling != this && Sibling->Checked()) Sibling->SetChecked(false);
    }
  }
  // OnChange runs for unchecking as well as checking, after the siblings have been updated.
  if (OnChange) {
    TNotifyEvent Handler = OnChange;
    Handler(this);
  }
}
