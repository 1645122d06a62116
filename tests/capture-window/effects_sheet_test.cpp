// The effects sheet of the audio settings panel with the test plug-ins on a mono channel:
// the add pop-up in plug-in order, the exact plug-in chosen, six at most, removal, the stack of
// unit views, and reopening.
#include "capture_window_fixture.h"
#include "desktop/capture/SGAudioSettings.h"
#include "platform/au/au.h"
#include "tests/support/test_sounds.h"

namespace {

class EffectsSheetTest : public CaptureWindowTest {
  protected:
    void SetUp() override {
        CaptureWindowTest::SetUp();
        ASSERT_TRUE(useTestPlugins());
        useDevices(tone(1, 0.5f), 1);
        grabber_ = SeqGrab::init();
        ASSERT_TRUE(grabber_);
        audio_ = SGAudio::initWithSeqGrab(grabber_.get());
        ASSERT_TRUE(audio_);
        panel_ = SGAudioSettings::initWithSGChan(audio_.get());
        ASSERT_TRUE(panel_);
    }
    void TearDown() override {
        platform::ModalPanels::resetPolicy();
        panel_.reset();
        audio_.reset();
        grabber_.reset();
        CaptureWindowTest::TearDown();
    }
    // Opens the sheet; `during` works it while it is up.
    void withSheet(const std::function<void()>& during) {
        platform::ModalPanels::setPolicy([&](platform::Window&, const std::function<bool()>&) { during(); });
        panel_->showFXPanel(nullptr);
        platform::ModalPanels::resetPolicy();
    }
    void add(const std::string& name) {
        platform::PopUpButton& p = *panel_->mAddFXButton;
        p.clickItemAtIndex(p.indexOfItemWithTitle(name));
    }
    std::vector<std::string> chain() const {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < audio_->fxUnitsCount(); ++i) names.push_back(audio_->fxUnits()[i]->component().name);
        return names;
    }

    std::unique_ptr<SeqGrab> grabber_;
    std::shared_ptr<SGAudio> audio_;
    std::unique_ptr<SGAudioSettings> panel_;
};

}  // namespace

TEST_F(EffectsSheetTest, ThePopUpListsTheEffectsAndAddsTheOneChosen) {
    withSheet([&] {
        std::vector<std::string> expected{"(Select an effect)"};
        for (const auto& c : platform::au::installedUnits(platform::au::kAudioUnitType_Effect))
            expected.push_back(c.name);
        EXPECT_EQ(panel_->mAddFXButton->itemTitles(), expected);
        EXPECT_FALSE(panel_->mRemoveFXButton->isEnabled());
        panel_->mAddFXButton->clickItemAtIndex(0);
        EXPECT_TRUE(chain().empty()) << "the placeholder adds nothing";
        add("Xelo Test Gain Two");
        EXPECT_EQ(chain(), (std::vector<std::string>{"Xelo Test Gain Two"})) << "the second gain, not the first";
        EXPECT_EQ(panel_->mAddFXButton->indexOfSelectedItem(), 0);
        EXPECT_TRUE(panel_->mRemoveFXButton->isEnabled());
        ASSERT_EQ(panel_->fxViewUnits().size(), 1u);
        // The unit's view: its title and every parameter.
        platform::View* view = panel_->mFXContainerView->subviews().back().get();
        EXPECT_NE(view->find<platform::Slider>("gain"), nullptr);
        EXPECT_TRUE(grabber_->isStopped());
    });
}

TEST_F(EffectsSheetTest, SixUnitsStackTopDownAndRemovalShrinksTheStack) {
    withSheet([&] {
        const platform::Size visible = panel_->fxVisibleSize_;
        const char* names[] = {"Xelo Test Gain", "Xelo Test Offset", "Xelo Test Gain Two",
                               "Xelo Test Gain", "Xelo Test Offset", "Xelo Test Gain Two"};
        for (const char* n : names) {
            EXPECT_TRUE(panel_->mAddFXButton->isEnabled());
            add(n);
        }
        EXPECT_EQ(audio_->fxUnitsCount(), 6u);
        EXPECT_FALSE(panel_->mAddFXButton->isEnabled()) << "the sixth addition disables adding";
        const auto& views = panel_->mFXContainerView->subviews();
        ASSERT_EQ(views.size(), 6u);
        double sum = 0;
        for (const auto& v : views) sum += v->frame().size.height;
        const platform::Rect container = panel_->mFXContainerView->frame();
        EXPECT_EQ(container.size.height, std::max(sum, visible.height));
        // Chain order from the top: each view's top meets the one above.
        double top = container.size.height;
        for (const auto& v : views) {
            EXPECT_EQ(v->frame().origin.y + v->frame().size.height, top);
            top = v->frame().origin.y;
        }
        if (sum > visible.height) {
            EXPECT_EQ(views.back()->frame().origin.y, 0);
            EXPECT_EQ(panel_->mFXScrollView->documentVisibleRect().origin.y, 0) << "the newest in view";
        }
        panel_->mRemoveFXButton->performClick();
        EXPECT_TRUE(panel_->mAddFXButton->isEnabled()) << "a removal enables adding";
        EXPECT_EQ(audio_->fxUnitsCount(), 5u);
        for (int i = 0; i < 5; ++i) panel_->mRemoveFXButton->performClick();
        EXPECT_EQ(audio_->fxUnitsCount(), 0u);
        EXPECT_FALSE(panel_->mRemoveFXButton->isEnabled());
        EXPECT_EQ(panel_->mFXContainerView->frame().size, visible);
    });
}

TEST_F(EffectsSheetTest, ClosingKeepsTheChainAndReopeningShowsItAgain) {
    withSheet([&] {
        add("Xelo Test Offset");
        add("Xelo Test Gain");
    });
    EXPECT_EQ(chain(), (std::vector<std::string>{"Xelo Test Offset", "Xelo Test Gain"}));
    EXPECT_TRUE(panel_->mFXContainerView->subviews().empty()) << "closing removes the views";
    withSheet([&] {
        ASSERT_EQ(panel_->fxViewUnits().size(), 2u);
        EXPECT_EQ(panel_->fxViewUnits()[0]->component().name, "Xelo Test Offset");
        EXPECT_EQ(panel_->fxViewUnits()[1]->component().name, "Xelo Test Gain");
        EXPECT_TRUE(panel_->mRemoveFXButton->isEnabled());
    });
}
