#pragma once
// The root of the platform layer's object model.
//
// TComponent carries an owner and a name. An owner destroys the components it
// owns, newest first, when it is destroyed; a component destroyed earlier
// takes itself off its owner's list first, so nothing is ever freed twice.
// Ownership is the only mechanism that frees a component: Qt's parent/child
// deletion is never relied upon (see Control.h for how widgets are kept out of
// it).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// An event handler. It receives the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  TComponent* FindComponent(std::string_view name) const;

 protected:
  // Destroys every owned component, newest first. Classes whose own resources
  // must outlive the components they own call this from their destructor.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
