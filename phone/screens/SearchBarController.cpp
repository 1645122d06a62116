#include "phone/screens/SearchBarController.h"

#include "phone/runtime/window.h"

namespace pulvane {

SearchBarController::SearchBarController() { setTitle(phone::NSLocalizedString("SearchBarTitle")); }

SearchBarController::~SearchBarController() {
    if (mySearchBar_ && mySearchBar_->delegate() == this) mySearchBar_->setDelegate(nullptr);
}

void SearchBarController::loadView() {
    auto view = phone::make<phone::View>(phone::Screen::main().applicationFrame());
    view->setBackgroundColor(phone::Color::white());
    setView(view);
    mySearchBar_ = phone::make<phone::SearchBar>(phone::CGRectMake(0, 0, view->bounds().size.width, 40));
    mySearchBar_->setDelegate(this);
    mySearchBar_->setShowsCancelButton(true);
    view->addSubview(mySearchBar_);
}

void SearchBarController::searchBarSearchButtonClicked(phone::SearchBar& bar) { bar.resignFirstResponder(); }

void SearchBarController::searchBarCancelButtonClicked(phone::SearchBar& bar) { bar.resignFirstResponder(); }

}  // namespace pulvane
