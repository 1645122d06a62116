#pragma once
// The demonstration of the search bar: a bar with a Cancel button at the top of a white
// view; searching and cancelling only put the keyboard away. Main thread only.
#include <memory>

#include "phone/runtime/controller.h"
#include "phone/runtime/searchbar.h"

namespace pulvane {

class SearchBarController : public phone::ViewController, public phone::SearchBarDelegate {
  public:
    SearchBarController();
    ~SearchBarController() override;
    phone::SearchBar* mySearchBar() const { return mySearchBar_.get(); }

    void loadView() override;
    void searchBarSearchButtonClicked(phone::SearchBar& bar) override;
    void searchBarCancelButtonClicked(phone::SearchBar& bar) override;

  private:
    std::shared_ptr<phone::SearchBar> mySearchBar_;
};

}  // namespace pulvane
