// The form-definition reader on any text: a window built against a small published table
// either comes into being or fails with EFormDefinitionError, and a failed window is freed.
// Runs on Qt's offscreen platform.
#include "platform/lcl/extctrls.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/sysutils.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class TFuzzForm : public TForm {
public:
  using TForm::TForm;
  TImage* Picture = nullptr;
  TListBox* List = nullptr;
  TMainMenu* MainMenu = nullptr;
  void Notify(TObject*) {}
  void Mouse(TObject*, TMouseButton, TShiftState, int, int) {}
  void Key(TObject*, std::uint16_t&, TShiftState) {}
  void CloseQuery(TObject*, bool&) {}

protected:
  const TPublishedTable& Published() const override {
    // The handler names of the component layer's sample window, so that its definition is a
    // seed that builds.
    static const TPublishedTable Table =
        TPublishedTable::Of<TFuzzForm>("TFuzzForm",
                                       {{"FormCreate", &TFuzzForm::Notify},
                                        {"FormCloseQuery", &TFuzzForm::CloseQuery},
                                        {"FormKeyDown", &TFuzzForm::Key},
                                        {"ControlClick", &TFuzzForm::Notify},
                                        {"ControlDblClick", &TFuzzForm::Notify},
                                        {"ControlMouseDown", &TFuzzForm::Mouse},
                                        {"ListClick", &TFuzzForm::Notify},
                                        {"ListDblClick", &TFuzzForm::Notify},
                                        {"ListKeyDown", &TFuzzForm::Key},
                                        {"RadioChange", &TFuzzForm::Notify},
                                        {"ComboSelect", &TFuzzForm::Notify},
                                        {"ButtonClick", &TFuzzForm::Notify},
                                        {"MenuClick", &TFuzzForm::Notify},
                                        {"Timer1Timer", &TFuzzForm::Notify}},
                                       {{"Picture", &TFuzzForm::Picture},
                                        {"List", &TFuzzForm::List},
                                        {"MainMenu", &TFuzzForm::MainMenu}});
    return Table;
  }
};

// A PNG of the given size, as the resource list holds pictures.
std::string PngOf(int Width, int Height) {
  TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  std::string path = "/tmp/tarvil-fuzz-form-" + std::to_string(::getpid()) + ".png";
  bitmap.SaveToPngFile(path);
  std::string bytes = ReadFileBytes(path);
  DeleteFile(path);
  return bytes;
}

} // namespace

// Qt's font database keeps fontconfig's patterns until after the leak check at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static TApplication App;
  // The sample window's pictures: a 40 x 40 image and a strip of 16 x 16 images.
  static const std::string Green = PngOf(40, 40), Strip = PngOf(48, 16);
  RegisterResource("TEST_GREEN", "PNG", Green);
  RegisterResource("TEST_STRIP", "PNG", Strip);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  // The bytes must outlive the window's creation; the resource list keeps only a view.
  const std::string definition(reinterpret_cast<const char*>(Data), Size);
  RegisterResource("TFuzzForm", "FORMDATA", definition);
  TFuzzForm* Form = nullptr;
  try {
    Application->CreateForm(Form);
  } catch (const EFormDefinitionError&) {
    if (Form != nullptr || Application->ComponentCount() != 0) std::abort();
    UnregisterResource("TFuzzForm", "FORMDATA");
    return 0;
  }
  // Built: every published field holds its control.
  if (!Form || !Form->Picture || !Form->List || !Form->MainMenu) std::abort();
  delete Form;
  UnregisterResource("TFuzzForm", "FORMDATA");
  return 0;
}
