// Printing a brain note through the print panel and the in-process printing backend: the
// page reaches the chosen printer as PDF; with no printer, a cancelled panel or a stopped
// queue nothing is reported as printed.
#include "platform/print/print.h"
#include "desktop/editor/printing.h"
#include "platform/appkit/alert.h"
#include "tests/editor/canvas_fixture.h"

namespace {

namespace print = platform::print;

class Printing : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        backend = std::make_shared<print::MemoryBackend>();
        print::setBackend(backend);
        print::forgetLastChoice();
        platform::Alert::clearShown();
        addRect(10, 10, 100, 50);
    }
    void TearDown() override {
        print::setBackend(nullptr);
        platform::Alert::resetAnswerPolicy();
        CanvasTest::TearDown();
    }
    std::shared_ptr<print::MemoryBackend> backend;
};

TEST_F(Printing, ThePageGoesToTheChosenPrinterAsPDFAndTheChoiceIsKept) {
    backend->setDestinations({{"Office"}, {"PDF", true}});
    ASSERT_TRUE(printDocument(document, "Untitled", nullptr));
    ASSERT_EQ(backend->jobs().size(), 1u);
    const print::Job& job = backend->jobs()[0];
    EXPECT_EQ(job.destination, "PDF");  // the default
    EXPECT_EQ(job.title, "Untitled");
    const std::string head(reinterpret_cast<const char*>(job.pdf.bytes()), 5);
    EXPECT_EQ(head, "%PDF-");
    ASSERT_TRUE(print::lastChoice());
    EXPECT_EQ(print::lastChoice()->destination.name, "PDF");
    EXPECT_NE(logged().find("Printed Untitled on PDF"), std::string::npos);
}

TEST_F(Printing, NoPrinterACancelledPanelOrAStoppedQueuePrintNothing) {
    EXPECT_FALSE(printDocument(document, "Untitled", nullptr));
    ASSERT_FALSE(platform::Alert::shown().empty());
    EXPECT_EQ(platform::Alert::shown().back().messageText, "No printer is set up.");

    backend->setDestinations({{"Office", true}});
    platform::Alert::setAnswerPolicy(
        [](const platform::Alert& a) { return a.messageText == "Print" ? 1 : 0; });
    EXPECT_FALSE(printDocument(document, "Untitled", nullptr));  // Cancel
    platform::Alert::resetAnswerPolicy();

    backend->setDestinations({{"Office", true, false}});
    EXPECT_FALSE(printDocument(document, "Untitled", nullptr));
    EXPECT_EQ(platform::Alert::shown().back().messageText, "The document could not be printed.");
    EXPECT_NE(platform::Alert::shown().back().informativeText.find("stopped"), std::string::npos);
    EXPECT_TRUE(backend->jobs().empty());
    EXPECT_EQ(logged().find("Printed"), std::string::npos);
}

}  // namespace

namespace {

class DocumentPrinting : public Printing {};

TEST_F(DocumentPrinting, WithoutThePanelTheLastChoiceOrTheDefaultPrintsAndSettingsOverrideTheOptions) {
    backend->setDestinations({{"Office"}, {"PDF", true}});
    platform::Alert::clearShown();
    ASSERT_TRUE(document.printShowingPrintPanel(false));
    EXPECT_TRUE(platform::Alert::shown().empty());  // no panel
    ASSERT_EQ(backend->jobs().size(), 1u);
    EXPECT_EQ(backend->jobs()[0].destination, "PDF");
    EXPECT_EQ(backend->jobs()[0].pdf, document.pageForPrinting());

    auto operation = document.printOperationWithSettings({{"NSCopies", "3"},
                                                          {"NSFirstPage", "1"},
                                                          {"NSLastPage", "1"},
                                                          {"NSPaperName", "A4"},
                                                          {"NSPrinterName", "Office"}},
                                                         nullptr);
    ASSERT_TRUE(operation);
    EXPECT_TRUE(operation->canSpawnSeparateThread());
    ASSERT_TRUE(operation->runOperation());
    const print::Job& job = backend->jobs().back();
    EXPECT_EQ(job.destination, "Office");
    EXPECT_EQ(job.options, (print::Options{3, 1, 1, "A4"}));

    backend->setDestinations({});
    EXPECT_FALSE(document.printShowingPrintPanel(false));
    EXPECT_NE(logged().find("Nothing printed: no printer is set up"), std::string::npos);
}

}  // namespace
