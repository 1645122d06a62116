#include "phone/screens/ImagesViewController.h"

#include <cstdio>
#include <string>
#include <vector>

#include "phone/core/globals.h"
#include "phone/runtime/window.h"
#include "platform/foundation/log.h"

namespace pulvane {

namespace {
constexpr int kFirstFrame = 24;
constexpr int kLastFrame = 63;
}  // namespace

ImagesViewController::ImagesViewController() { setTitle(phone::NSLocalizedString("ImagesTitle")); }

ImagesViewController::~ImagesViewController() {
    if (imageView_) imageView_->stopAnimating();
    platform::NSLog("dealloc ImagesViewController");
}

void ImagesViewController::loadView() {
    auto view = phone::make<phone::View>(phone::Screen::main().applicationFrame());
    view->setBackgroundColor(phone::Color::black());
    setView(view);
    const double w = view->bounds().size.width, h = view->bounds().size.height;

    imageView_ = phone::make<phone::AnimatedImageView>(phone::CGRectMake(20, -20, w - 40, h - 240));
    std::vector<phone::Image> frames;
    for (int n = kFirstFrame; n <= kLastFrame; ++n) frames.push_back(phone::imageNamed("p" + std::to_string(n) + "cs.png"));
    imageView_->setAnimationImages(std::move(frames));
    imageView_->setAnimationDuration(animationSpeed);
    imageView_->stopAnimating();
    view->addSubview(imageView_);

    slider_ = phone::make<phone::Slider>(phone::CGRectMake(20, h - 90, w - 40, 7));
    slider_->setMinimumValue(0.0f);
    slider_->setMaximumValue(10.0f);
    slider_->setContinuous(true);
    slider_->setValue(5.0f);
    slider_->setBackgroundColor(phone::Color::clear());
    slider_->addTarget(phone::bind(this, &ImagesViewController::sliderAction), phone::ControlEventValueChanged);
    view->addSubview(slider_);

    label_ = phone::make<phone::Label>(phone::CGRectMake(20, h - 67, w - 40, 20));
    label_->setFont(phone::Font::systemFontOfSize(12));
    label_->setTextAlignment(phone::TextAlignment::Center);
    label_->setText("Duration");
    label_->setTextColor(phone::Color::white());
    label_->setBackgroundColor(phone::Color::clear());
    view->addSubview(label_);
}

void ImagesViewController::viewWillAppear(bool) {
    view();
    imageView_->startAnimating();
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Black);
}

void ImagesViewController::viewWillDisappear(bool) {
    if (imageView_) imageView_->stopAnimating();
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Default);
}

void ImagesViewController::sliderAction(phone::Slider* slider) {
    if (!slider) return;
    imageView_->setAnimationDuration(slider->value());
    if (!imageView_->isAnimating()) imageView_->startAnimating();
}

}  // namespace pulvane
