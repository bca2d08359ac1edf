// The Qt widgets behind the controls. Internal to the component layer (and its test driver):
// windows and dialogs never include this header.
#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringDecoder>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/lcl/controls.h"
#include "platform/rtl/sysutils.h"

class TCustomForm;

// A text as the widgets show it. Well-formed UTF-8 (IsUTF8) comes back from ToStdString as it
// was, a leading byte-order mark too, which the toolkit's plain conversion would drop; in
// anything else a byte that cannot be shown becomes the replacement character.
inline QString ToQString(std::string_view Text) {
  const QByteArrayView Bytes(Text.data(), static_cast<qsizetype>(Text.size()));
  if (!Text.starts_with("\xEF\xBB\xBF")) return QString::fromUtf8(Bytes);
  QStringDecoder Decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return Decoder.decode(Bytes);
}
inline std::string ToStdString(const QString& Text) {
  return Text.toUtf8().toStdString();
}

// Texts that are no UTF-8 (a file name written by a Latin-1 system) are shown with the
// replacement character; list entries and edits keep their own bytes beside, as data of this
// role, so that they come back intact.
constexpr int TextBytesRole = Qt::UserRole + 1;
inline QVariant BytesOf(std::string_view Text) {
  return QByteArray(Text.data(), static_cast<qsizetype>(Text.size()));
}
// The bytes to keep beside the text shown for Text: none (an invalid value) when Text shows
// as itself, which is exactly when it is well-formed UTF-8.
inline QVariant KeptBytes(std::string_view Text) {
  if (IsUTF8(Text)) return {};
  return BytesOf(Text);
}
// What an entry stands for: the bytes kept beside it, else its shown text.
inline std::string StoredText(const QString& Shown, const QVariant& Bytes) {
  if (!Bytes.isValid()) return ToStdString(Shown);
  const QByteArray Raw = Bytes.toByteArray();
  return std::string(Raw.constData(), static_cast<std::size_t>(Raw.size()));
}

// The virtual key code of a Qt key (0 for a key the handheld has no code for), and back.
std::uint16_t VirtualKeyOf(int QtKey);
int QtKeyOf(std::uint16_t VirtualKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = {});

// Runs Handler for a user's action through the application object's error box.
void CallUserHandler(const std::function<void()>& Handler);
// Runs an event of a user's action with Sender, when it is set.
void FireUserEvent(const TNotifyEvent& Event, TObject* Sender);

// Called inside the loop of every modal window and message box once it is shown; the test
// driver sets it to act as the user would.
using TModalHook = std::function<void(QWidget* Window)>;
void SetModalHook(TModalHook Hook);
// Hands a modal window that has just been shown to the hook, from inside its loop.
void AnnounceModal(QWidget* Window);

// Called at every immediate repaint of a control or a whole window (Repaint), before it
// paints; the test driver records them.
using TRepaintHook = std::function<void(TControl& Control)>;
void SetRepaintHook(TRepaintHook Hook);
void AnnounceRepaint(TControl& Control);

// A message box that fits the handheld's screen: never wider than MessageBoxMaxWidth nor
// higher than MessageBoxMaxHeight, its buttons always inside; its text wrapped at word
// boundaries, a word too long for a line broken where it must, and a text too long for the
// box cut after its last line that fits.
constexpr int MessageBoxMaxWidth = 240;
constexpr int MessageBoxMaxHeight = 320;

class TMessageBoxWindow : public QDialog {
public:
  enum class TIcon { None, Question, Critical };
  // Yes/No with YesNo ("Ja" the default, "Nein" also for Escape and the close button), else OK.
  TMessageBoxWindow(const QString& Text, const QString& Caption, bool YesNo, TIcon Icon);
  // The text as given, with "\n" for each line break (also when the box shows it cut).
  const QString& Text() const { return FText; }

private:
  QString FText;
};

// Height of the soft-key bar under a window's client area.
constexpr int SoftKeyBarHeight = 26;

// Every widget of a control knows its control; the control sets it once it is constructed.
struct TControlHost {
  virtual ~TControlHost() = default;
  TWinControl* Control = nullptr;
};

// The client area of a form or the face of a panel: paints the background and the graphic
// children in stacking order and hands each tap to the topmost graphic child under it.
class TContainerWidget : public QWidget, public TControlHost {
public:
  explicit TContainerWidget(QWidget* Parent = nullptr);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  // Nothing on a client area or a panel shows the focus, so gaining or losing it repaints
  // nothing (the toolkit would repaint the whole area).
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

private:
  TControl& TargetAt(const QPoint& Pos) const;
  bool StillThere(TControl* Target) const;

  TControl* FMouseTarget = nullptr;
  bool FDoubleClicked = false;
};

// The two soft keys of a window's main menu.
class TSoftKeyBar : public QWidget {
public:
  explicit TSoftKeyBar(QWidget* Parent);
  // The rectangle of key 0 (left) or 1 (right), in the bar's coordinates.
  QRect KeyRect(int Key) const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  int KeyAt(const QPoint& Pos) const;
  void Activate(int Key);
  TCustomForm& Form() const;

  int FPressedKey = -1;
  // The menu opened last. It is freed when the next one opens (or with the bar), never while
  // it may still be handling the tap whose command runs a modal window's loop.
  QPointer<QWidget> FPopup;
};

// The top-level window of a form: the client area with the soft keys below it.
class TFormWindow : public QWidget, public TControlHost {
public:
  TFormWindow();

  TCustomForm& Form() const;
  TContainerWidget* Client() const { return FClient; }
  TSoftKeyBar* SoftKeys() const { return FSoftKeys; }
  // Lays out client area and soft keys for the form's client size and menu.
  void UpdateLayout();

protected:
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  TContainerWidget* FClient;
  TSoftKeyBar* FSoftKeys;
};

// A Qt widget of a windowed control: its keys pass through the control's OnKeyDown first,
// and no tap on it travels on to what lies below.
template <class Base> class TControlWidget : public Base, public TControlHost {
public:
  TControlWidget() { this->setAttribute(Qt::WA_NoMousePropagation); }

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    std::uint16_t Key = VirtualKeyOf(Event->key());
    bool Pass = true;
    if (Key != 0 && Control)
      CallUserHandler([&] { Pass = Control->KeyDown(Key, ShiftStateOf(Event->modifiers())); });
    if (Pass)
      Base::keyPressEvent(Event);
    else
      Event->accept();
  }
};

class TListWidget : public TControlWidget<QListWidget> {
public:
  TListWidget();

protected:
  void updateGeometries() override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                       const QEvent* Event) const override;
};

class TComboWidget : public TControlWidget<QComboBox> {
public:
  TComboWidget();
};

class TEditWidget : public TControlWidget<QLineEdit> {};

class TButtonWidget : public TControlWidget<QPushButton> {
public:
  TButtonWidget();
};

class TRadioWidget : public TControlWidget<QRadioButton> {
public:
  TRadioWidget();

protected:
  // A tap checks the button through the control (which keeps the group); it never unchecks.
  void nextCheckState() override {}
};
