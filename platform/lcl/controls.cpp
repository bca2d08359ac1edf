/*
 * Implements the component layer's ownership, parenting and painting on top of Qt widgets. A
 * component joins its owner's list when it is created and frees the components it owns, last
 * first. A control also joins its parent's FControls list, and that list sets stacking, hit
 * testing and tab order. Graphic controls have no widget, so they ask the parent's client widget
 * to repaint their rectangle; windowed controls own a widget and push geometry, visibility, font
 * and palette onto it. SetBounds and SetParent update the stored state first and then call the
 * virtual BoundsChanged or ParentChanged hooks.
 */
#include "platform/lcl/controls.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/lcl/forms.h"
#include "platform/lcl/widgets_p.h"
#include "platform/rtl/sysutils.h"

// --- TComponent

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  // The list is kept in creation order; DestroyComponents frees from the back.
  if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  // Owned components go first, while this component is still whole, and only then does it leave
  // its owner's list.
  DestroyComponents();
  if (FOwner) {
    auto& List = FOwner->FComponents;
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
  }
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Last = FComponents.back();
    FComponents.pop_back();
    // FOwner is cleared before the delete, so the child's destructor skips the owner list it has
    // already been popped from.
    Last->FOwner = nullptr;
    delete Last;
  }
}

void TComponent::SetName(const std::string& Value) {
  if (!Value.empty() && FOwner) {
    TComponent* Other = FOwner->FindComponent(Value);
    // FindComponent ignores letter case, so renaming "Button1" to "button1" on the same component
    // passes because Other == this.
    if (Other && Other != this)
      throw EComponentError("Duplicate name: A component named \"" + Value + "\" already exists");
  }
  FName = Value;
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

// --- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  if (FParent) {
    auto& List = FParent->FControls;
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
  }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Negative sizes clamp to 0: SetBounds(5, 5, -3, 10) on a control at (5, 5, 0, 10) counts as
  // unchanged and returns with no hook call.
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  int OldLeft = FLeft, OldTop = FTop, OldWidth = FWidth, OldHeight = FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged(OldLeft, OldTop, OldWidth, OldHeight);
}

void TControl::BoundsChanged(int, int, int, int) {}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Invalidate();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Invalidate();
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  LookChanged();
}

// The non-const accessor assumes the caller will change the font, so it detaches from the parent's
// font and schedules a look update even if nothing is written.
TFont& TControl::Font() {
  FParentFont = false;
  LookChanged();
  return FFont;
}

TColor TControl::EffectiveColor() const {
  if (FColor != clDefault) return FColor;
  // clDefault is resolved by walking up the parents; a control without a parent falls back to
  // clBtnFace.
  return FParent ? FParent->EffectiveColor() : clBtnFace;
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  TWinControl* OldParent = FParent;
  if (OldParent) {
    auto& List = OldParent->FControls;
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
  }
  FParent = AParent;
  if (FParent) {
    FParent->FControls.push_back(this);
    // The cast selects the const Font(), so reading the parent's font does not detach the parent
    // or trigger its LookChanged.
    if (FParentFont) FFont = static_cast<const TControl*>(FParent)->Font();
  }
  ParentChanged(OldParent);
}

void TControl::ParentChanged(TWinControl*) {}

TCustomForm* TControl::ParentForm() const {
  const TControl* Top = this;
  while (Top->FParent) Top = Top->FParent;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Top));
}

void TControl::Repaint() {}
void TControl::Invalidate() {}

// --- TGraphicControl

TGraphicControl::~TGraphicControl() {
  // The parent's area under the removed control must be repainted once it is gone.
  if (Parent()) Parent()->ClientWidget()->update(FLeft, FTop, FWidth, FHeight);
}

void TGraphicControl::Repaint() {
  AnnounceRepaint(*this);
  if (Parent()) Parent()->ClientWidget()->repaint(FLeft, FTop, FWidth, FHeight);
}

void TGraphicControl::Invalidate() {
  if (Parent()) Parent()->ClientWidget()->update(FLeft, FTop, FWidth, FHeight);
}

void TGraphicControl::BoundsChanged(int OldLeft, int OldTop, int OldWidth, int OldHeight) {
  if (!Parent()) return;
  // The old rectangle is repainted to clear the former position, then Invalidate marks the new
  // one.
  Parent()->ClientWidget()->update(OldLeft, OldTop, OldWidth, OldHeight);
  Invalidate();
}

void TGraphicControl::ParentChanged(TWinControl* OldParent) {
  if (OldParent) OldParent->ClientWidget()->update(FLeft, FTop, FWidth, FHeight);
  Invalidate();
}

// --- TWinControl

TWinControl::TWinControl(TComponent* AOwner, QWidget* AWidget)
    : TControl(AOwner), FWidget(AWidget) {
  if (auto* Host = dynamic_cast<TControlHost*>(FWidget)) Host->Control = this;
  // The widget stays hidden until ParentChanged gives it a parent and applies Visible.
  FWidget->hide();
}

TWinControl::~TWinControl() {
  // Children that outlive this control must not lose their widgets with ours.
  for (TControl* Child : FControls) {
    // Clearing FParent keeps the children's destructors from editing our list, and detaching their
    // widgets keeps Qt from deleting them along with FWidget.
    Child->FParent = nullptr;
    if (auto* Windowed = dynamic_cast<TWinControl*>(Child)) Windowed->FWidget->setParent(nullptr);
  }
  FControls.clear();
  delete FWidget;
}

void TWinControl::SetVisible(bool Value) {
  TControl::SetVisible(Value);
  // A control without a parent keeps its widget hidden; ParentChanged applies the flag later.
  if (Parent()) FWidget->setVisible(Value);
}

void TWinControl::SetEnabled(bool Value) {
  TControl::SetEnabled(Value);
  FWidget->setEnabled(Value);
}

void TWinControl::Repaint() {
  AnnounceRepaint(*this);
  ApplyLook();
  FWidget->repaint();
}

void TWinControl::Invalidate() {
  FWidget->update();
}

void TWinControl::LookChanged() {
  // The font is changed after Font() has returned, so the widget takes it on the next pass.
  QMetaObject::invokeMethod(
      FWidget, [this] { ApplyLook(); }, Qt::QueuedConnection);
  Invalidate();
}

void TWinControl::ApplyLook() {
  // std::as_const picks the const Font(); the other overload would call LookChanged and queue
  // ApplyLook again without end.
  const TFont& Current = std::as_const(*this).Font();
  FWidget->setFont(ToQFont(Current));
  QPalette Palette = FWidget->palette();
  QColor Text = ToQColor(Current.Color);
  Palette.setColor(QPalette::WindowText, Text);
  Palette.setColor(QPalette::Text, Text);
  Palette.setColor(QPalette::ButtonText, Text);
  FWidget->setPalette(Palette);
}

bool TWinControl::CanFocus() const {
  for (const TControl* C = this; C; C = C->Parent())
    if (!C->Visible() || !C->Enabled()) return false;
  // Every control up the parent chain must be visible and enabled, and the topmost one must be a
  // form.
  return ParentForm() != nullptr;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FWidget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  return FWidget->window()->focusWidget() == FWidget;
}

void TWinControl::SetTabOrder(int Value) {
  FTabOrder = Value;
  if (Parent()) Parent()->ApplyTabOrder();
}

void TWinControl::ApplyTabOrder() {
  std::vector<TWinControl*> Windowed;
  for (TControl* C : FControls)
    if (auto* W = dynamic_cast<TWinControl*>(C)) Windowed.push_back(W);
  std::stable_sort(Windowed.begin(), Windowed.end(), [](TWinControl* A, TWinControl* B) {
    // A negative order (the default -1) sorts last, and stable_sort keeps creation order among
    // ties: orders {2, -1, 0} give 0, 2, -1.
    int OrderA = A->FTabOrder < 0 ? INT_MAX : A->FTabOrder;
    int OrderB = B->FTabOrder < 0 ? INT_MAX : B->FTabOrder;
    return OrderA < OrderB;
  });
  for (size_t i = 1; i < Windowed.size(); ++i)
    QWidget::setTabOrder(Windowed[i - 1]->FWidget, Windowed[i]->FWidget);
}

void TWinControl::Loaded() {
  ApplyTabOrder();
  ApplyLook();
}

bool TWinControl::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) {
    // The handler is copied, so it may reassign or clear OnKeyDown during the call.
    TKeyEvent Handler = OnKeyDown;
    Handler(this, Key, Shift);
  }
  return Key != 0;
}

TGraphicControl* TWinControl::GraphicControlAt(int X, int Y) const {
  // Later children lie above earlier ones, so scanning from the back returns the topmost hit.
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
    auto* G = dynamic_cast<TGraphicControl*>(*It);
    if (G && G->Visible() && G->Enabled() && X >= G->Left() && X < G->Left() + G->Width() &&
        Y >= G->Top() && Y < G->Top() + G->Height())
      return G;
  }
  return nullptr;
}

void TWinControl::BoundsChanged(int, int, int, int) {
  FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
}

void TWinControl::ParentChanged(TWinControl*) {
  FWidget->setParent(Parent() ? Parent()->ClientWidget() : nullptr);
  FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
  ApplyLook();
  if (Parent()) {
    FWidget->setVisible(Visible());
    // Raising puts the widget above its earlier windowed siblings, matching the stacking rule.
    FWidget->raise();
    Parent()->ApplyTabOrder();
  }
}
