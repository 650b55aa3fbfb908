// Stands in for the real main window in a build of the program's entry whose
// main window cannot be built: its description names a property no class
// has. The entry must report that and fail.

#include "forms/MainForm.h"
#include "vcl/FormLoader.h"

namespace forms {

TForm1* Form1 = nullptr;

TForm1::TForm1(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  static const vcl::TFormBindings<TForm1> bindings{"TForm1", {}, {}};
  LoadDescription("object Form1: TForm1\n  Caption = 'Vantrel'\n  Widht = 275\nend\n",
                  bindings.BinderFor(*this));
}

TForm1::~TForm1() = default;

}  // namespace forms
