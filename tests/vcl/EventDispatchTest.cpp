/*
 * Throws from OnClick handlers under simulated mouse clicks and checks where the exception ends
 * up: at the application-wide OnException hook, or on stderr when the hook itself throws. The hook
 * belongs to the one Application object, so each test that sets it also puts it back to nullptr,
 * in one case through the destructor of a recording helper.
 */
#include <gtest/gtest.h>
#include <QTest>

#include <memory>

#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/StandardControls.h"

namespace {

// Observes the default handling without the error box.
class HandledExceptions {
 public:
  // The hook captures this, so the object must stay where it was built for as long as the hook is
  // set.
  HandledExceptions() {
    vcl::Application->OnException = [this](vcl::TObject* Sender, const std::exception& error) {
      senders.push_back(Sender);
      messages.emplace_back(error.what());
    };
  }
  ~HandledExceptions() { vcl::Application->OnException = nullptr; }
  std::vector<vcl::TObject*> senders;
  std::vector<std::string> messages;
};

TEST(EventDispatch, AnExceptionInAHandlerReachesTheDefaultHandlingAndTheLoopGoesOn) {
  // Declared before the form and so destroyed after it: the hook is in place for the form's whole
  // life.
  HandledExceptions handled;
  vcl::TForm form(nullptr);
  auto* button = new vcl::TButton(&form);
  button->SetParent(&form);
  form.Show();
  int clicks = 0;
  button->SetOnClick([&](vcl::TObject*) {
    // The count goes up before the throw, so the second click finds 2 and returns normally.
    if (++clicks == 1) {
      throw vcl::Exception("first click failed");
    }
  });
  QTest::mouseClick(button->Handle(), Qt::LeftButton);
  QTest::mouseClick(button->Handle(), Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(handled.messages.size(), 1u);
  EXPECT_EQ(handled.messages[0], "first click failed");
  EXPECT_EQ(handled.senders[0], button);
}

TEST(EventDispatch, AnythingThrownIsStopped) {
  HandledExceptions handled;
  vcl::TForm form(nullptr);
  auto* box = new vcl::TCheckBox(&form);
  box->SetParent(&form);
  // An int is no std::exception and has no what(); the hook still receives an exception object,
  // with "unknown" in its text.
  box->SetOnClick([](vcl::TObject*) { throw 42; });
  QTest::mouseClick(box->Handle(), Qt::LeftButton);
  ASSERT_EQ(handled.messages.size(), 1u);
  EXPECT_NE(handled.messages[0].find("unknown"), std::string::npos);
}

TEST(EventDispatch, AThrowingExceptionHookIsStoppedAndTheErrorStillReported) {
  vcl::TForm form(nullptr);
  auto* button = new vcl::TButton(&form);
  button->SetParent(&form);
  button->SetOnClick([](vcl::TObject*) { throw std::runtime_error("inner"); });
  vcl::Application->OnException = [](vcl::TObject*, const std::exception&) {
    throw std::runtime_error("hook failed");
  };
  ::testing::internal::CaptureStderr();
  QTest::mouseClick(button->Handle(), Qt::LeftButton);  // must not terminate
  const std::string written = ::testing::internal::GetCapturedStderr();
  vcl::Application->OnException = nullptr;
  // The error the handler let out, on one line of its own: not the hook's.
  EXPECT_EQ(written, vcl::Application->Title() + ": inner\n");
}

}  // namespace
