/*
 * Runs windows on the Qt toolkit. TCustomForm wraps a TFormWindow: it turns Visible, border style
 * and placement into window calls and runs a nested event loop for ShowModal. Create reads the
 * form's stored definition, then calls OnCreate, then starts its timers. TApplication creates and
 * owns the QApplication when none exists, runs the main loop, and keeps a list of modal loops so
 * Terminate can end them all. The globals Application and Screen give every form access to these
 * objects.
 */
#include "platform/lcl/forms.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>

#include <algorithm>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "platform/lcl/extctrls.h"
#include "platform/lcl/formreader.h"
#include "platform/lcl/graphics.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/widgets_p.h"
#include "platform/rtl/program.h"
#include "platform/rtl/resources.h"

// Set by the TApplication constructor and cleared by its destructor; forms check it for null
// before use.
TApplication* Application = nullptr;

namespace {
TScreen TheScreen;
} // namespace

TScreen* Screen = &TheScreen;

// --- TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner, new TFormWindow), FWindow(static_cast<TFormWindow*>(Widget())) {
  // The base SetVisible only records the hidden state; the form's override would also touch the
  // window. New forms start hidden at 320 by 240 at the origin.
  FWindow->Client()->Control = this;
  TControl::SetVisible(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
  // Ends a running modal loop, drops itself as the main form, and unhooks the menu's OnChange,
  // whose lambda captures this, before the owned components are destroyed.
  if (FModalLoop) FModalLoop->exit();
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  if (FMenu) FMenu->OnChange = nullptr;
  FMenu = nullptr;
  FActiveControl = nullptr;
  DestroyComponents();
}

const TPublishedTable& TCustomForm::Published() const {
  // A form without a published table gets an empty one, and Create then skips reading a
  // definition.
  static const TPublishedTable None;
  return None;
}

QWidget* TCustomForm::ClientWidget() const {
  return FWindow->Client();
}

void TCustomForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  FWindow->setWindowTitle(ToQString(Value));
}

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (FMenu) FMenu->OnChange = nullptr;
  FMenu = Value;
  // The menu bar takes space in the window, so every change to the menu lays the window out again.
  if (FMenu) FMenu->OnChange = [this] { FWindow->UpdateLayout(); };
  FWindow->UpdateLayout();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  // In Qt, setWindowFlags hides a visible widget, so a window that was shown is shown again
  // afterwards.
  bool WasVisible = FWindow->isVisible();
  if (Value == TFormBorderStyle::bsDialog)
    FWindow->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
  else
    FWindow->setWindowFlags(Qt::Window);
  if (WasVisible) FWindow->show();
}

void TCustomForm::BoundsChanged(int, int, int, int) {
  FWindow->UpdateLayout();
}

void TCustomForm::SetVisible(bool Value) {
  TControl::SetVisible(Value);
  // Hiding only hides the window. Showing lays it out, may centre it, raises and activates it,
  // then focuses ActiveControl if it can take focus and otherwise the client.
  if (!Value) {
    FWindow->hide();
    return;
  }
  FWindow->UpdateLayout();
  if (FPosition == TPosition::poMainFormCenter) PlaceOverMainForm();
  FWindow->show();
  FWindow->raise();
  FWindow->activateWindow();
  if (FActiveControl && FActiveControl->CanFocus())
    FActiveControl->Widget()->setFocus(Qt::ActiveWindowFocusReason);
  else
    FWindow->Client()->setFocus(Qt::ActiveWindowFocusReason);
}

void TCustomForm::PlaceOverMainForm() {
  TCustomForm* Main = Application ? Application->MainForm() : nullptr;
  if (!Main || Main == this || !Main->Visible()) return;
  QRect Over = Main->Window().geometry();
  QRect Placed(QPoint(), FWindow->size());
  // The window is centred on the main window and then clamped into the available area. With a free
  // area 1920 wide, a window 400 wide and a centred left of 1700: min(1700, 1920 - 400) is 1520,
  // and max(0, 1520) is 1520.
  Placed.moveCenter(Over.center());
  // Kept on the main window's screen.
  if (QScreen* On = Main->Window().screen()) {
    QRect Free = On->availableGeometry();
    Placed.moveLeft(
        std::max(Free.left(), std::min(Placed.left(), Free.right() + 1 - Placed.width())));
    Placed.moveTop(
        std::max(Free.top(), std::min(Placed.top(), Free.bottom() + 1 - Placed.height())));
  }
  FWindow->setGeometry(Placed);
}

void TCustomForm::SetFocus() {
  if (!Visible() || !Enabled())
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FWindow->activateWindow();
  FWindow->Client()->setFocus(Qt::OtherFocusReason);
}

int TCustomForm::ShowModal() {
  // A visible window is refused. The nested loop is registered with the application so Terminate
  // can end it, and it is not entered at all once the application has terminated. The result is
  // always mrCancel.
  if (Visible()) throw EInvalidOperation("Cannot make a visible window modal");
  FWindow->setWindowModality(Qt::ApplicationModal);
  SetVisible(true);
  QEventLoop Loop;
  FModalLoop = &Loop;
  if (Application) Application->AddModalLoop(&Loop);
  AnnounceModal(FWindow);
  if (!Application || !Application->Terminated()) Loop.exec();
  if (Application) Application->RemoveModalLoop(&Loop);
  FModalLoop = nullptr;
  SetVisible(false);
  FWindow->setWindowModality(Qt::NonModal);
  return mrCancel;
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  if (OnCloseQuery) {
    // The handler is copied before the call, so it may reassign OnCloseQuery while it runs.
    TCloseQueryEvent Handler = OnCloseQuery;
    Handler(this, CanClose);
  }
  return CanClose;
}

void TCustomForm::Close() {
  // A refused close changes nothing; closing the main form terminates the application.
  if (!CloseQuery()) return;
  SetVisible(false);
  if (FModalLoop) FModalLoop->exit();
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::Repaint() {
  AnnounceRepaint(*this);
  ApplyLook();
  FWindow->Client()->repaint();
}

void TCustomForm::Create() {
  struct TCreatingFlag {
    bool& Flag;
    ~TCreatingFlag() { Flag = false; }
  } Creating{FCreating = true};
  const TPublishedTable& Table = Published();
  if (!Table.ClassName.empty()) ReadFormDefinition(*this, Table);
  if (OnCreate) {
    TNotifyEvent Handler = OnCreate;
    Handler(this);
  }
  FCreating = false;
  // The form's timers run from the end of its creation on.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* Timer = dynamic_cast<TTimer*>(Components(i))) Timer->UpdateTimer();
}

// --- TApplication

namespace {

// Asks for the session bus while the first windows are built.
std::jthread SessionBusConnect;

// The toolkit's Fusion look, but an opened drop-down list is always a plain list, so that its
// count of visible entries holds (Fusion would open a list that cannot be edited as a menu).
class TPlatformStyle : public QProxyStyle {
public:
  // Fusion is wrapped, so every other style hint passes through unchanged.
  TPlatformStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    // A value of 0 for SH_ComboBox_Popup asks for a plain list popup.
    if (Hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

} // namespace

TApplication::TApplication() : TComponent(nullptr) {
  if (!QApplication::instance()) {
    // QApplication keeps references to argc and argv, so both are static.
    static int Argc = 1;
    static char ProgramName[] = "tarvil";
    static char* Argv[] = {ProgramName, nullptr};
    // The font configuration takes as long to read as the window system takes to connect,
    // and neither needs the other: it is read beside it, before any text is measured.
    std::jthread FontSetUp([] { FcInit(); });
    new QApplication(Argc, Argv);
    // Font setup is joined right after the application exists, before anything is measured.
    FontSetUp.join();
    FOwnsQtApplication = true;
    // The window system's accessibility bridge connects to the session bus when the first
    // list or button is made, and waits for it; without a bus the library first tries to
    // start one. The connection is asked for here, beside the building of the windows.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
      SessionBusConnect = std::jthread([] { QDBusConnection::sessionBus(); });
  }
  // The program ends through Terminate, not when its last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  // QApplication takes ownership of the style object.
  QApplication::setStyle(new TPlatformStyle);
  Application = this;
}

TApplication::~TApplication() {
  // The bus thread is joined before components go; the QApplication is deleted last, and only if
  // this object created it.
  if (SessionBusConnect.joinable()) SessionBusConnect.join();
  DestroyComponents();
  if (Application == this) Application = nullptr;
  if (FOwnsQtApplication) delete QApplication::instance();
}

void TApplication::Initialize() {
  // The icon is optional: a missing MAINICON resource leaves the window system's icon.
  if (!ResourceExists("MAINICON", "ICO")) return;
  std::string_view Bytes = FindResourceData("MAINICON", "ICO");
  try {
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ReadPictureBytes(Bytes, "ICO"))));
  } catch (const EInvalidGraphic&) {
    // A program icon that cannot be read leaves the window system's own.
  }
}

void TApplication::Run() {
  // Nothing runs after Terminate, including a Terminate that comes during the main form's Show.
  if (FTerminated) return;
  if (FMainForm) FMainForm->Show();
  QEventLoop Loop;
  FMainLoop = &Loop;
  if (!FTerminated) Loop.exec();
  FMainLoop = nullptr;
}

void TApplication::Terminate() {
  FTerminated = true;
  if (FMainLoop) FMainLoop->exit();
  // Ends the main loop and every registered modal loop; each ShowModal then returns.
  for (QEventLoop* Loop : FModalLoops) Loop->exit();
}

namespace {

int RunMessageBox(const std::string& Text, const std::string& Caption, int Flags,
                  TMessageBoxWindow::TIcon Icon) {
  QString Shown = ToQString(Text);
  Shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The low four bits of Flags pick the buttons; only MB_YESNO gives Yes and No, and every other
  // value answers IDOK whatever the user chose.
  bool YesNo = (Flags & 0xF) == MB_YESNO;
  TMessageBoxWindow Box(Shown, ToQString(Caption), YesNo, Icon);
  AnnounceModal(&Box);
  bool Accepted = Box.exec() == QDialog::Accepted;
  if (!YesNo) return IDOK;
  return Accepted ? IDYES : IDNO;
}

} // namespace

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  return RunMessageBox(Text, Caption, Flags,
                       (Flags & 0xF) == MB_YESNO ? TMessageBoxWindow::TIcon::Question
                                                 : TMessageBoxWindow::TIcon::None);
}

void TApplication::ShowException(const std::string& Message) {
  RunMessageBox(Message, Title(), MB_OK, TMessageBoxWindow::TIcon::Critical);
}

void TApplication::CallHandler(const std::function<void()>& Handler) {
  // Exceptions from the handler go to the observer and are shown in a box instead of propagating;
  // exceptions of other types propagate.
  try {
    Handler();
  } catch (const Exception& E) {
    if (FErrorObserver) FErrorObserver(E);
    ShowException(E.Message());
  } catch (const std::exception& E) {
    if (FErrorObserver) FErrorObserver(E);
    ShowException(E.what());
  }
}

std::string TApplication::ExeName() const {
  return ProgramFileName();
}

std::string TApplication::Title() const {
  // The program file's name without directory or extension, e.g. "/opt/app/tool.bin" gives "tool".
  return ChangeFileExt(ExtractFileName(ExeName()), "");
}

void TApplication::AddModalLoop(QEventLoop* Loop) {
  FModalLoops.push_back(Loop);
}

void TApplication::RemoveModalLoop(QEventLoop* Loop) {
  // Erase-remove drops every occurrence of the loop.
  FModalLoops.erase(std::remove(FModalLoops.begin(), FModalLoops.end(), Loop), FModalLoops.end());
}

// --- TScreen

int TScreen::PixelsPerInch() const {
  // A set value wins; otherwise the primary screen's logical DPI is used, rounded, and 96 without
  // a screen.
  if (FPixelsPerInch > 0) return FPixelsPerInch;
  if (QScreen* Primary = QGuiApplication::primaryScreen())
    return qRound(Primary->logicalDotsPerInch());
  return 96;
}
