#include "phone/screens/TransitionsViewController.h"

#include <cmath>

#include "phone/runtime/transition.h"
#include "phone/runtime/window.h"

namespace pulvane {

TransitionsViewController::TransitionsViewController() { setTitle(phone::NSLocalizedString("TransitionsTitle")); }

void TransitionsViewController::loadView() {
    auto view = phone::make<phone::View>(phone::Screen::main().applicationFrame());
    view->setBackgroundColor(phone::Color::black());
    setView(view);
    const phone::Rect b = view->bounds();
    containerView_ = phone::make<phone::View>(
        phone::CGRectMake(std::round((b.size.width - kImageWidth) * 0.5), 80, kImageWidth, kImageHeight));
    view->addSubview(containerView_);
    mainView_ = phone::make<phone::ImageView>(phone::imageNamed("scene1.jpg"));
    mainView_->setFrame(phone::CGRectMake(0, 0, kImageWidth, kImageHeight));
    containerView_->addSubview(mainView_);
    // The second photo waits outside until the first transition.
    flipToView_ = phone::make<phone::ImageView>(phone::imageNamed("scene2.jpg"));
    flipToView_->setFrame(phone::CGRectMake(0, 0, kImageWidth, kImageHeight));

    toolbar_ = phone::make<phone::Toolbar>();
    toolbar_->setBarStyle(phone::ToolbarStyle::Black);
    toolbar_->sizeToFit();
    const double h = toolbar_->frame().size.height;
    toolbar_->setFrame({{view->frame().origin.x, b.origin.y + b.size.height - 2 * h}, {b.size.width, h}});
    auto flex = [] { return std::make_shared<phone::BarButtonItem>(phone::BarButtonSystemItem::FlexibleSpace); };
    toolbar_->setItems({flex(),
                        std::make_shared<phone::BarButtonItem>(phone::NSLocalizedString("FlipTitle"),
                                                               phone::BarButtonItemStyle::Bordered,
                                                               [this](phone::BarButtonItem&) { flipAction(); }),
                        std::make_shared<phone::BarButtonItem>(phone::NSLocalizedString("CurlTitle"),
                                                               phone::BarButtonItemStyle::Bordered,
                                                               [this](phone::BarButtonItem&) { curlAction(); }),
                        flex()});
    view->addSubview(toolbar_);
}

std::string TransitionsViewController::showingImageName() const {
    return mainView_ && mainView_->superview() ? "scene1.jpg" : "scene2.jpg";
}

void TransitionsViewController::swapViews() {
    if (mainView_->superview()) {
        mainView_->removeFromSuperview();
        containerView_->addSubview(flipToView_);
    } else {
        flipToView_->removeFromSuperview();
        containerView_->addSubview(mainView_);
    }
}

void TransitionsViewController::flipAction() {
    view();
    const bool first = mainView_->superview() != nullptr;
    phone::transitionView(*containerView_,
                          first ? phone::ViewAnimationTransition::FlipFromLeft : phone::ViewAnimationTransition::FlipFromRight,
                          kTransitionDuration, true, [this] { swapViews(); });
}

void TransitionsViewController::curlAction() {
    view();
    const bool first = mainView_->superview() != nullptr;
    phone::transitionView(*containerView_,
                          first ? phone::ViewAnimationTransition::CurlUp : phone::ViewAnimationTransition::CurlDown,
                          kTransitionDuration, true, [this] { swapViews(); });
}

void TransitionsViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Black);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::BlackOpaque);
}

void TransitionsViewController::viewWillDisappear(bool) {
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Default);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::Default);
}

}  // namespace pulvane
