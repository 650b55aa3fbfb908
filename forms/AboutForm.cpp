/*
 * Fills the window from its description text, matching the names used there to members through a
 * table shared by its instances.
 */
#include "forms/AboutForm.h"

#include "forms/FormDescriptions.h"
#include "vcl/FormLoader.h"
#include "vcl/StandardControls.h"

namespace forms {

namespace {

// Built on the first call and kept; it refers to members, not to a window, until BinderFor is
// given one.
const vcl::TFormBindings<TAboutForm>& Bindings() {
  static const vcl::TFormBindings<TAboutForm> bindings{
      "TAboutForm",
      {
          vcl::BindField("Button1", &TAboutForm::Button1),
          vcl::BindField("Label1", &TAboutForm::Label1),
          vcl::BindField("Label2", &TAboutForm::Label2),
      },
      {
          vcl::BindHandler("Button1Click", &TAboutForm::Button1Click),
      }};
  return bindings;
}

}  // namespace

TAboutForm::TAboutForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  LoadDescription(kAboutFormDescription, Bindings().BinderFor(*this));
}

void TAboutForm::Button1Click(vcl::TObject*) {
  Close();
}

}  // namespace forms
