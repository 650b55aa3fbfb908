/*
 * Checks what is destroyed, and in which order, when owners, parents and the things they hold go
 * away. The first two tests use Probe, whose destructor adds its name to the shared list, so each
 * clears that list before it starts. The later ones build real forms and controls and look at the
 * Qt widgets behind them.
 */
#include <gtest/gtest.h>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "vcl/Form.h"
#include "vcl/StandardControls.h"

namespace {

std::vector<std::string> destroyed;

class Probe : public vcl::TComponent {
 public:
  Probe(vcl::TComponent* owner, std::string name) : vcl::TComponent(owner) {
    SetName(std::move(name));
  }
  // The name is still readable here, as the TComponent base is destroyed only after this body.
  ~Probe() override { destroyed.push_back(Name()); }
};

TEST(Ownership, OwnerDestroysWhatItOwnsNewestFirst) {
  destroyed.clear();
  {
    vcl::TComponent owner(nullptr);
    new Probe(&owner, "first");
    auto* middle = new Probe(&owner, "middle");
    new Probe(&owner, "last");
    // Owned by middle, so neither the owner's count nor its FindComponent reaches it.
    new Probe(middle, "inner");
    EXPECT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.FindComponent("middle"), middle);
    EXPECT_EQ(owner.FindComponent("inner"), nullptr);
  }
  // middle comes before inner because its destructor body logs before its base frees what it owns.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"last", "middle", "inner", "first"}));
}

TEST(Ownership, DestroyedEarlyLeavesItsOwnersList) {
  destroyed.clear();
  vcl::TComponent owner(nullptr);
  auto* early = new Probe(&owner, "early");
  new Probe(&owner, "late");
  // Were it still listed, the owner would delete it a second time at the end of the test.
  delete early;
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0)->Name(), "late");
}

// Owner and parent apart: whichever goes first, each widget is freed once
// (AddressSanitizer watches), and a control outlives a parent it does not
// belong to.
TEST(Ownership, ParentGoingFirstLeavesAControlItDoesNotOwn) {
  auto owner = std::make_unique<vcl::TForm>(nullptr);
  auto parent = std::make_unique<vcl::TForm>(nullptr);
  auto* button = new vcl::TButton(owner.get());
  button->SetParent(parent.get());
  QPointer<QWidget> widget = button->Handle();
  parent.reset();
  ASSERT_FALSE(widget.isNull());
  EXPECT_EQ(button->Parent(), nullptr);
  // Qt deletes child widgets with their parent, so the button's widget must have been detached
  // before the window went.
  EXPECT_EQ(widget->parentWidget(), nullptr);
  EXPECT_FALSE(widget->isVisible());
  owner.reset();
  EXPECT_TRUE(widget.isNull());
}

TEST(Ownership, OwnerGoingFirstTakesTheControlOffItsParent) {
  auto owner = std::make_unique<vcl::TForm>(nullptr);
  auto parent = std::make_unique<vcl::TForm>(nullptr);
  auto* label = new vcl::TLabel(owner.get());
  label->SetParent(parent.get());
  ASSERT_EQ(parent->ControlCount(), 1);
  owner.reset();
  EXPECT_EQ(parent->ControlCount(), 0);
  EXPECT_TRUE(parent->ClientHandle()->findChildren<QWidget*>().isEmpty());
}

TEST(Ownership, AFormOwnedByAnotherGoesWithIt) {
  auto owner = std::make_unique<vcl::TForm>(nullptr);
  auto* owned = new vcl::TForm(owner.get());
  new vcl::TButton(owned);
  QPointer<QWidget> window = owned->Handle();
  owner.reset();
  EXPECT_TRUE(window.isNull());
}

}  // namespace
