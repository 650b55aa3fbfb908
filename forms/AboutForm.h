#pragma once
// The About window: a small modal dialog naming the product, its version and
// its maker. "OK" or Esc closes it.
//
// The names are the window's classic ones, which its description
// (AboutForm.fd) binds.

#include "vcl/Form.h"

namespace vcl {
class TButton;
class TLabel;
}  // namespace vcl

namespace forms {

class TAboutForm : public vcl::TForm {
 public:
  explicit TAboutForm(vcl::TComponent* AOwner);

  // "OK" (or Esc, since it is the cancel button): closes the window.
  void Button1Click(vcl::TObject* Sender);

  // The "OK" button.
  vcl::TButton* Button1 = nullptr;
  // The product and its version: "Vantrel 2.0 beta 1".
  vcl::TLabel* Label1 = nullptr;
  // The maker: "Orbisk".
  vcl::TLabel* Label2 = nullptr;
};

}  // namespace forms
