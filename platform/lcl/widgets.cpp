#include "platform/lcl/widgets_p.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <iostream>
#include <utility>

#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"

namespace {

struct TKeyPair {
  int QtKey;
  std::uint16_t VirtualKey;
};

constexpr TKeyPair KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Delete, VK_DELETE},
};

TModalHook& StoredModalHook() {
  static TModalHook Hook;
  return Hook;
}

TRepaintHook& StoredRepaintHook() {
  static TRepaintHook Hook;
  return Hook;
}

TMouseButton ButtonOf(Qt::MouseButton Button) {
  switch (Button) {
  case Qt::RightButton:
    return TMouseButton::mbRight;
  case Qt::MiddleButton:
    return TMouseButton::mbMiddle;
  default:
    return TMouseButton::mbLeft;
  }
}

void FireMouseDown(TControl& Target, QMouseEvent& Event, const QPoint& Local) {
  if (!Target.OnMouseDown) return;
  TMouseEvent Handler = Target.OnMouseDown;
  TMouseButton Button = ButtonOf(Event.button());
  TShiftState Shift = ShiftStateOf(Event.modifiers(), Event.buttons());
  CallUserHandler([&] { Handler(&Target, Button, Shift, Local.x(), Local.y()); });
}

// Keys that reach a window while neither of its controls has the focus.
void FormKeyPress(TCustomForm& Form, QKeyEvent& Event) {
  Event.accept();
  std::uint16_t Key = VirtualKeyOf(Event.key());
  if (Key == 0) return;
  TShiftState Shift = ShiftStateOf(Event.modifiers());
  CallUserHandler([&] { Form.KeyDown(Key, Shift); });
}

void FillMenu(QMenu& Menu, TMenuItem& Item) {
  for (int i = 0; i < Item.Count(); ++i) {
    TMenuItem* Entry = Item.Items(i);
    if (Entry->IsLine()) {
      Menu.addSeparator();
    } else if (Entry->Count() > 0) {
      QMenu* Sub = Menu.addMenu(ToQString(Entry->Caption()));
      Sub->setEnabled(Entry->Enabled());
      FillMenu(*Sub, *Entry);
    } else {
      QAction* Action = Menu.addAction(ToQString(Entry->Caption()));
      Action->setEnabled(Entry->Enabled());
      QObject::connect(Action, &QAction::triggered, &Menu,
                       [Entry] { CallUserHandler([Entry] { Entry->Click(); }); });
    }
  }
}

} // namespace

std::uint16_t VirtualKeyOf(int QtKey) {
  for (const auto& Pair : KeyTable)
    if (Pair.QtKey == QtKey) return Pair.VirtualKey;
  if ((QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) || (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z))
    return static_cast<std::uint16_t>(QtKey);
  return 0;
}

int QtKeyOf(std::uint16_t VirtualKey) {
  for (const auto& Pair : KeyTable)
    if (Pair.VirtualKey == VirtualKey) return Pair.QtKey;
  if ((VirtualKey >= '0' && VirtualKey <= '9') || (VirtualKey >= 'A' && VirtualKey <= 'Z'))
    return VirtualKey;
  return Qt::Key_unknown;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState Shift = 0;
  if (Modifiers & Qt::ShiftModifier) Shift |= ssShift;
  if (Modifiers & Qt::AltModifier) Shift |= ssAlt;
  if (Modifiers & Qt::ControlModifier) Shift |= ssCtrl;
  if (Buttons & Qt::LeftButton) Shift |= ssLeft;
  if (Buttons & Qt::RightButton) Shift |= ssRight;
  if (Buttons & Qt::MiddleButton) Shift |= ssMiddle;
  return Shift;
}

void CallUserHandler(const std::function<void()>& Handler) {
  if (Application) {
    Application->CallHandler(Handler);
    return;
  }
  try {
    Handler();
  } catch (const std::exception& E) {
    std::cerr << E.what() << '\n';
  }
}

void FireUserEvent(const TNotifyEvent& Event, TObject* Sender) {
  if (!Event) return;
  TNotifyEvent Handler = Event;
  CallUserHandler([&] { Handler(Sender); });
}

void SetModalHook(TModalHook Hook) {
  StoredModalHook() = std::move(Hook);
}

void AnnounceModal(QWidget* Window) {
  if (!StoredModalHook()) return;
  QPointer<QWidget> Shown(Window);
  QTimer::singleShot(0, Window, [Shown] {
    TModalHook Hook = StoredModalHook();
    if (Shown && Hook) Hook(Shown);
  });
}

void SetRepaintHook(TRepaintHook Hook) {
  StoredRepaintHook() = std::move(Hook);
}

void AnnounceRepaint(TControl& Control) {
  if (StoredRepaintHook()) StoredRepaintHook()(Control);
}

// --- TContainerWidget

TContainerWidget::TContainerWidget(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_NoMousePropagation);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void TContainerWidget::paintEvent(QPaintEvent* Event) {
  if (!Control) return;
  QPainter Painter(this);
  Painter.fillRect(Event->rect(), ToQColor(Control->EffectiveColor()));
  for (int i = 0; i < Control->ControlCount(); ++i) {
    auto* Graphic = dynamic_cast<TGraphicControl*>(Control->Controls(i));
    if (!Graphic || !Graphic->Visible()) continue;
    QRect Bounds(Graphic->Left(), Graphic->Top(), Graphic->Width(), Graphic->Height());
    if (!Event->rect().intersects(Bounds)) continue;
    Painter.save();
    Painter.translate(Bounds.topLeft());
    Painter.setClipRect(QRect(0, 0, Bounds.width(), Bounds.height()));
    Graphic->Paint(Painter);
    Painter.restore();
  }
}

TControl& TContainerWidget::TargetAt(const QPoint& Pos) const {
  if (TGraphicControl* Graphic = Control->GraphicControlAt(Pos.x(), Pos.y())) return *Graphic;
  return *Control;
}

bool TContainerWidget::StillThere(TControl* Target) const {
  if (Target == Control) return true;
  for (int i = 0; i < Control->ControlCount(); ++i)
    if (Control->Controls(i) == Target) return true;
  return false;
}

void TContainerWidget::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
  if (!Control) return;
  FDoubleClicked = false;
  TControl& Target = TargetAt(Event->position().toPoint());
  FMouseTarget = &Target;
  QPoint Local = Event->position().toPoint();
  if (&Target != Control) Local -= QPoint(Target.Left(), Target.Top());
  FireMouseDown(Target, *Event, Local);
}

void TContainerWidget::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  TControl* Target = std::exchange(FMouseTarget, nullptr);
  if (!Control || !Target || !StillThere(Target)) return;
  if (std::exchange(FDoubleClicked, false) || Event->button() != Qt::LeftButton) return;
  QPoint Pos = Event->position().toPoint();
  QRect Bounds = Target == Control
                     ? rect()
                     : QRect(Target->Left(), Target->Top(), Target->Width(), Target->Height());
  if (Bounds.contains(Pos)) FireUserEvent(Target->OnClick, Target);
}

void TContainerWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
  // The second press of a double tap: a mouse-down (unless Qt has delivered it as a press
  // already), then the double click; the release that follows is no click.
  Event->accept();
  if (!Control) return;
  if (!FMouseTarget) {
    mousePressEvent(Event);
    if (!FMouseTarget) return;
  }
  TControl* Target = FMouseTarget;
  FDoubleClicked = true;
  if (StillThere(Target) && Event->button() == Qt::LeftButton)
    FireUserEvent(Target->OnDblClick, Target);
}

void TContainerWidget::keyPressEvent(QKeyEvent* Event) {
  auto* Form = dynamic_cast<TCustomForm*>(Control);
  if (Form && window()->focusWidget() == this)
    FormKeyPress(*Form, *Event);
  else
    Event->ignore();
}

// --- TSoftKeyBar

TSoftKeyBar::TSoftKeyBar(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::NoFocus);
}

TCustomForm& TSoftKeyBar::Form() const {
  return static_cast<TFormWindow*>(window())->Form();
}

QRect TSoftKeyBar::KeyRect(int Key) const {
  int Half = width() / 2;
  return Key == 0 ? QRect(0, 0, Half, height()) : QRect(Half, 0, width() - Half, height());
}

int TSoftKeyBar::KeyAt(const QPoint& Pos) const {
  for (int Key = 0; Key < 2; ++Key)
    if (KeyRect(Key).contains(Pos)) return Key;
  return -1;
}

void TSoftKeyBar::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.fillRect(rect(), QColor(56, 56, 56));
  Painter.setPen(QColor(128, 128, 128));
  Painter.drawLine(width() / 2, 4, width() / 2, height() - 5);
  TMainMenu* Menu = Form().Menu();
  if (!Menu) return;
  TFont KeyFont;
  KeyFont.Height = 12;
  KeyFont.Bold = true;
  Painter.setFont(ToQFont(KeyFont));
  for (int Key = 0; Key < 2 && Key < Menu->Items().Count(); ++Key) {
    TMenuItem* Item = Menu->Items().Items(Key);
    Painter.setPen(Item->Enabled() ? QColor(Qt::white) : QColor(128, 128, 128));
    Painter.drawText(KeyRect(Key), Qt::AlignCenter, ToQString(Item->Caption()));
  }
}

void TSoftKeyBar::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
  FPressedKey = Event->button() == Qt::LeftButton ? KeyAt(Event->position().toPoint()) : -1;
}

void TSoftKeyBar::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  int Key = std::exchange(FPressedKey, -1);
  if (Key >= 0 && Key == KeyAt(Event->position().toPoint())) Activate(Key);
}

void TSoftKeyBar::Activate(int Key) {
  TMainMenu* Menu = Form().Menu();
  if (!Menu || Key >= Menu->Items().Count()) return;
  TMenuItem* Item = Menu->Items().Items(Key);
  if (!Item->Enabled()) return;
  if (Item->Count() == 0) {
    CallUserHandler([Item] { Item->Click(); });
    return;
  }
  delete FPopup;
  auto* Popup = new QMenu(this);
  FPopup = Popup;
  FillMenu(*Popup, *Item);
  // The menu opens upwards from its key, as on the handheld.
  QRect KeyArea = KeyRect(Key);
  QSize Size = Popup->sizeHint();
  int X = Key == 0 ? KeyArea.left() : KeyArea.right() + 1 - Size.width();
  Popup->popup(mapToGlobal(QPoint(X, -Size.height())));
}

// --- TFormWindow

TFormWindow::TFormWindow()
    : QWidget(nullptr, Qt::Window), FClient(new TContainerWidget(this)),
      FSoftKeys(new TSoftKeyBar(this)) {
  setAttribute(Qt::WA_QuitOnClose, false);
}

TCustomForm& TFormWindow::Form() const {
  return static_cast<TCustomForm&>(*Control);
}

void TFormWindow::UpdateLayout() {
  TCustomForm& F = Form();
  int W = F.ClientWidth(), H = F.ClientHeight();
  bool HasKeys = F.Menu() && F.Menu()->Items().Count() > 0;
  FClient->setGeometry(0, 0, W, H);
  FSoftKeys->setGeometry(0, H, W, SoftKeyBarHeight);
  FSoftKeys->setVisible(HasKeys);
  FSoftKeys->update();
  setFixedSize(W, H + (HasKeys ? SoftKeyBarHeight : 0));
}

void TFormWindow::closeEvent(QCloseEvent* Event) {
  // The title bar's close button is the form's close request; the form hides itself.
  Event->ignore();
  if (!Control) return;
  TCustomForm* F = &Form();
  CallUserHandler([F] { F->Close(); });
}

void TFormWindow::keyPressEvent(QKeyEvent* Event) {
  QWidget* Focus = focusWidget();
  if (Control && (!Focus || Focus == this))
    FormKeyPress(Form(), *Event);
  else
    Event->ignore();
}

// --- widgets of the standard controls

TListWidget::TListWidget() {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Like the handheld's list: no sideways scrolling; a wide item is cut at the right edge.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  // One line of one font each: the layout measures one item instead of every one.
  setUniformItemSizes(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QListWidget::clicked, this, [this] {
    if (Control) FireUserEvent(Control->OnClick, Control);
  });
  connect(this, &QListWidget::doubleClicked, this, [this] {
    if (Control) FireUserEvent(Control->OnDblClick, Control);
  });
}

void TListWidget::updateGeometries() {
  TControlWidget<QListWidget>::updateGeometries();
  horizontalScrollBar()->setRange(0, 0);
}

void TListWidget::keyPressEvent(QKeyEvent* Event) {
  // A selection moved by the keys is a user's selection, as a tap is.
  int Before = currentRow();
  TControlWidget<QListWidget>::keyPressEvent(Event);
  if (Control && currentRow() != Before && currentRow() >= 0)
    FireUserEvent(Control->OnClick, Control);
}

void TListWidget::mouseMoveEvent(QMouseEvent* Event) {
  // So is a selection dragged to another item, which ends in no click of its own.
  int Before = currentRow();
  TControlWidget<QListWidget>::mouseMoveEvent(Event);
  if (Control && currentRow() != Before && currentRow() >= 0)
    FireUserEvent(Control->OnClick, Control);
}

QItemSelectionModel::SelectionFlags TListWidget::selectionCommand(const QModelIndex& Index,
                                                                  const QEvent* Event) const {
  // As on the handheld, the user moves the selection but never takes it away: a tap below
  // the last item, or one with Ctrl held, leaves it as it is.
  if (!Index.isValid()) return QItemSelectionModel::NoUpdate;
  QItemSelectionModel::SelectionFlags Flags =
      TControlWidget<QListWidget>::selectionCommand(Index, Event);
  if (Flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  return Flags;
}

TComboWidget::TComboWidget() {
  setEditable(false);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QComboBox::activated, this, [this] {
    if (auto* Combo = dynamic_cast<TComboBox*>(Control)) FireUserEvent(Combo->OnSelect, Combo);
  });
}

TButtonWidget::TButtonWidget() {
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPushButton::clicked, this, [this] {
    if (Control) FireUserEvent(Control->OnClick, Control);
  });
}

TRadioWidget::TRadioWidget() {
  setAutoExclusive(false);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QRadioButton::clicked, this, [this] {
    if (auto* Radio = dynamic_cast<TRadioButton*>(Control))
      CallUserHandler([Radio] { Radio->SetChecked(true); });
  });
}

// --- TMessageBoxWindow

namespace {

const QChar Ellipsis(0x2026);

// The most characters of a message that are laid out: more than the box's text area holds in
// its narrowest signs, so that only text that could not show anyway is dropped, and laying out
// stays quick for a message of any size. A cut ends in an ellipsis.
constexpr qsizetype MessageBoxMaxTextLength = 4096;

QString BoundedText(const QString& Text) {
  if (Text.size() <= MessageBoxMaxTextLength) return Text;
  qsizetype Length = MessageBoxMaxTextLength;
  if (Text[Length - 1].isHighSurrogate()) --Length; // never half a sign
  return Text.left(Length) + Ellipsis;
}

// A text that wraps at word boundaries and breaks a word that is longer than a line anywhere,
// which a QLabel cannot do; its height follows its width, up to a height of its own, where
// the text is cut after the last line that fits and that line ends in an ellipsis.
class TWrappedText : public QWidget {
public:
  TWrappedText(const QString& Text, QWidget* Parent) : QWidget(Parent), FText(BoundedText(Text)) {
    FText.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QSizePolicy Policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    Policy.setHeightForWidth(true);
    setSizePolicy(Policy);
  }

  void SetMaxTextHeight(int Height) { FMaxTextHeight = Height; }

  // Unwrapped: the widest line.
  QSize sizeHint() const override {
    QFontMetrics Metrics(font());
    int Width = 0;
    for (const QString& Line : FText.split(QChar::LineSeparator))
      Width = std::max(Width, Metrics.horizontalAdvance(Line));
    return QSize(Width + 1, LaidOut(Width + 1, FMaxTextHeight, nullptr));
  }
  QSize minimumSizeHint() const override {
    QFontMetrics Metrics(font());
    return QSize(Metrics.averageCharWidth(), Metrics.height());
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override { return LaidOut(Width, FMaxTextHeight, nullptr); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.setPen(palette().color(QPalette::WindowText));
    LaidOut(width(), std::min(height(), FMaxTextHeight), &Painter);
  }

private:
  // Lays the text out at Width in the lines that fit into MaxHeight (the first line always),
  // draws them when Painter is set; returns their height.
  int LaidOut(int Width, int MaxHeight, QPainter* Painter) const {
    QTextLayout Layout(FText, font());
    QTextOption Option;
    Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Layout.setTextOption(Option);
    qreal Y = 0;
    int Shown = 0;
    bool Cut = false;
    Layout.beginLayout();
    for (QTextLine Line = Layout.createLine(); Line.isValid(); Line = Layout.createLine()) {
      Line.setLineWidth(std::max(Width, 1));
      if (Shown > 0 && Y + Line.height() > MaxHeight) {
        Cut = true;
        break;
      }
      Line.setPosition(QPointF(0, Y));
      Y += Line.height();
      ++Shown;
    }
    Layout.endLayout();
    if (Painter) {
      for (int i = 0; i < Shown; ++i) {
        const QTextLine Line = Layout.lineAt(i);
        if (Cut && i == Shown - 1)
          DrawCutLine(*Painter, Line, Width);
        else
          Line.draw(Painter, QPointF(0, 0));
      }
    }
    return static_cast<int>(std::ceil(Y));
  }

  // The last line that fits, ending in an ellipsis for the text that does not.
  void DrawCutLine(QPainter& Painter, const QTextLine& Line, int Width) const {
    QFontMetrics Metrics(font());
    QString Rest = FText.mid(Line.textStart(), Line.textLength());
    while (!Rest.isEmpty() && Rest.back().isSpace()) Rest.chop(1);
    QString Shown =
        Metrics.elidedText(Rest, Qt::ElideRight, Width - Metrics.horizontalAdvance(Ellipsis));
    if (!Shown.endsWith(Ellipsis)) Shown += Ellipsis;
    Painter.drawText(QPointF(Line.x(), Line.y() + Line.ascent()), Shown);
  }

  QString FText;
  int FMaxTextHeight = QWIDGETSIZE_MAX;
};

} // namespace

TMessageBoxWindow::TMessageBoxWindow(const QString& Text, const QString& Caption, bool YesNo,
                                     TIcon Icon)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      FText(Text) {
  setWindowTitle(Caption);
  setWindowModality(Qt::ApplicationModal);
  setFont(ToQFont(TFont()));

  constexpr int Margin = 8;
  constexpr int Spacing = 8;
  auto* Outer = new QVBoxLayout(this);
  Outer->setContentsMargins(Margin, Margin, Margin, Margin);
  Outer->setSpacing(Spacing);
  auto* Message = new QHBoxLayout;
  Message->setSpacing(8);
  if (Icon != TIcon::None) {
    const int Size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    auto* Picture = new QLabel(this);
    Picture->setPixmap(style()
                           ->standardIcon(Icon == TIcon::Question ? QStyle::SP_MessageBoxQuestion
                                                                  : QStyle::SP_MessageBoxCritical,
                                          nullptr, this)
                           .pixmap(Size, Size));
    Message->addWidget(Picture, 0, Qt::AlignTop);
  }
  auto* Wrapped = new TWrappedText(Text, this);
  Message->addWidget(Wrapped, 1);
  Outer->addLayout(Message);

  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  auto AddButton = [&](const char* ButtonCaption, void (QDialog::*Action)()) {
    auto* Button = new QPushButton(QString::fromUtf8(ButtonCaption), this);
    Buttons->addWidget(Button);
    connect(Button, &QPushButton::clicked, this, Action);
    return Button;
  };
  // Accepted is Yes or OK; Escape and the close button reject.
  QPushButton* First = AddButton(YesNo ? "Ja" : "OK", &QDialog::accept);
  if (YesNo) AddButton("Nein", &QDialog::reject);
  First->setDefault(true);
  Outer->addLayout(Buttons);

  // The text gets what the screen's height leaves beside the margins and the buttons.
  Wrapped->SetMaxTextHeight(MessageBoxMaxHeight - 2 * Margin - Spacing -
                            Buttons->sizeHint().height());
  // As wide as the text wants, up to the screen's width; as high as the text wraps to.
  const int Width = std::min(MessageBoxMaxWidth, Outer->sizeHint().width());
  setFixedSize(Width, Outer->totalHeightForWidth(Width));
}
