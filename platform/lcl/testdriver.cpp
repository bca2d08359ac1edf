/*
 * Runs UI tests against real Qt widgets. A single QApplication made on first use, helpers that
 * post synthetic taps and keys to a window's QWindow so that Qt itself picks the control
 * underneath, and TTestDriver, which owns a temporary program folder and the TApplication. The
 * constructor installs a modal hook, an error observer and a repaint hook that fill FSeen, FErrors
 * and FRepaints. Scripts queued by WhenModal are taken first in, first out by ModalShown, which
 * runs their steps against the window and closes whatever stays open. The destructor removes the
 * hooks before freeing the application, then restores the program file name.
 */
#include "platform/lcl/testdriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cxxabi.h>
#include <optional>
#include <typeinfo>

#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"
#include "platform/lcl/widgets_p.h"
#include "platform/rtl/program.h"

namespace {

// Made once per process and never deleted; argc and argv are static because QApplication keeps
// references to them for as long as it lives.
QApplication& QtApplication() {
  static QApplication* App = [] {
    static int Argc = 1;
    static char Name[] = "lcl_tests";
    static char* Argv[] = {Name, nullptr};
    return new QApplication(Argc, Argv);
  }();
  return *App;
}

QWidget& WindowOf(TCustomForm& Form) {
  return Form.Window();
}

// A widget has a QWindow only once it has been shown; when it has none, a failure is recorded and
// callers send nothing.
QWindow* HandleOf(QWidget& Window) {
  QWindow* Handle = Window.windowHandle();
  if (!Handle) ADD_FAILURE() << "the window is not shown";
  return Handle;
}

// The click goes to the QWindow rather than to a widget, so Qt's own hit testing delivers it to
// whichever child lies on top at Pos.
void TapAt(QWidget& Window, QPoint Pos) {
  if (QWindow* Handle = HandleOf(Window)) QTest::mouseClick(Handle, Qt::LeftButton, {}, Pos);
}

void DoubleTapAt(QWidget& Window, QPoint Pos) {
  if (QWindow* Handle = HandleOf(Window)) QTest::mouseDClick(Handle, Qt::LeftButton, {}, Pos);
}

// The virtual key code is mapped through QtKeyOf; a code with no Qt key records a failure and
// sends nothing.
void KeyTo(QWidget& Window, std::uint16_t Key) {
  int QtKey = QtKeyOf(Key);
  if (QtKey == Qt::Key_unknown) {
    ADD_FAILURE() << "no key for the virtual key code " << Key;
    return;
  }
  if (QWindow* Handle = HandleOf(Window)) QTest::keyClick(Handle, static_cast<Qt::Key>(QtKey));
}

// Characters go to the focused child, or to the window itself when no child has the focus; unlike
// taps, this needs no window handle.
void TypeInto(QWidget& Window, const std::string& Text) {
  QWidget* Target = Window.focusWidget() ? Window.focusWidget() : &Window;
  QTest::keyClicks(Target, ToQString(Text));
}

// __cxa_demangle returns malloc'd memory, which the unique_ptr frees with std::free; when
// demangling fails, the raw name from type_info is returned.
std::string DemangledName(const std::type_info& Type) {
  int Status = 0;
  std::unique_ptr<char, void (*)(void*)> Name(
      abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status), std::free);
  return Status == 0 && Name ? std::string(Name.get()) : std::string(Type.name());
}

// Where a tap on item Index of List lands, in coordinates of its window; nothing when the
// item is missing or the list is not shown.
std::optional<QPoint> ItemPoint(TListBox& List, int Index) {
  // The list box's widget is taken to be a QListWidget.
  auto& View = static_cast<QListWidget&>(*List.Widget());
  QListWidgetItem* Item = View.item(Index);
  if (!Item) {
    ADD_FAILURE() << "the list " << List.Name() << " has no item " << Index;
    return std::nullopt;
  }
  if (!View.isVisible()) {
    ADD_FAILURE() << "the list " << List.Name() << " is not shown";
    return std::nullopt;
  }
  // Scrolling comes before measuring, so that visualItemRect describes the item where it now
  // shows.
  View.scrollToItem(Item);
  // Items are often wider than the list: the middle of the part that shows.
  QRect Shown = View.visualItemRect(Item).intersected(View.viewport()->rect());
  if (Shown.isEmpty()) {
    ADD_FAILURE() << "item " << Index << " of the list " << List.Name() << " does not show";
    return std::nullopt;
  }
  // The point is in viewport coordinates and is mapped to the top-level window, because TapAt
  // posts to that window's handle.
  return View.viewport()->mapTo(View.window(), Shown.center());
}

// geometry() is the client area without the frame; right and bottom are left + width and top +
// height, so (10, 20) at 100 x 50 gives Rect(10, 20, 110, 70).
TRect BoundsOf(const QWidget& Window) {
  QRect G = Window.geometry();
  return Rect(G.left(), G.top(), G.left() + G.width(), G.top() + G.height());
}

// Every '&' is removed, so "&OK" compares equal to "OK".
QString PlainCaption(QString Text) {
  return Text.remove(QLatin1Char('&'));
}

} // namespace

// Holds the Qt-typed members so that the header stays free of Qt; removal errors are swallowed
// into Error.
struct TTestDriver::TState {
  // The toolkit's removal skips names that are no UTF-8; the folder goes by its bytes first.
  ~TState() {
    std::error_code Error;
    std::filesystem::remove_all(ToStdString(Folder.path()), Error);
  }
  QTemporaryDir Folder;
  std::unique_ptr<TApplication> App;
};

// --- TModalScript

TModalScript& TModalScript::Tap(int X, int Y) {
  // Each builder stores a step as a lambda over the window, to run only when ModalShown reaches
  // it, and returns the script for chaining.
  FSteps.push_back([X, Y](QWidget& Window) { TapAt(Window, QPoint(X, Y)); });
  return *this;
}

TModalScript& TModalScript::DoubleTap(int X, int Y) {
  FSteps.push_back([X, Y](QWidget& Window) { DoubleTapAt(Window, QPoint(X, Y)); });
  return *this;
}

TModalScript& TModalScript::PressKey(std::uint16_t Key) {
  FSteps.push_back([Key](QWidget& Window) { KeyTo(Window, Key); });
  return *this;
}

TModalScript& TModalScript::Type(const std::string& Text) {
  FSteps.push_back([Text](QWidget& Window) { TypeInto(Window, Text); });
  return *this;
}

// Only the first visible button whose caption matches is tried. It counts as reachable when its
// middle lies inside the window and childAt there returns the button or one of its children.
TModalScript& TModalScript::PressButton(const std::string& Caption) {
  FSteps.push_back([Caption](QWidget& Window) {
    for (QAbstractButton* Button : Window.findChildren<QAbstractButton*>()) {
      if (Button->isVisible() && PlainCaption(Button->text()) == ToQString(Caption)) {
        const QPoint Middle = Button->mapTo(&Window, Button->rect().center());
        QWidget* Hit = Window.childAt(Middle);
        if (!Window.rect().contains(Middle) || (Hit != Button && !Button->isAncestorOf(Hit))) {
          ADD_FAILURE() << "the button \"" << Caption << "\" cannot be reached: its middle ("
                        << Middle.x() << ", " << Middle.y() << ") lies outside the window of "
                        << Window.width() << " x " << Window.height()
                        << " or under another control";
          return;
        }
        TapAt(Window, Middle);
        return;
      }
    }
    ADD_FAILURE() << "no button \"" << Caption << "\" in the modal window";
  });
  return *this;
}

TModalScript& TModalScript::Close() {
  FSteps.push_back([](QWidget& Window) { Window.close(); });
  return *this;
}

TModalScript& TModalScript::Screenshot(const std::string& Name) {
  FSteps.push_back([Name](QWidget& Window) { TTestDriver::SaveScreenshot(Window, Name); });
  return *this;
}

// The window passed to the step is ignored; the test's own function runs as it is.
TModalScript& TModalScript::Do(std::function<void()> Step) {
  FSteps.push_back([Step = std::move(Step)](QWidget&) { Step(); });
  return *this;
}

// --- TTestDriver

TTestDriver::TTestDriver() : FState(std::make_unique<TState>()) {
  QtApplication();
  if (!FState->Folder.isValid()) throw std::runtime_error("no temporary folder for the test");
  FProgramFolder = ToStdString(FState->Folder.path()) + "/";
  FOldProgramFileName = ProgramFileName();
  SetProgramFileName(FProgramFolder + "tarvil");
  FState->App = std::make_unique<TApplication>();
  SetModalHook([this](QWidget* Window) { ModalShown(*Window); });
  FState->App->SetErrorObserver([this](const std::exception& Error) {
    // typeid on the reference yields the exception's dynamic type, so a subclass is recorded under
    // its own name.
    FErrors.push_back({DemangledName(typeid(Error)), Error.what()});
  });
  SetRepaintHook([this](TControl& Control) { RepaintAsked(Control); });
}

TTestDriver::~TTestDriver() {
  // The hooks go first, so that windows closing while the application is freed do not call back
  // into this driver; processEvents then delivers the events that freeing left pending.
  SetModalHook(nullptr);
  SetRepaintHook(nullptr);
  FState->App.reset();
  QApplication::processEvents();
  SetProgramFileName(FOldProgramFileName);
  // A script queued by WhenModal and never consumed means an expected modal window never appeared.
  if (!FScripts.empty()) ADD_FAILURE() << FScripts.size() << " modal script(s) never ran";
}

// Paths by their bytes, so that tests can make names as other systems write them.
std::string TTestDriver::WriteFile(const std::string& RelativePath, std::string_view Bytes) {
  const std::filesystem::path Path(FProgramFolder + RelativePath);
  std::error_code Error;
  // A failure to create the folders is ignored here; it shows up as the write failure reported
  // below.
  std::filesystem::create_directories(Path.parent_path(), Error);
  // trunc replaces any earlier file at that path.
  std::ofstream File(Path, std::ios::binary | std::ios::trunc);
  if (!File.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size())) || !File.flush())
    ADD_FAILURE() << "cannot write " << Path.native();
  return Path.native();
}

std::string TTestDriver::MakeFolder(const std::string& RelativePath) {
  std::string Path = FProgramFolder + RelativePath;
  std::error_code Error;
  std::filesystem::create_directories(Path, Error);
  return Path;
}

void TTestDriver::Show(TCustomForm& Form) {
  Form.Show();
  // Waiting for exposure ensures the window has a handle and a painted surface before taps or
  // grabs.
  if (!QTest::qWaitForWindowExposed(&WindowOf(Form)))
    ADD_FAILURE() << "window " << Form.Name() << " not exposed";
}

void TTestDriver::Tap(TCustomForm& Form, int X, int Y) {
  TapAt(WindowOf(Form), QPoint(X, Y));
}

void TTestDriver::DoubleTap(TCustomForm& Form, int X, int Y) {
  DoubleTapAt(WindowOf(Form), QPoint(X, Y));
}

void TTestDriver::TapItem(TListBox& List, int Index) {
  // Taps go to the window that holds the list's widget; ItemPoint has already recorded a failure
  // when it returns nothing.
  if (auto At = ItemPoint(List, Index)) TapAt(*List.Widget()->window(), *At);
}

void TTestDriver::DoubleTapItem(TListBox& List, int Index) {
  if (auto At = ItemPoint(List, Index)) DoubleTapAt(*List.Widget()->window(), *At);
}

void TTestDriver::PressKey(TCustomForm& Form, std::uint16_t Key) {
  KeyTo(WindowOf(Form), Key);
}

void TTestDriver::Type(TCustomForm& Form, const std::string& Text) {
  TypeInto(WindowOf(Form), Text);
}

bool TTestDriver::ChooseMenuItem(TCustomForm& Form, const std::string& Key,
                                 const std::string& Entry) {
  TMainMenu* Menu = Form.Menu();
  if (!Menu) return false;
  // Only the first two top-level items of the main menu are soft keys; item k is tapped at the
  // middle of soft key k's rectangle. The first item whose caption matches decides: a disabled one
  // returns false without a tap.
  for (int k = 0; k < 2 && k < Menu->Items().Count(); ++k) {
    TMenuItem* Item = Menu->Items().Items(k);
    if (Item->Caption() != Key) continue;
    if (!Item->Enabled()) return false;
    TSoftKeyBar* Bar = Form.Window().SoftKeys();
    TapAt(WindowOf(Form), Bar->mapTo(&WindowOf(Form), Bar->KeyRect(k).center()));
    // With an empty Entry, tapping the key alone counts as success.
    return Entry.empty() || TapPopupEntry(Entry);
  }
  return false;
}

bool TTestDriver::TapPopupEntry(const std::string& Text) {
  QWidget* Popup = QApplication::activePopupWidget();
  if (!Popup) return false;
  QString Wanted = ToQString(Text);
  // Inside a menu, a matching but disabled action stops the search, so the menu is closed and
  // false is returned.
  if (auto* Menu = qobject_cast<QMenu*>(Popup)) {
    for (QAction* Action : Menu->actions()) {
      if (Action->isSeparator() || PlainCaption(Action->text()) != Wanted) continue;
      if (!Action->isEnabled()) break;
      QPoint At = Menu->actionGeometry(Action).center();
      // The pointer moves onto the entry first, so that the entry is highlighted when the click
      // arrives.
      QTest::mouseMove(HandleOf(*Menu), At);
      QTest::mouseClick(HandleOf(*Menu), Qt::LeftButton, {}, At);
      return true;
    }
    Menu->close();
    return false;
  }
  // A drop-down list's popup holds an item view whose column-0 rows are compared with the display
  // text as it stands, with no '&' removed.
  if (auto* View = Popup->findChild<QAbstractItemView*>()) {
    for (int Row = 0; Row < View->model()->rowCount(); ++Row) {
      QModelIndex Index = View->model()->index(Row, 0);
      if (Index.data().toString() != Wanted) continue;
      QPoint At = View->viewport()->mapTo(Popup, View->visualRect(Index).center());
      // The list ignores a release that follows its opening too closely.
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      QTest::mouseMove(HandleOf(*Popup), At);
      QTest::mouseClick(HandleOf(*Popup), Qt::LeftButton, {}, At);
      return true;
    }
  }
  // A popup with no matching entry is closed, so that it does not keep grabbing input for later
  // steps.
  Popup->close();
  return false;
}

void TTestDriver::CloseWindow(TCustomForm& Form) {
  WindowOf(Form).close();
}

TRect TTestDriver::ScreenBounds(TCustomForm& Form) {
  return BoundsOf(WindowOf(Form));
}

namespace {
TColor ColorOf(const QImage& Image, int X, int Y) {
  // A point outside the image records a failure and gives clNone. Alpha is dropped, and the
  // channels are packed by RGBToColor.
  if (!Image.valid(X, Y)) {
    ADD_FAILURE() << "no pixel at " << X << ", " << Y;
    return clNone;
  }
  QColor C = Image.pixelColor(X, Y);
  return RGBToColor(static_cast<std::uint8_t>(C.red()), static_cast<std::uint8_t>(C.green()),
                    static_cast<std::uint8_t>(C.blue()));
}
} // namespace

TColor TTestDriver::PixelAt(TCustomForm& Form, int X, int Y) {
  // grab() paints the window afresh into a pixmap, so this sees the current state rather than what
  // the screen last showed.
  return ColorOf(WindowOf(Form).grab().toImage(), X, Y);
}

TColor TTestDriver::ScreenPixelAt(TCustomForm& Form, int X, int Y) {
  QWidget& Window = WindowOf(Form);
  QScreen* Screen = Window.screen();
  if (!Screen) {
    ADD_FAILURE() << "the window is on no screen";
    return clNone;
  }
  // Only the single pixel at X, Y is copied, so it is pixel (0, 0) of the result.
  return ColorOf(Screen->grabWindow(Window.winId(), X, Y, 1, 1).toImage(), 0, 0);
}

TModalScript& TTestDriver::WhenModal() {
  // Held by unique_ptr so that the returned reference stays valid when later scripts grow the
  // vector.
  FScripts.push_back(std::unique_ptr<TModalScript>(new TModalScript));
  return *FScripts.back();
}

void TTestDriver::ModalShown(QWidget& Window) {
  // The window is recorded before any script runs, so ModalsSeen includes windows whose script
  // closes them.
  TModalSeen Seen;
  Seen.Caption = ToStdString(Window.windowTitle());
  if (auto* Box = dynamic_cast<TMessageBoxWindow*>(&Window)) Seen.Text = ToStdString(Box->Text());
  if (auto* FormWindow = dynamic_cast<TFormWindow*>(&Window)) Seen.Form = &FormWindow->Form();
  Seen.Bounds = BoundsOf(Window);
  for (QPushButton* Button : Window.findChildren<QPushButton*>()) {
    if (!Button->isVisible()) continue;
    const QRect Place(Button->mapTo(&Window, QPoint(0, 0)), Button->size());
    Seen.Buttons.push_back({ToStdString(PlainCaption(Button->text())),
                            Rect(Place.left(), Place.top(), Place.left() + Place.width(),
                                 Place.top() + Place.height())});
  }
  FSeen.push_back(Seen);

  // QPointer turns null when a step destroys the window; each step is run only while the window
  // still exists and is visible.
  QPointer<QWidget> Shown(&Window);
  // The maker is asked only when no queued script is waiting; its windows fail nothing by staying
  // open, as they are simply closed below.
  if (FScripts.empty() && FMakeScript) {
    TModalScript Script;
    FMakeScript(Script, Seen);
    for (auto& Step : Script.FSteps) {
      if (!Shown || !Shown->isVisible()) break;
      Step(*Shown);
    }
  } else if (FScripts.empty()) {
    ADD_FAILURE() << "a modal window appeared without a script: \"" << Seen.Caption << "\" "
                  << Seen.Text;
  } else {
    std::unique_ptr<TModalScript> Script = std::move(FScripts.front());
    FScripts.erase(FScripts.begin());
    for (auto& Step : Script->FSteps) {
      if (!Shown || !Shown->isVisible()) break;
      Step(*Shown);
    }
    // A window the program is ending closes as the loops unwind.
    bool Ending = Application && Application->Terminated();
    if (Shown && Shown->isVisible() && !Ending)
      ADD_FAILURE() << "the modal window \"" << Seen.Caption << "\" is still open after its script";
    if (Ending) return;
  }
  // Whatever the script left open is closed, so that the test goes on.
  if (Shown && Shown->isVisible()) Shown->close();
  // A window that refuses to close would keep its modal loop running, so the application is
  // terminated to end it.
  if (Shown && Shown->isVisible() && Application) Application->Terminate();
}

void TTestDriver::RepaintAsked(TControl& Control) {
  // The caption is a label's or a form's at the moment of the repaint, else empty; the width is
  // read at the same moment.
  TRepaintSeen Seen{Control.Name(), "", Control.Width()};
  if (auto* Label = dynamic_cast<TLabel*>(&Control))
    Seen.Caption = Label->Caption();
  else if (auto* Form = dynamic_cast<TCustomForm*>(&Control))
    Seen.Caption = Form->Caption();
  FRepaints.push_back(std::move(Seen));
}

std::vector<TRepaintSeen> TTestDriver::RepaintsOf(const std::string& Name) const {
  std::vector<TRepaintSeen> Found;
  for (const TRepaintSeen& Seen : FRepaints)
    if (Seen.Name == Name) Found.push_back(Seen);
  return Found;
}

bool TTestDriver::WaitUntil(const std::function<bool()>& Condition, int TimeoutMs) {
  // qWaitFor processes events between checks of Condition and returns whether it held before the
  // timeout.
  return QTest::qWaitFor(Condition, TimeoutMs);
}

void TTestDriver::ProcessEvents() {
  QApplication::processEvents();
}

std::string TTestDriver::OutputFolder() {
  QString Folder = qEnvironmentVariable("TARVIL_TEST_OUTPUT");
  if (Folder.isEmpty()) Folder = QDir::current().filePath(QStringLiteral("test-output"));
  // A failure to create the folder is not checked here; SaveScreenshot reports the failed save
  // instead.
  QDir().mkpath(Folder);
  return ToStdString(Folder);
}

std::string TTestDriver::SaveScreenshot(QWidget& Window, const std::string& Name) {
  std::string Path = OutputFolder() + "/" + Name + ".png";
  if (!Window.grab().save(ToQString(Path), "PNG")) ADD_FAILURE() << "cannot save " << Path;
  return Path;
}

std::string TTestDriver::Screenshot(TCustomForm& Form, const std::string& Name) {
  return SaveScreenshot(WindowOf(Form), Name);
}
