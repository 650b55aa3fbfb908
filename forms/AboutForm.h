#pragma once
// The About window: a small modal dialog naming the product, its version and
// its maker. "OK" or Esc closes it.

#include "vcl/Form.h"

namespace vcl {
class TButton;
class TLabel;
}  // namespace vcl

namespace forms {

class TAboutForm : public vcl::TForm {
 public:
  explicit TAboutForm(vcl::TComponent* AOwner);

  void Button1Click(vcl::TObject* Sender);

  vcl::TButton* Button1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* Label2 = nullptr;
};

}  // namespace forms
