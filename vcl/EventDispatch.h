#pragma once
// The one door from Qt into the program's event handlers. Every signal or
// event that reaches a handler passes through RaiseEvent, which stops any
// exception there and hands it to the application's default handling, so
// nothing ever throws through Qt's event loop.

#include "vcl/Component.h"

namespace vcl {

void RaiseEvent(const TNotifyEvent& handler, TObject* Sender) noexcept;

}  // namespace vcl
