// The builder of the interface "MainReducer": one grab controller with its own image
// reducer, the reducer window "Imaging and Save" (the grabbed picture over four pages of
// settings), the grab window "Grab Image" (the reduced picture) and the help window.
#include <memory>
#include <vector>

#include "desktop/screen-grab/MainController.h"
#include "desktop/capture/DirudirTVController.h"
#include "desktop/screen-grab/globals.h"
#include "desktop/screen-grab/ImageReducer.h"
#include "desktop/screen-grab/grab_views.h"
#include "platform/appkit/appkit.h"

namespace {

constexpr const char* kHelpText =
    "Grab Image\n\n"
    "Grab Screen, Grab Selection (drag a rectangle) and\n"
    "Grab Window (click one) in the Capture menu take a\n"
    "picture; \"Grab Image\" shows it reduced as set in\n"
    "\"Imaging and Save\", and it is saved at once as\n"
    "GrabOutput1, GrabOutput2 and so on.\n\n"
    "Reduce: scale down to fit the largest width and\n"
    "height, and sharpen.\n"
    "Frame: a border, rounded when its corner radius is\n"
    "above 0, and a drop shadow. Both need transparency,\n"
    "so JPEG, BMP and JPEG 2000 become PNG.\n"
    "Save: the file type and its options, the file name\n"
    "and the capture folder (Browse... picks a folder).\n"
    "HTML: an image element for the saved file, to copy.\n\n"
    "Auto-Save in the Capture menu saves the screen every\n"
    "period; Pause and Stop hold it.";

platform::TextField* label(platform::View& v, platform::Rect r, const char* text) {
    return static_cast<platform::TextField*>(v.addSubview(platform::TextField::label(r, text)));
}

platform::Button* check(platform::View& v, platform::Rect r, const char* title, const char* id, bool on) {
    auto* b = v.add<platform::CheckBox>(r, title);
    b->setIdentifier(id);
    b->setState(on ? platform::NSOnState : platform::NSOffState);
    return b;
}

platform::Slider* slider(platform::View& v, platform::Rect r, double min, double max, double value, const char* id) {
    auto* s = v.add<platform::Slider>(r, min, max, value);
    s->setIdentifier(id);
    s->setContinuous(true);
    return s;
}

}  // namespace

void buildMainReducer() {
    using platform::NSMakeRect;
    MainController* c = adoptGrabController(std::make_unique<MainController>());
    c->ownedReducer_ = std::make_unique<ImageReducer>();
    ImageReducer* r = c->ownedReducer_.get();
    c->imageReducer_ = r;
    // The window reduces: a screen grab is scaled down to fit the largest size.
    r->setScalesImage(true);

    // ---- "Imaging and Save"
    c->reducerWindow_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, 400, 556), platform::NSTitledWindowMask | platform::NSClosableWindowMask, "Imaging and Save");
    r->windowB = c->reducerWindow_.get();
    platform::View& v = c->reducerWindow_->contentView();
    c->inputImageView = v.add<platform::ImageView>(NSMakeRect(10, 388, 380, 140));
    c->inputImageView->setIdentifier("inputImage");
    c->inputImageView->setAction(c, &MainController::inputImageChanged);

    auto* tabs = v.add<AnimatingTabView>(NSMakeRect(10, 80, 380, 300));
    tabs->setIdentifier("tabs");
    tabs->setTransitionStyle(2);
    c->tabView = tabs;
    platform::View* reduce = tabs->addTabViewItem("reduce", "Reduce");
    platform::View* frame = tabs->addTabViewItem("frame", "Frame");
    platform::View* save = tabs->addTabViewItem("save", "Save");
    platform::View* html = tabs->addTabViewItem("html", "HTML");

    // Reduce.
    auto* scales = check(*reduce, NSMakeRect(14, 236, 200, 22), "Scale to fit", "scalesImage", r->scalesImage());
    scales->setAction([r](platform::Control* s) { r->setScalesImage(s->intValue() != 0); });
    label(*reduce, NSMakeRect(34, 206, 110, 22), "Largest width:");
    auto* maxW = reduce->add<platform::TextField>(NSMakeRect(150, 206, 70, 22), std::to_string(r->maxPixelsWide()));
    maxW->setIdentifier("maxPixelsWide");
    maxW->setAction([r](platform::Control* s) { r->setMaxPixelsWide(s->intValue()); });
    label(*reduce, NSMakeRect(34, 178, 110, 22), "Largest height:");
    auto* maxH = reduce->add<platform::TextField>(NSMakeRect(150, 178, 70, 22), std::to_string(r->maxPixelsHigh()));
    maxH->setIdentifier("maxPixelsHigh");
    maxH->setAction([r](platform::Control* s) { r->setMaxPixelsHigh(s->intValue()); });
    auto* sharpen = check(*reduce, NSMakeRect(14, 140, 200, 22), "Sharpen", "sharpensImage", r->sharpensImage());
    sharpen->setAction([r](platform::Control* s) { r->setSharpensImage(s->intValue() != 0); });
    label(*reduce, NSMakeRect(34, 110, 80, 22), "Radius:");
    slider(*reduce, NSMakeRect(120, 110, 220, 22), 0, 10, r->unsharpMaskFilter().inputRadius, "inputRadius")
        ->setAction([r](platform::Control* s) { r->setUnsharpMaskRadius(s->doubleValue()); });
    label(*reduce, NSMakeRect(34, 82, 80, 22), "Intensity:");
    slider(*reduce, NSMakeRect(120, 82, 220, 22), 0, 2, r->unsharpMaskFilter().inputIntensity, "inputIntensity")
        ->setAction([r](platform::Control* s) { r->setUnsharpMaskIntensity(s->doubleValue()); });
    label(*reduce, NSMakeRect(14, 40, 80, 22), "Output:");
    c->outputSizeField = static_cast<platform::TextField*>(
        reduce->addSubview(platform::TextField::label(NSMakeRect(100, 40, 240, 22), "")));
    c->outputSizeField->setIdentifier("outputSize");

    // Frame.
    auto* border = check(*frame, NSMakeRect(14, 236, 200, 22), "Border", "drawBorder", r->drawBorder());
    border->setAction([r](platform::Control* s) { r->setDrawBorder(s->intValue() != 0); });
    label(*frame, NSMakeRect(34, 206, 80, 22), "Thickness:");
    slider(*frame, NSMakeRect(120, 206, 220, 22), 0, 10, r->borderThickness(), "borderThickness")
        ->setAction([r](platform::Control* s) { r->setBorderThickness(s->floatValue()); });
    label(*frame, NSMakeRect(34, 178, 80, 22), "Corners:");
    slider(*frame, NSMakeRect(120, 178, 220, 22), 0, 40, r->borderCornerRadius(), "borderCornerRadius")
        ->setAction([r](platform::Control* s) { r->setBorderCornerRadius(s->floatValue()); });
    auto* shadow = check(*frame, NSMakeRect(14, 140, 200, 22), "Drop shadow", "addsShadow", r->addsShadow());
    shadow->setAction([r](platform::Control* s) { r->setAddsShadow(s->intValue() != 0); });
    label(*frame, NSMakeRect(34, 110, 80, 22), "Blur:");
    slider(*frame, NSMakeRect(120, 110, 220, 22), 0, 20, r->shadow().shadowBlurRadius, "shadowBlurRadius")
        ->setAction([r](platform::Control* s) { r->setShadowBlurRadius(s->doubleValue()); });

    // Save: type and options, then the folding capture-folder box with the name below it.
    label(*save, NSMakeRect(14, 236, 80, 22), "File type:");
    c->fileTypePopup = save->add<platform::PopUpButton>(NSMakeRect(100, 236, 150, 24));
    c->fileTypePopup->setIdentifier("fileType");
    for (auto [title, code] : {std::pair{"TIFF", kBitmapTIFF}, std::pair{"BMP", kBitmapBMP}, std::pair{"JPEG", kBitmapJPEG},
                               std::pair{"PNG", kBitmapPNG}, std::pair{"JPEG 2000", kBitmapJPEG2000}})
        c->fileTypePopup->addItemWithTitle(title)->setTag(static_cast<int>(code));
    c->fileTypePopup->setAction([c](platform::Control* s) {
        auto* pop = static_cast<platform::PopUpButton*>(s);
        c->setBitmapImageFileType(static_cast<unsigned>(pop->selectedTag()));
    });
    label(*save, NSMakeRect(14, 208, 80, 22), "Quality:");
    c->compressionSlider = slider(*save, NSMakeRect(100, 208, 150, 22), 0, 1, c->compressionFactor(), "compressionFactor");
    c->compressionSlider->setAction([c](platform::Control* s) { c->setCompressionFactor(s->floatValue()); });
    c->progressiveCheck = check(*save, NSMakeRect(260, 208, 110, 22), "Progressive", "progressive", true);
    c->progressiveCheck->setAction([c](platform::Control* s) { c->setGeneratesProgressiveOutput(s->intValue() != 0); });
    c->interlaceCheck = check(*save, NSMakeRect(260, 236, 110, 22), "Interlaced", "interlaced", false);
    c->interlaceCheck->setAction([c](platform::Control* s) { c->setInterlacesOutput(s->intValue() != 0); });

    auto* folderBox = save->add<CollapsibleBox>(NSMakeRect(10, 96, 356, 84));
    folderBox->setTitle("Capture folder");
    folderBox->setIdentifier("folderBox");
    folderBox->animationDelegate = c;
    c->mCaptureToField = folderBox->add<platform::TextField>(NSMakeRect(8, 24, 246, 22), "", false);
    c->mCaptureToField->setIdentifier("captureTo");
    c->mBrowseButton = folderBox->add<platform::Button>(NSMakeRect(262, 22, 84, 26), "Browse...");
    c->mBrowseButton->setIdentifier("browse");
    c->mBrowseButton->setAction(c, &MainController::browseCaptureFile);
    auto* fold = save->add<platform::Button>(NSMakeRect(296, 180, 70, 20), "Fold");
    fold->setIdentifier("fold");
    fold->setAction([folderBox, fold](platform::Control*) {
        folderBox->setExpanded(!folderBox->isExpanded());
        fold->setTitle(folderBox->isExpanded() ? "Fold" : "Unfold");
    });
    label(*save, NSMakeRect(14, 60, 80, 22), "File name:");
    c->outputPathTextField = save->add<platform::TextField>(NSMakeRect(100, 60, 170, 22), outputPath);
    c->outputPathTextField->setIdentifier("outputPath");
    c->outputPathTextField->setAction(c, &MainController::outputPathChanged);
    auto* saveButton = save->add<platform::Button>(NSMakeRect(280, 56, 84, 28), "Save");
    saveButton->setIdentifier("Save");
    saveButton->setAction(c, &MainController::saveButtonClicked);

    // HTML.
    c->htmlTextView = html->add<platform::TextView>(NSMakeRect(14, 90, 350, 160));
    c->htmlTextView->setIdentifier("html");
    c->htmlTextView->setEditable(false);
    auto* copy = html->add<platform::Button>(NSMakeRect(270, 50, 94, 28), "Copy");
    copy->setIdentifier("copyHTML");
    copy->setAction(c, &MainController::copyHTMLToPasteboard);

    // Two lines under the pages: the file a save could not write, and why.
    c->saveStatusField = label(v, NSMakeRect(10, 42, 380, 34), "");
    c->saveStatusField->setIdentifier("saveStatus");
    c->saveStatusField->setTextColor(platform::Color{0.75, 0.0, 0.0, 1.0});
    auto* help = v.add<platform::Button>(NSMakeRect(10, 10, 84, 28), "Help");
    help->setIdentifier("help");
    help->setAction(c, &MainController::showHelp);
    auto* closeB = v.add<platform::Button>(NSMakeRect(306, 10, 84, 28), "Close");
    closeB->setIdentifier("closeReducer");
    closeB->setAction([r](platform::Control* s) { r->closeXWindowB(s); });

    // ---- "Grab Image"
    c->windowGrab_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, 320, 240), platform::NSTitledWindowMask | platform::NSClosableWindowMask, "Grab Image");
    platform::View& g = c->windowGrab_->contentView();
    c->outputImageView = g.add<HybridImageView>(NSMakeRect(0, 34, 320, 184));
    c->outputImageView->setIdentifier("outputImage");
    auto* closeGrab = g.add<platform::Button>(NSMakeRect(226, 4, 84, 26), "Close");
    closeGrab->setIdentifier("closeGrab");
    c->grabStatusField = label(g, NSMakeRect(8, 6, 212, 22), "");
    c->grabStatusField->setIdentifier("grabSaveStatus");
    c->grabStatusField->setTextColor(platform::Color{0.75, 0.0, 0.0, 1.0});
    closeGrab->setAction(c, &MainController::closeXWindow);

    // ---- Help
    c->helpWindow_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, 420, 300), platform::NSTitledWindowMask | platform::NSClosableWindowMask, "Grab Help");
    c->helpTextView = c->helpWindow_->contentView().add<platform::TextView>(NSMakeRect(10, 10, 400, 258), kHelpText);
    c->helpTextView->setEditable(false);
    c->helpTextView->setIdentifier("helpText");

    c->reducerWindow_->willClose = [c, r](platform::Window&) {
        r->windowWillClose();
        releaseClosedGrabController(c);
    };
    c->windowGrab_->willClose = [c](platform::Window&) { grabImageWindowClosing(c); };

    // The grab window is framed and centred by the start-up; the reducer window stands at
    // the left, below the menu bar.
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    c->reducerWindow_->setFrameTopLeftPoint({screen.origin.x + 20, screen.origin.y + screen.size.height - 10});
    tabs->awakeFromNib();
    c->awakeFromNib();
    c->windowGrab_->makeKeyAndOrderFront();
    c->reducerWindow_->makeKeyAndOrderFront();
}

void registerVideoInterfaces() {
    platform::InterfaceRegistry::shared().add("MainReducer", buildMainReducer);
    registerCaptureWindowInterface();
}
