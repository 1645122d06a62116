#pragma once
// The waiting panel in the link window: the phone's own published name, the line
// "Waiting for Mac Pulvane Connection:" and the list of peers. Main thread only.
#include <memory>
#include <string>

#include "phone/core/BrowserViewController.h"
#include "phone/runtime/controls.h"

namespace pulvane {

class Picker : public phone::View {
  public:
    // Builds the panel and starts the browser's search for the type in "local".
    Picker(phone::Rect frame, const std::string& type);

    BrowserViewController* bvc() const { return bvc_.get(); }
    void setBvc(std::shared_ptr<BrowserViewController> bvc) { bvc_ = std::move(bvc); }
    phone::Label* gameNameLabel() const { return gameNameLabel_.get(); }
    void setGameNameLabel(std::shared_ptr<phone::Label> label) { gameNameLabel_ = std::move(label); }
    BrowserViewControllerDelegate* delegate() const { return bvc_->delegate(); }
    void setDelegate(BrowserViewControllerDelegate* d) { bvc_->setDelegate(d); }
    const std::string& gameName() const { return gameNameLabel_->text(); }
    void setGameName(const std::string& name);
    phone::Label* waitingLabel() const { return waiting_.get(); }

  private:
    std::shared_ptr<phone::Label> gameNameLabel_;
    std::shared_ptr<phone::Label> waiting_;
    std::shared_ptr<BrowserViewController> bvc_;
};

}  // namespace pulvane
