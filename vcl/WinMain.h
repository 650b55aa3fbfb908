#pragma once
// The program's entry, in the classic desktop form. The layer's own main()
// (Main.cpp) creates the application object and calls WinMain with these
// four arguments; a program defines WinMain and need not use any of them.

namespace vcl {
using HINSTANCE = void*;
using LPSTR = char*;
constexpr int SW_SHOWNORMAL = 1;
}  // namespace vcl

int WinMain(vcl::HINSTANCE instance, vcl::HINSTANCE previousInstance, vcl::LPSTR commandLine,
            int showCommand);
