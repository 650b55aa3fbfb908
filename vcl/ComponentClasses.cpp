/*
 * Maps the class and property names of a form description onto live components through constant
 * tables. A class entry is looked up by name; it holds the function that creates the component and
 * a property table, and the search for a property goes on through the base classes. Each setter
 * has one of the As helpers turn the described value into the C++ type it needs, and passes the
 * result to the component, which it casts without a check. A value of the wrong kind or an unknown
 * name ends in EFormDescriptionError before the component is changed.
 */
#include "vcl/ComponentClasses.h"

#include <array>
#include <climits>
#include <initializer_list>
#include <utility>

#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/StandardControls.h"
#include "vcl/Timer.h"

namespace vcl {

namespace {

using Kind = TDescribedValue::Kind;

// Declared noreturn so that the As helpers may end in a call to it with no return statement after
// it.
[[noreturn]] void WrongValue(const std::string& expected, const TDescribedValue& value) {
  throw EFormDescriptionError("expected " + expected + ", found " + value.Describe());
}

int AsInt(const TDescribedValue& value) {
  if (value.kind != Kind::Integer) {
    WrongValue("a number", value);
  }
  // Refused rather than narrowed: with a 32-bit int, 2147483647 passes and 2147483648 is an error.
  if (value.integer < INT_MIN || value.integer > INT_MAX) {
    WrongValue("a number that fits an int", value);
  }
  return static_cast<int>(value.integer);
}

bool AsBool(const TDescribedValue& value) {
  // The kind counts as well as the text, so a String holding True is refused. Case matters too:
  // true is no match.
  if (value.kind == Kind::Identifier && (value.text == "True" || value.text == "False")) {
    return value.text == "True";
  }
  WrongValue("True or False", value);
}

// The reference points into value and is good only as long as value is.
const std::string& AsString(const TDescribedValue& value) {
  if (value.kind != Kind::String) {
    WrongValue("a string", value);
  }
  return value.text;
}

// Returns the item paired with the identifier. The names passed over are gathered on the way, so
// that a miss can list them all: for the form styles the error reads "expected fsNormal or
// fsStayOnTop, found" and then the value.
template <class E>
E AsEnum(const TDescribedValue& value,
         std::initializer_list<std::pair<std::string_view, E>> names) {
  std::string expected;
  for (const auto& [name, item] : names) {
    if (value.kind == Kind::Identifier && value.text == name) {
      return item;
    }
    expected += (expected.empty() ? "" : " or ") + std::string(name);
  }
  WrongValue(expected, value);
}

// Checks every member of a set against the names allowed and reports which
// of them are present, in the order the names are given.
template <std::size_t N>
std::array<bool, N> AsSet(const TDescribedValue& value,
                          const std::array<std::string_view, N>& names) {
  if (value.kind != Kind::Set) {
    WrongValue("a set", value);
  }
  // All flags start false, so an empty set is valid and clears everything. A member given twice
  // just sets its flag again.
  std::array<bool, N> present{};
  for (const std::string& member : value.set) {
    bool known = false;
    for (std::size_t i = 0; i < N; ++i) {
      if (member == names[i]) {
        present[i] = known = true;
      }
    }
    if (!known) {
      throw EFormDescriptionError("unknown set member " + member);
    }
  }
  return present;
}

// Looks the handler up by name through the binder. An empty function counts as not found and
// throws here, so a misspelt handler name shows up while the description is read and not as an
// event that does nothing.
TNotifyEvent AsHandler(const TDescribedValue& value, const TFormBinder& binder) {
  if (value.kind != Kind::Identifier) {
    WrongValue("the name of a handler", value);
  }
  TNotifyEvent handler = binder.findHandler(value.text);
  if (!handler) {
    throw EFormDescriptionError(std::string(binder.formClass) + " has no handler named " +
                                value.text);
  }
  return handler;
}

// The cast is unchecked. It holds only while a setter is reached through the table of the
// component's own class or one of its bases, so a table entry must never cast to a class that its
// table's components are not.
template <class T>
T& As(TComponent& component) {
  return static_cast<T&>(component);
}

// Font properties, shared by controls and forms.
void SetFontName(TComponent& c, const TDescribedValue& v, const TFormBinder&) {
  // Font returns the parent's font while the control has none of its own, so the one changed field
  // is laid over the inherited values. SetFont then makes the whole result the control's own, and
  // later changes to the parent's font no longer reach it. The other font setters work the same
  // way.
  TFont font = As<TControl>(c).Font();
  font.Name = AsString(v);
  As<TControl>(c).SetFont(font);
}
void SetFontHeight(TComponent& c, const TDescribedValue& v, const TFormBinder&) {
  TFont font = As<TControl>(c).Font();
  font.Height = AsInt(v);
  As<TControl>(c).SetFont(font);
}
void SetFontCharset(TComponent& c, const TDescribedValue& v, const TFormBinder&) {
  TFont font = As<TControl>(c).Font();
  font.Charset = AsEnum<TFontCharset>(
      v, {{"DEFAULT_CHARSET", TFontCharset::Default}, {"ANSI_CHARSET", TFontCharset::Ansi}});
  As<TControl>(c).SetFont(font);
}
void SetFontColor(TComponent& c, const TDescribedValue& v, const TFormBinder&) {
  TFont font = As<TControl>(c).Font();
  font.Color = AsEnum<TColor>(v, {{"clWindowText", TColor::WindowText},
                                  {"clBtnText", TColor::BtnText},
                                  {"clBlack", TColor::Black}});
  As<TControl>(c).SetFont(font);
}
void SetFontStyle(TComponent& c, const TDescribedValue& v, const TFormBinder&) {
  // The order of the names must match the order of the fields in Style, which is filled by
  // position: a set of fsBold and fsUnderline gives true, false, true, false.
  const auto styles = AsSet<4>(v, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  TFont font = As<TControl>(c).Font();
  font.Style = {styles[0], styles[1], styles[2], styles[3]};
  As<TControl>(c).SetFont(font);
}

// Dotted names such as Font.Name are plain keys compared whole; no Font object is looked up first.
const TPropertyInfo kControlProperties[] = {
    {"Left", [](TComponent& c, const TDescribedValue& v,
                const TFormBinder&) { As<TControl>(c).SetLeft(AsInt(v)); }},
    {"Top", [](TComponent& c, const TDescribedValue& v,
               const TFormBinder&) { As<TControl>(c).SetTop(AsInt(v)); }},
    {"Width", [](TComponent& c, const TDescribedValue& v,
                 const TFormBinder&) { As<TControl>(c).SetWidth(AsInt(v)); }},
    {"Height", [](TComponent& c, const TDescribedValue& v,
                  const TFormBinder&) { As<TControl>(c).SetHeight(AsInt(v)); }},
    {"Visible", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder&) { As<TControl>(c).SetVisible(AsBool(v)); }},
    {"Enabled", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder&) { As<TControl>(c).SetEnabled(AsBool(v)); }},
    {"OnClick", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder& b) { As<TControl>(c).SetOnClick(AsHandler(v, b)); }},
    {"Font.Name", SetFontName},
    {"Font.Height", SetFontHeight},
    {"Font.Charset", SetFontCharset},
    {"Font.Color", SetFontColor},
    {"Font.Style", SetFontStyle},
};
// There is no create function, since this entry only lends its properties to the classes that name
// it as their base.
const TClassInfo kControlClass{"TControl", nullptr, nullptr, kControlProperties};

const TPropertyInfo kWinControlProperties[] = {
    {"TabStop", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder&) { As<TWinControl>(c).SetTabStop(AsBool(v)); }},
    {"TabOrder", [](TComponent& c, const TDescribedValue& v,
                    const TFormBinder&) { As<TWinControl>(c).SetTabOrder(AsInt(v)); }},
};
const TClassInfo kWinControlClass{"TWinControl", &kControlClass, nullptr, kWinControlProperties};

const TPropertyInfo kEditProperties[] = {
    {"Text", [](TComponent& c, const TDescribedValue& v,
                const TFormBinder&) { As<TEdit>(c).SetText(AsString(v)); }},
};
const TClassInfo kEditClass{"TEdit", &kWinControlClass,
                            [](TComponent* owner) -> TComponent* { return new TEdit(owner); },
                            kEditProperties};

const TPropertyInfo kButtonProperties[] = {
    {"Caption", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder&) { As<TButton>(c).SetCaption(AsString(v)); }},
    {"Cancel", [](TComponent& c, const TDescribedValue& v,
                  const TFormBinder&) { As<TButton>(c).SetCancel(AsBool(v)); }},
    {"ModalResult",
     [](TComponent& c, const TDescribedValue& v, const TFormBinder&) {
       // Only the three names are accepted. A number is refused, although the property itself is
       // an int.
       As<TButton>(c).SetModalResult(
           AsEnum<int>(v, {{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}}));
     }},
};
const TClassInfo kButtonClass{"TButton", &kWinControlClass,
                              [](TComponent* owner) -> TComponent* { return new TButton(owner); },
                              kButtonProperties};
// Adds no properties of its own; Caption, Cancel and ModalResult are found in the button's table
// through the base pointer.
const TClassInfo kBitBtnClass{"TBitBtn",
                              &kButtonClass,
                              [](TComponent* owner) -> TComponent* { return new TBitBtn(owner); },
                              {}};

const TPropertyInfo kCheckBoxProperties[] = {
    {"Checked", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder&) { As<TCheckBox>(c).SetChecked(AsBool(v)); }},
};
const TClassInfo kCheckBoxClass{
    "TCheckBox", &kWinControlClass,
    [](TComponent* owner) -> TComponent* { return new TCheckBox(owner); }, kCheckBoxProperties};

const TPropertyInfo kLabelProperties[] = {
    {"Caption", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder&) { As<TLabel>(c).SetCaption(AsString(v)); }},
    {"AutoSize", [](TComponent& c, const TDescribedValue& v,
                    const TFormBinder&) { As<TLabel>(c).SetAutoSize(AsBool(v)); }},
};
const TClassInfo kLabelClass{"TLabel", &kControlClass,
                             [](TComponent* owner) -> TComponent* { return new TLabel(owner); },
                             kLabelProperties};

const TPropertyInfo kTimerProperties[] = {
    {"Enabled", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder&) { As<TTimer>(c).SetEnabled(AsBool(v)); }},
    {"Interval", [](TComponent& c, const TDescribedValue& v,
                    const TFormBinder&) { As<TTimer>(c).SetInterval(AsInt(v)); }},
    {"OnTimer", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder& b) { As<TTimer>(c).SetOnTimer(AsHandler(v, b)); }},
};
// The base is null because a timer is no control: Left or Font.Name is not found for it, and the
// setters that cast to TControl are never reached.
const TClassInfo kTimerClass{"TTimer", nullptr,
                             [](TComponent* owner) -> TComponent* { return new TTimer(owner); },
                             kTimerProperties};

void SetBorderStyle(TComponent& c, const TDescribedValue& v, const TFormBinder&) {
  using S = TFormBorderStyle;
  As<TForm>(c).SetBorderStyle(AsEnum<S>(v, {{"bsNone", S::None},
                                            {"bsSingle", S::Single},
                                            {"bsSizeable", S::Sizeable},
                                            {"bsDialog", S::Dialog},
                                            {"bsToolWindow", S::ToolWindow},
                                            {"bsSizeToolWin", S::SizeToolWin}}));
}

void SetBorderIcons(TComponent& c, const TDescribedValue& v, const TFormBinder&) {
  // Matched by position like the font styles. The set replaces all three icons, so one left out is
  // switched off: biSystemMenu alone gives true, false, false.
  const auto icons = AsSet<3>(v, {"biSystemMenu", "biMinimize", "biMaximize"});
  As<TForm>(c).SetBorderIcons({icons[0], icons[1], icons[2]});
}

const TPropertyInfo kFormProperties[] = {
    {"Caption", [](TComponent& c, const TDescribedValue& v,
                   const TFormBinder&) { As<TForm>(c).SetCaption(AsString(v)); }},
    {"ClientWidth", [](TComponent& c, const TDescribedValue& v,
                       const TFormBinder&) { As<TForm>(c).SetClientWidth(AsInt(v)); }},
    {"ClientHeight", [](TComponent& c, const TDescribedValue& v,
                        const TFormBinder&) { As<TForm>(c).SetClientHeight(AsInt(v)); }},
    {"BorderStyle", SetBorderStyle},
    {"BorderIcons", SetBorderIcons},
    {"FormStyle",
     [](TComponent& c, const TDescribedValue& v, const TFormBinder&) {
       As<TForm>(c).SetFormStyle(AsEnum<TFormStyle>(
           v, {{"fsNormal", TFormStyle::Normal}, {"fsStayOnTop", TFormStyle::StayOnTop}}));
     }},
    {"Position",
     [](TComponent& c, const TDescribedValue& v, const TFormBinder&) {
       As<TForm>(c).SetPosition(AsEnum<TPosition>(
           v, {{"poDesigned", TPosition::Designed}, {"poScreenCenter", TPosition::ScreenCenter}}));
     }},
    {"HorzScrollBar.Visible",
     [](TComponent& c, const TDescribedValue& v, const TFormBinder&) {
       As<TForm>(c).SetHorzScrollBarVisible(AsBool(v));
     }},
    {"VertScrollBar.Visible",
     [](TComponent& c, const TDescribedValue& v, const TFormBinder&) {
       As<TForm>(c).SetVertScrollBarVisible(AsBool(v));
     }},
    {"PixelsPerInch", [](TComponent& c, const TDescribedValue& v,
                         const TFormBinder&) { As<TForm>(c).SetPixelsPerInch(AsInt(v)); }},
    {"TextHeight", [](TComponent& c, const TDescribedValue& v,
                      const TFormBinder&) { As<TForm>(c).SetTextHeight(AsInt(v)); }},
    {"OnCreate", [](TComponent& c, const TDescribedValue& v,
                    const TFormBinder& b) { As<TForm>(c).SetOnCreate(AsHandler(v, b)); }},
};
// The create function is null, as a form is made by the program and not by name from a
// description. Through its bases it also takes the bounds, font and tab properties.
const TClassInfo kFormClass{"TForm", &kWinControlClass, nullptr, kFormProperties};

// A new class must be listed here as well as described above, or FindCreatableClass will not find
// it. The entries without a create function stay out, because a caller may call create on what it
// gets.
const TClassInfo* const kCreatableClasses[] = {&kEditClass,     &kButtonClass, &kBitBtnClass,
                                               &kCheckBoxClass, &kLabelClass,  &kTimerClass};

}  // namespace

// Searches from the class itself towards its root, so an entry of a derived class would hide one
// of the same name in a base. TabOrder on a TBitBtn passes the empty table and the button's table
// and is found in TWinControl's. Null means that no class in the chain has the property.
const TPropertyInfo* TClassInfo::FindProperty(std::string_view property) const {
  for (const TClassInfo* cls = this; cls != nullptr; cls = cls->base) {
    for (const TPropertyInfo& info : cls->properties) {
      if (info.name == property) {
        return &info;
      }
    }
  }
  return nullptr;
}

const TClassInfo* FindCreatableClass(std::string_view name) {
  for (const TClassInfo* cls : kCreatableClasses) {
    if (cls->name == name) {
      return cls;
    }
  }
  return nullptr;
}

const TClassInfo& FormClassInfo() {
  return kFormClass;
}

}  // namespace vcl
