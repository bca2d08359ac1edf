// Components and controls of the component layer: ownership and names, places and sizes,
// stacking, painting, taps and keys. No Qt in this header: windows and dialogs use these types.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/lcl/graphics.h"
#include "platform/rtl/sysutils.h"

class QPainter;
class QWidget;

class TControl;
class TCustomForm;
class TWinControl;

// A second component of the same name under one owner: "Duplicate name: A component named
// \"X\" already exists".
class EComponentError : public Exception {
  using Exception::Exception;
};
// A call that the control's state does not allow, such as focusing a hidden control.
class EInvalidOperation : public Exception {
  using Exception::Exception;
};

class TObject {
public:
  virtual ~TObject() = default;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// A set of ss* flags: the modifier keys and mouse buttons held during an event.
using TShiftState = std::uint16_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;

// Keys arrive as the handheld's virtual key codes; letters and digits are their upper-case
// character codes ('A' = 65, '0' = 48).
constexpr std::uint16_t VK_BACK = 8;
constexpr std::uint16_t VK_TAB = 9;
constexpr std::uint16_t VK_RETURN = 13;
constexpr std::uint16_t VK_ESCAPE = 27;
constexpr std::uint16_t VK_SPACE = 32;
constexpr std::uint16_t VK_PRIOR = 33;
constexpr std::uint16_t VK_NEXT = 34;
constexpr std::uint16_t VK_END = 35;
constexpr std::uint16_t VK_HOME = 36;
constexpr std::uint16_t VK_LEFT = 37;
constexpr std::uint16_t VK_UP = 38;
constexpr std::uint16_t VK_RIGHT = 39;
constexpr std::uint16_t VK_DOWN = 40;
constexpr std::uint16_t VK_DELETE = 46;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
// The handler may set Key to 0 to keep the control from acting on the key.
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Owns the components created with it as owner and frees them (last first) when it is freed.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* AOwner);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  ~TComponent() override;

  const std::string& Name() const { return FName; }
  // Raises EComponentError when another component of the owner has that name (letter case
  // ignored); an empty name is always allowed.
  void SetName(const std::string& Value);
  TComponent* Owner() const { return FOwner; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }
  // The owned component of that name, letter case ignored; nullptr when there is none.
  TComponent* FindComponent(const std::string& AName) const;

protected:
  // Frees the owned components, last first.
  void DestroyComponents();

private:
  std::string FName;
  TComponent* FOwner;
  std::vector<TComponent*> FComponents;
};

// Anything with a place on a window. Places are client coordinates of the parent.
class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // The control's font, changed in place (Font().Color = clBlack); the control is repainted
  // after each change. A new control takes its parent's font.
  TFont& Font();
  const TFont& Font() const { return FFont; }

  TWinControl* Parent() const { return FParent; }
  // Puts the control on Parent, above the controls of its kind already there.
  void SetParent(TWinControl* AParent);
  // The window the control lies on (nullptr while it lies on none).
  TCustomForm* ParentForm() const;

  // Paints the control on screen now, even while an event handler keeps the loop busy.
  virtual void Repaint();
  // Paints the control when control is back in the message loop.
  virtual void Invalidate();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;

  // For the layer: the colour the control's background shows (clDefault follows the parent).
  TColor EffectiveColor() const;
  // For the layer: called once when the form definition has set every property.
  virtual void Loaded() {}
  // For the layer: while a form definition sets the properties one by one, a control need
  // not size itself after each of them; Loaded follows.
  void SetLoading(bool Value) { FLoading = Value; }
  bool Loading() const { return FLoading; }

protected:
  virtual void BoundsChanged(int OldLeft, int OldTop, int OldWidth, int OldHeight);
  virtual void ParentChanged(TWinControl* OldParent);
  // After a change of the font or the colour.
  virtual void LookChanged() { Invalidate(); }

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;

private:
  friend class TWinControl;
  bool FVisible = true;
  bool FEnabled = true;
  bool FLoading = false;
  TColor FColor = clDefault;
  TFont FFont;
  // The font follows the parent's until it is changed.
  bool FParentFont = true;
  TWinControl* FParent = nullptr;
};

// A control without a window of its own: its parent paints it, in stacking order, below
// every windowed control of the parent, and hands it the taps that land on it.
class TGraphicControl : public TControl {
public:
  using TControl::TControl;
  ~TGraphicControl() override;
  void Repaint() override;
  void Invalidate() override;

  // For the layer: draws the control with its top-left corner at the painter's origin.
  virtual void Paint(QPainter& Painter) = 0;

protected:
  void BoundsChanged(int OldLeft, int OldTop, int OldWidth, int OldHeight) override;
  void ParentChanged(TWinControl* OldParent) override;
};

// A control with a window (widget) of its own; it lies above every graphic control of its
// parent, and among windowed controls a later one lies above an earlier one.
class TWinControl : public TControl {
public:
  ~TWinControl() override;

  void SetVisible(bool Value) override;
  void SetEnabled(bool Value) override;
  void Repaint() override;
  void Invalidate() override;

  // Gives the control the input focus; raises EInvalidOperation "Cannot focus a disabled or
  // invisible window" when it, a parent or its window is hidden or disabled.
  virtual void SetFocus();
  bool CanFocus() const;
  bool Focused() const;
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value);

  // Child controls in stacking order of their kind (creation order, later above earlier).
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
  // The topmost visible, enabled graphic child under (X, Y) of the client area, or nullptr.
  TGraphicControl* GraphicControlAt(int X, int Y) const;

  TKeyEvent OnKeyDown;

  // For the layer.
  QWidget* Widget() const { return FWidget; }
  // The widget that child controls lie on.
  virtual QWidget* ClientWidget() const { return FWidget; }
  void Loaded() override;
  void ApplyTabOrder();
  // Hands a key to OnKeyDown; false when the handler consumed it (set it to 0).
  bool KeyDown(std::uint16_t& Key, TShiftState Shift);

protected:
  // The control takes ownership of Widget.
  TWinControl(TComponent* AOwner, QWidget* AWidget);
  void BoundsChanged(int OldLeft, int OldTop, int OldWidth, int OldHeight) override;
  void ParentChanged(TWinControl* OldParent) override;
  void LookChanged() override;
  // Applies the control's font and colours to its widget.
  virtual void ApplyLook();

private:
  friend class TControl;
  QWidget* FWidget;
  std::vector<TControl*> FControls;
  int FTabOrder = -1;
};
